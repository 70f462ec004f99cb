// What the front panels' picture generators share: the raster names they
// draw with, writing a picture (or saying why not), the seven-segment masks,
// an ink stroke, the four-state key strip and a generator's command line.
// Each generator is one program built from its own source and the raster
// toolkit, so this header keeps its code inline.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "raster.h"

using raster::Box;
using raster::Canvas;
using raster::Hex;
using raster::Mix;
using raster::Rgb;

namespace faces {

// The colour a skinned key treats as transparent, outside its shape.
constexpr uint32_t kKeyColour = 0xFF00FF;

// Segments a (top) to g (middle) of each digit as bits 0 to 6.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Writes the picture as a BMP file; tool names the generator in the message
// of a failure.
inline bool WritePicture(const char* tool, const std::string& path, const Canvas& c) {
  if (raster::WriteBmp(path, c)) return true;
  std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
  return false;
}

// Blends ink over the pixels within half of the segment a-b (round caps);
// pixels further away are never visited.
inline void InkStroke(Canvas& c, double ax, double ay, double bx, double by, double half, uint32_t ink) {
  const int x0 = std::max(0, static_cast<int>(std::min(ax, bx) - half - 1));
  const int x1 = std::min(c.Width(), static_cast<int>(std::max(ax, bx) + half + 2));
  const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - half - 1));
  const int y1 = std::min(c.Height(), static_cast<int>(std::max(ay, by) + half + 2));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double v = raster::StrokeCoverage(ax, ay, bx, by, half, x, y);
      if (v > 0) c.Blend(x, y, Hex(ink), v);
    }
}

// ---- Key strips ------------------------------------------------------------------

// One state of a key: its face shades from top to bottom, inside an edge;
// press moves what the key shows down by that many pixels.
struct KeyLook {
  uint32_t top, bottom, edge, ink;
  int press;
};
// Normal, focused, pressed and disabled, as most panels' keys look.
constexpr KeyLook kKeyLooks[4] = {
    {0xF7F9FC, 0xC9D2E0, 0x6C7C94, 0x30405A, 0},
    {0xFFFFFF, 0xD6E2F4, 0x3C6CB4, 0x1E3C78, 0},
    {0xBCC8DA, 0xE6ECF4, 0x4C5C74, 0x20304A, 1},
    {0xE8EAEE, 0xD8DCE2, 0xA8AEB8, 0x9CA2AC, 0},
};

struct KeyShape {
  double radius;   // of the rounded corners
  uint32_t under;  // the colour the key will sit on: its edge blends against it
  uint32_t tint = 0;
  double tintShare = 0;  // how much of tint the top of the face takes
};

// A strip of four states side by side (normal, focused, pressed, disabled),
// each cell x height, key colour outside the rounded shape, the same shape
// in every state. label(strip, x0, look) then draws on the key of the cell
// that starts at x0.
template <class Label>
Canvas KeyStrip(int cell, int height, const KeyShape& shape, const KeyLook (&looks)[4], Label label) {
  Canvas strip(4 * cell, height, kKeyColour);
  for (int s = 0; s < 4; ++s) {
    const KeyLook& look = looks[s];
    const int x0 = s * cell;
    const double r = shape.radius;
    const Box outer{x0 + 1.0, 1.0, x0 + cell - 1.0, height - 1.0, r, r, r, r};
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x0 + cell; ++x) {
        const double cover = raster::Coverage(outer, x, y);
        if (cover > 0) strip.Set(x, y, Mix(Hex(shape.under), Hex(look.edge), cover));
      }
    const Rgb top = shape.tintShare > 0 ? Mix(Hex(look.top), Hex(shape.tint), shape.tintShare) : Hex(look.top);
    strip.PaintBox(outer.Inset(1.5), [&](int, int y) { return Mix(top, Hex(look.bottom), y / double(height)); });
    label(strip, x0, look);
  }
  return strip;
}

// ---- The command line ------------------------------------------------------------

// "TOOL WHAT OUTPUT_DIR": draws the library named WHAT into the folder.
struct Command {
  const char* what;
  bool (*draw)(const std::string& dir);
};

template <size_t N>
int RunCommand(int argc, char** argv, const char* tool, const Command (&commands)[N]) {
  if (argc == 3)
    for (const Command& c : commands)
      if (argv[1] == std::string(c.what)) return c.draw(argv[2]) ? 0 : 1;
  std::string names;
  for (const Command& c : commands) names += (names.empty() ? "" : "|") + std::string(c.what);
  std::fprintf(stderr, "usage: %s %s OUTPUT_DIR\n", tool, names.c_str());
  return 2;
}

}  // namespace faces
