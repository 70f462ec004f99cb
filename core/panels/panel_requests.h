// What the PT, UM and TBX dialogs share about their requests: the FIFO of
// request kinds that pairs each reply with the request it answers, and the
// reads of each family's range data.
#pragma once

#include <cstdint>
#include <deque>

namespace core {

// The kinds of a dialog's requests still waiting for their replies, oldest
// first (the requests themselves, with what answers each: PendingRequests).
using PendingRequestList = std::deque<uint16_t>;

// No family handles kind 0: a reply that finds the list empty changes
// nothing.
constexpr uint16_t kRequestKindNone = 0;
// The range data read when a dialog opens.
constexpr uint16_t kRequestKindRange = 1;

// Removes and returns the head; kRequestKindNone when the list is empty.
uint16_t PopRequestKind(PendingRequestList& list);

// What became of a request's frame when it was offered to the packet queue.
enum class FrameFate : uint8_t {
  kNotReturned,  // no frame came back (nothing to pair; the kind stays)
  kQueued,       // appended: a reply will come for it
  kDuplicate,    // equal to the last frame queued, dropped: that one stands for it
  kRefused,      // no document or a full queue: it goes nowhere
};


struct RegisterSpan {
  uint16_t startRegister = 0;
  uint16_t count = 0;

  bool operator==(const RegisterSpan& o) const { return startRegister == o.startRegister && count == o.count; }
};

// UM limits block: 20 input registers from 3, or 2 for the speed-only codes
// 0x2701-0x2705.
RegisterSpan UmRangeRead(int modelCode);
// TBX: input registers 8 to 11.
RegisterSpan TbxRangeRead();
// PT range pair, 8 input registers: from 1040 for ModelGroupA, from 1030 for
// ModelGroupB and the PT series 0x21 to 0x23. False (nothing to read) for
// any other code.
bool PtRangeRead(int modelCode, RegisterSpan* span);

}  // namespace core
