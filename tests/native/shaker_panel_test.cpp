// The shaker panel's rules: the edit items and their key repeat, the writes
// of the Set and apply keys, the lamps with their blinking and the rotation
// animation, all without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "panels/digit_display.h"
#include "panels/led_panel.h"
#include "panels/shaker_panel.h"

namespace core {
// Found by the comparisons of vectors of writes.
bool operator==(const LedWrite& a, const LedWrite& b) {
  return a.function == b.function && a.reg == b.reg && a.value == b.value;
}
}  // namespace core

namespace {

using core::LedWrite;
using core::ShakerItemMachine;
using core::StatusRecord;

StatusRecord Status(double setValue = 0, uint32_t timer = 0) {
  StatusRecord s;
  s.SetF64(0, setValue);
  s.SetU32(48, timer);
  return s;
}

void SetWord(StatusRecord& s, size_t offset, uint16_t v) {
  s.SetU8(offset, static_cast<uint8_t>(v >> 8));
  s.SetU8(offset + 1, static_cast<uint8_t>(v));
}

// Holds a key for `firings` timer firings the way the panel's timers run
// the repeat, stepping the machine on each step (phase 3: the fast steps).
void HoldKey(ShakerItemMachine& m, int direction, int firings, int tempScale) {
  core::KeyRepeat repeat(direction);
  core::KeyRepeat::Action a = repeat.Press();
  for (int i = 0; i < firings && a.nextPhase >= 0; ++i) {
    const int phase = a.nextPhase;
    a = repeat.Tick(phase, true);
    if (a.step) m.Step(a.delta < 0 ? -1 : 1, phase == 3, tempScale);
  }
}

void ShortPress(ShakerItemMachine& m, int direction, int tempScale) {
  core::KeyRepeat repeat(direction);
  repeat.Press();
  const auto a = repeat.Tick(0, false);
  ASSERT_TRUE(a.step);
  EXPECT_EQ(a.beepMs, 80);
  m.Step(a.delta < 0 ? -1 : 1, false, tempScale);
}

ShakerItemMachine AtItem(int item, const StatusRecord& s, int tempScale = 0) {
  ShakerItemMachine m;
  m.TakeStatus(s, tempScale);
  if (item == 2) {
    m.PressSetValue();
  } else {
    while (m.Item() != item) EXPECT_TRUE(m.PressMenu());
  }
  return m;
}

TEST(ShakerItems, HeldKeysStopAtTheLimits) {
  // Set value from 58.0 C, shown in either scale: held Up ends at the top.
  for (int scale : {0, 1}) {
    ShakerItemMachine m = AtItem(2, Status(58.0), scale);
    HoldKey(m, +1, 400, scale);
    EXPECT_NEAR(m.EditValue(), scale ? 140.0 : 60.0, 1e-9) << scale;
    ShortPress(m, +1, scale);
    EXPECT_NEAR(m.EditValue(), scale ? 140.0 : 60.0, 1e-9) << scale;
  }
  StatusRecord s;
  SetWord(s, 52, 20);
  SetWord(s, 44, 3);
  ShakerItemMachine item6 = AtItem(6, s);
  HoldKey(item6, -1, 30, 0);
  EXPECT_EQ(item6.ItemValue(6), 10);
  ShakerItemMachine item3 = AtItem(3, s);
  HoldKey(item3, -1, 30, 0);
  EXPECT_EQ(item3.ItemValue(3), 0);
  // A short press is one step; fast steps go by 5; item 9 toggles.
  ShakerItemMachine fast = AtItem(4, Status());
  ShortPress(fast, +1, 0);
  EXPECT_EQ(fast.ItemValue(4), 1);
  fast.Step(+1, true, 0);
  EXPECT_EQ(fast.ItemValue(4), 6);
  ShakerItemMachine item9 = AtItem(9, Status());
  item9.Step(-1, false, 0);
  EXPECT_EQ(item9.ItemValue(9), 1);
  item9.Step(+1, true, 0);
  EXPECT_EQ(item9.ItemValue(9), 0);
}

TEST(ShakerItems, MenuWalksTheItemsAndOut) {
  ShakerItemMachine m;
  EXPECT_TRUE(m.PressSetValue());
  EXPECT_FALSE(m.PressMenu()) << "the menu key does nothing while the set value is edited";
  m.Leave();
  for (int item = 3; item <= 10; ++item) {
    EXPECT_TRUE(m.PressMenu());
    EXPECT_EQ(m.Item(), item);
  }
  EXPECT_FALSE(m.PressMenu());
  EXPECT_FALSE(m.PressSetValue());
  // The start values follow every status only in the normal state.
  m.Leave();
  m.TakeStatus(Status(0, 5400), 0);
  m.PressMenu();
  m.TakeStatus(Status(0, 60), 0);
  EXPECT_EQ(m.Values().hours, 1);
  EXPECT_EQ(m.Values().rest, 1800);
}

TEST(ShakerItems, TimerShowsHoursAndMinutesSeconds) {
  ShakerItemMachine m;
  m.TakeStatus(Status(0, 5400), 0);
  core::DigitDisplay sv(core::kDigitsSv, 142, 68);
  sv.SetValueMode(0);
  sv.SetTime(m.ItemValue(4), 0);
  EXPECT_EQ(sv.PlaceDigit(2), 0);
  EXPECT_EQ(sv.PlaceDigit(3), 0);
  EXPECT_EQ(sv.PlaceDigit(4), 1);
  sv.SetShakerLayout(5, 1);
  sv.SetTime(m.ItemValue(5), 0);
  EXPECT_EQ(sv.PlaceDigit(1), 3);
  EXPECT_EQ(sv.PlaceDigit(2), 0);
  EXPECT_EQ(sv.PlaceDigit(3), 0);
  EXPECT_EQ(sv.PlaceDigit(4), 0);
}

struct SetCase {
  const char* name;
  int item;
  uint32_t timer;
  uint8_t byte42;
  int32_t edited;  // the value set on the item before Set; -1: unchanged
  std::vector<LedWrite> writes;
};


TEST(ShakerItems, SetWritesByItem) {
  const SetCase cases[] = {
      {"speed", 3, 0, 0, 120, {{6, 6025, 120}}},
      {"hours, timer off, 0 h", 4, 0, 0, 0, {}},
      {"hours, timer off", 4, 0, 0, 2, {{16, 6027, 7200}, {6, 5507, 1}}},
      {"rest, timer off", 5, 3700, 0, 90, {{16, 6027, 90}, {6, 5507, 1}}},
      {"hours changed, timer on", 4, 3700, 0x10, 3, {{16, 6027, 10900}, {6, 5507, 1}}},
      {"rest changed, timer on", 5, 3700, 0x10, 90, {{16, 6027, 3690}, {6, 5507, 1}}},
      // Set on an unchanged part switches a running timer off ...
      {"hours unchanged, timer on", 4, 3700, 0x10, -1, {{16, 6027, 3700}, {6, 5507, 0}}},
      {"rest unchanged, timer on", 5, 3700, 0x10, -1, {{16, 6027, 3700}, {6, 5507, 0}}},
      // ... leaving 10 s when the other part is 0.
      {"hours unchanged, no rest", 4, 7200, 0x10, -1, {{16, 6027, 10}, {6, 5507, 0}}},
      {"rest unchanged, no hours", 5, 100, 0x10, -1, {{16, 6027, 10}, {6, 5507, 0}}},
      {"item 6 on, unchanged", 6, 0, 0x20, -1, {{6, 5509, 0}}},
      {"item 6 on, changed", 6, 0, 0x20, 45, {{6, 6035, 45}, {6, 5509, 1}}},
      {"item 7 off, unchanged", 7, 0, 0x20, -1, {{6, 6037, 30}, {6, 5511, 1}}},
      {"item 8 on, unchanged", 8, 0, 0x80, -1, {{6, 5513, 0}}},
      {"item 9", 9, 0, 0, 1, {{6, 5515, 1}}},
  };
  for (const SetCase& c : cases) {
    StatusRecord s = Status(25.0, c.timer);
    s.SetU8(42, c.byte42);
    SetWord(s, 52, 30);
    SetWord(s, 54, 30);
    SetWord(s, 56, 30);
    ShakerItemMachine m = AtItem(c.item, s);
    if (c.edited >= 0) {
      while (m.ItemValue(c.item) < c.edited) m.Step(+1, false, 0);
      while (m.ItemValue(c.item) > c.edited) m.Step(-1, false, 0);
    }
    EXPECT_EQ(m.PressSet(s, 0), c.writes) << c.name;
    EXPECT_EQ(m.Item(), 0) << c.name;
  }
  // The 10-second rule also sets the edited rest.
  StatusRecord s = Status(0, 7200);
  s.SetU8(42, 0x10);
  ShakerItemMachine m = AtItem(4, s);
  m.PressSet(s, 0);
  EXPECT_EQ(m.Values().rest, 10);
  // The set value goes out in Celsius.
  ShakerItemMachine f = AtItem(2, Status(25.0), 1);
  const auto w = f.PressSet(Status(25.0), 1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].reg, 5999);
  EXPECT_NEAR(w[0].value, 25.0, 1e-9);
}

TEST(ShakerItems, ApplyWaitTimes) {
  const std::vector<LedWrite> off = {{6, 5499, 0}, {16, 6017, 5400}, {6, 5501, 1}};
  EXPECT_EQ(core::ShakerApplyWrites(0, 0, 1, 30), off);
  const std::vector<LedWrite> on = {{16, 6009, 600}, {6, 5499, 1}, {6, 5501, 0}};
  EXPECT_EQ(core::ShakerApplyWrites(0, 10, 0, 0), on);
}

TEST(ShakerLamps, BitsBlinkingAndRemainingTime) {
  core::ShakerLampTracker t;
  StatusRecord s;
  s.SetU8(41, 0x04 | 0x40);  // W/ON, counting
  s.SetI32(24, 125);
  auto r = t.Update(s);
  EXPECT_TRUE(r.lit[core::kLampWaitOn]);
  EXPECT_FALSE(r.showsRemaining) << "the lamp takes its bit first";
  s.SetU8(41, 0x04);
  r = t.Update(s);
  EXPECT_FALSE(r.lit[core::kLampWaitOn]);
  ASSERT_TRUE(r.showsRemaining);
  EXPECT_EQ(r.remaining, "00 : 02 : 04");
  r = t.Update(s);
  EXPECT_FALSE(r.showsRemaining) << "the previous status no longer counted";
  EXPECT_FALSE(r.lit[core::kLampWaitOn]) << "keeps the state of its last toggle";
  // The remaining time never shows below zero.
  EXPECT_EQ(core::ShakerRemainingText(0), "00 : 00 : 00");
  EXPECT_EQ(core::ShakerRemainingText(-7), "00 : 00 : 00");
  EXPECT_EQ(core::ShakerRemainingText(3661), "01 : 01 : 00");

  // SHAKE blinks while shaking; F/WARD with its blink bit and byte 43 bit 0
  // blinks in step with it.
  core::ShakerLampTracker shake;
  StatusRecord k;
  k.SetU8(42, 0x10 | 0x20 | 0x01);
  k.SetU8(43, 0x02 | 0x01);
  r = shake.Update(k);
  EXPECT_TRUE(r.lit[core::kLampShake]);
  EXPECT_TRUE(r.lit[core::kLampForward]);
  for (bool expect : {false, true, false}) {
    r = shake.Update(k);
    EXPECT_EQ(r.lit[core::kLampShake], expect);
    EXPECT_EQ(r.lit[core::kLampForward], expect);
  }
  k.SetU8(43, 0);
  EXPECT_TRUE(shake.Update(k).lit[core::kLampForward]);

  // O/T on a stopped device locks RUN, and frees it when it goes off.
  core::ShakerLampTracker ot;
  StatusRecord o;
  o.SetU8(40, 0x02);
  EXPECT_EQ(ot.Update(o).runKey, -1);
  EXPECT_EQ(ot.Update(o).runKey, 0);
  o.SetU8(40, 0);
  EXPECT_EQ(ot.Update(o).runKey, 1);
  o.SetU8(41, 0x01);
  o.SetU8(40, 0x02);
  const auto running = ot.Update(o);
  EXPECT_EQ(running.runKey, 0);
  EXPECT_TRUE(running.lit[core::kLampOverTemp]);
  EXPECT_TRUE(running.lit[core::kLampTemp]);
}

TEST(ShakerAnimation, RulesInOrder) {
  struct Step {
    uint8_t b42, b43;
    uint16_t speed;
    int mode;  // the mode after the status
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"forward from rest, then turning, then stopped", {{0x20, 0x02, 0, 1}, {0x20, 0, 120, 2}, {0, 0, 0, 0}}},
      {"backward blinking, then turning", {{0x40, 0x04, 0, 3}, {0x40, 0, 100, 4}, {0x40, 0, 0, 0}}},
      {"pause blinking stills a turning display", {{0x01, 0, 50, 1}, {0x80, 0x08, 50, 5}, {0, 0, 0, 0}}},
      {"pause blinking at rest does nothing", {{0x80, 0x08, 0, 0}}},
      {"shaking run alone starts and keeps mode 1", {{0x01, 0, 0, 1}, {0x01, 0, 200, 1}}},
      {"blink bits without their modes hold", {{0x01, 0, 0, 1}, {0, 0x02, 0, 1}}},
      {"shake blinking alone", {{0x10, 0x01, 0, 1}, {0x10, 0, 10, 2}}},
  };
  for (const auto& c : cases) {
    int a = 0;
    for (const Step& st : c.steps) {
      StatusRecord s;
      s.SetU8(42, st.b42);
      s.SetU8(43, st.b43);
      SetWord(s, 46, st.speed);
      const int next = core::ShakerAnimationNext(a, s);
      if (next >= 0) a = next;
      EXPECT_EQ(a, st.mode) << c.name;
    }
  }
}

}  // namespace
