// The legacy frame: checksum, the computer's two frames, and reading device
// frames from the head of a buffer. Expected bytes were summed by hand and
// checked with a separate Python sum.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "legacy/legacy_frame.h"

namespace {

using Bytes = std::vector<uint8_t>;
using core::LegacyScan;

// A device frame of n data bytes, all zero except the old model index at
// offset 20 (when the frame holds it), closed with the given checksum.
Bytes DeviceFrame(uint8_t page, uint8_t n, uint8_t index, uint16_t checksum) {
  Bytes f = {0x00, 0xAA, 0x01, 0xAA, n, 0x00, 0x00, page};
  f.resize(8u + n, 0);
  if (n > 12) f[20] = index;
  f.push_back(static_cast<uint8_t>(checksum >> 8));
  f.push_back(static_cast<uint8_t>(checksum));
  return f;
}

TEST(LegacyFrame, ChecksumIsTheLow16BitsOfTheSumBigEndian) {
  Bytes three = {0x12, 0x34, 0x56, 0xEE, 0xEE};  // 0x12 + 0x34 + 0x56 = 0x9C
  EXPECT_EQ(0x009C, core::LegacyChecksum(three.data(), three.size()));
  ASSERT_TRUE(core::SetLegacyFrameChecksum(three.data(), three.size()));
  EXPECT_EQ((Bytes{0x12, 0x34, 0x56, 0x00, 0x9C}), three);
  EXPECT_TRUE(core::CheckLegacyFrame(three.data(), three.size()));

  // 298 x 0xFF = 75990 = 0x128D6: only the low 16 bits are kept.
  Bytes big(300, 0xFF);
  ASSERT_TRUE(core::SetLegacyFrameChecksum(big.data(), big.size()));
  EXPECT_EQ(0x28, big[298]);
  EXPECT_EQ(0xD6, big[299]);
  EXPECT_TRUE(core::CheckLegacyFrame(big.data(), big.size()));
  big[299] ^= 1;
  EXPECT_FALSE(core::CheckLegacyFrame(big.data(), big.size()));

  // Too short to hold a checksum behind a byte, or no frame at all.
  uint8_t two[2] = {7, 7};
  EXPECT_FALSE(core::SetLegacyFrameChecksum(two, 2));
  EXPECT_EQ(7, two[0]);
  EXPECT_FALSE(core::CheckLegacyFrame(two, 2));
  EXPECT_FALSE(core::SetLegacyFrameChecksum(nullptr, 14));
  EXPECT_FALSE(core::CheckLegacyFrame(nullptr, 14));
}

TEST(LegacyFrame, ComputerFrames) {
  // Plain query with no key: 1+170+0+170+4+0+0+48+255+0+0+0 = 648 = 0x0288.
  const core::LegacyQueryFrame query = core::BuildLegacyQuery(core::kLegacyCommandQuery, 0xFF, 0x1234);
  EXPECT_EQ((Bytes{0x01, 0xAA, 0x00, 0xAA, 0x04, 0x00, 0x00, 0x30, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x88}),
            Bytes(query.begin(), query.end()));
  // A set value is carried only by command 2: 648 - 255 + 0xF7 + 2 + 0x12 + 0x34 = 712 = 0x02C8.
  const core::LegacyQueryFrame set = core::BuildLegacyQuery(core::kLegacyCommandSetValue, 0xF7, 0x1234);
  EXPECT_EQ((Bytes{0x01, 0xAA, 0x00, 0xAA, 0x04, 0x00, 0x02, 0x30, 0xF7, 0x12, 0x34, 0x00, 0x02, 0xC8}),
            Bytes(set.begin(), set.end()));
  // Answer: 1+170+0+170+1+0+0+1+255 = 598 = 0x0256; busy with key 0xFE sums the same.
  const core::LegacyAnswerFrame answer = core::BuildLegacyAnswer(false, 0xFF);
  EXPECT_EQ((Bytes{0x01, 0xAA, 0x00, 0xAA, 0x01, 0x00, 0x00, 0x01, 0xFF, 0x02, 0x56}),
            Bytes(answer.begin(), answer.end()));
  const core::LegacyAnswerFrame busy = core::BuildLegacyAnswer(true, 0xFE);
  EXPECT_EQ((Bytes{0x01, 0xAA, 0x00, 0xAA, 0x01, 0x00, 0x01, 0x01, 0xFE, 0x02, 0x56}), Bytes(busy.begin(), busy.end()));
}

TEST(LegacyFrame, ReadsDeviceFramesWithTheirOldModelIndex) {
  struct Case {
    const char* name;
    Bytes frame;
    uint8_t page;
    uint8_t index;
  };
  const Case cases[] = {
      {"ack 148", DeviceFrame('1', 44, 148, 0x0246), '1', 148},
      {"ack 201", DeviceFrame('1', 44, 201, 0x027B), '1', 201},
      {"index is the last data byte", DeviceFrame('1', 13, 1, 0x0194), '1', 1},
      // Offset 20 would be the checksum: the index is absent, not read.
      {"too short for an index", DeviceFrame('1', 12, 0, 0x0192), '1', 0},
      {"no data", DeviceFrame('1', 4, 0, 0x018A), '1', 0},
      {"status page has no index", DeviceFrame('2', 44, 0, 0x01B3), '2', 0},
      {"values page", DeviceFrame('3', 44, 0, 0x01B4), '3', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes buffer = c.frame;
    buffer.push_back(0x00);  // the start of whatever follows stays in the buffer
    const core::LegacyReply r = core::ParseLegacyReply(buffer.data(), buffer.size());
    EXPECT_EQ(LegacyScan::kFrame, r.scan);
    EXPECT_EQ(c.frame.size(), r.consumed);
    EXPECT_EQ(buffer.data(), r.frame);
    EXPECT_EQ(c.page, r.page);
    EXPECT_EQ(c.index, r.oldModelIndex);
  }
}

TEST(LegacyFrame, WaitsSkipsAndResynchronises) {
  const Bytes good = DeviceFrame('1', 44, 148, 0x0246);
  const Bytes badSum = DeviceFrame('1', 44, 148, 0x0246 ^ 0x0001);  // the last checksum bit flipped
  Bytes negative = good;
  negative[4] = 0x80;  // n = -128

  struct Case {
    const char* name;
    Bytes buffer;
    LegacyScan scan;
    size_t consumed;
  };
  const Case cases[] = {
      {"empty", {}, LegacyScan::kNeedMore, 0},
      {"partial sync", {0x00, 0xAA, 0x01}, LegacyScan::kNeedMore, 0},
      {"sync without length", {0x00, 0xAA, 0x01, 0xAA}, LegacyScan::kNeedMore, 0},
      {"all but the last byte", Bytes(good.begin(), good.end() - 1), LegacyScan::kNeedMore, 0},
      {"garbage up to a partial sync", {0x55, 0x00, 0x01, 0x00, 0xAA}, LegacyScan::kSkip, 3},
      {"garbage without any sync", {0x55, 0xAA, 0x01}, LegacyScan::kSkip, 3},
      {"the computer's own sync", {0x01, 0xAA, 0x00, 0xAA, 0x01}, LegacyScan::kSkip, 2},
      {"wrong checksum", badSum, LegacyScan::kSkip, 1},
      {"negative length", negative, LegacyScan::kSkip, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::LegacyReply r = core::ParseLegacyReply(c.buffer.data(), c.buffer.size());
    EXPECT_EQ(c.scan, r.scan);
    EXPECT_EQ(c.consumed, r.consumed);
  }
  EXPECT_EQ(LegacyScan::kNeedMore, core::ParseLegacyReply(nullptr, 10).scan);

  // A frame that claims 127 data bytes waits for all of them, never longer.
  Bytes longest = {0x00, 0xAA, 0x01, 0xAA, 0x7F};
  longest.resize(core::kLegacyMaxFrame - 1, 0);
  EXPECT_EQ(LegacyScan::kNeedMore, core::ParseLegacyReply(longest.data(), longest.size()).scan);
  longest.push_back(0);
  EXPECT_EQ(LegacyScan::kSkip, core::ParseLegacyReply(longest.data(), longest.size()).scan);

  // A cut frame whose length reaches past a whole frame behind it does not
  // hold that frame back.
  Bytes cut = {0x00, 0xAA, 0x01, 0xAA, 0x7F, 0x00, 0x00, '3', 0x12};
  cut.insert(cut.end(), good.begin(), good.end());
  const core::LegacyReply behind = core::ParseLegacyReply(cut.data(), cut.size());
  EXPECT_EQ(LegacyScan::kSkip, behind.scan);
  EXPECT_EQ(9u, behind.consumed);
  // ... but a head still arriving with nothing whole behind it is waited for.
  cut.pop_back();
  EXPECT_EQ(LegacyScan::kNeedMore, core::ParseLegacyReply(cut.data(), cut.size()).scan);

  // Garbage, a false sync with a negative length, then the frame: stepping
  // over the skips finds it.
  Bytes stream = {0x55, 0x00, 0xAA, 0x01, 0xAA, 0xF0, 0x00};
  stream.insert(stream.end(), good.begin(), good.end());
  size_t at = 0;
  core::LegacyReply r;
  for (int guard = 0; guard < 20; ++guard) {
    r = core::ParseLegacyReply(stream.data() + at, stream.size() - at);
    if (r.scan != LegacyScan::kSkip) break;
    at += r.consumed;
  }
  EXPECT_EQ(LegacyScan::kFrame, r.scan);
  EXPECT_EQ(stream.size() - good.size(), at);
  EXPECT_EQ(148, r.oldModelIndex);
}

}  // namespace
