// The rules every front panel shares: temperatures shown and entered in the
// user's scale, double-to-integer conversions defined for every input, and
// the pairing of request kinds with the frames the packet queue takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "device/queued_frame.h"
#include "bytes/bytes.h"
#include "panels/panel_requests.h"
#include "panels/pending_requests.h"
#include "panels/panel_units.h"

namespace {

TEST(PanelUnits, TemperaturesFollowTheScale) {
  // scale as stored, Celsius, shown; an entry of the shown value gives the
  // Celsius back.
  const struct {
    int scale;
    double celsius, shown;
  } cases[] = {
      {0, 25.0, 25.0},
      {1, 25.0, 77.0},
      {1, -40.0, -40.0},
      {1, 500.0, 932.0},
      {1, -300.0, -508.0},
      // Any stored value but 0 is Fahrenheit on both paths.
      {2, 25.0, 77.0},
      {-1, 0.0, 32.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(core::TempForDisplay(c.celsius, c.scale), c.shown) << c.scale << " " << c.celsius;
    EXPECT_NEAR(core::TempFromEntry(c.shown, c.scale), c.celsius, 1e-9) << c.scale << " " << c.shown;
  }
  EXPECT_EQ(core::NormaliseTempScale(0), 0);
  EXPECT_EQ(core::NormaliseTempScale(2), 1);
}

TEST(PanelUnits, ConversionsAreDefinedForEveryDouble) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double in;
    int32_t i32;
    int16_t i16;
    int64_t i64;
    int32_t rounded;
  } cases[] = {
      {nan, 0, 0, 0, 0},
      {inf, INT32_MAX, INT16_MAX, INT64_MAX, INT32_MAX},
      {-inf, INT32_MIN, INT16_MIN, INT64_MIN, INT32_MIN},
      {1e300, INT32_MAX, INT16_MAX, INT64_MAX, INT32_MAX},
      {2505.9, 2505, 2505, 2505, 2506},
      {-505.5, -505, -505, -505, -506},
      {40000.0, 40000, INT16_MAX, 40000, 40000},
      {9.3e18, INT32_MAX, INT16_MAX, INT64_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::ClampToInt32(c.in), c.i32) << c.in;
    EXPECT_EQ(core::ClampToInt16(c.in), c.i16) << c.in;
    EXPECT_EQ(core::ClampToInt64(c.in), c.i64) << c.in;
    EXPECT_EQ(core::RoundToInt32(c.in), c.rounded) << c.in;
  }
}

// A frame dropped as equal to the last one queued takes its kind back out:
// the device answers the one frame once.
TEST(PanelRequests, ADroppedDuplicateLeavesOneKindForItsFrame) {
  const std::vector<uint8_t> write1002 = {0x06, 0x06, 0x03, 0xEA, 0x00, 0x01, 0x00, 0x00};
  const std::vector<uint8_t> read27 = {0x06, 0x04, 0x00, 0x1B, 0x00, 0x01, 0x00, 0x00};
  core::FrameQueue queue;
  core::PendingRequests kinds;
  auto request = [&](const std::vector<uint8_t>& frame, uint16_t kind) {
    kinds.Append(core::PanelRequest::Read(kind, GetU16BE(&frame[2]), GetU16BE(&frame[4])));
    core::QueuedFrame f;
    ASSERT_TRUE(core::QueuedFrame::Make(frame.data(), static_cast<uint32_t>(frame.size()), &f));
    const auto result = queue.AppendUnlessSameAsLast(f);
    const core::FrameFate fate = result == core::FrameQueue::AppendResult::kAppended     ? core::FrameFate::kQueued
                                 : result == core::FrameQueue::AppendResult::kSameAsLast ? core::FrameFate::kDuplicate
                                                                                         : core::FrameFate::kRefused;
    kinds.Settle(true, fate);
  };
  request(write1002, 3);
  request(write1002, 4);  // the same bytes again: dropped
  request(read27, 6);
  request(write1002, 3);  // behind another frame: kept
  EXPECT_EQ(queue.Count(), 3u);
  EXPECT_EQ(kinds.Kinds(), (core::PendingRequestList{3, 6, 3}));

  // A refused frame keeps no kind; one that never came back keeps it; a
  // request that appended none takes nothing out.
  kinds.Settle(true, core::FrameFate::kRefused);
  EXPECT_EQ(kinds.Kinds(), (core::PendingRequestList{3, 6}));
  kinds.Settle(true, core::FrameFate::kNotReturned);
  kinds.Settle(false, core::FrameFate::kDuplicate);
  EXPECT_EQ(kinds.Kinds(), (core::PendingRequestList{3, 6}));
}

}  // namespace
