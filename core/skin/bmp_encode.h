// Writing pictures as BMP files: the image generators and the picture
// classes share this.
#pragma once
#include <cstdint>
#include <vector>

namespace core {

// A 24-bit BMP file of width x height pixels from top-down rows of 0x00RRGGBB
// values. Empty when the size is not positive or too large for the format.
std::vector<uint8_t> EncodeBmp24(int width, int height, const uint32_t* rgbTopDown);

}  // namespace core
