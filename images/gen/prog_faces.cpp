// Draws the pictures of the PT dialog's image libraries into a folder. Runs
// on the build machine; each library's .rc file names the pictures by id.
//
//   prog_faces common  OUTPUT_DIR   "FaceProgCommon.dll": lamps, digit sets,
//                                   captions, pictures and keys
//   prog_faces basic   OUTPUT_DIR   "FaceProgBasic.dll": the Basic page and
//                                   its timer window
//   prog_faces notify  OUTPUT_DIR   "FaceProgNotify.dll": the notice popup
//   prog_faces program OUTPUT_DIR   "FaceProgProgram.dll": the Program page,
//                                   its settings pages, viewer and run information
//   prog_faces config  OUTPUT_DIR   "FaceProgConfig.dll": the configuration
//                                   menu, its General, Calibration and
//                                   digital input and output pages
//
// Texts are drawn with a small built-in 5 x 7 font scaled by whole pixels,
// so captions stay sharp at every size.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "face_common.h"

namespace {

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
  return faces::WritePicture("prog_faces", dir + "/" + prefix + std::to_string(id) + ".bmp", c);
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

// The scale at which a label fits a key cell of cell x h.
int KeyScale(const std::string& label, int cell, int h) { return FitScale(label, cell - 10, h - 10); }

// A key strip of four states (normal, focused, pressed, disabled), the
// label centred (at scale, or as large as it fits), key colour outside the
// rounded shape.
Canvas KeyStrip(int cell, int h, const std::string& label, int scale = 0) {
  const int s = scale > 0 ? scale : KeyScale(label, cell, h);
  return faces::KeyStrip(cell, h, faces::KeyShape{5, kPanelFill}, faces::kKeyLooks,
                         [&](Canvas& strip, int x0, const faces::KeyLook& look) {
                           CentredText(strip, label, x0, look.press, cell, h, s, look.ink);
                         });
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
  ok = DigitSet(dir, 125, 11, 18, 0x1C2430, 0xFFD060) && ok;  // set values, times
  ok = DigitSet(dir, 143, 7, 11, 0x1C2430, 0xE8ECF4) && ok;   // small times
  ok = DigitSet(dir, 161, 11, 18, 0x1C2430, 0x70C8FF) && ok;  // alternative set
  // Captions: normal look on the panel fill, editing look on light yellow.
  const Caption wide[] = {{179, "SET VALUE"}, {191, "ZERO 1"},    {193, "ZERO 2"},  {195, "ZERO 3"},
                          {197, "SPAN 1"},    {199, "SPAN 2"},    {201, "SPAN 3"},  {203, "TEMP"},
                          {228, "TEMP 1"},    {292, "TEMP 1"},    {230, "TEMP 2"},  {294, "TEMP 2"},
                          {250, "TEMP"}};
  const Caption small[] = {{215, "PROGRAM"}, {246, "REPEAT"}, {248, "STEP"},  {244, "FIRST"},  {240, "LAST"},
                           {236, "REPEAT"},  {242, "FROM"},   {238, "TO"},    {234, "PATTERN"}, {209, "CONTROL"},
                           {207, "AUTO TUNE"}, {226, "SWITCH"}, {290, "EVENT"}, {288, "CODE"}, {280, "REG 24"},
                           {282, "CODE"},    {205, "TIME"},   {232, "TIME"},  {296, "TIME"},   {224, "ON AT"},
                           {222, "OFF AT"},  {252, "TIME"}};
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
    // Drawn by the viewer at (70, 74): between its value boxes and its list.
    ok = Write(dir, "pc_", 268 + i, Plate(180, 22, "SCHEDULE " + std::to_string(i), 0xD6E2F4, kInk)) && ok;
  }
  // Mode corner pictures 284-287.
  const char* const corners[4] = {"FIX", "PRG", "LOC", "REM"};
  for (int i = 0; i < 4; ++i) ok = Write(dir, "pc_", 284 + i, Plate(20, 12, corners[i], 0x50607A, 0xFFFFFF)) && ok;
  // Keys: 298 close, 299 OK / save, 300 close, 301 RUN, 302 STOP, 303 OFF, 304 ON. The wait-time
  // panels put 304 (2910, switches on) left and 303 (2911, off) right; the key of the state that
  // holds is the disabled one.
  return WriteKeys(dir, "pc_",
                   {{298, 60, 24, "CLOSE"},
                    {299, 60, 24, "OK"},
                    {300, 60, 24, "CLOSE"},
                    {301, 78, 30, "RUN"},
                    {302, 78, 30, "STOP"},
                    {303, 34, 18, "OFF"},
                    {304, 34, 18, "ON"}}) &&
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
    // Beside the heating output box where a series shows it apart from
    // the set value (from x 67 on).
    Text(c, "HEAT", 30, 47, 1, kInk);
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
Canvas FunctionPicture(const std::string& label, bool on, int w = 70) {
  Canvas c(w, 30, kPanelFill);
  const uint32_t edge = on ? 0x1E7A34 : 0x8C98AC;
  c.PaintBox(Box{0, 0, double(w), 30, 4, 4, 4, 4}, [&](int, int) { return Hex(edge); });
  c.PaintBox(Box{1.5, 1.5, w - 1.5, 28.5, 3, 3, 3, 3},
             [&](int, int y) { return on ? Mix(Hex(0x58D070), Hex(0x2C9C48), y / 30.0) : Hex(0xECEEF2); });
  CentredText(c, label, 0, 0, w, 30, FitScale(label, w - 8, 20), on ? 0xFFFFFF : 0x5C6472);
  return c;
}

bool DrawConfig(const std::string& dir) {
  bool ok = true;
  {
    Canvas c = Page("CONFIG");
    Text(c, "CHOOSE A SETTINGS PAGE", 62, 204, 1, kInk);
    ok = Write(dir, "pf_", 101, c) && ok;
  }
  // The three menu buttons (four states) share one size of lettering: the
  // largest at which every one of them fits.
  const KeyPicture menu[] = {{102, 196, 44, "CALIBRATION"}, {103, 196, 44, "DIGITAL I/O"}, {104, 196, 44, "GENERAL"}};
  int menuScale = KeyScale(menu[0].label, 196, 44);
  for (const KeyPicture& k : menu) menuScale = std::min(menuScale, KeyScale(k.label, k.cell, k.height));
  for (const KeyPicture& k : menu) ok = Write(dir, "pf_", k.id, KeyStrip(k.cell, k.height, k.label, menuScale)) && ok;
  // Tabs and set-page items.
  ok = WriteKeys(dir, "pf_",
                 {{105, 60, 28, "INPUT"},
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
  // General page of group B (both registers) and of group A (register 4);
  // each box carries its own caption.
  ok = Write(dir, "pf_", 117, Page("GENERAL")) && ok;
  ok = Write(dir, "pf_", 147, Page("GENERAL")) && ok;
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
    // Under the value panel (77, 112)-(156, 133), clear of the frame.
    Text(c, "VALUE", 77 + (79 - TextWidth("VALUE", 1)) / 2, 136, 1, kInk);
    ok = Write(dir, "pf_", 121, c) && ok;
  }
  {
    Canvas c = SubPage("");
    Text(c, "INPUT", 3 + (118 - TextWidth("INPUT", 1)) / 2, 12, 1, kInk);
    Text(c, "OUTPUT", 123 + (178 - TextWidth("OUTPUT", 1)) / 2, 12, 1, kInk);
    ok = Write(dir, "pf_", 122, c) && ok;
  }
  // The value toggle of functions 2 and 5: first and second value, narrow
  // enough to leave the value panel beside it (from x 77) clear.
  ok = Write(dir, "pf_", 123, FunctionPicture("VAL 1", false, 62)) && ok;
  ok = Write(dir, "pf_", 124, FunctionPicture("VAL 2", false, 62)) && ok;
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

// A label beside a value box of a program page.
void Label(Canvas& c, const std::string& text, int x, int y) { Text(c, text, x, y, 1, kInk); }

// A sunken well where a value box or list sits, so the page reads as a
// form even before the boxes draw.
void Well(Canvas& c, int x0, int y0, int x1, int y1) {
  c.FillRect(x0, y0, x1, y1, 0xC4CCDA);
  c.FillRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 0xF4F6FA);
}

// A settings page: title, one labelled row per box at the given tops.
Canvas SettingsPage(const std::string& title, const std::vector<std::pair<int, const char*>>& rows, int h) {
  Canvas c = Page(title);
  for (const auto& row : rows) {
    Well(c, 23, row.first - 2, 299, row.first + h + 2);
    Label(c, row.second, 30, row.first + h / 2 - 3);
  }
  return c;
}

bool DrawProgramBackgrounds(const std::string& dir) {
  bool ok = true;
  {
    // The Program page: number and counters on top, temperatures, the
    // process value, the two times and the status rows.
    Canvas c(320, 240, kPanelFill);
    c.FillRect(0, 0, 320, 22, 0x50607A);
    Text(c, "PROGRAM", 6, 4, 2, 0xFFFFFF);
    Label(c, "STEP", 150, 32);
    Label(c, "REG 16", 26, 60);  // beside the group-B box of register 16 (67, 52)
    Label(c, "RPT", 236, 32);
    Label(c, "/", 285, 32);  // between the repeat count (264) and its total (291)
    Text(c, "PV", 40, 104, 2, kInk);
    Label(c, "TIME", 20, 151);
    Label(c, "REMAIN", 172, 151);
    Label(c, "OUT", 20, 174);
    Label(c, "EVENT", 190, 174);
    for (int i = 0; i < 3; ++i) Well(c, 8 + 100 * i, 192, 104 + 100 * i, 206);
    ok = Write(dir, "pp_", 101, c) && ok;
  }
  // The viewer without and with repeating: number, steps, repeat fields
  // above the step list.
  for (int repeat = 0; repeat < 2; ++repeat) {
    Canvas c = Page("PROGRAM VIEW");
    Label(c, "PRG", 40, 33);
    if (repeat) {
      Label(c, "FIRST", 124, 32);
      Label(c, "LAST", 130, 61);
      Label(c, "REPEAT", 226, 32);
      Label(c, "FROM", 200, 61);
      Label(c, "TO", 272, 61);
    } else {
      Label(c, "FIRST STEP", 114, 46);  // clear of its box at x 180
      Label(c, "LAST", 236, 46);
    }
    Well(c, 38, 98, 280, 205);
    ok = Write(dir, "pp_", 102 + repeat, c) && ok;
  }
  ok = Write(dir, "pp_", 104, SettingsPage("PARAMETERS", {{52, "TEMP 1"}, {96, "TEMP 2"}, {140, "TIME"}}, 38)) && ok;
  ok = Write(dir, "pp_", 136,
             SettingsPage("PARAMETERS", {{42, "CODE"}, {80, "TEMP 1"}, {118, "TEMP 2"}, {156, "TIME"}}, 33)) &&
       ok;
  {
    Canvas c = Page("SETTINGS");
    Well(c, 26, 36, 295, 72);
    Label(c, "PROGRAM", 34, 50);
    ok = Write(dir, "pp_", 105, c) && ok;
  }
  ok = Write(dir, "pp_", 106, SettingsPage("STEPS", {{41, "STEP"}, {79, "TEMP"}, {117, "TIME"}, {155, "CODE"}}, 33)) &&
       ok;
  {
    Canvas c = Page("SCHEDULER");
    // Every box carries its own caption.
    Well(c, 21, 171, 299, 206);
    ok = Write(dir, "pp_", 115, c) && ok;
  }
  ok = Write(dir, "pp_", 116,
             SettingsPage("TIME EVENTS", {{41, "EVENT"}, {79, "SWITCH"}, {117, "ON AT"}, {155, "OFF AT"}}, 33)) &&
       ok;
  {
    Canvas c = Page("RESET");
    CentredText(c, "RESET THIS PROGRAM?", 0, 80, 320, 30, 2, 0x962018);
    CentredText(c, "ALL STEPS RETURN TO DEFAULTS", 0, 120, 320, 20, 1, kInk);
    ok = Write(dir, "pp_", 117, c) && ok;
  }
  {
    Canvas c = Page("RUN INFORMATION");
    const char* const rows[6] = {"PROGRAM", "RUN TIME 1", "RUN TIME 2", "RUN TIME 3", "RUN TIME 4", "RUN TIME 5"};
    const int tops[6] = {33, 66, 95, 124, 153, 182};
    for (int i = 0; i < 6; ++i) {
      Label(c, rows[i], 40, tops[i] + 5);
      Well(c, 181, tops[i] - 2, 272, tops[i] + 20);
    }
    ok = Write(dir, "pp_", 123, c) && ok;
  }
  return ok;
}

bool DrawProgramPictures(const std::string& dir) {
  bool ok = true;
  // Repeat arrows: 125-127 while repeating, 128-130 greyed when it is off.
  const struct {
    int on, off, w, h;
    const char* text;
  } arrows[3] = {{125, 128, 100, 30, "REPEAT"}, {126, 129, 50, 24, ">"}, {127, 130, 38, 24, "<"}};
  for (const auto& a : arrows) {
    ok = Write(dir, "pp_", a.on, Plate(a.w, a.h, a.text, 0x3C6CB4, 0xFFFFFF)) && ok;
    ok = Write(dir, "pp_", a.off, Plate(a.w, a.h, a.text, 0xD0D4DC, 0xA0A6B0)) && ok;
  }
  // Status rows: 131-133 lit, 134 dark, 137 the group-A third row lit.
  const char* const rows[3] = {"WAIT", "HOLD", "END"};
  for (int i = 0; i < 3; ++i) ok = Write(dir, "pp_", 131 + i, Plate(94, 12, rows[i], 0x30A040, 0xFFFFFF)) && ok;
  ok = Write(dir, "pp_", 134, Plate(94, 12, "", 0xB4BAC4, kInk)) && ok;
  ok = Write(dir, "pp_", 137, Plate(94, 12, "ALARM", 0xD04030, 0xFFFFFF)) && ok;
  return ok;
}

bool DrawProgram(const std::string& dir) {
  bool ok = DrawProgramBackgrounds(dir);
  ok = DrawProgramPictures(dir) && ok;
  return WriteKeys(dir, "pp_",
                   {{107, 78, 30, "VIEW"},
                    {108, 78, 30, "PROGRAM"},
                    {109, 78, 30, "SETTINGS"},
                    {110, 56, 20, "HOLD"},
                    {111, 56, 20, "NEXT"},
                    {112, 22, 30, "<"},
                    {113, 22, 30, ">"},
                    {114, 80, 24, "INFO"},
                    {118, 100, 24, "TIME EVENT"},
                    {119, 132, 40, "PARAMETER"},
                    {120, 132, 40, "RESET"},
                    {121, 132, 40, "SCHEDULER"},
                    {122, 132, 40, "STEPS"},
                    {124, 80, 24, "VIEW"},
                    {135, 56, 20, "RESUME"}}) &&
         ok;
}

}  // namespace

int main(int argc, char** argv) {
  const faces::Command commands[] = {{"common", DrawCommon},
                                     {"basic", DrawBasic},
                                     {"notify", DrawNotify},
                                     {"program", DrawProgram},
                                     {"config", DrawConfig}};
  return faces::RunCommand(argc, argv, "prog_faces", commands);
}
