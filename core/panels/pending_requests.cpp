#include "panels/pending_requests.h"

#include <algorithm>
#include <iterator>

#include "bytes/bytes.h"

namespace core {

namespace {

constexpr uint8_t kRead = 4, kWriteOne = 6, kWriteMany = 16;
constexpr uint32_t kReadReplyOverhead = 5;  // slave, function, byte count, CRC
constexpr uint32_t kEchoBytes = 8;
constexpr uint32_t kBitsPerByte = 11;  // start, 8 data, parity or a second stop, stop
constexpr uint32_t kDefaultBaud = 9600;

// Milliseconds since `then`; negative when `then` lies after `now`.
int64_t Since(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

bool Expired(const PanelRequest& r, uint32_t now) { return r.written && Since(now, r.writtenAtMs) > r.timeoutMs; }
bool Overdue(const PanelRequest& r, uint32_t now) { return r.written && Since(now, r.writtenAtMs) > r.replyMs; }
// Written before `now`: bytes that were on their way before a request went
// out do not answer it.
bool Out(const PanelRequest& r, uint32_t now) { return r.written && Since(now, r.writtenAtMs) >= 0; }

uint32_t LineMs(uint32_t bytes, uint32_t baud) {
  if (baud == 0) baud = kDefaultBaud;
  const uint64_t bits = static_cast<uint64_t>(bytes) * kBitsPerByte * 1000u;
  const uint64_t ms = (bits + baud - 1) / baud;
  return ms > 0x3FFFFFFFu ? 0x3FFFFFFFu : static_cast<uint32_t>(ms);
}

}  // namespace

PanelRequest PanelRequest::Read(uint16_t kind, uint16_t reg, uint16_t count, uint16_t tag) {
  return PanelRequest{kind, tag, kRead, reg, count};
}

PanelRequest PanelRequest::WriteRegister(uint16_t kind, uint16_t reg, uint16_t value) {
  return PanelRequest{kind, 0, kWriteOne, reg, value};
}

PanelRequest PanelRequest::WriteRegisters(uint16_t kind, uint16_t reg, uint16_t count) {
  return PanelRequest{kind, 0, kWriteMany, reg, count};
}

bool PanelRequest::IsFrame(const uint8_t* frame, size_t length) const {
  // slave, function, register, then the count or the value: six bytes say
  // which request a frame is.
  if (!frame || length < 6) return false;
  return frame[1] == function && GetU16BE(frame + 2) == reg && GetU16BE(frame + 4) == word;
}

bool PanelRequest::IsAnsweredBy(uint8_t replyFunction, const uint8_t* data, uint32_t count) const {
  if (replyFunction != function) return false;
  if (function == kRead) return count == 2u * word;
  // An echo: function, register, value or count. A function-16 echo is
  // handed over as its first four bytes: its register says which write it
  // answers.
  if (!data || count < 3 || GetU16BE(data + 1) != reg) return false;
  return count < 5 ? function == kWriteMany : GetU16BE(data + 3) == word;
}

uint32_t PanelRequest::ReplyFrameBytes() const {
  return function == kRead ? 2u * word + kReadReplyOverhead : kEchoBytes;
}

uint32_t PanelReplyTimeMs(uint32_t replyFrameBytes, uint32_t baud) {
  return kPanelReplyAllowanceMs + LineMs(replyFrameBytes + kPanelReplyAheadBytes, baud);
}

uint32_t PanelReplyTimeoutMs(uint32_t replyFrameBytes, uint32_t baud) {
  return kPanelReplyTimeoutMs + LineMs(replyFrameBytes, baud);
}

void PendingRequests::Settle(bool appended, FrameFate fate) {
  if (!appended || m_list.empty()) return;
  if (fate == FrameFate::kDuplicate || fate == FrameFate::kRefused) m_list.pop_back();
}

void PendingRequests::OnWritten(const uint8_t* frame, size_t length, uint32_t nowMs, uint32_t baud) {
  for (PanelRequest& r : m_list) {
    if (r.written || !r.IsFrame(frame, length)) continue;
    r.written = true;
    r.writtenAtMs = nowMs;
    r.replyMs = PanelReplyTimeMs(r.ReplyFrameBytes(), baud);
    r.timeoutMs = PanelReplyTimeoutMs(r.ReplyFrameBytes(), baud);
    return;
  }
}

uint32_t PendingRequests::Expire(uint32_t nowMs) {
  uint32_t n = 0;
  for (auto it = m_list.begin(); it != m_list.end();) {
    if (Expired(*it, nowMs)) {
      it = m_list.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

PendingRequests::Answer PendingRequests::TakeReply(uint8_t function, const uint8_t* data, uint32_t count,
                                                   uint32_t arrivalMs) {
  Answer answer;
  answer.dropped = Expire(arrivalMs);
  auto answers = [&](const PanelRequest& r) { return Out(r, arrivalMs) && r.IsAnsweredBy(function, data, count); };
  for (auto it = m_list.begin(); it != m_list.end();) {
    if (!answers(*it)) {
      ++it;
      continue;
    }
    if ((it->damaged || Overdue(*it, arrivalMs)) && std::any_of(std::next(it), m_list.end(), answers)) {
      // Its reply came damaged or not in time, and a newer request of the
      // same reply waits: its own reply was lost, and this one is the
      // newer one's.
      it = m_list.erase(it);
      ++answer.dropped;
      continue;
    }
    answer.matched = true;
    answer.kind = it->kind;
    answer.tag = it->tag;
    m_list.erase(it);
    break;
  }
  return answer;
}

template <typename Pred>
std::deque<PanelRequest>::iterator PendingRequests::Oldest(uint32_t arrivalMs, Pred takes) {
  Expire(arrivalMs);
  auto first = m_list.end();
  for (auto it = m_list.begin(); it != m_list.end(); ++it) {
    if (!Out(*it, arrivalMs) || !takes(*it)) continue;
    if (!Overdue(*it, arrivalMs)) return it;
    if (first == m_list.end()) first = it;
  }
  return first;
}

std::deque<PanelRequest>::iterator PendingRequests::ChargeTarget(uint32_t arrivalMs, uint8_t function,
                                                                 uint32_t count) {
  return Oldest(arrivalMs, [&](const PanelRequest& r) {
    if (r.damaged || r.function != function) return false;
    return function != kRead || 2u * r.word == count;
  });
}

bool PendingRequests::ChargeDamage(uint32_t arrivalMs, uint8_t function, uint32_t count) {
  const auto it = ChargeTarget(arrivalMs, function, count);
  if (it == m_list.end()) return false;
  it->damaged = true;
  return true;
}

uint16_t PendingRequests::DamagedRequestKind(uint32_t arrivalMs, uint8_t function, uint32_t count) {
  const auto it = ChargeTarget(arrivalMs, function, count);
  return it == m_list.end() ? kRequestKindNone : it->kind;
}

bool PendingRequests::DropRefused(uint32_t arrivalMs, uint8_t function) {
  Expire(arrivalMs);
  const auto it = std::find_if(m_list.begin(), m_list.end(),
                               [&](const PanelRequest& r) { return Out(r, arrivalMs) && r.function == function; });
  if (it == m_list.end()) return false;
  m_list.erase(it);
  return true;
}


void PendingRequests::DropUnwritten() {
  m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [](const PanelRequest& r) { return !r.written; }),
               m_list.end());
}

PendingRequestList PendingRequests::Kinds() const {
  PendingRequestList kinds;
  for (const PanelRequest& r : m_list) kinds.push_back(r.kind);
  return kinds;
}

}  // namespace core
