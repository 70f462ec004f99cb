// A small raster toolkit for the picture generators: an RGB canvas, colour
// mixing, and antialiased coverage of rounded boxes and strokes. Shapes
// report how much of a pixel they cover; the caller decides what colour that
// coverage mixes over, so edges can be blended against the colour a picture
// will really sit on instead of against its key colour.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace raster {

// Channels 0..255, kept as doubles so gradients round only once, when packed.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t rgb) {
  return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
          static_cast<double>(rgb & 0xFF)};
}

// t = 0 gives a, t = 1 gives b; t is clamped to that range.
Rgb Mix(Rgb a, Rgb b, double t);
uint32_t Pack(Rgb c);  // 0x00RRGGBB, rounded to the nearest value

// A box in pixel units (pixel x covers [x, x + 1)), with its own radius for
// each corner.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double rTopLeft = 0, rTopRight = 0, rBottomRight = 0, rBottomLeft = 0;
  Box Inset(double d) const;  // every side and every radius shrinks by d
};

// Fraction (0..1) of pixel (x, y) inside the box, from 8 x 8 samples.
double Coverage(const Box& box, int x, int y);

// Fraction of pixel (x, y) within halfWidth of the segment a-b (round caps).
double StrokeCoverage(double ax, double ay, double bx, double by, double halfWidth, int x, int y);

class Canvas {
public:
  Canvas(int width, int height, uint32_t fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Out-of-range reads give 0 and writes are ignored, so shapes may overhang.
  uint32_t Raw(int x, int y) const;
  void SetRaw(int x, int y, uint32_t rgb);
  Rgb At(int x, int y) const { return Hex(Raw(x, y)); }
  void Set(int x, int y, Rgb c) { SetRaw(x, y, Pack(c)); }
  // Mixes colour c over the pixel with weight alpha.
  void Blend(int x, int y, Rgb c, double alpha);
  void FillRect(int x0, int y0, int x1, int y1, uint32_t rgb);  // [x0, x1) x [y0, y1)
  // Paints the box over the canvas: each pixel is mixed towards colour(x, y)
  // by the box's coverage of it.
  void PaintBox(const Box& box, const std::function<Rgb(int, int)>& colour);
  // Copies another canvas in at (x, y).
  void Place(const Canvas& src, int x, int y);

  const std::vector<uint32_t>& Pixels() const { return pixels_; }

private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

// Writes the canvas as a 24-bit BMP file; false on any failure.
bool WriteBmp(const std::string& path, const Canvas& canvas);

}  // namespace raster
