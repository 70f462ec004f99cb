// The TBX digit panel: what each position shows, the number and time
// entries key by key, the blink's time-out and the notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/tbx_panel.h"

namespace {

using namespace core::tbx;
using P = PanelModel;
using Ch = PanelNotice::Channel;

std::vector<uint16_t> Shown(const PanelModel& p) {
  return std::vector<uint16_t>(p.GetPictures().begin(), p.GetPictures().begin() + p.LastPosition() + 1);
}

PanelKeyPress Digit(int d, bool keypad = false) { return PanelKeyPress{PanelKey::kDigit, d, keypad}; }
PanelKeyPress Key(PanelKey k) { return PanelKeyPress{k, 0, false}; }

TEST(TbxPanelDisplay, PicturesByKindAndLayout) {
  struct Case {
    const char* what;
    uint16_t kind, layout;
    double value;
    std::vector<uint16_t> pictures;
  };
  const uint16_t b = P::kSmallBlank, c = P::kColon, d = P::kDash, pt = P::kPoint;
  const Case cases[] = {
      {"3725 s: 001:02", P::kTime, P::kPlain, 3725, {b, b, 113, c, 112, 114}},
      // The timer at its widest and in each layout: all six places drawn,
      // unlit where the time has no digit.
      {"999:59, the widest time", P::kTime, P::kPlain, 999 * 3600 + 59 * 60, {121, 121, 121, c, 117, 121}},
      {"45 s seconds only", P::kTime, P::kSecondsOnly, 45, {b, b, b, c, 116, 117}},
      {"1 s seconds only", P::kTime, P::kSecondsOnly, 1, {b, b, b, c, 112, 113}},
      {"timer off, a run time", P::kTime, P::kTimerOff, 7325, {d, d, d, c, d, d}},
      {"12.3", P::kOneDecimal, P::kPlain, 12.3, {0, 0, 113, 114, pt, 115}},
      {"-1.5", P::kOneDecimal, P::kPlain, -1.5, {0, 0, d, 113, pt, 117}},
      {"large 7", P::kLarge, P::kPlain, 7, {0, 0, 0, 108}},
      {"large 1234", P::kLarge, P::kPlain, 1234, {102, 103, 104, 105}},
      {"small 3 digits, negative", P::kSmall3, P::kPlain, -5, {0, d, 117}},
      {"small 4 digits 0", P::kSmall4, P::kNumberEntry, 0, {0, 0, 0, 112}},
  };
  for (const Case& k : cases) {
    PanelModel p(1, k.kind, k.layout);
    p.SetValue(k.value);
    EXPECT_EQ(Shown(p), k.pictures) << k.what;
  }
}

TEST(TbxPanelDisplay, TextRules) {
  PanelModel time(3734, P::kTime, P::kPlain);
  time.SetValue(3725);
  time.SetTimeFormat(P::kTimerOff);
  time.ResetTime();  // "000:00" drawn as dashes
  EXPECT_EQ(Shown(time), (std::vector<uint16_t>{P::kDash, P::kDash, P::kDash, P::kColon, P::kDash, P::kDash}));

  PanelModel whole(1, P::kSmall4, P::kPlain);
  whole.SetDisplayText("012");
  EXPECT_EQ(whole.ShownText(), "12");
  whole.SetDisplayText("BLANK");
  EXPECT_EQ(Shown(whole), std::vector<uint16_t>(4, P::kSmallBlank));
  EXPECT_EQ(whole.ShownText(), "12");

  PanelModel colon(2, P::kTime, P::kPlain);
  colon.SetColonFlag(true);
  colon.SetValue(7200);
  EXPECT_EQ(colon.GetPictures()[3], P::kColonAlternate);
}

class TbxNumberEntry : public ::testing::Test {
protected:
  TbxNumberEntry() : p(3730, P::kSmall4, P::kNumberEntry) {
    p.SetLimits(50, 1500);
    p.SetClickable(true);
  }
  std::vector<long> Values() {
    std::vector<long> v;
    for (const PanelNotice& n : p.TakeNotices())
      if (n.channel == Ch::kValue) v.push_back(n.lParam);
    return v;
  }
  PanelModel p;
};

TEST_F(TbxNumberEntry, DigitsPostEachValueAndAFifthRestarts) {
  p.OnClick();
  EXPECT_EQ(p.TakeNotices(), (std::vector<PanelNotice>{{Ch::kEdit, 3730, kEditBegins}}));
  for (int d : {2, 0, 0, 0, 7}) p.OnKey(Digit(d));
  EXPECT_EQ(Values(), (std::vector<long>{2, 20, 200, 2000, 7}));
  EXPECT_EQ(p.EditText(), "7");
}

TEST_F(TbxNumberEntry, UpAndDownStopAtTheLimits) {
  p.SetValue(1500);
  p.SetEditMode(true);
  p.OnKey(Key(PanelKey::kUp));
  EXPECT_EQ(p.EditText(), "1500");
  p.SetEditMode(false);
  p.SetValue(50);
  p.SetEditMode(true);
  p.OnKey(Key(PanelKey::kDown));
  EXPECT_EQ(p.EditText(), "50");
  EXPECT_TRUE(Values().empty());  // neither posts a value
}

TEST_F(TbxNumberEntry, TypedCodesArriveAsValues) {
  p.SetEditMode(true);
  p.TakeNotices();
  for (int d : {3, 6, 6, 1}) p.OnKey(Digit(d));
  p.OnKey(Key(PanelKey::kEnter));
  const std::vector<PanelNotice> n = p.TakeNotices();
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[3], (PanelNotice{Ch::kValue, 3730, 3661}));
  EXPECT_EQ(n[4], (PanelNotice{Ch::kValue, 3730, 3661}));
  EXPECT_EQ(n[5], (PanelNotice{Ch::kEdit, 3730, kEditEnds}));
}

struct TimeCase {
  const char* what;
  long startSeconds;
  std::vector<PanelKeyPress> keys;
  const char* edit;
};

TEST(TbxPanelTimeEntry, KeysTable) {
  const PanelKeyPress right = Key(PanelKey::kRight), point = Key(PanelKey::kDecimal);
  const TimeCase cases[] = {
      {"hours then minutes", 60, {Digit(1), Digit(2), right, Digit(7), Digit(5)}, "012:59"},
      {"keypad caps minutes at 99", 60, {Digit(1), Digit(2), right, Digit(7, true), Digit(5, true)}, "012:75"},
      {"first keys", 60, {Digit(1)}, "001:01"},
      {"backspace on minutes", 12 * 3600 + 7 * 60, {right, Key(PanelKey::kBackspace)}, "012:00"},
      {"zero minutes become one", 10 * 60, {point, Digit(0)}, "000:01"},
      {"delete", 5 * 3600, {Key(PanelKey::kDelete)}, "000:01"},
      {"down stops at zero", 60, {Key(PanelKey::kDown), Key(PanelKey::kDown)}, "000:01"},
      {"up on minutes caps", 59 * 60, {right, Key(PanelKey::kUp)}, "000:59"},
  };
  for (const TimeCase& c : cases) {
    PanelModel p(3734, P::kTime, P::kPlain);
    p.SetTimeFormat(P::kTimeEntry);
    p.SetValue(static_cast<double>(c.startSeconds));
    p.SetEditMode(true);
    for (const PanelKeyPress& k : c.keys) EXPECT_TRUE(p.OnKey(k)) << c.what;
    EXPECT_EQ(p.EditText(), c.edit) << c.what;
  }
}

TEST(TbxPanelTimeEntry, EndNotices) {
  PanelModel p(3734, P::kTime, P::kTimeEntry);
  p.SetValue((12 * 60 + 30) * 60);
  p.SetEditMode(true);
  p.TakeNotices();
  p.OnKey(Key(PanelKey::kEnter));
  EXPECT_EQ(p.TakeNotices(), (std::vector<PanelNotice>{{Ch::kValue, 3734, 750}, {Ch::kEdit, 3734, kEditEnds}}));

  p.SetEditMode(true);
  p.TakeNotices();
  p.OnKey(Key(PanelKey::kEscape));
  EXPECT_EQ(p.TakeNotices(), (std::vector<PanelNotice>{{Ch::kEdit, 13734, kEditEnds}}));

  // 61:01 is 3661 minutes: a value, not an edit code.
  p.SetValue((61 * 60 + 1) * 60);
  p.SetEditMode(true);
  p.TakeNotices();
  p.OnKey(Key(PanelKey::kEnter));
  EXPECT_EQ(p.TakeNotices().front(), (PanelNotice{Ch::kValue, 3734, 3661}));
}

TEST(TbxPanelTimeEntry, UntouchedEditTimesOutAtTheTenthShowing) {
  PanelModel p(3734, P::kTime, P::kTimeEntry);
  p.SetEditMode(true);
  EXPECT_EQ(p.TakeTimerOp(), P::TimerOp::kStart);
  p.TakeNotices();
  int ticks = 0;
  while (p.IsEditing() && ticks < 100) {
    p.OnBlinkTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 19);  // 9.5 s of 500 ms ticks
  EXPECT_EQ(p.TakeTimerOp(), P::TimerOp::kKill);
  EXPECT_EQ(p.TakeNotices(), (std::vector<PanelNotice>{{Ch::kEdit, 13734, kEditEnds}}));
  EXPECT_EQ(p.GetText(), "000:01");
}

TEST(TbxPanelKeys, OnlyEnterAndEscapeAreSwallowedOutsideAnEdit) {
  PanelModel p(3730, P::kSmall4, P::kNumberEntry);
  EXPECT_TRUE(p.OnKey(Key(PanelKey::kEnter)));
  EXPECT_TRUE(p.OnKey(Key(PanelKey::kEscape)));
  EXPECT_FALSE(p.OnKey(Digit(4)));
  EXPECT_TRUE(p.TakeNotices().empty());
  p.SetEditMode(false);  // no edit to end: no notice
  EXPECT_TRUE(p.TakeNotices().empty());
}

}  // namespace
