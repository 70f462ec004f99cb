// The digit display's pictures: which show in each place for numbers, times
// and words, where the layouts move them, and the animation's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "panels/digit_display.h"

namespace {

using core::DigitDisplay;

// Places 1 to 4 as text: a digit, '-' for the minus sign, ' ' for none.
std::string Reading(const DigitDisplay& d) {
  std::string s;
  for (int p = 1; p <= 4; ++p) {
    const int v = d.PlaceDigit(p);
    s += v >= 0 ? char('0' + v) : v == -2 ? '-' : ' ';
  }
  return s;
}

TEST(DigitDisplay, GeometryOfThePanelsDisplays) {
  DigitDisplay pv(core::kDigitsPv, 188, 70), sv(core::kDigitsSv, 142, 68), rpm(core::kDigitsRpm, 142, 68);
  EXPECT_EQ(pv.Place(1).right, 36);
  EXPECT_EQ(pv.Place(4).left, 113);
  EXPECT_EQ(pv.Place(4).right, 149);
  EXPECT_EQ(pv.Slot(31).at, (core::DigitPlacement{108, 40, 0, 0}));
  EXPECT_EQ(pv.Slot(32).at, (core::DigitPlacement{72, 30, 0, 0}));
  EXPECT_EQ(pv.Slot(43).at, (core::DigitPlacement{149, 4, 0, 0}));
  EXPECT_EQ(sv.Slot(21).at, (core::DigitPlacement{68, 5, 0, 0}));
  EXPECT_EQ(sv.Slot(33).at, (core::DigitPlacement{107, 5, 0, 0}));
  EXPECT_EQ(rpm.Slot(33).at, (core::DigitPlacement{102, 5, 0, 0}));
  // A new PV or SV display reads 000.0; a new RPM display shows nothing.
  EXPECT_EQ(Reading(pv), "0000");
  EXPECT_TRUE(pv.Slot(31).shown);
  EXPECT_EQ(Reading(sv), "0000");
  for (int s = 0; s < core::kDigitSlots; ++s) EXPECT_FALSE(rpm.Slot(s).shown) << s;
  // Slots without a picture on a display stay empty whatever is asked.
  EXPECT_EQ(rpm.Slot(0).bitmapId, 0);
  EXPECT_EQ(sv.Slot(45).bitmapId, 0);
  EXPECT_EQ(pv.Slot(58).bitmapId, 0);
  EXPECT_EQ(pv.Slot(56).bitmapId, 106);
  EXPECT_EQ(rpm.Slot(69).bitmapId, 135);
}

TEST(DigitDisplay, ValuesShowThreeDigitsAndOneDecimal) {
  const struct {
    double value;
    const char* reads;  // places 1 to 4 (the decimal point sits before 4)
    double shown;
  } cases[] = {
      {25.0, "0250", 25.0},       {0.75, "0008", 0.75}, {-5.0, "-050", -5.0},     {1234.5, "2345", 1234.5},
      {-123.25, "-233", -123.25}, {0.0, "0000", 0.0},   {999.96, "0000", 999.96}, {12.3456, "0124", 12.35},
  };
  for (const auto& c : cases) {
    DigitDisplay pv(core::kDigitsPv, 188, 70);
    pv.SetValue(c.value, 0);
    EXPECT_EQ(Reading(pv), c.reads) << c.value;
    EXPECT_DOUBLE_EQ(pv.ShownValue(), c.shown) << c.value;
  }
}

TEST(DigitDisplay, UnitSignFollowsTheScale) {
  DigitDisplay pv(core::kDigitsPv, 188, 70);
  pv.SetValue(25.0, 0);
  EXPECT_TRUE(pv.Slot(43).shown);
  EXPECT_FALSE(pv.Slot(44).shown);
  pv.SetValue(77.0, 1);
  EXPECT_EQ(Reading(pv), "0770");
  EXPECT_FALSE(pv.Slot(43).shown);
  EXPECT_TRUE(pv.Slot(44).shown);
  pv.SetValue(77.0, 5);  // neither scale: the signs stay
  EXPECT_TRUE(pv.Slot(44).shown);
}

TEST(DigitDisplay, NonFiniteValuesChangeNothingAndHugeOnesAreClamped) {
  DigitDisplay pv(core::kDigitsPv, 188, 70);
  pv.SetValue(25.0, 0);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    pv.SetValue(bad, 0);
    EXPECT_EQ(Reading(pv), "0250");
    EXPECT_DOUBLE_EQ(pv.ShownValue(), 25.0);
  }
  pv.SetValue(1e300, 0);
  EXPECT_TRUE(std::isfinite(pv.ShownValue()));
  EXPECT_EQ(Reading(pv).find(' '), std::string::npos);
  pv.SetValue(-1e300, 0);
  EXPECT_EQ(Reading(pv)[0], '-');
}

TEST(DigitDisplay, TimesAndNumbers) {
  const struct {
    uint16_t display;
    int16_t mode;
    int32_t value;
    const char* reads;
  } cases[] = {
      {core::kDigitsSv, 1, 90, "0130"},
      {core::kDigitsSv, 1, 3599, "5959"},
      // From 100 minutes on place 1 shows the thousands digit of the pair.
      {core::kDigitsSv, 1, 6000, "0000"},
      {core::kDigitsSv, 1, 60000, "0000"},
      {core::kDigitsSv, 1, 7263, "2103"},
      {core::kDigitsRpm, 0, 1234, " 234"},
      {core::kDigitsSv, 0, 1234, "0234"},  // place 1 keeps its digit
  };
  for (const auto& c : cases) {
    DigitDisplay d(c.display, 142, 68);
    d.SetValueMode(c.mode);
    d.SetTime(c.value, 0);
    EXPECT_EQ(Reading(d), c.reads) << c.value;
    EXPECT_EQ(d.ShownTime(), c.value > 32767 ? 32767 : c.value);
  }
  // A negative time or a word showing: only stored.
  DigitDisplay sv(core::kDigitsSv, 142, 68);
  sv.SetTime(-1, 0);
  EXPECT_EQ(Reading(sv), "0000");
  sv.SetShakerLayout(9, 2);
  sv.SetTime(45, 0);
  EXPECT_EQ(sv.ShownTime(), 45);
  EXPECT_TRUE(sv.Slot(62).shown && sv.Slot(58).shown && sv.Slot(61).shown);
  EXPECT_EQ(Reading(sv), "    ");
}

TEST(DigitDisplay, ColonLayoutReadsMinutesAndSeconds) {
  DigitDisplay sv(core::kDigitsSv, 142, 68);
  sv.SetShakerLayout(5, 1);
  sv.SetTime(90, 0);
  EXPECT_EQ(Reading(sv), "0130");
  EXPECT_TRUE(sv.Slot(31).shown && sv.Slot(32).shown);
  EXPECT_EQ(sv.Slot(31).at, (core::DigitPlacement{68, 15, 5, 10}));
  EXPECT_EQ(sv.Slot(24).at, (core::DigitPlacement{73, 5, 34, 43}));
  sv.SetShakerLayout(1, 0);
  EXPECT_EQ(sv.ValueMode(), 0);
  EXPECT_EQ(sv.Slot(31).at, (core::DigitPlacement{102, 38, 5, 10}));
  EXPECT_EQ(sv.Slot(24).at, (core::DigitPlacement{68, 5, 34, 43}));
  EXPECT_TRUE(sv.Slot(31).shown);
  EXPECT_FALSE(sv.Slot(32).shown);
  // Other displays ignore it.
  DigitDisplay pv(core::kDigitsPv, 188, 70);
  pv.SetShakerLayout(5, 1);
  EXPECT_EQ(pv.ValueMode(), 0);
  EXPECT_EQ(Reading(pv), "0000");
}

TEST(DigitDisplay, LayoutsShowTheirWords) {
  const struct {
    int layout;
    int slots[4];  // what shows in places 1 to 4, 0 for nothing
    bool point;
  } cases[] = {
      {0, {0, 0, 0, 0}, false},    {1, {0, 0, 0, 0}, true},     {3, {55, 54, 51, 0}, false},
      {4, {55, 57, 52, 49}, true}, {6, {48, 53, 55, 56}, true}, {9, {56, 52, 47, 50}, false},
      {10, {0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    DigitDisplay pv(core::kDigitsPv, 188, 70);
    pv.SetValue(25.0, 0);
    pv.SetLayout(c.layout);
    int shown = 0;
    for (int s = 0; s < core::kDigitSlots; ++s) shown += pv.Slot(s).shown && s != 31;
    int expected = 0;
    for (int p = 0; p < 4; ++p) {
      if (!c.slots[p]) continue;
      ++expected;
      const auto& r = pv.Place(p + 1);
      EXPECT_TRUE(pv.Slot(c.slots[p]).shown) << c.layout << " " << p;
      EXPECT_EQ(pv.Slot(c.slots[p]).at, (core::DigitPlacement{r.left, r.top, r.right - r.left, r.bottom - r.top}));
    }
    EXPECT_EQ(shown, expected) << c.layout;
    EXPECT_EQ(pv.Slot(31).shown, c.point) << c.layout;
  }
}

TEST(DigitDisplay, AnimationCycles) {
  const struct {
    int mode;
    int frames[5];
  } cases[] = {
      {1, {0, 1, 2, 6, 0}},
      {2, {5, 6, 3, 4, 5}},
      {3, {0, 6, 2, 1, 0}},
      {4, {5, 4, 3, 6, 5}},
  };
  for (const auto& c : cases) {
    DigitDisplay rpm(core::kDigitsRpm, 142, 68);
    rpm.SetAnimation(c.mode);
    for (int f = 0; f < 7; ++f) EXPECT_FALSE(rpm.Slot(63 + f).shown);
    for (int step = 0; step < 5; ++step) {
      rpm.AnimationTick();
      for (int f = 0; f < 7; ++f) EXPECT_EQ(rpm.Slot(63 + f).shown, f == c.frames[step]) << c.mode << " " << step;
    }
  }
  DigitDisplay rpm(core::kDigitsRpm, 142, 68);
  rpm.SetAnimation(5);
  rpm.AnimationTick();
  EXPECT_TRUE(rpm.Slot(70).shown);
  for (int f = 0; f < 7; ++f) EXPECT_FALSE(rpm.Slot(63 + f).shown);
  rpm.SetAnimation(0);
  EXPECT_FALSE(rpm.Slot(70).shown);
}

TEST(DigitDisplay, BlankingHidesDigitsOnly) {
  DigitDisplay pv(core::kDigitsPv, 188, 70);
  pv.SetValue(-5.0, 0);
  pv.BlankDigits();
  EXPECT_EQ(Reading(pv), "    ");
  EXPECT_TRUE(pv.Slot(31).shown);
  EXPECT_TRUE(pv.Slot(43).shown);
}

}  // namespace
