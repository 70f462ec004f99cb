// Draws the pictures of the front panels' image libraries into a folder.
// Runs on the build machine; each library's .rc file names the pictures by
// resource id.
//
//   faces lamp OUTPUT_DIR    the keys and lamp icons of "FaceLamp.dll":
//     101 RUN, 102 STOP (60 x 48 per state), 103 set mode, 104 Up, 105 Down,
//     106 Set, 110 hold, 111-114 further keys of the shaker panel (50 x 40
//     per state): strips of four states side by side (normal, focused,
//     pressed, disabled), key colour outside the rounded shape, the same
//     shape in every state.
//     107 lit lamp, 108 lit alarm lamp, 109 unlit lamp: 16 x 16 icons drawn
//     on the panel fill.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "raster.h"

using raster::Box;
using raster::Canvas;
using raster::Hex;
using raster::Mix;
using raster::Rgb;

namespace {

constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kPanelFill = 0xE1E5EE;

// A glyph is a set of strokes in a unit square (0..1), drawn into a cell.
struct Stroke {
  double ax, ay, bx, by;
};
using Glyph = std::vector<Stroke>;

struct StateLook {
  uint32_t top, bottom, edge, ink;
  double press;  // how far the face sits down, pixels
};
const StateLook kLooks[4] = {
    {0xF7F9FC, 0xC9D2E0, 0x6C7C94, 0x30405A, 0},  // normal
    {0xFFFFFF, 0xD6E2F4, 0x3C6CB4, 0x1E3C78, 0},  // focused
    {0xBCC8DA, 0xE6ECF4, 0x4C5C74, 0x20304A, 1},  // pressed
    {0xE8EAEE, 0xD8DCE2, 0xA8AEB8, 0x9CA2AC, 0},  // disabled
};

void PaintGlyph(Canvas& c, int x0, int y0, int w, int h, const Glyph& g, uint32_t ink, double press) {
  const double size = (h < w ? h : w) * 0.5;
  const double left = x0 + (w - size) / 2.0, top = y0 + (h - size) / 2.0 + press;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      double cover = 0;
      for (const Stroke& s : g) {
        const double v = raster::StrokeCoverage(left + s.ax * size, top + s.ay * size, left + s.bx * size,
                                                top + s.by * size, 1.4, x, y);
        if (v > cover) cover = v;
      }
      if (cover > 0) c.Blend(x, y, Hex(ink), cover);
    }
}

Canvas DrawKeyStrip(int cellWidth, int height, const Glyph& glyph) {
  Canvas strip(4 * cellWidth, height, kKey);
  for (int s = 0; s < 4; ++s) {
    const StateLook& look = kLooks[s];
    const int x0 = s * cellWidth;
    const Box outer{x0 + 1.0, 1.0, x0 + cellWidth - 1.0, height - 1.0, 6, 6, 6, 6};
    // Edges blend against the panel fill the key sits on.
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x0 + cellWidth; ++x) {
        const double cover = raster::Coverage(outer, x, y);
        if (cover <= 0) continue;
        strip.Set(x, y, Mix(Hex(kPanelFill), Hex(look.edge), cover));
      }
    const Box face = outer.Inset(1.5);
    strip.PaintBox(face, [&](int, int y) { return Mix(Hex(look.top), Hex(look.bottom), y / double(height)); });
    PaintGlyph(strip, x0, 0, cellWidth, height, glyph, look.ink, look.press);
  }
  return strip;
}

Canvas DrawLamp(uint32_t core, uint32_t rim) {
  Canvas c(16, 16, kPanelFill);
  const Box ring{1, 1, 15, 15, 7, 7, 7, 7};
  c.PaintBox(ring, [&](int, int) { return Hex(rim); });
  c.PaintBox(ring.Inset(2), [&](int x, int y) { return Mix(Hex(0xFFFFFF), Hex(core), (x + y) / 16.0 + 0.3); });
  return c;
}

const Glyph kRun = {{0.2, 0.0, 0.2, 1.0}, {0.2, 0.0, 0.95, 0.5}, {0.2, 1.0, 0.95, 0.5}};
const Glyph kStop = {{0.1, 0.1, 0.9, 0.1}, {0.9, 0.1, 0.9, 0.9}, {0.9, 0.9, 0.1, 0.9}, {0.1, 0.9, 0.1, 0.1}};
const Glyph kSetMode = {{0.0, 0.5, 1.0, 0.5}, {0.3, 0.2, 0.3, 0.8}, {0.7, 0.2, 0.7, 0.8}};
const Glyph kUp = {{0.0, 0.85, 0.5, 0.15}, {0.5, 0.15, 1.0, 0.85}};
const Glyph kDown = {{0.0, 0.15, 0.5, 0.85}, {0.5, 0.85, 1.0, 0.15}};
const Glyph kSet = {{0.0, 0.55, 0.35, 0.9}, {0.35, 0.9, 1.0, 0.1}};
const Glyph kHold = {{0.3, 0.05, 0.3, 0.95}, {0.7, 0.05, 0.7, 0.95}};
const Glyph kApply = {{0.5, 0.0, 0.5, 0.7}, {0.2, 0.4, 0.5, 0.75}, {0.8, 0.4, 0.5, 0.75}, {0.1, 0.95, 0.9, 0.95}};
const Glyph kLeft = {{0.85, 0.0, 0.15, 0.5}, {0.15, 0.5, 0.85, 1.0}};
const Glyph kRight = {{0.15, 0.0, 0.85, 0.5}, {0.85, 0.5, 0.15, 1.0}};
const Glyph kCircle = {{0.5, 0.0, 1.0, 0.5}, {1.0, 0.5, 0.5, 1.0}, {0.5, 1.0, 0.0, 0.5}, {0.0, 0.5, 0.5, 0.0}};

bool Write(const std::string& dir, const std::string& name, const Canvas& c) {
  const std::string path = dir + "/" + name;
  if (raster::WriteBmp(path, c)) return true;
  std::fprintf(stderr, "faces: cannot write %s\n", path.c_str());
  return false;
}

bool DrawLampLibrary(const std::string& dir) {
  struct Key {
    int id, cell, height;
    const Glyph* glyph;
  };
  const Key keys[] = {{101, 60, 48, &kRun},   {102, 60, 48, &kStop},  {103, 50, 40, &kSetMode}, {104, 50, 40, &kUp},
                      {105, 50, 40, &kDown},  {106, 50, 40, &kSet},   {110, 50, 40, &kHold},    {111, 50, 40, &kLeft},
                      {112, 50, 40, &kApply}, {113, 50, 40, &kRight}, {114, 50, 40, &kCircle}};
  bool ok = true;
  for (const Key& k : keys)
    ok = Write(dir, "lamp_" + std::to_string(k.id) + ".bmp", DrawKeyStrip(k.cell, k.height, *k.glyph)) && ok;
  ok = Write(dir, "lamp_107.bmp", DrawLamp(0x30D040, 0x1E7A2A)) && ok;
  ok = Write(dir, "lamp_108.bmp", DrawLamp(0xF03C30, 0x962018)) && ok;
  ok = Write(dir, "lamp_109.bmp", DrawLamp(0xB4BAC4, 0x7C8490)) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "lamp") return DrawLampLibrary(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: faces lamp OUTPUT_DIR\n");
  return 2;
}
