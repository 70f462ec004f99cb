// The PT value panel's texts, pictures and entry editor, key by key.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "panels/pt_panel.h"

using namespace core;

namespace {

using Msg = PtPanelMessage;
Msg Edit(uint32_t w, int32_t l) { return Msg{Msg::Type::kEdit, w, l}; }
Msg Value(uint32_t w, int32_t l) { return Msg{Msg::Type::kValue, w, l}; }

PtKey KeyOf(char c) {
  if (c >= '0' && c <= '9') return PtDigitKey(c - '0');
  switch (c) {
    case '.': return PtKey::kPoint;
    case '-': return PtKey::kMinus;
    case '<': return PtKey::kLeft;
    case '>': return PtKey::kRight;
    case '^': return PtKey::kUp;
    case 'v': return PtKey::kDown;
    case 'D': return PtKey::kDelete;
    case 'E': return PtKey::kEnter;
    case 'X': return PtKey::kEscape;
  }
  return PtKey::kOther;
}

// Types keys into an editing panel; returns the entry after each key.
std::vector<std::string> Type(PtPanelEditor& p, const std::string& keys) {
  std::vector<std::string> out;
  for (char c : keys) {
    p.OnKey(KeyOf(c));
    out.push_back(p.EntryText());
  }
  return out;
}

}  // namespace

TEST(PtPanelText, ValuesByKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    uint16_t kind;
    double value;
    const char* text;
  } cases[] = {
      {0, 25.3, "25.3"},
      {0, -7.46, "-7.4"},
      {0, -0.04, "0.0"},
      {0, 0.0, "0.0"},
      {0, nan, "0.0"},
      {0, 1e10, "214748364.7"},
      {7, 24.96, "25.0"},
      {7, nan, "0.0"},
      {1, -12.9, "-12"},
      {12, 42.7, "42"},
      {1, 1e10, "2147483647"},
      {5, 3725, "01:02:05"},
      {4, 3725, "01:02"},
      {4, 4294967295.0, "1193046:28"},
      {17, 4294967295.0, "1193046:28:15"},
      {10, nan, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, PtPanelValueText(c.kind, c.value)) << c.kind << " " << c.value;
}

TEST(PtPanelDraw, PlacesAndCaptions) {
  // Kind 0, group 1 (107): "25.3" -> digits right-aligned before point and unit.
  PtPanelLook l{0, 0, false, false, false, false, false};
  PtPanelPicture p = PtPanelDraw(l, "25.3");
  EXPECT_EQ(7, p.lastPlace);
  EXPECT_EQ(0, p.caption);
  const int kind0[8] = {0, 0, 0, 109, 112, 120, 110, 107 + 11};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kind0[i], p.places[i]) << i;
  // Fahrenheit unit; an over-long text keeps its rightmost characters only.
  l.fahrenheit = true;
  p = PtPanelDraw(l, "214748364.7");
  EXPECT_EQ(107 + 14, p.places[7]);
  EXPECT_EQ(107 + 4, p.places[0]);  // "48364.7": the leftmost kept is 4
  // Set value kind 7 (group 2, 125) with its caption, editing look.
  PtPanelLook sv{7, 1, true, true, false, false, false};
  p = PtPanelDraw(sv, "");
  EXPECT_EQ(180, p.caption);
  EXPECT_EQ(125 + 0, p.places[3]);
  EXPECT_EQ(125 + 13, p.places[4]);
  EXPECT_EQ(125 + 0, p.places[5]);
  // Time captions depend on being editable.
  EXPECT_EQ(190, PtPanelDraw(PtPanelLook{10, 11, false, false}, "").caption);
  EXPECT_EQ(189, PtPanelDraw(PtPanelLook{10, 11, true, true}, "").caption);
  // Tag 38: one picture for 0..11, nothing outside.
  EXPECT_EQ(256 + 11, PtPanelDraw(PtPanelLook{3, 38}, "11").places[0]);
  const PtPanelPicture none = PtPanelDraw(PtPanelLook{3, 38}, "12");
  for (int v : none.places) EXPECT_EQ(0, v);
  EXPECT_EQ(0, PtPanelDraw(PtPanelLook{3, 38}, "-1").places[0]);
  // A general-setting digit of tag 39 shows 0..5 only.
  EXPECT_EQ(107 + 5, PtPanelDraw(PtPanelLook{8, 39}, "5").places[0] - 18);
  EXPECT_EQ(0, PtPanelDraw(PtPanelLook{8, 39}, "6").places[0]);
  EXPECT_EQ(214, PtPanelDraw(PtPanelLook{2, 17}, "1").places[0]);
}

TEST(PtPanelEditor, SetValueEntryAndBounds) {
  PtPanelEditor p(2110, 7, 1);
  p.SetEditable(true);
  p.SetBounds(true, -50, 250);
  p.SetValue(25.0);
  p.TakeEffects();
  p.SetEditMode(true);
  EXPECT_EQ(std::vector<std::string>({"3.0", "30.0", "300.0"}), Type(p, "300"));
  p.TakeEffects();
  p.OnKey(PtKey::kEnter);
  const auto fx = p.TakeEffects();
  EXPECT_EQ(std::vector<Msg>({Value(2110, 2500), Edit(1, kPtEditEnded)}), fx.messages);
  EXPECT_FALSE(p.Editing());
  EXPECT_EQ("25.0", p.ShownText());  // the previous value, until the device reports

  // The oldest digit drops out; minus, Delete, Up to the bound.
  p.SetEditMode(true);
  EXPECT_EQ(std::vector<std::string>({"3.0", "30.0", "300.0", "5.0"}), Type(p, "3005"));
  EXPECT_EQ(std::vector<std::string>({"-", "-4.0", "-45.0", "0.0"}), Type(p, "-45D"));
  p.SetBounds(true, -50, 25);
  // Up stops at the bound; the decimal place of an entry at the bound stays.
  EXPECT_EQ(std::vector<std::string>({"2.0", "24.0", "25.0", "25.0", "25.0", "25.0"}), Type(p, "24^^.5"));
}

TEST(PtPanelEditor, TimeEntry) {
  PtPanelEditor p(2210, 10, 11);
  p.SetEditable(true);
  p.ShowText("", false);
  p.SetEditMode(true);
  EXPECT_EQ("00:00", p.EntryText());
  EXPECT_EQ(std::vector<std::string>({"01:00", "12:00", "12:00", "12:03", "12:30"}), Type(p, "12>30"));
  p.TakeEffects();
  p.OnKey(PtKey::kEnter);
  EXPECT_EQ(std::vector<Msg>({Value(2210, 750), Edit(11, kPtEditEnded)}), p.TakeEffects().messages);
  // 48:40 is 2920 minutes and 292.0 is 2920 tenths: both arrive as values.
  p.SetEditMode(true);
  Type(p, "48>40E");
  EXPECT_EQ(Value(2210, 2920), p.TakeEffects().messages.at(1));
  PtPanelEditor sv(2111, 7, 2);
  sv.SetEditable(true);
  sv.SetValue(25.0);
  sv.SetEditMode(true);
  Type(sv, "292.0E");
  const auto m = sv.TakeEffects().messages;
  ASSERT_EQ(3u, m.size());
  EXPECT_EQ(Edit(2111, kPtEditStarted), m[0]);
  EXPECT_EQ(Value(2111, 2920), m[1]);
}

TEST(PtPanelEditor, BlinkEndsEntryWithoutValue) {
  PtPanelEditor p(2110, 7, 1);
  p.SetEditable(true);
  p.SetEditMode(true);
  p.TakeEffects();
  int ticks = 0;
  while (p.Editing() && ticks < 100) {
    p.OnBlinkTimer();
    ++ticks;
    if (ticks == 1) {
      EXPECT_EQ("BLANK", p.ShownText());
    }
  }
  EXPECT_EQ(14, ticks);  // 7 s of 500 ms phases
  EXPECT_EQ(std::vector<Msg>({Edit(1, kPtEditEnded)}), p.TakeEffects().messages);
  // A key resets the count.
  p.SetEditMode(true);
  for (int i = 0; i < 10; ++i) p.OnBlinkTimer();
  p.OnKey(PtKey::kDigit1);
  for (int i = 0; i < 10; ++i) p.OnBlinkTimer();
  EXPECT_TRUE(p.Editing());
}

TEST(PtPanelEditor, KeysByTagClass) {
  struct Case {
    uint16_t kind, tag;
    bool bounds;
    int32_t lo, hi;
    const char* keys;
    const char* entry;
  } cases[] = {
      {2, 17, false, 0, 0, "5", "0"},  // digits 2-9 ignored
      {2, 17, false, 0, 0, "^", "1"},         {2, 17, false, 0, 0, "^v", "0"}, {8, 39, false, 0, 0, "46", "4"},
      {8, 39, true, 0, 5, "5^", "5"},         {3, 3, false, 0, 0, "^", "1"},  // no bounds: Up changes nothing
      {3, 3, true, 0, 20, "50", "20"},  // over the maximum shows (and takes) the maximum
      {0, 0, false, 0, 0, "12.3", "12.3"},    {1, 0, false, 0, 0, "45", "5"},  {7, 5, false, 0, 0, "1.>7^", "1.8"},
      {7, 5, false, 0, 0, "9.9^", "9.0"},  // the decimal wraps, the integer stays
      {10, 13, false, 0, 0, "^^>v", "02:00"},
  };
  for (const Case& c : cases) {
    PtPanelEditor p(1, c.kind, c.tag);
    p.SetEditable(true);
    p.SetBounds(c.bounds, c.lo, c.hi);
    p.SetEditMode(true);
    Type(p, c.keys);
    EXPECT_EQ(c.entry, p.EntryText()) << c.kind << "/" << c.tag << " " << c.keys;
  }
}

TEST(PtPanelEditor, IdleAndPendingValues) {
  PtPanelEditor p(2110, 7, 1);
  EXPECT_TRUE(p.OnKey(PtKey::kEnter));
  EXPECT_TRUE(p.OnKey(PtKey::kEscape));
  EXPECT_FALSE(p.OnKey(PtKey::kDigit1));
  p.SetEditMode(true);  // not editable
  EXPECT_FALSE(p.Editing());
  p.SetEditable(true);
  p.SetValue(20.0);
  p.OnClick();
  EXPECT_TRUE(p.Editing());
  p.SetValue(30.0);  // held while editing
  EXPECT_EQ("20.0", p.EntryText());
  p.TakeEffects();
  p.OnKey(PtKey::kEscape);
  EXPECT_EQ(std::vector<Msg>({Edit(1, kPtEditEnded)}), p.TakeEffects().messages);
  EXPECT_EQ("20.0", p.ShownText());
  // Toggles act only while editable and say which was pressed last.
  PtPanelEditor t(2210, 10, 11);
  t.OnToggle(kPtToggleOnId);
  EXPECT_FALSE(t.ToggleModified());
  t.SetEditable(true);
  t.OnToggle(kPtToggleOnId);
  EXPECT_TRUE(t.ToggleModified());
  EXPECT_TRUE(t.ToggleState());
  t.OnToggle(kPtToggleOffId);
  EXPECT_FALSE(t.ToggleState());
}

// Every box with limits shows what it will post and posts only values
// within its limits, whatever was typed.
TEST(PtPanelEditor, BoxesPostOnlyWithinTheirLimits) {
  struct Case {
    const char* box;
    uint16_t kind, tag;
    int32_t lo, hi;
    double start;
    const char* keys;   // typed, then Enter
    const char* shown;  // the entry just before Enter
    int32_t posted;
  } cases[] = {
      {"steps code", 8, 32, 0, 4, 0, "12", "2", 2},
      {"steps code", 8, 32, 0, 4, 3, "77777777777777777777", "3", 3},
      {"steps code", 8, 32, 0, 4, 3, "40", "0", 0},
      {"time event", 8, 31, 1, 4, 2, "09", "2", 2},
      {"output whole 1..4", 8, 0, 1, 4, 1, "7", "1", 1},
      {"output whole 1..2", 8, 0, 1, 2, 1, "32", "2", 2},
      {"repeat count", 9, 35, 0, 99, 5, "123", "23", 23},
      {"step temperature", 7, 29, -50, 250, 25, "999", "999.0", 2500},
      {"step temperature F", 7, 29, -58, 482, 77, "999", "999.0", 4820},
      {"parameter temperature", 7, 20, -50, 250, 25, "-999", "-999.0", -500},
      {"calibration", 7, 5, -50, 250, 0, "-50.5", "-50.0", -500},
      {"calibration", 7, 8, 0, 25, 0, "25.^", "25.0", 250},
      {"output temperature", 7, 0, -50, 250, 0, "400", "400.0", 2500},
  };
  for (const Case& c : cases) {
    PtPanelEditor p(7, c.kind, c.tag);
    p.SetEditable(true);
    p.SetBounds(true, c.lo, c.hi);
    p.SetValue(c.start);
    p.SetEditMode(true);
    Type(p, c.keys);
    EXPECT_EQ(c.shown, p.EntryText()) << c.box << " " << c.keys;
    p.TakeEffects();
    p.OnKey(PtKey::kEnter);
    const auto m = p.TakeEffects().messages;
    ASSERT_FALSE(m.empty()) << c.box;
    EXPECT_EQ(Value(7, c.posted), m[0]) << c.box << " " << c.keys;
  }
}
