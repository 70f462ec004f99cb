#include "device/modbus_parser.h"

#include <algorithm>
#include <cstring>

#include "crc/crc.h"

namespace core {

namespace {

struct CodeRange {
  uint16_t first;
  uint16_t last;
};

template <size_t N>
bool InRanges(uint32_t code, const CodeRange (&ranges)[N]) {
  for (const CodeRange& r : ranges) {
    if (code >= r.first && code <= r.last) {
      return true;
    }
  }
  return false;
}

const CodeRange kLedCodes[] = {
    {0x0100, 0x010A}, {0x0110, 0x0112}, {0x0120, 0x0121}, {0x0301, 0x0303}, {0x0311, 0x0313},
    {0x0321, 0x0324}, {0x0331, 0x0335}, {0x0401, 0x040A}, {0x0410, 0x0423}, {0x0500, 0x050A},
};
const CodeRange kShakerCodes[] = {{0x0601, 0x0604}, {0x0611, 0x0613}};
const CodeRange kGroupACodes[] = {{0x1101, 0x1108}, {0x1111, 0x1114}, {0x1121, 0x1128}, {0x1131, 0x1134}};
const CodeRange kGroupBCodes[] = {{0x1301, 0x1303}, {0x1311, 0x1313}, {0x1321, 0x1326}, {0x1331, 0x1336}};
const CodeRange kOtherPtCodes[] = {
    {0x2101, 0x2108}, {0x2111, 0x2114}, {0x2201, 0x2203}, {0x2211, 0x2214},
    {0x2301, 0x2306}, {0x2311, 0x2313}, {0x2321, 0x2329}, {0x2331, 0x2336},
};
const CodeRange kUmCodes[] = {{0x1601, 0x1605}, {0x1611, 0x1614}, {0x1621, 0x1624}, {0x2701, 0x2705}};
const CodeRange kTbxCodes[] = {{0xA120, 0xA120}, {0xA220, 0xA220}};

constexpr uint8_t kReadInputRegisters = 4;
constexpr uint8_t kWriteSingleRegister = 6;
constexpr uint8_t kWriteMultipleRegisters = 16;
constexpr uint8_t kFirstException = 0x80;
constexpr uint8_t kLastException = 0x86;

constexpr size_t kHeaderBytes = 3;     // address, function, byte count
constexpr size_t kReadOverhead = 5;    // header + CRC around the register data
constexpr size_t kEchoBytes = 8;       // address, function, register, value, CRC
constexpr size_t kExceptionBytes = 5;  // address, function, code, CRC

// The length handed on with each echo: a single write's echo has 7 bytes
// from its function code on (CRC included), a block write's is known by its
// first 4 (function, register, count high byte).
constexpr uint32_t kWriteSingleEchoSize = 7;
constexpr uint32_t kWriteMultipleEchoSize = 4;

bool IsLedBranch(LinkFamily f) { return f == LinkFamily::kLed || f == LinkFamily::kShaker; }

}  // namespace

LinkFamily LinkFamilyOf(uint32_t modelCode) {
  if (InRanges(modelCode, kLedCodes)) return LinkFamily::kLed;
  if (InRanges(modelCode, kShakerCodes)) return LinkFamily::kShaker;
  if (InRanges(modelCode, kGroupACodes) || InRanges(modelCode, kGroupBCodes) || InRanges(modelCode, kOtherPtCodes)) {
    return LinkFamily::kPt;
  }
  if (InRanges(modelCode, kUmCodes)) return LinkFamily::kUm;
  if (InRanges(modelCode, kTbxCodes)) return LinkFamily::kTbx;
  return LinkFamily::kNone;
}

uint8_t StatusBlockBytes(LinkFamily family) {
  switch (family) {
    case LinkFamily::kLed: return 38;
    case LinkFamily::kShaker: return 58;
    case LinkFamily::kPt: return 50;
    case LinkFamily::kUm: return 36;
    case LinkFamily::kTbx: return 26;
    case LinkFamily::kNone: break;
  }
  return 0;
}

int UmReadFailureTimer(uint16_t headKind) {
  if (headKind == 6 || headKind == 7) return 13;
  if (headKind >= 10 && headKind <= 13) return 14;
  if (headKind == 14) return 15;
  return 0;
}

ModbusReplyParser::ModbusReplyParser(uint32_t modelCode, uint8_t slaveAddress)
    : m_modelCode(modelCode), m_family(LinkFamilyOf(modelCode)), m_slave(slaveAddress) {}

std::vector<ParseAction> ModbusReplyParser::OnReceive(const uint8_t* bytes, size_t count, bool panelDeliverable) {
  std::vector<ParseAction> out;
  if (bytes == nullptr) {
    return out;
  }
  size_t taken = 0;
  while (taken < count) {
    if (m_count == kBufferSize) {
      // A pass leaves at most one unfinished frame (260 bytes at most),
      // so a full buffer cannot occur; should it, its bytes can never
      // become a frame and make room for what comes.
      Drop(m_count, DropReason::kOverflow, out);
    }
    const size_t n = std::min(kBufferSize - m_count, count - taken);
    std::memcpy(m_buffer.data() + m_count, bytes + taken, n);
    m_count += n;
    taken += n;
    ParseReceived(panelDeliverable, out);
  }
  return out;
}

void ModbusReplyParser::OnRequestSent(const uint8_t* frame, size_t length) {
  if (frame == nullptr || length < 6 || frame[0] != m_slave || frame[1] != kReadInputRegisters) {
    return;
  }
  const uint32_t registers = (uint32_t{frame[4]} << 8) | frame[5];
  const uint32_t bytes = std::min<uint32_t>(registers * 2, 254);  // the count byte holds no more
  if (bytes == 0 || bytes == StatusBlockBytes(m_family)) {
    return;  // a status block is always expected
  }
  // With every slot taken the oldest read gives way: a request never
  // answered must not widen the counts taken for ever.
  if (m_asked.back() != 0) {
    std::move(m_asked.begin() + 1, m_asked.end(), m_asked.begin());
    m_asked.back() = 0;
  }
  for (uint16_t& slot : m_asked) {
    if (slot == 0) {
      slot = static_cast<uint16_t>(bytes);
      break;
    }
  }
}

size_t ModbusReplyParser::OnReplyTimeout() {
  const size_t held = m_count;
  Clear();
  return held;
}

bool ModbusReplyParser::CountPossible(uint8_t count) const {
  if (IsLedBranch(m_family)) {
    // These devices answer reads only with a status block.
    return count == 38 || count == 58;
  }
  if (count == StatusBlockBytes(m_family)) {
    return true;
  }
  if (count == 0 || count % 2 != 0) {
    return false;  // registers come in pairs of bytes
  }
  for (uint16_t asked : m_asked) {
    if (count <= asked) {
      return true;
    }
  }
  return false;
}

void ModbusReplyParser::TakeAsked(uint8_t count) {
  // The oldest read that could have produced the reply is the one answered.
  for (size_t i = 0; i < m_asked.size(); ++i) {
    if (m_asked[i] != 0 && count <= m_asked[i]) {
      std::move(m_asked.begin() + i + 1, m_asked.end(), m_asked.begin() + i);
      m_asked.back() = 0;
      return;
    }
  }
}

size_t ModbusReplyParser::FrameLengthAt(size_t at, bool* needMore) const {
  *needMore = false;
  if (at >= m_count || m_buffer[at] != m_slave) {
    return 0;
  }
  if (at + 1 >= m_count) {
    *needMore = true;
    return 0;
  }
  const uint8_t function = m_buffer[at + 1];
  if (function == kReadInputRegisters) {
    if (at + 2 >= m_count) {
      *needMore = true;
      return 0;
    }
    return CountPossible(m_buffer[at + 2]) ? m_buffer[at + 2] + kReadOverhead : 0;
  }
  if (function == kWriteSingleRegister || function == kWriteMultipleRegisters) {
    return kEchoBytes;
  }
  if (function >= kFirstException && function <= kLastException) {
    return kExceptionBytes;
  }
  return 0;
}

bool ModbusReplyParser::MayStartAt(size_t at) const {
  bool needMore = false;
  const size_t length = FrameLengthAt(at, &needMore);
  if (needMore) {
    return true;
  }
  if (length == 0) {
    return false;
  }
  return at + length > m_count || CheckModbusCrc(m_buffer.data() + at, length);
}

size_t ModbusReplyParser::WholeFrameBehindHead() const {
  for (size_t at = 1; at + kExceptionBytes <= m_count; ++at) {
    bool needMore = false;
    const size_t length = FrameLengthAt(at, &needMore);
    if (length != 0 && at + length <= m_count && CheckModbusCrc(m_buffer.data() + at, length)) {
      return at;
    }
  }
  return 0;
}

void ModbusReplyParser::ChargeDamaged(uint8_t function, uint8_t count, std::vector<ParseAction>& out) const {
  // A damaged frame cannot say whose it was. The UM dialog re-reads on its
  // own timers; the others pop their head request so that later replies
  // are not read against it, the status-sized block included (its poll is
  // left to the reply time-out).
  if (m_family == LinkFamily::kUm && function == kReadInputRegisters) {
    if (count != StatusBlockBytes(m_family)) {
      ParseAction a;
      a.kind = ParseActionKind::kUmReadFailure;
      out.push_back(std::move(a));
    }
    return;
  }
  Pop(PopReason::kBadCrc, out);
}

void ModbusReplyParser::DropDamaged(size_t frameBytes, DropReason reason, std::vector<ParseAction>& out) {
  const bool charge = m_damaged == 0;
  const uint8_t function = m_buffer[1];
  const uint8_t count = m_buffer[2];
  // Rescan from the byte behind the head: the next frame may begin inside
  // the length the damaged head claimed.
  size_t next = 1;
  while (next < frameBytes && next < m_count && !MayStartAt(next)) {
    ++next;
  }
  Drop(next, reason, out);
  if (charge) {
    ChargeDamaged(function, count, out);
  }
  m_damaged = std::max(m_damaged, frameBytes > next ? frameBytes - next : 0);
}

void ModbusReplyParser::ParseReceived(bool panelDeliverable, std::vector<ParseAction>& out) {
  for (;;) {
    size_t skip = 0;
    while (skip < m_count && m_buffer[skip] != m_slave) {
      ++skip;
    }
    if (skip > 0) {
      Drop(skip, DropReason::kNotSlaveAddress, out);
    }
    if (m_count < kHeaderBytes) {
      return;
    }
    if (m_family == LinkFamily::kNone) {
      Drop(m_count, DropReason::kNoFamily, out);
      return;
    }
    const uint8_t function = m_buffer[1];
    const bool known = function == kReadInputRegisters || function == kWriteSingleRegister ||
                       function == kWriteMultipleRegisters ||
                       (function >= kFirstException && function <= kLastException);
    if (!known) {
      if (m_damaged > 0) {
        // A false head inside a damaged frame, not a reply of its own.
        Drop(1, DropReason::kBadCrc, out);
        continue;
      }
      // Without a rule the frame's end is unknown, so nothing behind
      // its start can be trusted.
      Drop(m_count, DropReason::kUnknownFunction, out);
      Pop(PopReason::kUnknownFunction, out);
      return;
    }
    bool needMore = false;
    const size_t length = FrameLengthAt(0, &needMore);
    if (length == 0) {
      // A byte count no request in flight could produce: the address
      // byte was noise or the count is damaged.
      Drop(1, DropReason::kBadByteCount, out);
      continue;
    }
    if (m_count < length) {
      const size_t behind = WholeFrameBehindHead();
      if (behind == 0) {
        return;  // wait for the rest
      }
      // The head was cut short (or was noise): the reply behind it is
      // taken now instead of when the head's length has gone by.
      const bool charge = m_damaged == 0;
      const uint8_t count = m_buffer[2];
      Drop(behind, DropReason::kCutFrame, out);
      if (charge) {
        ChargeDamaged(function, count, out);
      }
      continue;
    }
    Step step;
    if (function == kReadInputRegisters) {
      step = ParseRead(panelDeliverable, out);
    } else if (function == kWriteSingleRegister || function == kWriteMultipleRegisters) {
      step = ParseWriteEcho(function, panelDeliverable, out);
    } else {
      step = ParseException(out);
    }
    if (step == Step::kWait) {
      return;
    }
  }
}

ModbusReplyParser::Step ModbusReplyParser::ParseRead(bool panelDeliverable, std::vector<ParseAction>& out) {
  const uint8_t count = m_buffer[2];
  const size_t frameBytes = count + kReadOverhead;
  if (m_count < frameBytes) {
    return Step::kWait;
  }
  if (!CheckModbusCrc(m_buffer.data(), frameBytes)) {
    DropDamaged(frameBytes, DropReason::kBadCrc, out);
    return Step::kContinue;
  }
  m_damaged = 0;
  const bool isStatus = IsLedBranch(m_family) || count == StatusBlockBytes(m_family);
  const uint8_t* data = m_buffer.data() + kHeaderBytes;
  ParseAction a;
  if (isStatus) {
    a.kind = ParseActionKind::kPollReply;
    a.data.assign(data, data + count);
    a.modelCode = m_modelCode;
    a.registers = static_cast<uint16_t>(count / 2);
    out.push_back(std::move(a));
  } else {
    TakeAsked(count);
    if (panelDeliverable) {
      a.kind = ParseActionKind::kPanelReply;
      a.function = kReadInputRegisters;
      a.form = ReplyForm::kRead;
      a.data.assign(data, data + count);
      a.size = count;
      out.push_back(std::move(a));
    } else {
      Pop(PopReason::kUndeliverable, out, frameBytes);
    }
  }
  Consume(frameBytes);
  return Step::kContinue;
}

ModbusReplyParser::Step ModbusReplyParser::ParseWriteEcho(uint8_t function, bool panelDeliverable,
                                                          std::vector<ParseAction>& out) {
  if (m_count < kEchoBytes) {
    return Step::kWait;
  }
  if (!CheckModbusCrc(m_buffer.data(), kEchoBytes)) {
    // LED and shaker devices have no request to charge it to (Pop is a
    // no-op for them).
    DropDamaged(kEchoBytes, DropReason::kBadCrc, out);
    return Step::kContinue;
  }
  m_damaged = 0;
  if (!HasReplyDialog(m_family)) {
    // Their panels learn the result from the next status block.
    Drop(kEchoBytes, DropReason::kNotRouted, out);
    return Step::kContinue;
  }
  if (panelDeliverable) {
    ParseAction a;
    a.kind = ParseActionKind::kPanelReply;
    a.function = function;
    const bool single = function == kWriteSingleRegister;
    a.form = single ? ReplyForm::kWriteSingle : ReplyForm::kWriteMultiple;
    a.size = single ? kWriteSingleEchoSize : kWriteMultipleEchoSize;
    a.data.assign(m_buffer.data() + 1, m_buffer.data() + kEchoBytes);
    out.push_back(std::move(a));
  } else {
    Pop(PopReason::kUndeliverable, out, kEchoBytes);
  }
  Consume(kEchoBytes);
  return Step::kContinue;
}

ModbusReplyParser::Step ModbusReplyParser::ParseException(std::vector<ParseAction>& out) {
  if (m_count < kExceptionBytes) {
    return Step::kWait;
  }
  const bool crcOk = CheckModbusCrc(m_buffer.data(), kExceptionBytes);
  if (!crcOk && m_damaged > 0) {
    // A false head inside a damaged frame.
    Drop(1, DropReason::kBadCrc, out);
    return Step::kContinue;
  }
  m_damaged = 0;
  ParseAction a;
  a.kind = ParseActionKind::kException;
  a.function = m_buffer[1];
  a.exceptionCode = m_buffer[2];
  a.crcOk = crcOk;
  out.push_back(std::move(a));
  Consume(kExceptionBytes);
  Pop(PopReason::kException, out);
  return Step::kContinue;
}

size_t ModbusReplyParser::Consume(size_t n) {
  n = std::min(n, m_count);
  std::memmove(m_buffer.data(), m_buffer.data() + n, m_count - n);
  m_count -= n;
  m_damaged -= std::min(n, m_damaged);
  return n;
}

void ModbusReplyParser::Drop(size_t n, DropReason reason, std::vector<ParseAction>& out) {
  n = Consume(n);
  ParseAction a;
  a.kind = ParseActionKind::kDropped;
  a.dropReason = reason;
  a.droppedBytes = static_cast<uint32_t>(n);
  out.push_back(std::move(a));
}

void ModbusReplyParser::Pop(PopReason reason, std::vector<ParseAction>& out, size_t replyBytes) const {
  if (!HasReplyDialog(m_family)) {
    return;
  }
  ParseAction a;
  a.kind = ParseActionKind::kPopPending;
  a.popReason = reason;
  a.droppedBytes = static_cast<uint32_t>(replyBytes);
  out.push_back(std::move(a));
}

}  // namespace core
