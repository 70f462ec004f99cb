// A dialog's pending requests against any order of requests, writes,
// replies, damage and time, on a clock that may wrap.
// Invariants beyond no crash:
// - a reply is taken only by a request that was written at or before its
//   arrival, is not past its time-out and is answered by it; none is
//   taken when no such request waits;
// - a reply takes out at most its own request and those that timed out or
//   gave way (never a request not yet written);
// - no request past its time-out is left after a reply or Expire;
// - a refusal takes out at most one written request; damage takes out
//   none and marks at most one written request of its shape;
// - a request whose queue was emptied is gone, the written ones stay.
#include <cstdint>
#include <deque>
#include <vector>

#include "fuzz_support.h"
#include "panels/pending_requests.h"

namespace {

int64_t Since(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

size_t Unwritten(const core::PendingRequests& p) {
  size_t n = 0;
  for (const core::PanelRequest& r : p.Requests()) n += r.written ? 0 : 1;
  return n;
}

void CheckNoneTimedOut(const core::PendingRequests& p, uint32_t now) {
  for (const core::PanelRequest& r : p.Requests())
    fuzz::Check(!r.written || Since(now, r.writtenAtMs) <= r.timeoutMs, "no request left past its time-out");
}

core::PanelRequest MakeRequest(fuzz::Input& in) {
  // A few registers and counts, so that requests meet their replies.
  const uint16_t kind = static_cast<uint16_t>(in.U8() % 8);
  const uint16_t reg = static_cast<uint16_t>(990 + in.U8() % 8);
  const uint16_t word = static_cast<uint16_t>(in.U8() % 4);
  switch (in.U8() % 3) {
    case 0: return core::PanelRequest::Read(kind, reg, word, in.U8());
    case 1: return core::PanelRequest::WriteRegister(kind, reg, word);
    default: return core::PanelRequest::WriteRegisters(kind, reg, word);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  core::PendingRequests pending;
  uint32_t now = in.U32();
  const uint32_t baud = in.U8() % 2 ? 9600 : 19200;
  std::vector<core::PanelRequest> asked;
  while (!in.Empty()) {
    now += in.U16() % 4000;
    switch (in.U8() % 7) {
      case 0:
        asked.push_back(MakeRequest(in));
        pending.Append(asked.back());
        break;
      case 1: pending.Settle(in.U8() & 1, static_cast<core::FrameFate>(in.U8() % 4)); break;
      case 2: {
        // The frame of a request asked for, or any bytes.
        std::vector<uint8_t> frame;
        if (!asked.empty() && (in.U8() & 1)) {
          const core::PanelRequest& r = asked[in.U8() % asked.size()];
          frame = {1, r.function, static_cast<uint8_t>(r.reg >> 8), static_cast<uint8_t>(r.reg),
                   static_cast<uint8_t>(r.word >> 8), static_cast<uint8_t>(r.word)};
        } else {
          frame = in.Bytes(in.U8() % 10);
        }
        pending.OnWritten(frame.data(), frame.size(), now, baud);
        break;
      }
      case 3: {
        const uint8_t function = in.U8() % 2 ? 4 : static_cast<uint8_t>(in.U8() % 2 ? 6 : 16);
        const std::vector<uint8_t> reply = in.Bytes(in.U8() % 10);
        const uint32_t count = static_cast<uint32_t>(reply.size());
        bool answerable = false;
        for (const core::PanelRequest& r : pending.Requests())
          answerable = answerable || (r.written && Since(now, r.writtenAtMs) >= 0 &&
                                      Since(now, r.writtenAtMs) <= r.timeoutMs &&
                                      r.IsAnsweredBy(function, reply.data(), count));
        const size_t before = pending.Size(), unwritten = Unwritten(pending);
        const core::PendingRequests::Answer a = pending.TakeReply(function, reply.data(), count, now);
        fuzz::Check(a.matched == answerable, "a reply is taken exactly when a written request answers it");
        fuzz::Check(pending.Size() + a.dropped + (a.matched ? 1 : 0) == before, "a reply takes out what it says");
        fuzz::Check(Unwritten(pending) == unwritten, "a reply takes out no request not yet written");
        CheckNoneTimedOut(pending, now);
        break;
      }
      case 4: {
        const size_t unwritten = Unwritten(pending);
        pending.Expire(now);
        const size_t before = pending.Size();
        const uint8_t function = in.U8() % 3 == 0 ? 4 : static_cast<uint8_t>(in.U8() % 2 ? 6 : 16);
        if (in.U8() & 1) {
          const bool dropped = pending.DropRefused(now, function);
          fuzz::Check(pending.Size() + (dropped ? 1 : 0) == before, "a refusal takes out at most one request");
          fuzz::Check(Unwritten(pending) == unwritten, "a refusal takes out no request not yet written");
          break;
        }
        const uint32_t count = in.U8() % 10;
        size_t marked = 0;
        for (const core::PanelRequest& r : pending.Requests()) marked += r.damaged ? 1 : 0;
        const bool charged = pending.ChargeDamage(now, function, count);
        size_t after = 0;
        for (const core::PanelRequest& r : pending.Requests()) {
          after += r.damaged ? 1 : 0;
          fuzz::Check(!r.damaged || r.written, "damage marks only a written request");
        }
        fuzz::Check(pending.Size() == before, "damage takes out no request");
        fuzz::Check(after == marked + (charged ? 1 : 0), "damage marks at most one request");
        break;
      }
      case 5:
        pending.Expire(now);
        CheckNoneTimedOut(pending, now);
        break;
      case 6: {
        size_t written = 0;
        for (const core::PanelRequest& r : pending.Requests()) written += r.written ? 1 : 0;
        pending.DropUnwritten();
        fuzz::Check(Unwritten(pending) == 0 && pending.Size() == written, "only the written requests stay");
        break;
      }
    }
  }
  return 0;
}
