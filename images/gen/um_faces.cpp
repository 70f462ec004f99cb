// Draws the pictures of the UM controllers' image libraries into a folder.
// Runs on the build machine; each library's .rc file names the pictures by
// resource id as "um_<id>.bmp" in the library's own folder.
//
//   um_faces common OUTPUT_DIR    "FaceUmCommon.dll" 101-249: six segment
//     character sets (A 101-117, A' 118-133, B 134-147, B' 150-165, C
//     181-193, C' 196-212), unit signs 148-149, labels 211 and 221-224,
//     value backgrounds 213-220, entry boxes 225-230 (plain and active),
//     key strips 231-249 (four states side by side).
//   um_faces maindisp OUTPUT_DIR  "FaceUmMainDisp.dll": page backgrounds 101
//     (temperature and speed) and 102 (speed only), lamps 103-115, key 121.
//   um_faces genset OUTPUT_DIR    "FaceUmGenSet.dll": background 101, button
//     strips 106 and 107.
//   um_faces sysset OUTPUT_DIR    "FaceUmSysSet.dll": backgrounds 101-103,
//     button strips 104-108.
//   um_faces notify OUTPUT_DIR    "FaceUmNotify.dll": background 101, the
//     message pictures 102-110 (each names its notice code), OK strip 111.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "face_common.h"

namespace {

constexpr uint32_t kPage = 0xF5F5F5;
constexpr uint32_t kDisplay = 0x044759;
constexpr uint32_t kLit = 0x7CF0E0;
constexpr uint32_t kInk = 0x30405A;
// The key pad's face: its labels stand on it without a block of their own.
constexpr uint32_t kPadFace = 0xF2F4F8;
// The present values stand on the pale face their fields are filled with
// (245, 245, 245), so a number narrower than its field leaves no block.
constexpr uint32_t kFaceInk = 0x163848, kFaceDim = 0xE2E6EA;
constexpr uint32_t kFaceAltInk = 0xB86400, kFaceAltDim = 0xECE6DC;

using faces::kDigitSegments;

bool Write(const std::string& dir, int id, const Canvas& c) {
  return faces::WritePicture("um_faces", dir + "/um_" + std::to_string(id) + ".bmp", c);
}

void Segments(Canvas& c, uint8_t on, uint32_t lit, uint32_t dim) {
  const double w = c.Width(), h = c.Height(), m = w * 0.2, t = w * 0.09;
  const double l = m, r = w - m, top = m, mid = h / 2, bot = h - m;
  const double seg[7][4] = {{l, top, r, top}, {r, top, r, mid}, {r, mid, r, bot}, {l, bot, r, bot},
                            {l, mid, l, bot}, {l, top, l, mid}, {l, mid, r, mid}};
  for (int s = 0; s < 7; ++s) {
    const double* p = seg[s];
    const bool horiz = p[1] == p[3];
    const double gap = t * 1.6;
    faces::InkStroke(c, p[0] + (horiz ? gap : 0), p[1] + (horiz ? 0 : gap), p[2] - (horiz ? gap : 0),
                     p[3] - (horiz ? 0 : gap), t, (on >> s) & 1 ? lit : dim);
  }
}

// A 5 x 7 pixel font for the labels: one row per byte, bit 4 leftmost.
const char* const kFontChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:.- ";
const uint8_t kFont[][7] = {{14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},      {14, 17, 1, 2, 4, 8, 31},
                            {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},
                            {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},       {14, 17, 17, 14, 17, 17, 14},
                            {14, 17, 17, 15, 1, 2, 12},   {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30},
                            {14, 17, 16, 16, 16, 17, 14}, {28, 18, 17, 17, 17, 18, 28}, {31, 16, 16, 30, 16, 16, 31},
                            {31, 16, 16, 30, 16, 16, 16}, {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17},
                            {14, 4, 4, 4, 4, 4, 14},      {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17},
                            {16, 16, 16, 16, 16, 16, 31}, {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17},
                            {14, 17, 17, 17, 17, 17, 14}, {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13},
                            {30, 17, 17, 30, 20, 18, 17}, {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},
                            {17, 17, 17, 17, 17, 17, 14}, {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10},
                            {17, 17, 10, 4, 10, 17, 17},  {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},
                            {0, 12, 12, 0, 12, 12, 0},    {0, 0, 0, 0, 0, 12, 12},      {0, 0, 0, 31, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0, 0}};

int TextWidth(const std::string& s, int scale) { return static_cast<int>(s.size()) * 6 * scale; }

void Text(Canvas& c, int x, int y, const std::string& s, uint32_t ink, int scale = 1) {
  for (char ch : s) {
    const char* at = std::strchr(kFontChars, ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (at && *at) {
      const uint8_t* g = kFont[at - kFontChars];
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if ((g[row] >> (4 - col)) & 1)
            c.FillRect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, ink);
    }
    x += 6 * scale;
  }
}

void CentredText(Canvas& c, const std::string& s, uint32_t ink, int scale = 1) {
  Text(c, (c.Width() - TextWidth(s, scale)) / 2 + scale / 2, (c.Height() - 7 * scale) / 2, s, ink, scale);
}

// One character of a segment set: digit d (0-9), or a sign.
enum class Sign { kColon, kColonOff, kPoint, kCelsius, kFahrenheit, kUnit, kDash, kBlank };

struct SetLook {
  int width, height;
  uint32_t back, lit, dim;
};

// The two small sets (7 pixels wide) are too small for segments to read:
// a seven-segment 1 there is a lone bar that looks like a cut digit. They
// take the label font instead, one clear column on each side.
bool Small(const SetLook& s) { return s.width < 10; }

Canvas Digit(const SetLook& s, int d) {
  Canvas c(s.width, s.height, s.back);
  if (Small(s))
    Text(c, 1, (s.height - 7) / 2, std::string(1, static_cast<char>('0' + d)), s.lit);
  else
    Segments(c, kDigitSegments[d], s.lit, s.dim);
  return c;
}

// "RPM" in the small font at its own pitch: the ink of its three letters.
constexpr int kUnitInkWidth = 3 * 6 - 1;

// A degree sign and its letter need more room than a digit: the sign is
// half as wide again, so that the ring, the letter and a clear column at
// the right (where the row meets its field's edge) all fit.
int DegreeWidth(const SetLook& s) { return Small(s) ? 12 : s.width + s.width / 2; }

void Ring(Canvas& c, double cx, double cy, double rx, double ry, double from, double to, double half,
          uint32_t ink) {
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    const double a0 = from + (to - from) * i / steps, a1 = from + (to - from) * (i + 1) / steps;
    faces::InkStroke(c, cx + rx * std::cos(a0), cy - ry * std::sin(a0), cx + rx * std::cos(a1),
                     cy - ry * std::sin(a1), half, ink);
  }
}

void DegreeSign(Canvas& c, const SetLook& s, bool fahrenheit) {
  const char* letter = fahrenheit ? "F" : "C";
  if (Small(s)) {
    // A 3 x 3 ring, a clear column, then the letter, two clear columns after.
    const int top = (s.height - 7) / 2;
    for (int x = 1; x < 4; ++x) c.SetRaw(x, top, s.lit), c.SetRaw(x, top + 2, s.lit);
    c.SetRaw(1, top + 1, s.lit), c.SetRaw(3, top + 1, s.lit);
    Text(c, 5, top, letter, s.lit);
    return;
  }
  const double w = c.Width(), h = c.Height(), th = std::max(1.0, s.width * 0.07);
  // The ring at the top left, apart from the letter by a clear gap.
  Ring(c, w * 0.14, h * 0.22, w * 0.07, w * 0.07, 0, 2 * M_PI, th * 0.8, s.lit);
  const double l = w * 0.36, r = w * 0.86, t = h * 0.2, b = h * 0.8;
  if (fahrenheit) {
    faces::InkStroke(c, l, t, r, t, th, s.lit);
    faces::InkStroke(c, l, t, l, b, th, s.lit);
    faces::InkStroke(c, l, h / 2, r * 0.92, h / 2, th, s.lit);
  } else {
    // An open C: an arc from the upper right round to the lower right.
    Ring(c, (l + r) / 2, h / 2, (r - l) / 2, (b - t) / 2, 0.25 * M_PI, 1.75 * M_PI, th, s.lit);
  }
}

Canvas SignPicture(const SetLook& s, Sign sign) {
  const bool narrow = sign == Sign::kColon || sign == Sign::kColonOff || sign == Sign::kPoint;
  const bool degree = sign == Sign::kCelsius || sign == Sign::kFahrenheit;
  // The unit takes the room its letters need, with a clear column on each
  // side, where a digit of the set is narrower than that.
  const int width = narrow                 ? s.width / 2
                    : sign == Sign::kUnit  ? std::max(s.width, kUnitInkWidth + 2)
                    : degree               ? DegreeWidth(s)
                                           : s.width;
  Canvas c(width, s.height, s.back);
  const double w = c.Width(), h = c.Height(), dot = s.width * 0.1;
  if (Small(s) && sign != Sign::kUnit && !degree) {
    const int top = (s.height - 7) / 2;
    const uint32_t ink = sign == Sign::kColonOff ? s.dim : s.lit;
    if (sign == Sign::kPoint) c.FillRect(1, top + 5, 3, top + 7, ink);
    if (sign == Sign::kColon || sign == Sign::kColonOff)
      c.FillRect(1, top + 1, 3, top + 3, ink), c.FillRect(1, top + 4, 3, top + 6, ink);
    if (sign == Sign::kDash) c.FillRect(1, top + 3, 6, top + 4, ink);
    return c;
  }
  switch (sign) {
    case Sign::kColon:
    case Sign::kColonOff: {
      const uint32_t ink = sign == Sign::kColon ? s.lit : s.dim;
      faces::InkStroke(c, w / 2, h * 0.32, w / 2, h * 0.32, dot, ink);
      faces::InkStroke(c, w / 2, h * 0.68, w / 2, h * 0.68, dot, ink);
      break;
    }
    case Sign::kPoint: faces::InkStroke(c, w / 2, h - s.width * 0.2, w / 2, h - s.width * 0.2, dot, s.lit); break;
    case Sign::kDash: Segments(c, 0x40, s.lit, s.dim); break;
    case Sign::kCelsius:
    case Sign::kFahrenheit: DegreeSign(c, s, sign == Sign::kFahrenheit); break;
    case Sign::kUnit:  // rpm, drawn small at the foot of the place
      Text(c, (c.Width() - kUnitInkWidth) / 2, c.Height() - (s.height >= 28 ? 16 : 8), "RPM", s.lit);
      break;
    case Sign::kBlank: break;
  }
  return c;
}

// The ids of one set, 0 where it has no such sign.
struct SetIds {
  int zero, colon, point, celsius, fahrenheit, unit, dash, colonOff;
  SetLook look;
};

// The UM keys are a little lighter at rest and tinted by what they do.
Canvas KeyStrip(int cell, int height, const std::string& label, uint32_t tint) {
  const faces::KeyLook looks[4] = {{0xFDFDFD, 0xD2D8E2, 0x6C7C94, kInk, 0},
                                   {0xFFFFFF, 0xD6E2F4, 0x3C6CB4, 0x1E3C78, 0},
                                   {0xBCC8DA, 0xE6ECF4, 0x4C5C74, 0x20304A, 1},
                                   {0xE8EAEE, 0xDCDFE4, 0xA8AEB8, 0x9CA2AC, 0}};
  const int scale = height >= 36 && TextWidth(label, 2) < cell - 6 ? 2 : 1;
  return faces::KeyStrip(cell, height, faces::KeyShape{5, kPage, tint, 0.15}, looks,
                         [&](Canvas& strip, int x0, const faces::KeyLook& look) {
                           Text(strip, x0 + (cell - TextWidth(label, scale)) / 2 + scale / 2,
                                (height - 7 * scale) / 2 + look.press, label, look.ink, scale);
                         });
}

Canvas Panel(int w, int h, uint32_t fill, uint32_t edge) {
  Canvas c(w, h, fill);
  for (int x = 0; x < w; ++x) c.SetRaw(x, 0, edge), c.SetRaw(x, h - 1, edge);
  for (int y = 0; y < h; ++y) c.SetRaw(0, y, edge), c.SetRaw(w - 1, y, edge);
  return c;
}

// titleLeft: where the title starts; a sub-page's starts right of its back
// key, which stands at (3, 1) and is 60 pixels wide.
Canvas Titled(int w, int h, const std::string& title, int titleLeft = 8) {
  Canvas c = Panel(w, h, kPage, 0x8C96A8);
  c.FillRect(1, 1, w - 1, 24, 0x2C5C7C);
  Text(c, titleLeft, 9, title, 0xFFFFFF);
  return c;
}

bool DrawCommon(const std::string& dir) {
  const SetIds sets[] = {
      {101, 112, 113, 114, 115, 116, 117, 0, {22, 40, kPage, kFaceInk, kFaceDim}},
      {118, 129, 130, 131, 132, 133, 128, 0, {22, 40, kPage, kFaceAltInk, kFaceAltDim}},
      {134, 145, 147, 0, 0, 0, 144, 146, {14, 22, kDisplay, kLit, 0x0E5A6C}},
      {150, 161, 162, 0, 0, 0, 165, 0, {14, 22, kDisplay, 0xFFC850, 0x0E5A6C}},
      {181, 192, 193, 0, 0, 0, 191, 0, {7, 11, 0xDBDBDB, kInk, 0xCDD0D5}},  // the limit fields, filled 219, 219, 219
      {196, 0, 208, 209, 210, 212, 206, 0, {7, 12, kDisplay, kLit, 0x0E5A6C}},
  };
  std::vector<bool> done(250, false);
  bool ok = true;
  auto put = [&](int id, const Canvas& c) {
    if (id <= 0 || done[id]) return;
    done[id] = true;
    ok = Write(dir, id, c) && ok;
  };
  for (const SetIds& s : sets) {
    for (int d = 0; d < 10; ++d) put(s.zero + d, Digit(s.look, d));
    put(s.colon, SignPicture(s.look, Sign::kColon));
    put(s.colonOff, SignPicture(s.look, Sign::kColonOff));
    put(s.point, SignPicture(s.look, Sign::kPoint));
    put(s.celsius, SignPicture(s.look, Sign::kCelsius));
    put(s.fahrenheit, SignPicture(s.look, Sign::kFahrenheit));
    put(s.unit, SignPicture(s.look, Sign::kUnit));
    put(s.dash, SignPicture(s.look, Sign::kDash));
  }
  // Unit signs of the settings pages, on the page colour.
  const SetLook page{14, 22, kPage, kInk, kPage};
  put(148, SignPicture(page, Sign::kCelsius));
  put(149, SignPicture(page, Sign::kFahrenheit));
  // Labels.
  auto label = [](int w, int h, const std::string& s, uint32_t back, uint32_t ink) {
    Canvas c(w, h, back);
    CentredText(c, s, ink);
    return c;
  };
  put(211, label(30, 12, "PV", kDisplay, kLit));
  // The key pad's captions of what is being entered, one per mode (5 and
  // 6 are the two times of the deviation-limit page), at its top left.
  const char* const modeCaptions[7] = {"TEMP SETPOINT",   "SPEED SETPOINT", "TIMER HR:MIN",  "DEVIATION LIMIT",
                                       "COUNT",           "TIME A MIN:SEC", "TIME B MIN:SEC"};
  auto caption = [](const std::string& s) {
    Canvas c(100, 14, kPadFace);
    Text(c, 0, 3, s, kInk);
    return c;
  };
  for (int mode = 0; mode < 5; ++mode) put(166 + mode, caption(modeCaptions[mode]));
  put(221, caption(modeCaptions[5]));
  put(222, caption(modeCaptions[6]));
  // The key pad's unit labels beside the tenths: degrees Celsius, Fahrenheit.
  // A 3 x 3 ring, a clear column, then the letter.
  for (const auto& unit : {std::pair<int, const char*>{223, "C"}, std::pair<int, const char*>{224, "F"}}) {
    Canvas c(20, 14, kPadFace);
    for (int x = 4; x < 7; ++x) c.SetRaw(x, 3, kInk), c.SetRaw(x, 5, kInk);
    c.SetRaw(4, 4, kInk), c.SetRaw(6, 4, kInk);
    Text(c, 8, 3, unit.second, kInk);
    put(unit.first, c);
  }
  // Value backgrounds.
  put(213, Panel(85, 26, kDisplay, 0x0A6A80));
  put(214, Panel(106, 26, kDisplay, 0x0A6A80));
  put(215, Panel(106, 26, 0x0A5A46, 0x2AB070));
  put(216, Panel(86, 30, kDisplay, 0x0A6A80));  // the deviation fields, 86 x 30
  // Key pad backgrounds: the whole page area.
  // Every mode but the timer's shows its lower and upper limit at the left,
  // each under its caption.
  for (int id = 217; id <= 220; ++id) {
    Canvas c = Panel(320, 240, kPadFace, 0x9CA2AC);
    if (id != 219) Text(c, 5, 36, "MIN", kInk), Text(c, 5, 63, "MAX", kInk);
    put(id, c);
  }
  // Entry boxes: three, two and one place, plain then active, each the size
  // of the key pad's boxes (113, 80 and 48 by 62), on the digits' pale face.
  const int boxWidths[3] = {113, 80, 48};
  for (int i = 0; i < 3; ++i) {
    put(225 + 2 * i, Panel(boxWidths[i], 62, kPage, 0x9CA2AC));
    Canvas active = Panel(boxWidths[i], 62, kPage, 0xF0A020);
    for (int rim = 1; rim < 3; ++rim) {
      active.FillRect(rim, rim, boxWidths[i] - rim, rim + 1, 0xF0A020);
      active.FillRect(rim, 61 - rim, boxWidths[i] - rim, 62 - rim, 0xF0A020);
      active.FillRect(rim, rim, rim + 1, 62 - rim, 0xF0A020);
      active.FillRect(boxWidths[i] - rim - 1, rim, boxWidths[i] - rim, 62 - rim, 0xF0A020);
    }
    put(226 + 2 * i, active);
  }
  // Key strips of the key pad and the pages.
  // In the key pad's order: digits, clear, backspace, close, ENTER, start,
  // stop, timer on, timer off; then the pages' back key.
  const char* const keys[] = {"0",   "1",  "2",     "3",     "4",     "5",    "6",  "7",   "8",   "9",
                              "CLR", "BS", "CLOSE", "ENTER", "START", "STOP", "ON", "OFF", "BACK"};
  for (int i = 0; i < 19; ++i) {
    const bool wide = i >= 10;
    put(231 + i, KeyStrip(wide ? 60 : 40, 36, keys[i], i == 14 ? 0x30D040 : i == 15 ? 0xF03C30 : 0xFFFFFF));
  }
  // Ids in 101-249 that no set uses stay present as blanks, so every id of
  // the range loads.
  for (int id = 101; id <= 249; ++id) put(id, Canvas(8, 8, kDisplay));
  return ok;
}

// The device's lamps are square LEDs with a bevelled rim: 16 pixels, or 12
// for the small ones under the set values (they stand 12 pixels apart).
Canvas Lamp(uint32_t core, uint32_t rim, int size = 16) {
  Canvas c(size, size, kPage);
  const int edge = size / 8, inner = size / 4;
  c.FillRect(edge, edge, size - edge, size - edge, rim);
  for (int y = inner; y < size - inner; ++y)
    for (int x = inner; x < size - inner; ++x)
      c.Set(x, y, Mix(Hex(core), Hex(0xFFFFFF), (size - inner - x + size - inner - y) / (2.5 * size)));
  return c;
}

// Where the main display's value fields stand (page pixels): the set value
// and the present value of each part, and the timer.
struct Area {
  int left, top, right, bottom;
};
struct MainPart {
  const char* name;
  Area set, present;
};

Canvas MainBackground(bool temperature) {
  Canvas c = Panel(320, 240, kPage, 0x8C96A8);
  // A rim around a field; the field itself paints the inside.
  auto rim = [&](const Area& r, uint32_t colour) {
    c.FillRect(r.left - 2, r.top - 2, r.right + 2, r.top, colour);
    c.FillRect(r.left - 2, r.bottom, r.right + 2, r.bottom + 2, colour);
    c.FillRect(r.left - 2, r.top, r.left, r.bottom, colour);
    c.FillRect(r.right, r.top, r.right + 2, r.bottom, colour);
  };
  const MainPart both[] = {{"TEMP", {52, 46, 137, 72}, {140, 49, 307, 93}},
                           {"SPEED", {52, 131, 137, 157}, {154, 134, 310, 178}}};
  const MainPart speedOnly[] = {{"SPEED", {52, 67, 137, 93}, {154, 70, 310, 114}}};
  const MainPart* first = temperature ? both : speedOnly;
  const MainPart* last = first + (temperature ? 2 : 1);
  // Each field is captioned above its rim: which part, and whether it is
  // the set value or the present one.
  for (const MainPart* p = first; p != last; ++p) {
    const int top = std::min(p->set.top, p->present.top) - 11;
    Text(c, p->set.left, top, std::string(p->name) + " SET", kInk);
    Text(c, p->present.left, top, std::string(p->name) + " PRESENT", kInk);
    rim(p->set, 0x1C3440);
    rim(p->present, 0x8C96A8);
  }
  // The timer's label stands left of its field, clear of the speed part.
  const Area timer = temperature ? Area{136, 189, 242, 215} : Area{174, 125, 280, 151};
  rim(timer, 0x1C3440);
  Text(c, timer.left - 6 - TextWidth("TIMER", 1), (timer.top + timer.bottom - 7) / 2, "TIMER", kInk);
  return c;
}

bool DrawMainDisp(const std::string& dir) {
  bool ok = Write(dir, 101, MainBackground(true));
  ok = Write(dir, 102, MainBackground(false)) && ok;
  const uint32_t cores[] = {0x30D040, 0xF0B030, 0xF03C30, 0x40A0F0, 0x30D040, 0xB4BAC4, 0xB4BAC4,
                            0xF0B030, 0xB4BAC4, 0xB4BAC4, 0xB4BAC4, 0x30D040, 0xF03C30};
  // 103-111 the lamps of group 0, 112-115 the small ones of group 1.
  for (int id = 103; id <= 115; ++id) ok = Write(dir, id, Lamp(cores[id - 103], 0x5C6470, id >= 112 ? 12 : 16)) && ok;
  return Write(dir, 121, KeyStrip(50, 28, "KEY", 0xFFFFFF)) && ok;
}

// Two on/off settings, a row each: the row is captioned with the setting,
// its two buttons with the values 0 (OFF) and 1 (ON).
bool DrawGenSet(const std::string& dir) {
  Canvas back = Titled(320, 240, "GENERAL SETTINGS");
  Text(back, 14, 56 + 12, "SETTING A", kInk);
  Text(back, 14, 109 + 12, "SETTING B", kInk);
  bool ok = Write(dir, 101, back);
  ok = Write(dir, 106, KeyStrip(80, 32, "OFF", 0xFFFFFF)) && ok;
  return Write(dir, 107, KeyStrip(80, 32, "ON", 0xFFFFFF)) && ok;
}

bool DrawSysSet(const std::string& dir) {
  bool ok = Write(dir, 101, Titled(320, 240, "SYSTEM SETTINGS"));
  constexpr int kPastBackKey = 72;
  // The four values of the deviation-limit page, each captioned left of its
  // field (the fields stand at x 180, rows 46, 82, 141 and 176, 30 high).
  Canvas deviation = Titled(320, 240, "DEVIATION LIMITS", kPastBackKey);
  const std::pair<int, const char*> captions[4] = {
      {46, "DEVIATION LIMIT"}, {82, "TIME A  MIN:SEC"}, {141, "COUNT"}, {176, "TIME B  MIN:SEC"}};
  for (const auto& cap : captions) Text(deviation, 20, cap.first + 11, cap.second, kInk);
  ok = Write(dir, 102, deviation) && ok;
  ok = Write(dir, 103, Titled(320, 240, "START STOP KEY", kPastBackKey)) && ok;
  const char* const labels[] = {"DEVIATION", "START KEY", "OFF", "START", "START STOP"};
  // The value keys (at x 36, 120 and 206) are 80 wide, so they stand apart.
  for (int i = 0; i < 5; ++i) ok = Write(dir, 104 + i, KeyStrip(i < 2 ? 120 : 80, 32, labels[i], 0xFFFFFF)) && ok;
  return ok;
}

bool DrawNotify(const std::string& dir) {
  Canvas back = Panel(320, 240, kPage, 0x8C96A8);  // the whole page area
  back.FillRect(1, 1, 319, 22, kDisplay);
  Text(back, 8, 8, "NOTICE", kLit);
  bool ok = Write(dir, 101, back);
  for (int code = 0; code <= 8; ++code) {
    Canvas c = Panel(284, 130, 0xFFFFFF, 0xC0C6D0);
    const std::string name = "NOTICE " + std::to_string(code);
    Text(c, (c.Width() - TextWidth(name, 3)) / 2, 50, name, code == 0 || code == 3 ? kInk : 0xB02820, 3);
    ok = Write(dir, 102 + code, c) && ok;
  }
  return Write(dir, 111, KeyStrip(132, 32, "OK", 0xFFFFFF)) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const faces::Command commands[] = {{"common", DrawCommon},
                                     {"maindisp", DrawMainDisp},
                                     {"genset", DrawGenSet},
                                     {"sysset", DrawSysSet},
                                     {"notify", DrawNotify}};
  return faces::RunCommand(argc, argv, "um_faces", commands);
}
