// The TBX dialog's pure side: its request frames, the range reply and what
// the range sets.
#include <gtest/gtest.h>

#include <vector>

#include "crc/crc.h"
#include "device/poll_machine.h"
#include "panels/tbx_registers.h"

namespace {

using namespace core::tbx;

std::vector<uint8_t> Framed(const core::ModbusRequest& r) {
  std::vector<uint8_t> f(r.begin(), r.end());
  AppendModbusCrc(f);
  return f;
}

// Expected frames with CRCs worked out apart from the code under test.
TEST(TbxRequests, FramesMatchIndependentBytes) {
  EXPECT_EQ(Framed(core::BuildReadInputRegistersRequest(1, kRangeStart, kRangeCount)),
            (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x08, 0x00, 0x04, 0x70, 0x0B}));
  EXPECT_EQ(Framed(core::BuildWriteRegisterRequest(1, kRegTimerMinutes, TimerMinutes(0))),
            (std::vector<uint8_t>{0x01, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x88, 0x09}));
  EXPECT_EQ(Framed(core::BuildWriteRegisterRequest(1, kRegSetValue, ClampSetValue(2000, 50, 1500))),
            (std::vector<uint8_t>{0x01, 0x06, 0x00, 0x0F, 0x05, 0xDC, 0xBB, 0x00}));
  EXPECT_EQ(Framed(core::BuildWriteRegisterRequest(1, kRegRun, 0)),
            (std::vector<uint8_t>{0x01, 0x06, 0x00, 0x0E, 0x00, 0x00, 0xE8, 0x09}));
}

TEST(TbxRange, ReplyTable) {
  struct Case {
    std::vector<uint8_t> data;
    RangeResult result;
    uint32_t lower, upper;
    double torque;
  };
  const Case cases[] = {
      {{0x00, 0x32, 0x05, 0xDC, 0x02, 0x58, 0x00, 0x00}, RangeResult::kApplied, 50, 1500, 60.0},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, RangeResult::kApplied, 0, 0, 0},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, RangeResult::kApplied, 65535, 65535, 6553.5},
      // A short reply: the kind was popped, nothing is taken.
      {{0x00, 0x32, 0x05, 0xDC, 0x02, 0x58}, RangeResult::kShort, 0, 0, 0},
      {{}, RangeResult::kShort, 0, 0, 0},
      {{0x00, 0x32, 0x05, 0xDC, 0x02, 0x58, 0x00, 0x00, 0x00, 0x00}, RangeResult::kShort, 0, 0, 0},
      // Lower above upper: not loaded.
      {{0x05, 0xDC, 0x00, 0x32, 0x02, 0x58, 0x00, 0x00}, RangeResult::kInverted, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RangeData r;
    EXPECT_EQ(ParseRangeReply(c.data.data(), c.data.size(), &r), c.result) << c.data.size();
    EXPECT_EQ(r.lower, c.lower);
    EXPECT_EQ(r.upper, c.upper);
    EXPECT_DOUBLE_EQ(r.torqueMax, c.torque);
  }
  EXPECT_EQ(ParseRangeReply(nullptr, 8, nullptr), RangeResult::kShort);
}

TEST(TbxRange, GraphSpansByModel) {
  RangeData r;
  r.lower = 50;
  r.upper = 1500;
  r.torqueMax = 60.7;
  EXPECT_DOUBLE_EQ(SetValueGraphSpan(r).maximum, 1500);
  EXPECT_DOUBLE_EQ(SetValueGraphSpan(r).minimum, 0);
  EXPECT_DOUBLE_EQ(SecondGraphSpan(kModelA120, r).maximum, 60);
  EXPECT_DOUBLE_EQ(SecondGraphSpan(kModelA220, r).maximum, 100);
}

TEST(TbxWrites, ClampsAndTruncations) {
  EXPECT_EQ(ClampSetValue(2000, 50, 1500), 1500);
  EXPECT_EQ(ClampSetValue(-5, 50, 1500), 50);
  EXPECT_EQ(ClampSetValue(700, 50, 1500), 700);
  EXPECT_EQ(TimerMinutes(0), 1);
  EXPECT_EQ(TimerMinutes(-3), 1);
  EXPECT_EQ(TimerMinutes(750), 750);
  EXPECT_EQ(TorqueZeroValue(12.3), 123);
  EXPECT_EQ(TorqueZeroValue(-1.5), 0xFFF1);
  EXPECT_EQ(TorqueZeroValue(0.05), 0);
}

}  // namespace
