// Draws the pictures of the PT dialog's image libraries into a folder. Runs
// on the build machine; each library's .rc file names the pictures by id.
//
//   prog_faces common  OUTPUT_DIR   "FaceProgCommon.dll": lamps, digit sets,
//                                   captions, pictures and keys
//   prog_faces basic   OUTPUT_DIR   "FaceProgBasic.dll": the Basic page and
//                                   its timer window
//   prog_faces notify  OUTPUT_DIR   "FaceProgNotify.dll": the notice popup
//   prog_faces program OUTPUT_DIR   "FaceProgProgram.dll": background only
//   prog_faces config  OUTPUT_DIR   "FaceProgConfig.dll": the configuration
//                                   menu, its General, Calibration and
//                                   digital input and output pages
//
// Texts are drawn with a small built-in 5 x 7 font scaled by whole pixels,
// so captions stay sharp at every size.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "raster.h"

using raster::Box;
using raster::Canvas;
using raster::Hex;
using raster::Mix;

namespace {

constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kPanelFill = 0xE1E5EE;
constexpr uint32_t kInk = 0x24344C;

// Rows of a 5 x 7 cell, bit 4 leftmost.
struct FontGlyph {
  char ch;
  uint8_t rows[7];
};
const FontGlyph kFont[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}}, {'E', {31, 16, 16, 30, 16, 16, 31}},
    {'F', {31, 16, 16, 30, 16, 16, 16}}, {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}},
    {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}},
    {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}},
    {'X', {17, 17, 10, 4, 10, 17, 17}},  {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'%', {24, 25, 2, 4, 8, 19, 3}},     {'/', {1, 1, 2, 4, 8, 16, 16}},      {'+', {0, 4, 4, 31, 4, 4, 0}},
    {'#', {10, 10, 31, 10, 31, 10, 10}}, {'*', {0, 4, 21, 14, 21, 4, 0}},     {'o', {12, 18, 18, 12, 0, 0, 0}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'>', {8, 4, 2, 1, 2, 4, 8}},        {'<', {2, 4, 8, 16, 8, 4, 2}},
};

const uint8_t* Rows(char ch) {
  for (const FontGlyph& g : kFont)
    if (g.ch == ch) return g.rows;
  return nullptr;  // a space
}

int TextWidth(const std::string& text, int scale) { return text.empty() ? 0 : int(text.size()) * 6 * scale - scale; }

void Text(Canvas& c, const std::string& text, int x, int y, int scale, uint32_t ink) {
  for (char ch : text) {
    if (const uint8_t* rows = Rows(ch))
      for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 5; ++b)
          if (rows[r] & (16 >> b))
            c.FillRect(x + b * scale, y + r * scale, x + (b + 1) * scale, y + (r + 1) * scale, ink);
    x += 6 * scale;
  }
}

void CentredText(Canvas& c, const std::string& text, int x0, int y0, int w, int h, int scale, uint32_t ink) {
  Text(c, text, x0 + (w - TextWidth(text, scale)) / 2, y0 + (h - 7 * scale) / 2, scale, ink);
}

// The biggest whole scale at which text fits w x h (at least 1).
int FitScale(const std::string& text, int w, int h) {
  int s = 1;
  while (TextWidth(text, s + 1) <= w && 7 * (s + 1) <= h) ++s;
  return s;
}

bool Write(const std::string& dir, const std::string& prefix, int id, const Canvas& c) {
  const std::string path = dir + "/" + prefix + std::to_string(id) + ".bmp";
  if (raster::WriteBmp(path, c)) return true;
  std::fprintf(stderr, "prog_faces: cannot write %s\n", path.c_str());
  return false;
}

// A framed field with its caption at the top left.
Canvas Field(int w, int h, const std::string& caption, uint32_t fill, uint32_t edge) {
  Canvas c(w, h, fill);
  c.FillRect(0, 0, w, 1, edge);
  c.FillRect(0, h - 1, w, h, edge);
  c.FillRect(0, 0, 1, h, edge);
  c.FillRect(w - 1, 0, w, h, edge);
  if (h >= 20) Text(c, caption, 4, 3, 1, kInk);
  return c;
}

// A key strip of four states (normal, focused, pressed, disabled), the
// label centred, key colour outside the rounded shape.
Canvas KeyStrip(int cell, int h, const std::string& label) {
  struct Look {
    uint32_t top, bottom, edge, ink;
    int press;
  };
  const Look looks[4] = {{0xF7F9FC, 0xC9D2E0, 0x6C7C94, 0x30405A, 0},
                         {0xFFFFFF, 0xD6E2F4, 0x3C6CB4, 0x1E3C78, 0},
                         {0xBCC8DA, 0xE6ECF4, 0x4C5C74, 0x20304A, 1},
                         {0xE8EAEE, 0xD8DCE2, 0xA8AEB8, 0x9CA2AC, 0}};
  Canvas strip(4 * cell, h, kKey);
  for (int s = 0; s < 4; ++s) {
    const Look& look = looks[s];
    const int x0 = s * cell;
    const Box outer{x0 + 1.0, 1.0, x0 + cell - 1.0, h - 1.0, 5, 5, 5, 5};
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x0 + cell; ++x) {
        const double cover = raster::Coverage(outer, x, y);
        if (cover > 0) strip.Set(x, y, Mix(Hex(kPanelFill), Hex(look.edge), cover));
      }
    strip.PaintBox(outer.Inset(1.5), [&](int, int y) { return Mix(Hex(look.top), Hex(look.bottom), y / double(h)); });
    CentredText(strip, label, x0, look.press, cell, h, FitScale(label, cell - 10, h - 10), look.ink);
  }
  return strip;
}

struct KeyPicture {
  int id, cell, height;
  const char* label;
};
bool WriteKeys(const std::string& dir, const std::string& prefix, const std::vector<KeyPicture>& keys) {
  bool ok = true;
  for (const KeyPicture& k : keys) ok = Write(dir, prefix, k.id, KeyStrip(k.cell, k.height, k.label)) && ok;
  return ok;
}

Canvas Lamp(uint32_t core) {
  Canvas c(16, 16, kPanelFill);
  const Box ring{1, 1, 15, 15, 7, 7, 7, 7};
  c.PaintBox(ring, [&](int, int) { return Hex(0x5C6472); });
  c.PaintBox(ring.Inset(2), [&](int x, int y) { return Mix(Hex(0xFFFFFF), Hex(core), (x + y) / 16.0 + 0.3); });
  return c;
}

// A labelled picture: a rounded plate with centred text.
Canvas Plate(int w, int h, const std::string& text, uint32_t fill, uint32_t ink) {
  Canvas c(w, h, kPanelFill);
  c.PaintBox(Box{0, 0, double(w), double(h), 3, 3, 3, 3}, [&](int, int) { return Hex(fill); });
  CentredText(c, text, 0, 0, w, h, FitScale(text, w - 4, h - 2), ink);
  return c;
}

// One digit set of 17 characters: 0-9, blank, Celsius, colon, point,
// Fahrenheit, minus, percent; light ink on the display's dark face.
bool DigitSet(const std::string& dir, int base, int w, int h, uint32_t face, uint32_t ink) {
  const char* const chars[17] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", "oC", ":", ".", "oF", "-", "%"};
  bool ok = true;
  for (int i = 0; i < 17; ++i) {
    Canvas c(w, h, face);
    const std::string t = chars[i];
    const int scale = FitScale(t, w - 1, h - 2);
    CentredText(c, t, 0, 0, w, h, scale, ink);
    ok = Write(dir, "pc_", base + i, c) && ok;
  }
  return ok;
}

struct Caption {
  int id;
  const char* text;
};

bool DrawCommon(const std::string& dir) {
  bool ok = true;
  // Lamps: 101 + 2i off, 102 + 2i on.
  for (int i = 0; i < 3; ++i) {
    ok = Write(dir, "pc_", 101 + 2 * i, Lamp(0xB4BAC4)) && ok;
    ok = Write(dir, "pc_", 102 + 2 * i, Lamp(i == 2 ? 0xF03C30 : 0x30D040)) && ok;
  }
  ok = DigitSet(dir, 107, 24, 30, 0x1C2430, 0x7CF07C) && ok;  // process value
  ok = DigitSet(dir, 125, 14, 18, 0x1C2430, 0xFFD060) && ok;  // set values, times
  ok = DigitSet(dir, 143, 7, 11, 0x1C2430, 0xE8ECF4) && ok;   // small times
  ok = DigitSet(dir, 161, 14, 18, 0x1C2430, 0x70C8FF) && ok;  // alternative set
  // Captions: normal look on the panel fill, editing look on light yellow.
  const Caption wide[] = {{179, "SET VALUE"}, {191, "SV 1"},     {193, "SV 2"},  {195, "SV 3"},    {197, "SV 4"},
                          {199, "SV 5"},      {201, "SV 6"},     {203, "TEMP"},  {228, "TEMP HI"}, {292, "TEMP LO"},
                          {230, "ALARM HI"},  {294, "ALARM LO"}, {250, "OFFSET"}};
  const Caption small[] = {{215, "SEGMENT"}, {246, "REPEAT"}, {248, "STEPS"}, {244, "P"},       {240, "I"},
                           {236, "D"},       {242, "GAIN"},   {238, "RATE"},  {234, "PATTERN"}, {209, "MODE"},
                           {207, "CONTROL"}, {226, "OUTPUT"}, {290, "INPUT"}, {288, "UNIT"},    {280, "CHANNEL"},
                           {282, "LOCK"},    {205, "TIME"},   {232, "HOLD"},  {296, "DELAY"},   {224, "START"},
                           {222, "END"},     {252, "SOAK"}};
  for (const Caption& cap : wide) {
    ok = Write(dir, "pc_", cap.id, Field(150, 32, cap.text, 0xF0F2F6, 0x8C98AC)) && ok;
    ok = Write(dir, "pc_", cap.id + 1, Field(150, 32, cap.text, 0xFFF4C8, 0xC89A28)) && ok;
  }
  for (const Caption& cap : small) {
    ok = Write(dir, "pc_", cap.id, Field(100, 32, cap.text, 0xF0F2F6, 0x8C98AC)) && ok;
    ok = Write(dir, "pc_", cap.id + 1, Field(100, 32, cap.text, 0xFFF4C8, 0xC89A28)) && ok;
  }
  // The timer panels: normal, editing and locked (not editable).
  const Caption timers[] = {{188, "WAIT ON"}, {185, "WAIT OFF"}};
  for (const Caption& cap : timers) {
    ok = Write(dir, "pc_", cap.id, Field(144, 88, cap.text, 0xF0F2F6, 0x8C98AC)) && ok;
    ok = Write(dir, "pc_", cap.id + 1, Field(144, 88, cap.text, 0xFFF4C8, 0xC89A28)) && ok;
    ok = Write(dir, "pc_", cap.id + 2, Field(144, 88, cap.text, 0xD8DCE2, 0xA8AEB8)) && ok;
  }
  // Digits 0 and 1 of tags 17 and 25 as words.
  ok = Write(dir, "pc_", 213, Plate(14, 18, "OF", 0x1C2430, 0xFFD060)) && ok;
  ok = Write(dir, "pc_", 214, Plate(14, 18, "ON", 0x1C2430, 0xFFD060)) && ok;
  ok = Write(dir, "pc_", 254, Plate(14, 18, "OF", 0x1C2430, 0xFFD060)) && ok;
  ok = Write(dir, "pc_", 255, Plate(14, 18, "ON", 0x1C2430, 0xFFD060)) && ok;
  // Control state pictures 181-184.
  const char* const states[4] = {"AUTO", "TUNE", "MAN", "FIX"};
  for (int i = 0; i < 4; ++i) ok = Write(dir, "pc_", 181 + i, Plate(24, 14, states[i], 0x3C6CB4, 0xFFFFFF)) && ok;
  // Pattern pictures 256-267 (one place of tag 38) and scheduler 268-279.
  for (int i = 0; i < 12; ++i) {
    ok = Write(dir, "pc_", 256 + i, Plate(28, 18, "P" + std::to_string(i), 0x1C2430, 0xFFD060)) && ok;
    ok = Write(dir, "pc_", 268 + i, Plate(180, 60, "SCHEDULE " + std::to_string(i), 0xD6E2F4, kInk)) && ok;
  }
  // Mode corner pictures 284-287.
  const char* const corners[4] = {"FIX", "PRG", "LOC", "REM"};
  for (int i = 0; i < 4; ++i) ok = Write(dir, "pc_", 284 + i, Plate(20, 12, corners[i], 0x50607A, 0xFFFFFF)) && ok;
  // Keys: 298 close, 299 OK / save, 300 close, 301 RUN, 302 STOP, 303 ON, 304 OFF.
  return WriteKeys(dir, "pc_",
                   {{298, 60, 24, "CLOSE"},
                    {299, 60, 24, "OK"},
                    {300, 60, 24, "CLOSE"},
                    {301, 78, 30, "RUN"},
                    {302, 78, 30, "STOP"},
                    {303, 34, 18, "ON"},
                    {304, 34, 18, "OFF"}}) &&
         ok;
}

Canvas Page(const std::string& title) {
  Canvas c(320, 240, kPanelFill);
  c.FillRect(0, 0, 320, 22, 0x50607A);
  Text(c, title, 6, 4, 2, 0xFFFFFF);
  return c;
}

bool DrawBasic(const std::string& dir) {
  bool ok = true;
  for (int id = 101; id <= 102; ++id) {
    Canvas c = Page("BASIC");
    // Labels of the value rows; the 0x2x layout sits a few pixels lower.
    const int dy = id == 102 ? 21 : 0;
    Text(c, "PV", 12, 96 + dy / 3, 2, kInk);
    Text(c, "ON", 72, 142 + dy, 1, kInk);
    Text(c, "OFF", 226, 142 + dy, 1, kInk);
    ok = Write(dir, "pb_", id, c) && ok;
  }
  {
    Canvas c = Page("WAIT TIMES");
    Text(c, "SWITCHES", 26, 126, 1, kInk);
    ok = Write(dir, "pb_", 103, c) && ok;
  }
  // Status lamps of group 4: on pictures 104-109, off 110.
  const char* const lamps[6] = {"OUT", "RUN", "WAIT", "HOLD", "ALARM", "END"};
  for (int i = 0; i < 6; ++i) ok = Write(dir, "pb_", 104 + i, Plate(56, 12, lamps[i], 0x30A040, 0xFFFFFF)) && ok;
  ok = Write(dir, "pb_", 110, Plate(56, 12, "", 0xB4BAC4, kInk)) && ok;
  // Timer switch indicator: none, on, off, both.
  const char* const switches[4] = {"ON -  OFF -", "ON *  OFF -", "ON -  OFF *", "ON *  OFF *"};
  for (int i = 0; i < 4; ++i) ok = Write(dir, "pb_", 111 + i, Plate(120, 14, switches[i], 0xD6E2F4, kInk)) && ok;
  // Mode pictures of the wait-time rows.
  const char* const modes[4] = {"FIXED", "PROGRAM", "WAIT ON", "WAIT OFF"};
  for (int i = 0; i < 4; ++i) ok = Write(dir, "pb_", 115 + i, Plate(72, 16, modes[i], 0x7C8CA8, 0xFFFFFF)) && ok;
  return WriteKeys(dir, "pb_",
                   {{119, 78, 30, "SET"},
                    {120, 78, 30, "SET"},
                    {121, 78, 30, "SET"},
                    {122, 78, 30, "TIMER"},
                    {123, 118, 30, "TIMER"}}) &&
         ok;
}

bool DrawNotify(const std::string& dir) {
  bool ok = Write(dir, "pn_", 101, Page("NOTICE"));
  const char* const texts[3] = {"NOTICE 0", "NOTICE 1", "NOTICE 2"};
  const char* const lines[3] = {"CHECK SENSOR", "ALARM", "PROGRAM END"};
  for (int i = 0; i < 3; ++i) {
    Canvas c(294, 170, 0xFFF4C8);
    CentredText(c, texts[i], 0, 30, 294, 40, 3, 0x962018);
    CentredText(c, lines[i], 0, 90, 294, 40, 2, kInk);
    ok = Write(dir, "pn_", 102 + i, c) && ok;
  }
  return ok;
}

// A sub-page of the digital input and output page: 306 x 148, framed.
Canvas SubPage(const std::string& title) {
  Canvas c(306, 148, kPanelFill);
  c.FillRect(0, 0, 306, 1, 0x8C98AC);
  c.FillRect(0, 147, 306, 148, 0x8C98AC);
  c.FillRect(0, 0, 1, 148, 0x8C98AC);
  c.FillRect(305, 0, 306, 148, 0x8C98AC);
  if (!title.empty()) Text(c, title, 6, 5, 1, kInk);
  return c;
}

// A one-state picture of an output function: grey when off, lit when on.
Canvas FunctionPicture(const std::string& label, bool on) {
  Canvas c(70, 30, kPanelFill);
  const uint32_t edge = on ? 0x1E7A34 : 0x8C98AC;
  c.PaintBox(Box{0, 0, 70, 30, 4, 4, 4, 4}, [&](int, int) { return Hex(edge); });
  c.PaintBox(Box{1.5, 1.5, 68.5, 28.5, 3, 3, 3, 3},
             [&](int, int y) { return on ? Mix(Hex(0x58D070), Hex(0x2C9C48), y / 30.0) : Hex(0xECEEF2); });
  CentredText(c, label, 0, 0, 70, 30, FitScale(label, 62, 20), on ? 0xFFFFFF : 0x5C6472);
  return c;
}

bool DrawConfig(const std::string& dir) {
  bool ok = true;
  {
    Canvas c = Page("CONFIG");
    Text(c, "CHOOSE A SETTINGS PAGE", 62, 204, 1, kInk);
    ok = Write(dir, "pf_", 101, c) && ok;
  }
  // Menu buttons (four states), tabs and set-page items.
  ok = WriteKeys(dir, "pf_",
                 {{102, 196, 44, "CALIBRATION"},
                  {103, 196, 44, "DIGITAL I/O"},
                  {104, 196, 44, "GENERAL"},
                  {105, 60, 28, "INPUT"},
                  {106, 60, 28, "OUT 1"},
                  {107, 60, 28, "OUT 2"},
                  {108, 60, 28, "OUT 3"},
                  {109, 60, 28, "TIME"},
                  {110, 58, 28, "1"},
                  {111, 58, 28, "3"},
                  {112, 58, 28, "2"},
                  {113, 128, 30, "HOLD"},
                  {115, 128, 30, "RUN"}}) &&
       ok;
  // The inputs' "on" pictures: the same keys, lit.
  const KeyPicture lit[] = {{114, 128, 30, "HOLD *"}, {116, 128, 30, "RUN *"}};
  for (const KeyPicture& k : lit) ok = Write(dir, "pf_", k.id, KeyStrip(k.cell, k.height, k.label)) && ok;
  // General page of group B (both registers) and of group A (register 4).
  {
    Canvas c = Page("GENERAL");
    Text(c, "CONTROL", 39, 60, 1, kInk);
    Text(c, "AUTO TUNE", 39, 111, 1, kInk);
    ok = Write(dir, "pf_", 117, c) && ok;
    Canvas a = Page("GENERAL");
    Text(a, "AUTO TUNE", 39, 84, 1, kInk);
    ok = Write(dir, "pf_", 147, a) && ok;
  }
  {
    Canvas c(320, 240, kPanelFill);
    c.FillRect(0, 0, 320, 20, 0x50607A);
    Text(c, "CALIBRATION", 6, 3, 2, 0xFFFFFF);
    Text(c, "ZERO", 30 + (128 - TextWidth("ZERO", 1)) / 2, 22, 1, kInk);
    Text(c, "SPAN", 162 + (128 - TextWidth("SPAN", 1)) / 2, 22, 1, kInk);
    for (int row = 0; row < 3; ++row) Text(c, std::to_string(row + 1), 14, 50 + 62 * row, 2, kInk);
    ok = Write(dir, "pf_", 118, c) && ok;
  }
  {
    Canvas c = Page("DIGITAL I/O");
    ok = Write(dir, "pf_", 119, c) && ok;
  }
  {
    Canvas c = SubPage("");
    Text(c, "INPUT 1", 20, 38, 1, kInk);
    Text(c, "INPUT 2", 168, 38, 1, kInk);
    ok = Write(dir, "pf_", 120, c) && ok;
  }
  {
    Canvas c = SubPage("");
    Text(c, "VALUE", 80, 140, 1, kInk);  // under the value panel (77, 115)-(156, 139)
    ok = Write(dir, "pf_", 121, c) && ok;
  }
  {
    Canvas c = SubPage("");
    Text(c, "INPUT", 3 + (118 - TextWidth("INPUT", 1)) / 2, 12, 1, kInk);
    Text(c, "OUTPUT", 123 + (178 - TextWidth("OUTPUT", 1)) / 2, 12, 1, kInk);
    ok = Write(dir, "pf_", 122, c) && ok;
  }
  // The value toggle of functions 2 and 5: first and second value.
  ok = Write(dir, "pf_", 123, FunctionPicture("VAL 1", false)) && ok;
  ok = Write(dir, "pf_", 124, FunctionPicture("VAL 2", false)) && ok;
  // Output functions 0-9: off and on pictures.
  struct Function {
    int off;
    const char* label;
  };
  const Function functions[] = {{125, "HI ALM"}, {127, "LO ALM"},  {129, "BAND"}, {131, "DEV HI"},
                                {133, "DEV LO"}, {135, "BAND IN"}, {137, "PTN"},  {139, "RUN"},
                                {141, "TIMER"},  {143, "END"},     {145, "SEG"}};
  for (const Function& f : functions) {
    ok = Write(dir, "pf_", f.off, FunctionPicture(f.label, false)) && ok;
    ok = Write(dir, "pf_", f.off + 1, FunctionPicture(f.label, true)) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    const std::string what = argv[1], dir = argv[2];
    if (what == "common") return DrawCommon(dir) ? 0 : 1;
    if (what == "basic") return DrawBasic(dir) ? 0 : 1;
    if (what == "notify") return DrawNotify(dir) ? 0 : 1;
    if (what == "program") return Write(dir, "pp_", 101, Page("PROGRAM")) ? 0 : 1;
    if (what == "config") return DrawConfig(dir) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: prog_faces common|basic|notify|program|config OUTPUT_DIR\n");
  return 2;
}
