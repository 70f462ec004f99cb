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

constexpr size_t kHeaderBytes = 3;   // address, function, byte count
constexpr size_t kReadOverhead = 5;  // header + CRC around the register data

// The length handed on with each echo: a single write's echo has 7 bytes
// from its function code on (CRC included), a block write's is known by its
// first 4 (function, register, count high byte).
constexpr uint32_t kWriteSingleEchoSize = 7;
constexpr uint32_t kWriteMultipleEchoSize = 4;

// The function codes a device answers with, and how each frame is cut: the
// one place that says which heads can start a frame.
enum class FrameForm : uint8_t { kRead, kWriteSingle, kWriteMultiple, kException };

struct FunctionRule {
  uint8_t first;
  uint8_t last;
  FrameForm form;
  uint8_t bytes;  // the whole frame; 0: the byte count behind the function decides
};

const FunctionRule kFunctionRules[] = {
    {kReadInputRegisters, kReadInputRegisters, FrameForm::kRead, 0},
    {6, 6, FrameForm::kWriteSingle, 8},      // address, function, register, value, CRC
    {16, 16, FrameForm::kWriteMultiple, 8},  // address, function, register, count, CRC
    {0x80, 0x86, FrameForm::kException, 5},  // address, function, code, CRC
};

// The rule for a function code, or null when no reply starts with it.
const FunctionRule* RuleOf(uint8_t function) {
  for (const FunctionRule& r : kFunctionRules) {
    if (function >= r.first && function <= r.last) return &r;
  }
  return nullptr;
}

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

std::vector<ParseAction> ModbusReplyParser::OnReceive(const uint8_t* bytes, size_t count, bool panelDeliverable,
                                                      uint32_t arrivalMs) {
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
    std::fill_n(m_arrival.begin() + long(m_count), n, arrivalMs);
    m_count += n;
    taken += n;
    ParseReceived(panelDeliverable, /*lineIdle=*/false, out);
  }
  return out;
}

namespace {

// Keeps value in the first free slot of an oldest-first list; with every
// slot taken the oldest gives way: a request never answered must not stay
// in flight for ever.
template <typename T, size_t N>
void KeepInFlight(std::array<T, N>& slots, T value) {
  if (slots.back() != 0) {
    std::move(slots.begin() + 1, slots.end(), slots.begin());
    slots.back() = 0;
  }
  *std::find(slots.begin(), slots.end(), T{0}) = value;
}

// Takes the oldest slot holding value out of an oldest-first list.
template <typename T, size_t N>
void TakeInFlight(std::array<T, N>& slots, T value) {
  const auto it = std::find(slots.begin(), slots.end(), value);
  if (it == slots.end()) return;
  std::move(it + 1, slots.end(), it);
  slots.back() = 0;
}

}  // namespace

void ModbusReplyParser::OnRequestSent(const uint8_t* frame, size_t length) {
  if (frame == nullptr || length < 6 || frame[0] != m_slave) {
    return;
  }
  const FunctionRule* rule = RuleOf(frame[1]);
  if (rule == nullptr || rule->form == FrameForm::kException) {
    return;
  }
  if (rule->form != FrameForm::kRead) {
    KeepInFlight(m_writes, frame[1]);
    return;
  }
  const uint32_t registers = (uint32_t{frame[4]} << 8) | frame[5];
  const uint32_t bytes = std::min<uint32_t>(registers * 2, 254);  // the count byte holds no more
  if (bytes == 0 || bytes == StatusBlockBytes(m_family)) {
    return;  // a status block is always expected
  }
  KeepInFlight(m_asked, static_cast<uint16_t>(bytes));
}

std::vector<ParseAction> ModbusReplyParser::OnReplyTimeout(bool panelDeliverable) {
  std::vector<ParseAction> out;
  ParseReceived(panelDeliverable, /*lineIdle=*/true, out);
  return out;
}

bool ModbusReplyParser::HeldHeadMayBeStatus() const {
  if (m_count == 0 || m_buffer[0] != m_slave) return false;
  if (m_count < 2) return true;
  if (m_buffer[1] != kReadInputRegisters) return false;
  return m_count < kHeaderBytes || IsLedBranch(m_family) || m_buffer[2] == StatusBlockBytes(m_family);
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

bool ModbusReplyParser::Chargeable(uint8_t function, uint8_t count) const {
  if (!HasReplyDialog(m_family)) {
    return false;
  }
  if (function == kReadInputRegisters) {
    // A status-sized block is the poll's: no panel read of that size is
    // ever taken as a panel reply either.
    return count != StatusBlockBytes(m_family) && std::find(m_asked.begin(), m_asked.end(), count) != m_asked.end();
  }
  return std::find(m_writes.begin(), m_writes.end(), function) != m_writes.end();
}

void ModbusReplyParser::TakeAsked(uint8_t count) {
  // The read answered is the oldest that asked for exactly this count. A
  // shorter reply answers none for sure: what it could have answered waits
  // on, since taking the wrong one would leave a reply still to come (one
  // held back behind a false head) without its count.
  TakeInFlight(m_asked, uint16_t{count});
}

void ModbusReplyParser::TakeWrite(uint8_t function) { TakeInFlight(m_writes, function); }

ModbusReplyParser::Head ModbusReplyParser::HeadAtFront(size_t* length) const {
  *length = 0;
  if (m_count < 2) {
    return Head::kWaiting;
  }
  const FunctionRule* rule = RuleOf(m_buffer[1]);
  if (rule == nullptr) {
    return Head::kNoFrame;
  }
  if (rule->form == FrameForm::kRead) {
    if (m_count < kHeaderBytes) {
      return Head::kWaiting;
    }
    if (!CountPossible(m_buffer[2])) {
      return Head::kNoFrame;
    }
    *length = m_buffer[2] + kReadOverhead;
  } else {
    *length = rule->bytes;
  }
  return m_count < *length ? Head::kWaiting : Head::kWhole;
}

void ModbusReplyParser::Charge(const Suspect& s, std::vector<ParseAction>& out) const {
  // The UM dialog re-reads on its own timers; the others let the request
  // know its reply came damaged.
  ParseAction a;
  a.kind = m_family == LinkFamily::kUm && s.function == kReadInputRegisters ? ParseActionKind::kUmReadFailure
                                                                              : ParseActionKind::kPopPending;
  a.popReason = PopReason::kBadCrc;
  a.function = s.function;
  a.size = s.function == kReadInputRegisters ? s.count : 0;
  a.arrivalMs = s.arrival;
  out.push_back(std::move(a));
}

void ModbusReplyParser::DropDamaged(size_t frameBytes, std::vector<ParseAction>& out) {
  if (m_suspects.size() < kMaxSuspects) {
    Suspect s;
    s.function = m_buffer[1];
    s.count = m_buffer[2];
    s.span = frameBytes;
    s.end = frameBytes;
    s.start = m_suspects.empty() ? 0 : m_suspects.front().span - m_suspects.front().end;
    s.arrival = m_arrival[frameBytes - 1];
    s.chargeable = Chargeable(s.function, s.count);
    m_suspects.push_back(s);
  }
  // Only the head byte goes: the next frame may begin anywhere inside the
  // length the damaged head claimed.
  Drop(1, DropReason::kBadCrc, out);
}

void ModbusReplyParser::SettleSuspects(std::vector<ParseAction>& out) {
  if (m_suspects.empty()) return;
  for (const Suspect& s : m_suspects) {
    if (s.end > 0) return;  // the scan is still inside its span
  }
  // Overlapping damaged heads were most likely one damaged reply: one
  // charge, to its head, or to a head right behind a stray byte.
  for (const Suspect& s : m_suspects) {
    if (s.start <= 1 && s.chargeable) {
      Charge(s, out);
      break;
    }
  }
  m_suspects.clear();
}

void ModbusReplyParser::ParseReceived(bool panelDeliverable, bool lineIdle, std::vector<ParseAction>& out) {
  for (;;) {
    size_t skip = 0;
    while (skip < m_count && m_buffer[skip] != m_slave) {
      ++skip;
    }
    if (skip > 0) {
      Drop(skip, DropReason::kNotSlaveAddress, out);
    }
    SettleSuspects(out);
    if (m_count == 0) {
      return;
    }
    if (m_family == LinkFamily::kNone) {
      if (m_count < kHeaderBytes && !lineIdle) {
        return;
      }
      Drop(m_count, DropReason::kNoFamily, out);
      return;
    }
    size_t length = 0;
    switch (HeadAtFront(&length)) {
      case Head::kNoFrame:
        // No reply starts this way: the address byte was noise or the
        // function or count was damaged. Only that byte goes.
        Drop(1, RuleOf(m_buffer[1]) ? DropReason::kBadByteCount : DropReason::kUnknownFunction, out);
        continue;
      case Head::kWaiting:
        if (!lineIdle) {
          // A frame still arriving is never given up for one found inside
          // it: a reply's data may hold a whole frame with a good CRC by
          // chance.
          return;
        }
        // The line is idle: this head will never complete, and what lies
        // behind it is scanned on.
        Drop(1, DropReason::kCutFrame, out);
        continue;
      case Head::kWhole: break;
    }
    if (!CheckModbusCrc(m_buffer.data(), length)) {
      const FunctionRule* rule = RuleOf(m_buffer[1]);
      if (rule->form == FrameForm::kException) {
        // An exception reply is taken only whole; a false one costs its
        // address byte and no request.
        Drop(1, DropReason::kBadCrc, out);
      } else {
        DropDamaged(length, out);
      }
      continue;
    }
    // A good frame that begins inside a damaged head's span proves that
    // head false; the heads whose span it lies behind are settled first.
    m_suspects.erase(std::remove_if(m_suspects.begin(), m_suspects.end(), [](const Suspect& s) { return s.end > 0; }),
                     m_suspects.end());
    SettleSuspects(out);
    TakeFrame(length, panelDeliverable, out);
  }
}

void ModbusReplyParser::TakeFrame(size_t frameBytes, bool panelDeliverable, std::vector<ParseAction>& out) {
  const uint8_t function = m_buffer[1];
  const FrameForm form = RuleOf(function)->form;
  ParseAction a;
  a.arrivalMs = m_arrival[frameBytes - 1];
  if (form == FrameForm::kException) {
    a.kind = ParseActionKind::kException;
    a.function = function;
    a.exceptionCode = m_buffer[2];
    a.crcOk = true;
    const uint32_t arrival = a.arrivalMs;
    out.push_back(std::move(a));
    Consume(frameBytes);
    if (HasReplyDialog(m_family)) {
      ParseAction pop;
      pop.kind = ParseActionKind::kPopPending;
      pop.popReason = PopReason::kException;
      pop.function = static_cast<uint8_t>(function & 0x7F);
      pop.arrivalMs = arrival;
      out.push_back(std::move(pop));
    }
    return;
  }
  if (form == FrameForm::kRead) {
    const uint8_t count = m_buffer[2];
    const uint8_t* data = m_buffer.data() + kHeaderBytes;
    if (IsLedBranch(m_family) || count == StatusBlockBytes(m_family)) {
      a.kind = ParseActionKind::kPollReply;
      a.data.assign(data, data + count);
      a.modelCode = m_modelCode;
      a.registers = static_cast<uint16_t>(count / 2);
      out.push_back(std::move(a));
      Consume(frameBytes);
      return;
    }
    TakeAsked(count);
    a.form = ReplyForm::kRead;
    a.data.assign(data, data + count);
    a.size = count;
  } else {
    if (!HasReplyDialog(m_family)) {
      // Their panels learn the result from the next status block.
      Drop(frameBytes, DropReason::kNotRouted, out);
      return;
    }
    TakeWrite(function);
    const bool single = form == FrameForm::kWriteSingle;
    a.form = single ? ReplyForm::kWriteSingle : ReplyForm::kWriteMultiple;
    a.size = single ? kWriteSingleEchoSize : kWriteMultipleEchoSize;
    a.data.assign(m_buffer.data() + 1, m_buffer.data() + frameBytes);
  }
  a.function = function;
  if (panelDeliverable) {
    a.kind = ParseActionKind::kPanelReply;
  } else {
    // Its request is answered all the same: it must not wait for another.
    a.kind = ParseActionKind::kPopPending;
    a.popReason = PopReason::kUndeliverable;
    a.droppedBytes = static_cast<uint32_t>(frameBytes);
  }
  out.push_back(std::move(a));
  Consume(frameBytes);
}

size_t ModbusReplyParser::Consume(size_t n) {
  n = std::min(n, m_count);
  std::memmove(m_buffer.data(), m_buffer.data() + n, m_count - n);
  std::memmove(m_arrival.data(), m_arrival.data() + n, (m_count - n) * sizeof(uint32_t));
  m_count -= n;
  for (Suspect& s : m_suspects) s.end -= std::min(n, s.end);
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

}  // namespace core
