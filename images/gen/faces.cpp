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
//     107 lit lamp, 108 lit alarm lamp, 109 unlit lamp: a 14-pixel lamp in
//     the upper left of a 32 x 32 picture of panel fill.
//
//   faces digits OUTPUT_DIR  the pictures of "FaceDigits.dll", each the size
//     of the place it stands in: seven-segment digits 0-9, minus sign and
//     decimal point of the PV (101-112, 36 x 46), SV (113-124, 34 x 43) and
//     RPM (125-134) displays; the rotation frames 135, 137-142 and the still
//     picture 143 (30 x 43); the unit signs 146 (C) and 147 (F, also a
//     letter) and the letters 144-156 of the PV words, 157-160 of the SV
//     words, lit on the black digit area with the unlit segments faintly.
#include <cmath>
#include <string>
#include <vector>

#include "face_common.h"

namespace {

constexpr uint32_t kPanelFill = 0xE1E5EE;

// A glyph is a set of strokes in a unit square (0..1), drawn into a cell.
struct Stroke {
  double ax, ay, bx, by;
};
using Glyph = std::vector<Stroke>;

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

// Edges blend against the panel fill the key sits on.
Canvas DrawKeyStrip(int cellWidth, int height, const Glyph& glyph) {
  return faces::KeyStrip(cellWidth, height, faces::KeyShape{6, kPanelFill}, faces::kKeyLooks,
                         [&](Canvas& strip, int x0, const faces::KeyLook& look) {
                           PaintGlyph(strip, x0, 0, cellWidth, height, glyph, look.ink, look.press);
                         });
}

// A lamp caption starts 15 pixels before the icon's right edge, so the icon
// is a 32 x 32 square with the lamp in its upper left, where a 20-pixel high
// lamp control shows it, and panel fill elsewhere.
Canvas DrawLamp(uint32_t core, uint32_t rim) {
  Canvas c(32, 32, kPanelFill);
  const Box ring{1, 3, 15, 17, 7, 7, 7, 7};
  c.PaintBox(ring, [&](int, int) { return Hex(rim); });
  c.PaintBox(ring.Inset(2), [&](int x, int y) { return Mix(Hex(0xFFFFFF), Hex(core), (x + y - 2) / 16.0 + 0.3); });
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
  return faces::WritePicture("faces", dir + "/" + name, c);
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

// ---- FaceDigits.dll ----------------------------------------------------------

constexpr uint32_t kDigitArea = 0x000000;

// Segments a (top), b, c (right), d (bottom), e, f (left), g (middle) as bits.
enum : int { kA = 1, kB = 2, kC = 4, kD = 8, kE = 16, kF = 32, kG = 64 };

// Lit segments of mask in colour, the others dimly, in the box (x0, y0, w, h).
void DrawSegments(Canvas& c, double x0, double y0, double w, double h, int mask, uint32_t lit) {
  const double half = w * 0.075;
  const double l = x0 + half, r = x0 + w - half, t = y0 + half, b = y0 + h - half, m = (t + b) / 2;
  const double gap = half * 1.2;
  const struct {
    int bit;
    double ax, ay, bx, by;
  } segs[] = {{kA, l + gap, t, r - gap, t}, {kB, r, t + gap, r, m - gap}, {kC, r, m + gap, r, b - gap},
              {kD, l + gap, b, r - gap, b}, {kE, l, m + gap, l, b - gap}, {kF, l, t + gap, l, m - gap},
              {kG, l + gap, m, r - gap, m}};
  const uint32_t dim = raster::Pack(Mix(Hex(kDigitArea), Hex(lit), 0.12));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      for (const auto& s : segs) {
        const double v = raster::StrokeCoverage(s.ax, s.ay, s.bx, s.by, half, x, y);
        if (v > 0) c.Blend(x, y, Hex((mask & s.bit) ? lit : dim), v);
      }
}

// A place-sized cell: the segments stand in from the left so that a
// picture of place 1, which overlaps its neighbour, covers only black.
Canvas DrawCell(int w, int h, int mask, uint32_t lit) {
  Canvas c(w, h, kDigitArea);
  DrawSegments(c, 7, 5, w - 13, h - 10, mask, lit);
  return c;
}

Canvas DrawDot(uint32_t lit) {
  Canvas c(5, 10, kDigitArea);
  c.PaintBox(Box{0.5, 4.5, 4.5, 8.5, 2, 2, 2, 2}, [&](int, int) { return Hex(lit); });
  return c;
}

// A unit sign: a degree ring and a smaller letter.
Canvas DrawUnit(int w, int h, int mask, uint32_t lit) {
  Canvas c(w, h, kDigitArea);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x + 0.5 - 8.0, y + 0.5 - 9.0);
      const double v = 1.0 - std::fabs(d - 3.5) / 1.5;
      if (v > 0) c.Blend(x, y, Hex(lit), v > 1 ? 1 : v);
    }
  DrawSegments(c, 14, 7, w - 18, h - 16, mask, lit);
  return c;
}

// Rotation frame f of 7: a spoke from the centre; still = the whole ring.
Canvas DrawFrame(int w, int h, int f, bool still, uint32_t lit) {
  Canvas c(w, h, kDigitArea);
  const double cx = w / 2.0, cy = h / 2.0 - 2, rad = w * 0.38;
  const double angle = f * 2 * 3.14159265358979 / 7 - 3.14159265358979 / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const double ring = 1.0 - std::fabs(d - rad) / 1.2;
      if (ring > 0) c.Blend(x, y, Hex(still ? lit : raster::Pack(Mix(Hex(kDigitArea), Hex(lit), 0.3))), ring);
      if (!still) {
        const double v =
            raster::StrokeCoverage(cx, cy, cx + rad * std::cos(angle), cy + rad * std::sin(angle), 2.0, x, y);
        if (v > 0) c.Blend(x, y, Hex(lit), v);
      }
    }
  return c;
}

bool DrawDigitsLibrary(const std::string& dir) {
  struct Set {
    int first, w, h;
    uint32_t lit;
  };
  const Set sets[] = {{101, 36, 46, 0xFF3A1E}, {113, 34, 43, 0x3CF04A}, {125, 34, 43, 0xFFA020}};
  bool ok = true;
  auto put = [&](int id, const Canvas& c) { ok = Write(dir, "digit_" + std::to_string(id) + ".bmp", c) && ok; };
  for (const Set& s : sets) {
    for (int d = 0; d < 10; ++d) put(s.first + d, DrawCell(s.w, s.h, faces::kDigitSegments[d], s.lit));
    if (s.first == 125) continue;
    put(s.first + 10, DrawDot(s.lit));
    put(s.first + 11, DrawCell(s.w, s.h, kG, s.lit));
  }
  const uint32_t rpm = sets[2].lit;
  for (int f = 0; f < 6; ++f) put(137 + f, DrawFrame(30, 43, f, false, rpm));
  put(135, DrawFrame(30, 43, 6, false, rpm));
  put(143, DrawFrame(30, 43, 0, true, rpm));
  const uint32_t pv = sets[0].lit, sv = sets[1].lit;
  put(146, DrawUnit(36, 46, kA | kD | kE | kF, pv));
  put(147, DrawUnit(36, 46, kA | kE | kF | kG, pv));
  // The letters of the words: A C . . H L d E r P S n t (PV), E n o Y (SV).
  const struct {
    int id, mask;
  } letters[] = {{144, 0x77}, {145, 0x39}, {148, 0x76}, {149, 0x38}, {150, 0x5E}, {151, 0x79},
                 {152, 0x50}, {153, 0x73}, {154, 0x6D}, {155, 0x54}, {156, 0x78}};
  for (const auto& l : letters) put(l.id, DrawCell(36, 46, l.mask, pv));
  const struct { int id, mask; } svLetters[] = {{157, 0x79}, {158, 0x54}, {159, 0x5C}, {160, 0x6E}};
  for (const auto& l : svLetters) put(l.id, DrawCell(34, 43, l.mask, sv));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const faces::Command commands[] = {{"lamp", DrawLampLibrary}, {"digits", DrawDigitsLibrary}};
  return faces::RunCommand(argc, argv, "faces", commands);
}
