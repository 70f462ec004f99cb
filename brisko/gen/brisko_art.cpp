// Draws the updater's pictures into a folder. Runs on the build machine.
//   135  558 x 348  the window's background: a dark title band, the frame
//                    round the list and the description box, the light body
//   134   88 x 22   close button: 4 states of 22 x 22 (normal, hover,
//                    pressed, disabled), a cross on a rounded square
//   138   88 x 22   minimise button, the same with a bar
//   136  332 x 22   start button: 4 states of 83 x 22; the caption is drawn
//                    by the button
// Key colour RGB(255, 0, 255) lies outside the buttons' rounded shapes.
#include <cstdio>
#include <string>

#include "raster.h"

namespace {

using raster::Box;
using raster::Canvas;
using raster::Hex;
using raster::Mix;
using raster::Rgb;

constexpr uint32_t kKey = 0xFF00FF;
constexpr int kWidth = 558, kHeight = 348, kBand = 70;

// Colours of one button state: top and bottom of the face, the edge, the mark.
struct Look {
  uint32_t top, bottom, edge, mark;
};
const Look kLooks[4] = {
    {0x4B6A92, 0x2C4566, 0x1B2B40, 0xFFFFFF},  // normal
    {0x6B8DB8, 0x3E5E86, 0x1B2B40, 0xFFFFFF},  // hover
    {0x22364F, 0x3A5677, 0x101C2A, 0xE0E8F0},  // pressed
    {0x9AA3AE, 0x858E99, 0x6E7782, 0xC8CDD3},  // disabled
};

// The band the small buttons sit on: they blend into its colour at row y.
Rgb BandAt(int y) { return Mix(Hex(0x2E4A6E), Hex(0x172A42), y / static_cast<double>(kBand)); }

void PaintFace(Canvas& c, int x0, int w, int h, const Look& l, double radius, Rgb under) {
  const Box outer{
      static_cast<double>(x0), 0, static_cast<double>(x0 + w), static_cast<double>(h), radius, radius, radius, radius};
  for (int y = 0; y < h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const double cov = raster::Coverage(outer, x, y);
      if (cov <= 0) continue;
      c.Set(x, y, Mix(under, Hex(l.edge), cov));
    }
  c.PaintBox(outer.Inset(1), [&](int, int y) { return Mix(Hex(l.top), Hex(l.bottom), y / (h - 1.0)); });
}

Canvas DrawSmallStrip(bool cross) {
  const int cell = 22;
  Canvas c(4 * cell, cell, kKey);
  for (int s = 0; s < 4; ++s) {
    const int x0 = s * cell;
    PaintFace(c, x0, cell, cell, kLooks[s], 4, BandAt(12));
    for (int y = 0; y < cell; ++y)
      for (int x = x0; x < x0 + cell; ++x) {
        double cov;
        if (cross) {
          const double a = raster::StrokeCoverage(x0 + 7, 7, x0 + 15, 15, 1.2, x, y);
          const double b = raster::StrokeCoverage(x0 + 15, 7, x0 + 7, 15, 1.2, x, y);
          cov = a > b ? a : b;
        } else {
          cov = raster::StrokeCoverage(x0 + 7, 14.5, x0 + 15, 14.5, 1.2, x, y);
        }
        if (cov > 0) c.Blend(x, y, Hex(kLooks[s].mark), cov);
      }
    // Outside the rounded shape stays key colour, so the window region follows it.
    const Box shape{static_cast<double>(x0), 0, static_cast<double>(x0 + cell), static_cast<double>(cell), 4, 4, 4, 4};
    for (int y = 0; y < cell; ++y)
      for (int x = x0; x < x0 + cell; ++x)
        if (raster::Coverage(shape, x, y) < 0.5) c.SetRaw(x, y, kKey);
  }
  return c;
}

Canvas DrawStartStrip() {
  const int cell = 83, h = 22;
  Canvas c(4 * cell, h, kKey);
  for (int s = 0; s < 4; ++s) {
    PaintFace(c, s * cell, cell, h, kLooks[s], 6, Hex(0xEEF1F5));
    const Box shape{
        static_cast<double>(s * cell), 0, static_cast<double>(s * cell + cell), static_cast<double>(h), 6, 6, 6, 6};
    for (int y = 0; y < h; ++y)
      for (int x = s * cell; x < s * cell + cell; ++x)
        if (raster::Coverage(shape, x, y) < 0.5) c.SetRaw(x, y, kKey);
  }
  return c;
}

Canvas DrawBackground() {
  Canvas c(kWidth, kHeight, 0xEEF1F5);
  for (int y = 0; y < kBand; ++y)
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, BandAt(y));
  // A thin accent under the band and a frame round the whole window.
  c.FillRect(0, kBand, kWidth, kBand + 3, 0x4F8FD8);
  for (int x = 0; x < kWidth; ++x) {
    c.SetRaw(x, 0, 0x0E1A2A);
    c.SetRaw(x, kHeight - 1, 0x8C96A3);
  }
  for (int y = 0; y < kHeight; ++y) {
    c.SetRaw(0, y, y < kBand ? 0x0E1A2A : 0x8C96A3);
    c.SetRaw(kWidth - 1, y, y < kBand ? 0x0E1A2A : 0x8C96A3);
  }
  // Frames round the list (26,89)-(276,214) and the description (281,89)-(531,214),
  // and a light panel behind the status texts and the bars.
  const int frames[2][4] = {{25, 88, 277, 215}, {280, 88, 532, 215}};
  for (const auto& f : frames) {
    c.FillRect(f[0], f[1], f[2], f[1] + 1, 0x9AA6B5);
    c.FillRect(f[0], f[3] - 1, f[2], f[3], 0x9AA6B5);
    c.FillRect(f[0], f[1], f[0] + 1, f[3], 0x9AA6B5);
    c.FillRect(f[2] - 1, f[1], f[2], f[3], 0x9AA6B5);
  }
  c.FillRect(25, 225, 533, 243, 0xFFFFFF);
  // A small emblem left of where the title is written.
  const Box emblem{22, 20, 52, 50, 7, 7, 7, 7};
  c.PaintBox(emblem, [](int, int y) { return Mix(Hex(0x7FB6F0), Hex(0x3C78C0), (y - 20) / 30.0); });
  c.PaintBox(Box{30, 28, 44, 42, 3, 3, 3, 3}, [](int, int) { return Hex(0xFFFFFF); });
  return c;
}

bool Write(const std::string& dir, const char* name, const Canvas& c) {
  const std::string path = dir + "/" + name;
  if (raster::WriteBmp(path, c)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brisko_art OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir, "brisko_135.bmp", DrawBackground()) &&
                  Write(dir, "brisko_134.bmp", DrawSmallStrip(true)) &&
                  Write(dir, "brisko_138.bmp", DrawSmallStrip(false)) && Write(dir, "brisko_136.bmp", DrawStartStrip());
  return ok ? 0 : 1;
}
