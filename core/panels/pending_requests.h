// The requests of a PT, UM or TBX dialog that wait for their replies, each
// with what answers it and how long it may take.
//
// One request, one answer: a reply is taken by the oldest waiting request
// it can answer (the device answers in the order it was asked), never by
// whatever waits first. A read is answered by a function-4 reply with two
// bytes per register asked for; a write by the echo of its own register and
// value (function 6) or register and count (function 16). A request can be
// answered only once it has been written to the port. A reply that answers
// nothing waiting is dropped.
//
// Two times run from a request's write. Its reply time is what a reply
// normally takes (the device, the reader and the line); a request that has
// waited longer gives way to a newer one that the same reply would answer,
// for its own reply was lost: a later reply of the same length is then not
// read against it. Its time-out is the most a reply may take; after it the
// request is dropped whatever comes.
//
// A damaged frame of a request's shape may have been its reply, or noise
// that happened to look like one: it marks the request, which gives way at
// once to a newer one the next reply of that shape answers, but is still
// answered by its own reply should that come whole after all.
//
// Times are milliseconds of one clock that may wrap (the system tick
// count); the window gives the moment of each write and of each reply's
// arrival.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "panels/panel_requests.h"

namespace core {

struct PanelRequest {
  uint16_t kind = kRequestKindNone;
  // The asker's own label, handed back with the reply (the PT Program
  // page: the program whose block a read asks for).
  uint16_t tag = 0;
  uint8_t function = 0;  // 4 read input registers, 6 write one register, 16 write registers
  uint16_t reg = 0;
  uint16_t word = 0;  // function 4 and 16: the register count; 6: the value written
  bool written = false;
  bool damaged = false;  // a damaged frame of its shape came while it waited
  uint32_t writtenAtMs = 0;
  uint32_t replyMs = 0;    // from the write: its reply time
  uint32_t timeoutMs = 0;  // from the write: its time-out

  static PanelRequest Read(uint16_t kind, uint16_t reg, uint16_t count, uint16_t tag = 0);
  static PanelRequest WriteRegister(uint16_t kind, uint16_t reg, uint16_t value);
  static PanelRequest WriteRegisters(uint16_t kind, uint16_t reg, uint16_t count);

  // Whether a frame written to the port (slave address first, CRC or not)
  // is this request.
  bool IsFrame(const uint8_t* frame, size_t length) const;
  // Whether a reply answers it: function 4 with the register data (count =
  // the byte count), or an echo with its bytes from the function code on.
  bool IsAnsweredBy(uint8_t function, const uint8_t* data, uint32_t count) const;
  // Bytes of the whole reply frame.
  uint32_t ReplyFrameBytes() const;
};

// A request's reply time at the port's speed: an allowance for the device
// and the reader, plus the line time of the reply and of a status reply
// that may go before it. Two requests with replies of one length follow
// each other by at least 500 ms (the pages wait that long between them),
// which the reply time of such short replies stays below at 9600 baud and
// faster.
uint32_t PanelReplyTimeMs(uint32_t replyFrameBytes, uint32_t baud);
constexpr uint32_t kPanelReplyAllowanceMs = 250;
constexpr uint32_t kPanelReplyAheadBytes = 60;  // the longest status reply (58 data bytes) and its frame
// A request's time-out: as long as the status poll waits for its reply,
// plus the line time of the reply.
uint32_t PanelReplyTimeoutMs(uint32_t replyFrameBytes, uint32_t baud);
constexpr uint32_t kPanelReplyTimeoutMs = 3000;

class PendingRequests {
public:
  struct Answer {
    bool matched = false;
    uint16_t kind = kRequestKindNone;
    uint16_t tag = 0;
    uint32_t dropped = 0;  // requests taken out first: timed out, or given way
  };

  // A request whose frame is about to be handed to the packet queue.
  void Append(const PanelRequest& request) { m_list.push_back(request); }
  // What became of the frame of the request appended last (appended: one
  // was): the request stays only while its frame may bring a reply. A
  // frame dropped as the same as the last one queued has that one stand
  // for it; a refused one goes nowhere.
  void Settle(bool appended, FrameFate fate);

  // A frame was written to the port at nowMs: the oldest request not yet
  // written that the frame carries starts its times.
  void OnWritten(const uint8_t* frame, size_t length, uint32_t nowMs, uint32_t baud);

  // A reply that arrived at arrivalMs: requests whose time-out passed by
  // then are taken out, then the oldest written request it answers takes
  // it, unless that one is past its reply time or marked damaged and a
  // newer one it answers was written (the older is taken out: its reply
  // was lost). matched false: it answers nothing waiting.
  Answer TakeReply(uint8_t function, const uint8_t* data, uint32_t count, uint32_t arrivalMs);

  // A frame of this function (a read: of count data bytes) came damaged at
  // arrivalMs: the request it may have been the reply of is marked, the
  // oldest unmarked written one of that shape still within its reply time,
  // else the oldest unmarked one of that shape. False when none could have
  // been answered by it.
  bool ChargeDamage(uint32_t arrivalMs, uint8_t function, uint32_t count);
  // The kind of the request ChargeDamage would mark; kRequestKindNone when
  // none.
  uint16_t DamagedRequestKind(uint32_t arrivalMs, uint8_t function, uint32_t count);

  // An exception reply at arrivalMs refused a written request of this
  // function: the oldest one (the device answers in order; a refusal held
  // up by a busy line may come past its reply time). It is taken out, after
  // the ones whose time-out passed. False when none was written.
  bool DropRefused(uint32_t arrivalMs, uint8_t function);

  // Takes out the requests whose frames were never written (their queue was
  // emptied).
  void DropUnwritten();

  // Takes out the written requests whose time-out passed by nowMs; returns
  // how many.
  uint32_t Expire(uint32_t nowMs);

  void Clear() { m_list.clear(); }
  bool Empty() const { return m_list.empty(); }
  size_t Size() const { return m_list.size(); }
  const std::deque<PanelRequest>& Requests() const { return m_list; }
  // The kinds in order, oldest first.
  PendingRequestList Kinds() const;

private:
  // The oldest written request the predicate takes that is still within
  // its reply time, else the oldest it takes; end() when none.
  template <typename Pred>
  std::deque<PanelRequest>::iterator Oldest(uint32_t arrivalMs, Pred takes);
  std::deque<PanelRequest>::iterator ChargeTarget(uint32_t arrivalMs, uint8_t function, uint32_t count);

  std::deque<PanelRequest> m_list;
};

}  // namespace core
