#include "panels/pending_requests.h"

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

uint32_t PanelReplyTimeoutMs(uint32_t replyFrameBytes, uint32_t baud) {
  if (baud == 0) baud = kDefaultBaud;
  const uint64_t bits = static_cast<uint64_t>(replyFrameBytes + kPanelReplyAheadBytes) * kBitsPerByte * 1000u;
  const uint64_t lineMs = (bits + baud - 1) / baud;
  const uint64_t total = kPanelReplyAllowanceMs + lineMs;
  return total > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<uint32_t>(total);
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
  answer.expired = Expire(arrivalMs);
  for (auto it = m_list.begin(); it != m_list.end(); ++it) {
    // Bytes that were on their way before the request went out do not
    // answer it.
    if (!it->written || Since(arrivalMs, it->writtenAtMs) < 0) continue;
    if (!it->IsAnsweredBy(function, data, count)) continue;
    answer.matched = true;
    answer.kind = it->kind;
    answer.tag = it->tag;
    m_list.erase(it);
    break;
  }
  return answer;
}

std::deque<PanelRequest>::iterator PendingRequests::OldestWritten(uint8_t function, uint32_t arrivalMs) {
  for (auto it = m_list.begin(); it != m_list.end(); ++it)
    if (it->written && Since(arrivalMs, it->writtenAtMs) >= 0 && (function == 0 || it->function == function))
      return it;
  return m_list.end();
}

bool PendingRequests::DropAnsweredByDamage(uint32_t arrivalMs, uint8_t function) {
  Expire(arrivalMs);
  const auto it = OldestWritten(function, arrivalMs);
  if (it == m_list.end()) return false;
  m_list.erase(it);
  return true;
}

uint16_t PendingRequests::OldestWrittenKind(uint32_t nowMs, uint8_t function) {
  Expire(nowMs);
  const auto it = OldestWritten(function, nowMs);
  return it == m_list.end() ? kRequestKindNone : it->kind;
}

PendingRequestList PendingRequests::Kinds() const {
  PendingRequestList kinds;
  for (const PanelRequest& r : m_list) kinds.push_back(r.kind);
  return kinds;
}

}  // namespace core
