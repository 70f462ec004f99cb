// Draws the pictures of the TBX front panel's two image libraries.
//
//   tbx_faces panel OUTPUT_DIR   "FaceTbxPanel.dll": seven-segment digits,
//     101-110 large '0'-'9' (48 x 70) and 111 its blank, 112-121 small
//     '0'-'9' (16 x 22) and 122 its blank, 123 decimal point, 124 colon,
//     125 alternate colon (8 x 22 each), 126 dash (16 x 22). Unlit segments
//     stay faintly visible, as on the device's display.
//   tbx_faces basic OUTPUT_DIR   "FaceTbxBasic.dll": 101 and 102 the page
//     backgrounds (240 x 320) of 0xA120 and 0xA220; gauge segments 103-105
//     (vertical, 4 x 1: unlit, lit, over the limit) and 106-107
//     (horizontal, 8 x 8: unlit, lit); lamps 108-113 (timer, 40 x 24),
//     114-115 (20 x 20), 116-121 (operation, 56 x 20), 123-125
//     (temperature, 20 x 20); key strips 128-137 of four states (normal,
//     focused, pressed, disabled) whose captions the page draws.
#include <string>

#include "face_common.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFill = 0xE1E5EE;
constexpr uint32_t kLitInk = 0x1C2A44;
constexpr uint32_t kUnlitInk = 0xE8EBF0;
using faces::InkStroke;
using faces::kDigitSegments;

bool Save(const std::string& dir, int id, const Canvas& c) {
  return faces::WritePicture("tbx_faces", dir + "/tbx_" + std::to_string(id) + ".bmp", c);
}

// A seven-segment cell; segments is the lit mask (0 for a blank).
Canvas SevenSegment(int w, int h, uint8_t segments) {
  Canvas c(w, h, kWhite);
  const double m = w * 0.18, half = w * 0.07 + 0.4;
  const double l = m, r = w - m, t = h * 0.08, b = h * 0.92, mid = h / 2.0;
  const double s = 0.12 * w;  // slant
  struct Seg {
    double ax, ay, bx, by;
  };
  const Seg segs[7] = {
      {l + s + 1.5, t, r + s - 1.5, t},              // a
      {r + s, t + 1.5, r + s / 2, mid - 1.5},        // b
      {r + s / 2, mid + 1.5, r, b - 1.5},            // c
      {l + 1.5, b, r - 1.5, b},                      // d
      {l + s / 2, mid + 1.5, l, b - 1.5},            // e
      {l + s, t + 1.5, l + s / 2, mid - 1.5},        // f
      {l + s / 2 + 1.5, mid, r + s / 2 - 1.5, mid},  // g
  };
  for (int i = 0; i < 7; ++i) {
    const bool lit = (segments >> i) & 1;
    InkStroke(c, segs[i].ax, segs[i].ay, segs[i].bx, segs[i].by, half, lit ? kLitInk : kUnlitInk);
  }
  return c;
}

Canvas Dots(bool point, uint32_t ink) {
  Canvas c(8, 22, kWhite);
  if (point) {
    InkStroke(c, 4, 19, 4, 19, 1.6, ink);
  } else {
    InkStroke(c, 4, 7, 4, 7, 1.6, ink);
    InkStroke(c, 4, 15, 4, 15, 1.6, ink);
  }
  return c;
}

bool DrawPanelLibrary(const std::string& dir) {
  bool ok = true;
  for (int d = 0; d < 10; ++d) {
    ok = Save(dir, 101 + d, SevenSegment(48, 70, kDigitSegments[d])) && ok;
    ok = Save(dir, 112 + d, SevenSegment(16, 22, kDigitSegments[d])) && ok;
  }
  ok = Save(dir, 111, SevenSegment(48, 70, 0)) && ok;
  ok = Save(dir, 122, SevenSegment(16, 22, 0)) && ok;
  ok = Save(dir, 123, Dots(true, kLitInk)) && ok;
  ok = Save(dir, 124, Dots(false, kLitInk)) && ok;
  ok = Save(dir, 125, Dots(false, 0xB8C0CC)) && ok;  // the colon's off phase
  ok = Save(dir, 126, SevenSegment(16, 22, 0x40)) && ok;
  return ok;
}

// ---- The basic library ------------------------------------------------------

void Frame(Canvas& c, int x0, int y0, int x1, int y1, uint32_t face) {
  const Box outer{double(x0), double(y0), double(x1), double(y1), 4, 4, 4, 4};
  c.PaintBox(outer, [](int, int) { return Hex(0x8A96AA); });
  c.PaintBox(outer.Inset(1), [&](int, int) { return Hex(face); });
}

Canvas Background(bool a120) {
  Canvas c(240, 320, kFill);
  Frame(c, 2, 2, 238, 34, 0xF2F4F8);     // lamps and the run key
  Frame(c, 2, 34, 238, 68, 0xF2F4F8);    // set value and its gauge
  Frame(c, 68, 38, 140, 64, kWhite);     // set-value digits
  Frame(c, 144, 45, 228, 57, 0xF5F5F5);  // set-value gauge
  Frame(c, 2, 72, 238, 172, 0xF2F4F8);   // measured value
  Frame(c, 12, 86, 228, 164, kWhite);
  Frame(c, 2, 176, 238, 242, 0xF2F4F8);  // torque or second value
  Frame(c, a120 ? 54 : 76, 208, a120 ? 150 : 132, 238, kWhite);
  Frame(c, 152, 205, 160, 240, 0xF5F5F5);  // vertical gauge
  Frame(c, 2, 278, 238, 314, 0xF2F4F8);    // timer
  Frame(c, 40, 282, 136, 308, kWhite);  // the timer digits; its label stands left of it
  return c;
}

Canvas Segment(int w, int h, uint32_t colour, uint32_t edge) {
  Canvas c(w, h, edge);
  if (w > 2 && h > 2) c.FillRect(1, 1, w - 1, h - 1, colour);
  return c;
}

Canvas Lamp(int w, int h, uint32_t core, uint32_t rim) {
  Canvas c(w, h, kFill);
  const double r = (h < w ? h : w) / 2.0 - 1;
  const Box ring{1, 1, w - 1.0, h - 1.0, r, r, r, r};
  c.PaintBox(ring, [&](int, int) { return Hex(rim); });
  c.PaintBox(ring.Inset(2),
             [&](int x, int y) { return Mix(Hex(0xFFFFFF), Hex(core), (x + y) / double(w + h) + 0.45); });
  return c;
}

// The timer lamp: a clock face in the state's colour.
Canvas TimerLamp(uint32_t core, uint32_t hands) {
  Canvas c = Lamp(24, 24, core, 0x56627A);
  InkStroke(c, 12, 12, 12, 6, 1.1, hands);
  InkStroke(c, 12, 12, 16, 14, 1.1, hands);
  Canvas wide(40, 24, kFill);
  wide.Place(c, 8, 0);
  return wide;
}

struct Look {
  uint32_t top, bottom, edge;
};
const Look kKeyLooks[4] = {
    {0xFDFDFE, 0xC4CEDC, 0x5E6E88},  // normal
    {0xFFFFFF, 0xD0DEF2, 0x2F62B0},  // focused
    {0xB4C2D6, 0xE2E8F2, 0x44546E},  // pressed
    {0xECEEF2, 0xDCE0E6, 0xAEB4BE},  // disabled
};

Canvas KeyStrip(int w, int h, uint32_t accent) {
  Canvas strip(4 * w, h, faces::kKeyColour);
  for (int s = 0; s < 4; ++s) {
    const Look& k = kKeyLooks[s];
    const Box outer{s * w + 1.0, 1.0, s * w + w - 1.0, h - 1.0, 5, 5, 5, 5};
    strip.PaintBox(outer, [&](int, int) { return Hex(k.edge); });
    strip.PaintBox(outer.Inset(1.5), [&](int, int y) { return Mix(Hex(k.top), Hex(k.bottom), y / double(h)); });
    // A coloured band at the left marks what the key does.
    const Box band{s * w + 4.0, 5.0, s * w + 8.0, h - 5.0, 1, 1, 1, 1};
    strip.PaintBox(band, [&](int, int) { return s == 3 ? Hex(0xC0C4CC) : Hex(accent); });
  }
  return strip;
}

bool DrawBasicLibrary(const std::string& dir) {
  bool ok = Save(dir, 101, Background(true));
  ok = Save(dir, 102, Background(false)) && ok;
  ok = Save(dir, 103, Segment(4, 1, 0xD4D8DE, 0xD4D8DE)) && ok;
  ok = Save(dir, 104, Segment(4, 1, 0x2EA043, 0x2EA043)) && ok;
  ok = Save(dir, 105, Segment(4, 1, 0xE0342C, 0xE0342C)) && ok;
  ok = Save(dir, 106, Segment(8, 8, 0xD4D8DE, 0xF5F5F5)) && ok;
  ok = Save(dir, 107, Segment(8, 8, 0x2F6FD0, 0xF5F5F5)) && ok;
  // Timer lamp: off, running, running with the timer, ended, set, editing.
  const uint32_t timer[6][2] = {{0xB4BAC4, 0x6A7280}, {0x7ED38A, 0x1E5A28}, {0x2EA043, 0xFFFFFF},
                                {0xE0342C, 0xFFFFFF}, {0xF0B030, 0x5A3A00}, {0x3C7AE0, 0xFFFFFF}};
  for (int i = 0; i < 6; ++i) ok = Save(dir, 108 + i, TimerLamp(timer[i][0], timer[i][1])) && ok;
  ok = Save(dir, 114, Lamp(20, 20, 0xF0B030, 0x8A5A00)) && ok;
  ok = Save(dir, 115, Lamp(20, 20, 0xB4BAC4, 0x7C8490)) && ok;
  // Operation lamp: state bit 1, event 2, event 0, event 1, running, stopped.
  const uint32_t op[6] = {0x3C7AE0, 0xF08A24, 0xE0342C, 0xC0287C, 0x2EA043, 0xB4BAC4};
  for (int i = 0; i < 6; ++i) ok = Save(dir, 116 + i, Lamp(56, 20, op[i], 0x56627A)) && ok;
  const uint32_t temp[3] = {0x3C9AE0, 0xF0B030, 0xE0342C};
  for (int i = 0; i < 3; ++i) ok = Save(dir, 123 + i, Lamp(20, 20, temp[i], 0x56627A)) && ok;
  struct KeySize {
    int id, w, h;
    uint32_t accent;
  };
  // The run key's three strips are wide enough for "RESET" in the page's bold caption.
  const KeySize keys[] = {{128, 60, 24, 0x2EA043},  {129, 60, 24, 0xE0342C},  {130, 60, 24, 0xF08A24},
                          {131, 100, 26, 0x3C7AE0}, {132, 100, 26, 0x3C7AE0}, {133, 56, 24, 0xB4BAC4},
                          {134, 56, 24, 0x2EA043},  {135, 56, 24, 0xE0342C},  {136, 60, 24, 0x8A5AD0},
                          {137, 56, 24, 0x3C7AE0}};
  for (const KeySize& k : keys) ok = Save(dir, k.id, KeyStrip(k.w, k.h, k.accent)) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const faces::Command commands[] = {{"panel", DrawPanelLibrary}, {"basic", DrawBasicLibrary}};
  return faces::RunCommand(argc, argv, "tbx_faces", commands);
}
