#include "skin/bmp_encode.h"

#include "bytes/bytes.h"

namespace core {

std::vector<uint8_t> EncodeBmp24(int width, int height, const uint32_t* rgbTopDown) {
  if (width <= 0 || height <= 0 || !rgbTopDown || width > 32768 || height > 32768) return {};
  const uint32_t rowBytes = ((static_cast<uint32_t>(width) * 24 + 31) / 32) * 4;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  const uint32_t offset = 14 + 40;
  std::vector<uint8_t> out(offset + imageBytes, 0);
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  PutU32LE(p + 2, offset + imageBytes);
  PutU32LE(p + 10, offset);
  PutU32LE(p + 14, 40);
  PutU32LE(p + 18, static_cast<uint32_t>(width));
  PutU32LE(p + 22, static_cast<uint32_t>(height));  // positive: bottom-up rows
  PutU16LE(p + 26, 1);
  PutU16LE(p + 28, 24);
  PutU32LE(p + 34, imageBytes);
  PutU32LE(p + 38, 2835);  // 72 dpi
  PutU32LE(p + 42, 2835);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = p + offset + static_cast<size_t>(height - 1 - y) * rowBytes;
    const uint32_t* src = rgbTopDown + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(src[x] & 0xFF);          // blue
      row[x * 3 + 1] = static_cast<uint8_t>((src[x] >> 8) & 0xFF);   // green
      row[x * 3 + 2] = static_cast<uint8_t>((src[x] >> 16) & 0xFF);  // red
    }
  }
  return out;
}

}  // namespace core
