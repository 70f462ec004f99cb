// The LED controller panel's rules: set-value limits and forms, the frames
// its keys send, the key repeat on a fake clock and the lamps' bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "crc/crc.h"
#include "modbus/ModbusMngr.h"
#include "panels/led_panel.h"
#include "panels/panel_units.h"

namespace {

std::vector<uint8_t> WithCrc(std::vector<uint8_t> request) {
  AppendModbusCrc(request);
  return request;
}

TEST(LedPanel, SetValueInTheUsersScale) {
  EXPECT_DOUBLE_EQ(core::TempForDisplay(25.0, 1), 77.0);
  EXPECT_NEAR(core::TempFromEntry(77.0, 1), 25.0, 1e-9);
  // Old generation, 1/100 C: 0.05 away from zero before the cut.
  const struct {
    double entered;
    int scale;
    int32_t sent;
  } cases[] = {{77.0, 1, 2502}, {25.0, 0, 2505}, {-5.0, 0, -505}, {0.0, 0, 5}, {1e300, 0, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(core::OldGenerationSetValue(c.entered, c.scale), c.sent) << c.entered;
}

TEST(LedPanel, LimitsByModel) {
  const struct {
    uint32_t code;
    int scale;
    double lower, upper;
  } cases[] = {{0x101, 0, -300, 500}, {0x101, 1, -508, 932}, {0x501, 0, -20, 5},
               {0x501, 1, -4, 41},    {0x504, 0, -30, -10},  {0x50A, 1, -49, -4}};
  for (const auto& c : cases) {
    const core::SetValueLimits l = core::LedSetValueLimits(c.code, c.scale);
    EXPECT_NEAR(l.lower, c.lower, 1e-9) << c.code;
    EXPECT_NEAR(l.upper, c.upper, 1e-9) << c.code;
  }
}

TEST(LedPanel, FramesOfTheKeys) {
  // Expected bytes worked out by hand, CRC included.
  const std::vector<uint8_t> run = {0x01, 0x06, 0x15, 0x7F, 0x00, 0x01, 0x7D, 0xDE};
  EXPECT_EQ(WithCrc(core::BuildWriteRegisterRequest(1, core::kRunStopRegister, 1)), run);
  const std::vector<uint8_t> set = {0x01, 0x10, 0x17, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x39, 0x40, 0x04, 0x99};
  EXPECT_FALSE(core::LedWritesFloatForm(0x101));
  EXPECT_EQ(WithCrc(CMODBusMngr::BuildWriteValueRequest(core::kSetValueRegister, 1, false, 25.0)), set);
  const std::vector<uint8_t> setFloat = {0x01, 0x10, 0x17, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x00,
                                         0xC8, 0x41, 0x00, 0x00, 0x00, 0x00, 0x3B, 0x7E};
  EXPECT_TRUE(core::LedWritesFloatForm(0x301));
  EXPECT_EQ(WithCrc(CMODBusMngr::BuildWriteValueRequest(core::kSetValueRegister, 1, true, 25.0)), setFloat);

  // Apply ON 0:00, OFF 1:30: only the OFF time and its flag.
  const std::vector<core::LedWrite> writes = core::LedApplyWrites(0, 0, 1, 30);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(WithCrc(CMODBusMngr::BuildWriteValueRequest(writes[0].reg, 1, false, writes[0].value)),
            (std::vector<uint8_t>{0x01, 0x10, 0x17, 0x81, 0x00, 0x04, 0x08, 0x18, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x38, 0x7B}));
  EXPECT_EQ(writes[1].function, 6);
  EXPECT_EQ(WithCrc(core::BuildWriteRegisterRequest(1, writes[1].reg, 1)),
            (std::vector<uint8_t>{0x01, 0x06, 0x15, 0x7D, 0x00, 0x01, 0xDC, 0x1E}));
  EXPECT_EQ(core::LedApplyWrites(0, 30, 0, 0).size(), 2u);
  EXPECT_EQ(core::LedApplyWrites(0, 0, 0, 0).size(), 0u);
}

// Holds Up or Down for heldMs from value on a clock that runs the timers
// the repeat asks for; returns the value at each given time and the beeps.
struct Held {
  std::map<int, double> at;
  int steps = 0;
  int beeps = 0;
  double value = 0;
};
Held HoldKey(int direction, double value, int heldMs, const core::SetValueLimits& limits, std::vector<int> probes,
             int endMs = 10000) {
  core::KeyRepeat repeat(direction);
  Held r;
  int phase = -1, due = 0;
  auto take = [&](const core::KeyRepeat::Action& a, int now) {
    if (a.step) {
      value = core::ClampSetValue(value + a.delta, limits);
      ++r.steps;
      r.beeps += a.beepMs > 0;
    }
    phase = a.nextPhase;
    due = now + a.nextMs;
  };
  take(repeat.Press(), 0);
  bool released = false;
  for (int now = 0; now <= endMs; ++now) {
    if (!released && now >= heldMs) {
      released = true;
      repeat.Release();
      if (phase > 0) phase = -1;  // the repeat timers stop; the first wait does not
    }
    while (phase >= 0 && due == now) take(repeat.Tick(phase, !released), now);
    for (int p : probes)
      if (p == now) r.at[p] = value;
  }
  r.value = value;
  return r;
}

TEST(LedPanel, KeyRepeatOnAFakeClock) {
  const core::SetValueLimits wide = core::LedSetValueLimits(0x101, 0);
  // 200 ms wait, 25 slow steps of 80 ms (to 2200 ms), 100 middle ones of
  // 30 ms (to 5200 ms), then 0.5 every 10 ms.
  Held up = HoldKey(+1, 20.0, 6000, wide, {2199, 2200, 5200, 5210, 5220});
  EXPECT_NEAR(up.at[2199], 22.4, 1e-9);
  EXPECT_NEAR(up.at[2200], 22.5, 1e-9);
  EXPECT_NEAR(up.at[5200], 32.5, 1e-9);
  EXPECT_NEAR(up.at[5210], 33.0, 1e-9);
  EXPECT_NEAR(up.at[5220], 33.5, 1e-9);
  EXPECT_EQ(up.beeps, up.steps);
  // Held long enough it stops at the upper limit, in either scale.
  EXPECT_DOUBLE_EQ(HoldKey(+1, 20.0, 20000, wide, {}, 20000).value, 500.0);
  EXPECT_DOUBLE_EQ(HoldKey(+1, 68.0, 40000, core::LedSetValueLimits(0x101, 1), {}, 40000).value, 932.0);
  EXPECT_DOUBLE_EQ(HoldKey(+1, 0.0, 3000, core::LedSetValueLimits(0x501, 0), {}).value, 5.0);
  EXPECT_DOUBLE_EQ(HoldKey(+1, 40.0, 3000, core::LedSetValueLimits(0x501, 1), {}).value, 41.0);
  EXPECT_NEAR(HoldKey(-1, 20.0, 2201, wide, {}).value, 17.5, 1e-9);
  // A short press: one step and one beep, when the first wait ends.
  Held tap = HoldKey(+1, 20.0, 50, wide, {199, 200});
  EXPECT_DOUBLE_EQ(tap.at[199], 20.0);
  EXPECT_NEAR(tap.value, 20.1, 1e-9);
  EXPECT_EQ(tap.steps, 1);
  EXPECT_EQ(tap.beeps, 1);
  EXPECT_DOUBLE_EQ(HoldKey(+1, 5.0, 50, core::LedSetValueLimits(0x501, 0), {}).value, 5.0);
}

TEST(LedPanel, LampsFollowTheirBitsOnlyWhenTheyChange) {
  using G = core::LedLampGroup;
  EXPECT_EQ(core::LedLampGroupOf(false, 0x101), G::Classic);
  EXPECT_EQ(core::LedLampGroupOf(false, 0x415), G::Refrigerated);
  EXPECT_EQ(core::LedLampGroupOf(false, 0x505), G::Freezer);
  EXPECT_EQ(core::LedLampGroupOf(true, 0x505), G::Old);

  core::LampTracker classic(G::Classic, 0);
  auto c = classic.Update(0x01, 0x01, 0);  // level alarm, running
  EXPECT_TRUE(c[0].changed && c[0].lit);
  EXPECT_TRUE(c[1].changed && c[1].lit);
  EXPECT_FALSE(c[2].changed);
  c = classic.Update(0x01, 0x01, 0);
  for (const auto& lamp : c) EXPECT_FALSE(lamp.changed);
  c = classic.Update(0x00, 0x01, 5);  // heating on: 5 / 1.2 > 1
  EXPECT_TRUE(c[1].changed && !c[1].lit);
  EXPECT_TRUE(c[5].changed && c[5].lit);

  // A lamp with two bits takes the one that changed.
  core::LampTracker freezer(G::Freezer, 0);
  c = freezer.Update(0x04, 0, 0);  // bit 2
  EXPECT_TRUE(c[1].changed && c[1].lit);
  c = freezer.Update(0x05, 0, 0);  // bit 0 comes on too
  EXPECT_TRUE(c[1].changed && c[1].lit);
  c = freezer.Update(0x01, 0, 0);  // bit 2 goes off
  EXPECT_TRUE(c[1].changed && !c[1].lit);

  // Old generation: lamp 1 on bit 0 for some indexes, bit 2 for others.
  core::LampTracker oldA(G::Old, 101), oldB(G::Old, 1);
  EXPECT_TRUE(oldA.Update(0x01, 0, 0)[1].lit);
  EXPECT_FALSE(oldB.Update(0x01, 0, 0)[1].changed);
  EXPECT_TRUE(oldB.Update(0x05, 0, 0)[1].lit);
}

}  // namespace

TEST(LedPanel, RemainingTimeBox) {
  const double nan = std::nan("");
  const struct {
    bool old;
    uint8_t byte41;
    double on, off;
    const char* text;
  } cases[] = {
      {false, 0x01, 1800, 5400, "00 : 00 : 00"},  // no wait counts: set times are no time left
      {false, 0x05, 1795, 5400, "00 : 29 : 54"},  // ON counts: its seconds less one
      {false, 0x09, 1795, 5390, "01 : 29 : 49"},  // only OFF counts
      {false, 0x0D, 61, 5390, "00 : 01 : 00"},    // both: ON first
      {false, 0x04, 0, 0, "00 : 00 : 00"},        // nothing left never goes below 0
      {false, 0x04, 360000.0 + 1, 0, "100 : 00 : 00"},
      {false, 0x04, nan, 0, "00 : 00 : 00"},
      {false, 0x08, 0, 1e300, "999999 : 59 : 59"},
      {true, 0x01, 5400, 0, "00 : 00"},
      {true, 0x04, 5400, 0, ""},  // an old device's count leaves the box alone
      {true, 0x08, 0, 5400, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, core::LedRemainingText(c.old, c.byte41, c.on, c.off)) << int(c.byte41) << " " << c.on;
}
