// The legacy frame reader over any bytes, read as the old-generation
// document reads its buffer: step, drop what the step says, step again.
//
// Invariants beyond no crash:
// - every step makes progress or waits: kSkip and kFrame consume 1..count
//   bytes, kNeedMore only with fewer bytes than the largest frame;
// - a frame found has a right checksum, its length is n + 10 and its
//   fields are read from inside it;
// - round trip: a device frame built from the input (any page, up to 127
//   data bytes) is read back whole with its page and length; the query and
//   answer builders give frames whose checksums hold.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "legacy/legacy_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t command = in.U8(), key = in.U8();
  const uint16_t value = in.U16();
  const core::LegacyQueryFrame query = core::BuildLegacyQuery(command, key, value);
  fuzz::Check(core::CheckLegacyFrame(query.data(), query.size()), "query checksum");
  const core::LegacyAnswerFrame answer = core::BuildLegacyAnswer(command & 1, key);
  fuzz::Check(core::CheckLegacyFrame(answer.data(), answer.size()), "answer checksum");

  // A device frame of the input's choosing.
  const uint8_t page = in.U8();
  const std::vector<uint8_t> payload = in.Bytes(in.U8() % (core::kLegacyMaxData + 1));
  std::vector<uint8_t> frame(core::kLegacyDeviceSync, core::kLegacyDeviceSync + core::kLegacySyncLength);
  frame.push_back(static_cast<uint8_t>(payload.size()));
  frame.push_back(0);
  frame.push_back(0);
  frame.push_back(page);
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.resize(frame.size() + 2);
  core::SetLegacyFrameChecksum(frame.data(), frame.size());
  const core::LegacyReply alone = core::ParseLegacyReply(frame.data(), frame.size());
  fuzz::Check(alone.scan == core::LegacyScan::kFrame && alone.consumed == frame.size() && alone.page == page &&
                  alone.dataLength == payload.size(),
              "a built frame reads back whole");

  // The rest as a receive buffer.
  std::vector<uint8_t> buffer = in.Rest();
  size_t at = 0;
  for (;;) {
    const size_t count = buffer.size() - at;
    const core::LegacyReply r = core::ParseLegacyReply(buffer.data() + at, count);
    if (r.scan == core::LegacyScan::kNeedMore) {
      fuzz::Check(count < core::kLegacyMaxFrame, "waits only for a frame that can still come");
      break;
    }
    fuzz::Check(r.consumed >= 1 && r.consumed <= count, "a step consumes 1..count bytes");
    if (r.scan == core::LegacyScan::kFrame) {
      fuzz::Check(r.frame == buffer.data() + at, "the frame is at the head");
      fuzz::Check(r.consumed == r.dataLength + core::kLegacyOverhead, "frame length is n + 10");
      fuzz::Check(core::CheckLegacyFrame(r.frame, r.consumed), "a frame's checksum holds");
      fuzz::Check(std::memcmp(r.frame, core::kLegacyDeviceSync, core::kLegacySyncLength) == 0,
                  "frame starts at a sync");
    }
    at += r.consumed;
  }
  return 0;
}
