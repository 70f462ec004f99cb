// Draws the all-states overview's pictures: the tile background (339), the
// run lamp (345, four states of 14 x 14), the RUN and STOP buttons (346,
// 347, four states of 34 x 34) and the tile area's emblem (348, 214 x 215).
// Button strips hold, left to right, the normal, hover, pressed and
// disabled images; magenta is their transparent colour.
#include <cmath>
#include <cstdio>
#include <string>

#include "raster.h"

using raster::Box;
using raster::Canvas;
using raster::Hex;
using raster::Mix;
using raster::Rgb;

namespace {

constexpr uint32_t kKey = 0xFF00FF;
// The tile's colour behind its lamp and buttons.
constexpr uint32_t kTileBehind = 0x2C3850;
// The tile area's fill (the window paints 0xEEE5E0 as a COLORREF).
constexpr uint32_t kAreaFill = 0xE0E5EE;

Box Rounded(double l, double t, double r, double b, double radius) {
  return {l, t, r, b, radius, radius, radius, radius};
}

Canvas TileBackground() {
  Canvas c(163, 72, 0x1E2636);
  c.PaintBox(Rounded(0, 0, 163, 72, 5), [](int, int y) { return Mix(Hex(0x3A4A66), Hex(0x1C2433), y / 71.0); });
  // The title band and its accent line.
  c.PaintBox(Rounded(2, 2, 161, 19, 4), [](int, int) { return Hex(0x16202E); });
  c.FillRect(6, 19, 157, 20, 0x5E8BC4);
  // Frames of the two value texts; the tile writes their captions left of them.
  for (const int top : {25, 47}) {
    c.PaintBox(Rounded(36, top - 2, 86, top + 16, 2), [](int, int) { return Hex(0x8090A8); });
    c.FillRect(37, top - 1, 85, top + 15, 0x000000);
  }
  return c;
}

// A round key of the given size per state; face(state) is its colour.
template <typename Face, typename Mark>
Canvas RoundStrip(int size, Face face, Mark mark) {
  // Edges are blended against the tile they sit on; what lies mostly
  // outside the key becomes the transparent colour.
  Canvas strip(size * 4, size, kTileBehind);
  for (int s = 0; s < 4; ++s) {
    const double x0 = s * size;
    const Rgb base = face(s);
    const double push = s == 2 ? 1.0 : 0.0;
    const Box outer = Rounded(x0 + 0.5, 0.5, x0 + size - 0.5, size - 0.5, size / 2.0 - 0.5);
    strip.PaintBox(outer, [&](int, int y) { return Mix(Hex(0xFFFFFF), base, 0.55 + 0.45 * y / size); });
    for (int y = 0; y < size; ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x0) + size; ++x)
        if (raster::Coverage(outer, x, y) < 0.5) strip.SetRaw(x, y, kKey);
    strip.PaintBox(Rounded(x0 + 2 + push, 2 + push, x0 + size - 2 + push, size - 2 + push, size / 2.0 - 2),
                   [&](int, int y) { return Mix(base, Hex(0x000000), 0.35 * y / size); });
    mark(strip, x0 + push, push, s);
  }
  return strip;
}

Rgb StateFace(uint32_t colour, int state) {
  if (state == 3) return Hex(0x8A8F98);  // disabled
  if (state == 1) return Mix(Hex(colour), Hex(0xFFFFFF), 0.25);
  return Hex(colour);
}

Canvas LampStrip() {
  return RoundStrip(
      14, [](int s) { return s == 3 ? Hex(0x39414C) : Hex(0x3CE060); },
      [](Canvas& c, double x0, double, int s) {
        if (s == 3) return;
        c.PaintBox(Rounded(x0 + 4, 3, x0 + 8, 6, 1.5), [](int, int) { return Hex(0xE8FFE8); });
      });
}

Canvas RunStrip() {
  return RoundStrip(
      34, [](int s) { return StateFace(0x2FA84A, s); },
      [](Canvas& c, double x0, double y0, int) {
        // A triangle pointing right.
        for (int y = 0; y < 34; ++y)
          for (int x = static_cast<int>(x0); x < static_cast<int>(x0) + 34; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            const double half = (px - 13) * 0.58;
            if (px >= 13 && px <= 24 && std::fabs(py - 17) <= 6.4 - half) c.Blend(x, y, Hex(0xFFFFFF), 0.95);
          }
      });
}

Canvas StopStrip() {
  return RoundStrip(
      34, [](int s) { return StateFace(0xD03A30, s); },
      [](Canvas& c, double x0, double y0, int) {
        c.PaintBox(Rounded(x0 + 11, y0 + 11, x0 + 23, y0 + 23, 1.5), [](int, int) { return Hex(0xFFFFFF); });
      });
}

Canvas AreaEmblem() {
  Canvas c(214, 215, kAreaFill);
  c.PaintBox(Rounded(7, 7, 207, 208, 28), [](int, int) { return Hex(0xD4DAE6); });
  c.PaintBox(Rounded(12, 12, 202, 203, 24), [](int, int) { return Hex(kAreaFill); });
  // Four tiles, two by two, each with its lamp.
  for (int i = 0; i < 4; ++i) {
    const double x = 34 + (i % 2) * 76, y = 40 + (i / 2) * 72;
    c.PaintBox(Rounded(x, y, x + 70, y + 62, 7),
               [](int, int py) { return Mix(Hex(0xC2CCDC), Hex(0xAEB9CC), py / 215.0); });
    c.PaintBox(Rounded(x + 54, y + 6, x + 64, y + 16, 5), [&](int, int) { return Hex(i == 1 ? 0xC9B8B4 : 0xB6CDBD); });
    c.FillRect(static_cast<int>(x) + 8, static_cast<int>(y) + 26, static_cast<int>(x) + 40, static_cast<int>(y) + 34,
               0x9AA6BA);
    c.FillRect(static_cast<int>(x) + 8, static_cast<int>(y) + 42, static_cast<int>(x) + 40, static_cast<int>(y) + 50,
               0x9AA6BA);
  }
  return c;
}

bool Write(const std::string& dir, const char* name, const Canvas& c) {
  if (raster::WriteBmp(dir + "/" + name, c)) return true;
  std::fprintf(stderr, "overview_art: cannot write %s\n", name);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: overview_art OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir, "overview_339.bmp", TileBackground()) && Write(dir, "overview_345.bmp", LampStrip()) &&
                  Write(dir, "overview_346.bmp", RunStrip()) && Write(dir, "overview_347.bmp", StopStrip()) &&
                  Write(dir, "overview_348.bmp", AreaEmblem());
  return ok ? 0 : 1;
}
