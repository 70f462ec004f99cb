#include "device/poll_machine.h"

#include "bytes/bytes.h"

namespace core {

namespace {

constexpr uint8_t kReadInputRegisters = 4;
constexpr uint8_t kWriteSingleRegister = 6;

// ModelGroupA keeps its status block ten registers higher than the other
// PT series.
bool IsGroupA(uint32_t code) {
  return (code >= 0x1101 && code <= 0x1108) || (code >= 0x1111 && code <= 0x1114) ||
         (code >= 0x1121 && code <= 0x1128) || (code >= 0x1131 && code <= 0x1134);
}

// Start registers of the status reads of every family.
bool IsPollRegister(uint16_t reg) { return reg == 4999 || reg == 993 || reg == 1003 || reg == 46 || reg == 12; }

// Run and stop writes of the families (and the read at register 1); each
// must reach the device even when an equal one is already queued.
bool IsRunStopRequest(uint8_t function, uint16_t reg) {
  if (function == kReadInputRegisters) {
    return reg == 1;
  }
  if (function == kWriteSingleRegister) {
    return reg == 992 || reg == 1002 || reg == 4 || reg == 44 || reg == 14 || reg == 45;
  }
  return false;
}

}  // namespace

bool PollRangeFor(uint32_t modelCode, PollRange* range) {
  PollRange s;
  switch (LinkFamilyOf(modelCode)) {
    case LinkFamily::kLed: s = {4999, 19}; break;
    case LinkFamily::kShaker: s = {4999, 29}; break;
    case LinkFamily::kPt: s = IsGroupA(modelCode) ? PollRange{1003, 25} : PollRange{993, 25}; break;
    case LinkFamily::kUm: s = {46, 18}; break;
    case LinkFamily::kTbx: s = {12, 13}; break;
    case LinkFamily::kNone: return false;
  }
  if (range != nullptr) {
    *range = s;
  }
  return true;
}

ModbusRequest BuildReadInputRegistersRequest(uint8_t slave, uint16_t startRegister, uint16_t count) {
  ModbusRequest r{};
  r[0] = slave;
  r[1] = kReadInputRegisters;
  PutU16BE(&r[2], startRegister);
  PutU16BE(&r[4], count);
  return r;
}

ModbusRequest BuildWriteRegisterRequest(uint8_t slave, uint16_t reg, uint16_t value) {
  ModbusRequest r{};
  r[0] = slave;
  r[1] = kWriteSingleRegister;
  PutU16BE(&r[2], reg);
  PutU16BE(&r[4], value);
  return r;
}

PollMachine::PollMachine(uint32_t modelCode, uint16_t portNumber, ILinkTimers& timers, ILinkPort& port)
    : m_modelCode(modelCode),
      m_family(LinkFamilyOf(modelCode)),
      m_portNumber(portNumber),
      m_timers(timers),
      m_port(port),
      m_ready(portNumber != 0) {}

bool PollMachine::OnPollTick(ModbusRequest* request) {
  if (!m_ready) {
    return false;
  }
  m_ready = false;
  PollRange range;
  if (!PollRangeFor(m_modelCode, &range)) {
    return false;
  }
  if (request != nullptr) {
    *request = BuildReadInputRegistersRequest(SlaveAddress(), range.startRegister, range.count);
  }
  return true;
}

PacketRoute PollMachine::OnModbusPacket(const uint8_t* frame, uint32_t length) {
  QueuedFrame f;
  if (!QueuedFrame::Make(frame, length, &f)) {
    return PacketRoute::kRefused;
  }
  const uint8_t function = length >= 2 ? f.bytes[1] : 0;
  const bool hasRegister = length >= 4;
  const uint16_t reg = hasRegister ? GetU16BE(&f.bytes[2]) : 0;

  if (hasRegister && function == kReadInputRegisters && IsPollRegister(reg)) {
    // A poll sent again after a time-out is the request still waiting
    // for its reply; queuing it twice would let the queue grow with
    // every reply the device misses.
    if (m_commandQueue.AppendUnlessSameAsLast(f) == FrameQueue::AppendResult::kFull) {
      return PacketRoute::kRefused;
    }
    SendNextCommand();
    return PacketRoute::kPoll;
  }
  if (hasRegister && IsRunStopRequest(function, reg)) {
    if (!m_packetQueue.Append(f)) {
      return PacketRoute::kRefused;
    }
    if (m_packetQueue.Count() == 1) {
      SendQueuedPacket();
    } else {
      m_timers.StartTimer(kPacketTimerId, kPacketDelayMs);
    }
    return PacketRoute::kRunStop;
  }
  if (m_packetQueue.AppendUnlessSameAsLast(f) == FrameQueue::AppendResult::kFull) {
    return PacketRoute::kRefused;
  }
  return PacketRoute::kOther;
}

TimerOutcome PollMachine::OnTimer(int id, bool firmwareDialogOpen) {
  if (id == kReplyTimerId) {
    m_timers.KillTimer(kReplyTimerId);
    if (m_retryCount < kMaxResends) {
      // While the firmware dialog talks to the device nothing is
      // resent; the dialog restarts the time-out when it is done.
      if (!firmwareDialogOpen) {
        ResendCommand();
      }
      ++m_retryCount;
      return TimerOutcome::kHandled;
    }
    m_timers.KillTimer(kPacketTimerId);
    m_ready = false;
    return TimerOutcome::kNoResponse;
  }
  if (id == kPacketTimerId) {
    m_timers.KillTimer(kPacketTimerId);
    if (m_family != LinkFamily::kNone) {
      SendQueuedPacket();
    }
    return TimerOutcome::kHandled;
  }
  return TimerOutcome::kNotOurs;
}

void PollMachine::OnNoResponseConfirmed() {
  m_commandQueue.Clear();
  m_packetQueue.Clear();
}

bool PollMachine::WriteHead(const FrameQueue& queue) {
  const QueuedFrame* head = queue.Head();
  if (head == nullptr || m_portNumber == 0) {
    return false;
  }
  return m_port.WriteFrame(head->bytes, head->length);
}

void PollMachine::SendNextCommand() {
  if (m_portNumber == 0) {
    return;
  }
  if (!m_commandQueue.Empty()) {
    // A failed write shows as a missing reply: the time-out resends.
    WriteHead(m_commandQueue);
    m_timers.StartTimer(kReplyTimerId, kReplyTimeoutMs);
  }
  // The PT and UM dialogs pace their own packets.
  if (m_family != LinkFamily::kPt && m_family != LinkFamily::kUm && !m_packetQueue.Empty()) {
    m_timers.StartTimer(kPacketTimerId, kPacketDelayMs);
  }
}

void PollMachine::ResendCommand() {
  if (m_portNumber == 0) {
    return;
  }
  m_ready = true;
  if (!m_commandQueue.Empty()) {
    WriteHead(m_commandQueue);
    m_timers.StartTimer(kReplyTimerId, kReplyTimeoutMs);
  }
}

void PollMachine::SendQueuedPacket() {
  if (WriteHead(m_packetQueue)) {
    m_packetQueue.PopHead();
  }
}

void PollMachine::OnPollReply() {
  m_timers.KillTimer(kReplyTimerId);
  m_retryCount = 0;
  m_commandQueue.PopHead();
  m_ready = true;
}

void PollMachine::Disconnect() {
  m_timers.KillTimer(kReplyTimerId);
  m_ready = false;
  m_timers.KillTimer(kPacketTimerId);
  m_commandQueue.Clear();
  m_packetQueue.Clear();
  m_portNumber = 0;
}

FrameQueue::AppendResult PollMachine::QueuePanelPacket(const uint8_t* frame, uint32_t length, PanelQueueing queueing) {
  QueuedFrame f;
  if (!QueuedFrame::Make(frame, length, &f)) {
    return FrameQueue::AppendResult::kFull;
  }
  const FrameQueue::AppendResult queued = m_packetQueue.AppendUnlessSameAsLast(f);
  if (queueing == PanelQueueing::kWriteLoneFrame) {
    if (m_packetQueue.Count() == 1) {
      SendQueuedPacket();
    } else if (!m_packetQueue.Empty()) {
      m_timers.StartTimer(kPacketTimerId, kPacketDelayMs);
    }
  }
  return queued;
}

}  // namespace core
