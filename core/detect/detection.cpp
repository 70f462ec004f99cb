#include "detect/detection.h"

#include <cstring>

#include "bytes/bytes.h"
#include "catalogue/DeviceNumDetection.h"
#include "crc/crc.h"
#include "legacy/legacy_frame.h"
#include "serial/PortRx.h"

namespace core {

namespace {

constexpr uint8_t kReadInput = 0x04;
constexpr uint8_t kReadInputException = 0x84;
constexpr uint8_t kOneRegisterBytes = 2;
constexpr size_t kModelReplyLength = 7;      // slave, function, count, register (2), CRC (2)
constexpr size_t kExceptionReplyLength = 5;  // slave, function | 0x80, code, CRC (2)
constexpr int kModelRequestFrameLength = 8;  // six request bytes and the CRC
constexpr int kMaxModbusFrameLength = 200;

constexpr int kByteSize8 = 8;
constexpr int kParityNone = 0;
constexpr int kStopBitsOne = 0;

ModelReply SkipModel(size_t bytes) {
  ModelReply r;
  r.scan = ModelScan::kSkip;
  r.consumed = bytes;
  return r;
}

}  // namespace

uint8_t ModbusSlaveForPort(int port) {
  if (!IsValidComPort(port)) return 0;
  return static_cast<uint8_t>(port & 0xFF);  // 0 for COM256: never sent
}

ModelReply ParseModelReply(const uint8_t* buffer, size_t count, uint8_t slave) {
  if (buffer == nullptr || count == 0) return ModelReply{};
  if (slave == 0) return SkipModel(count);
  size_t start = 0;
  while (start < count && buffer[start] != slave) ++start;
  if (start > 0) return SkipModel(start);
  if (count < 2) return ModelReply{};

  const uint8_t function = buffer[1];
  if (function == kReadInput) {
    if (count < 3) return ModelReply{};
    // One register was asked for: any other byte count answers something else.
    if (buffer[2] != kOneRegisterBytes) return SkipModel(1);
    if (count < kModelReplyLength) return ModelReply{};
    if (!CheckModbusCrc(buffer, kModelReplyLength)) return SkipModel(1);
    ModelReply r;
    r.scan = ModelScan::kModel;
    r.consumed = kModelReplyLength;
    r.modelCode = GetU16BE(buffer + 3);
    return r;
  }
  if (function == kReadInputException) {
    if (count < kExceptionReplyLength) return ModelReply{};
    if (!CheckModbusCrc(buffer, kExceptionReplyLength)) return SkipModel(1);
    ModelReply r;
    r.scan = ModelScan::kException;
    r.consumed = kExceptionReplyLength;
    r.exceptionCode = buffer[2];
    return r;
  }
  return SkipModel(1);
}

EquipmentDetection::EquipmentDetection(int port, DetectionMode mode, IDetectionPort& link, IDetectionTimers& timers,
                                       IDetectionHost& host)
    : m_link(link),
      m_timers(timers),
      m_host(host),
      m_port(port),
      m_mode(mode == DetectionMode::kPortArrival ? DetectionMode::kPortArrival : DetectionMode::kConnectionDialog),
      m_state(m_mode == DetectionMode::kPortArrival ? kStateUsbFirst : kStateModelFirst) {}

const wchar_t* EquipmentDetection::StatusTextOf(uint32_t state, DetectionMode mode) {
  switch (state) {
    case 0: return L">> USB device detection.";
    case 1: return L">> USB device detection..";
    case 2: return L">> USB device detection...";
    case 3: return L">> Equipment Model Checking.";
    case 4: return L">> Equipment Model Checking..";
    case 5: return L">> Equipment Model Checking...";
    case kStateComplete: return L">> Check the model of complete";
    case kStateUnknown: return mode == DetectionMode::kPortArrival ? L">> Unknown USB Device" : L">> Unknown equipment";
    default: return L"";
  }
}

void EquipmentDetection::Start() {
  if (m_mode == DetectionMode::kPortArrival) {
    OpenPort(kArrivalBaud);
  } else {
    // The Connection dialog opened this port for detection and hands it over.
    m_ownsPort = IsValidComPort(m_port) && m_link.IsPortOpen(m_port);
  }
  m_timers.StartTimer(kTimerStep, kStepPeriodMs);
}

void EquipmentDetection::Stop() {
  m_timers.StopTimer(kTimerStep);
  m_timers.StopTimer(kTimerReply);
  m_timers.StopTimer(kTimerEnd);
}

void EquipmentDetection::OpenPort(int baud) {
  if (!IsValidComPort(m_port) || m_link.IsPortOpen(m_port)) return;
  const int opened = m_link.OpenPort(m_port, baud, kByteSize8, kParityNone, kStopBitsOne);
  // A failed open is not reported: the queries go unanswered and detection
  // runs into its time-outs.
  if (opened < 1) return;
  if (!IsValidComPort(opened)) {
    // No per-port table can hold that number: give the port back.
    m_link.ClosePort(m_port);
    return;
  }
  m_port = opened;
  m_ownsPort = true;
}

void EquipmentDetection::ClosePort() {
  // Another's port stays open: closing it would stop its owner's reader.
  if (!m_ownsPort) return;
  m_ownsPort = false;
  if (IsValidComPort(m_port) && m_link.IsPortOpen(m_port)) m_link.ClosePort(m_port);
}

void EquipmentDetection::OnTimer(int id) {
  switch (id) {
    case kTimerStep: OnStepTick(); break;
    case kTimerReply: OnReplyTimeout(); break;
    case kTimerEnd: OnEndTimer(); break;
    default: break;
  }
}

void EquipmentDetection::OnStepTick() {
  m_timers.StopTimer(kTimerStep);
  if (m_ended) return;
  const uint32_t ticked = m_state;
  m_statusText = StatusTextOf(ticked, m_mode);
  switch (ticked) {
    case kStateUsbFirst:
    case kStateModelFirst:
      if (m_firstShow) {
        m_firstShow = false;
        m_host.ShowDetectionWindow();
      }
      m_state = ticked + 1;
      break;
    case kStateUsbFirst + 1:
    case kStateModelFirst + 1: m_state = ticked + 1; break;
    case kStateUsbFirst + 2:
    case kStateModelFirst + 2:
      // The next state first: a reply can only change it after the query left.
      m_state = ticked - 2;
      QueryStep();
      break;
    default:  // 6 and 7 only show their text
      break;
  }
  if (Decided()) {
    m_timers.StartTimer(kTimerEnd, kEndDelayMs);
  } else {
    m_timers.StartTimer(kTimerStep, kStepPeriodMs);
  }
  m_host.RedrawStatusText();
}

void EquipmentDetection::QueryStep() {
  switch (m_attempt) {
    case kAttemptModelCode: RequestModelCode(); break;
    case kAttemptModelCodeFallback: RequestModelCodeFallback(); break;
    default:
      // Old-generation devices talk at 19200 baud, whatever the port was opened with.
      ClosePort();
      OpenPort(kLegacyBaud);
      // Bytes of the old speed are no frame at the new one.
      m_rxCount = 0;
      RequestLegacyModel();
      break;
  }
}

void EquipmentDetection::RequestModelCode() { RequestModbusModel(kModelRegister); }

void EquipmentDetection::RequestModelCodeFallback() { RequestModbusModel(kModelRegisterFallback); }

void EquipmentDetection::RequestModbusModel(uint16_t startRegister) {
  const uint8_t slave = ModbusSlaveForPort(m_port);
  if (slave == 0) {
    // No address to ask: the attempt goes unanswered, as for a silent device.
    m_timers.StartTimer(kTimerReply, kReplyTimeoutMs);
    return;
  }
  uint8_t request[6];
  request[0] = slave;
  request[1] = kReadInput;
  PutU16BE(request + 2, startRegister);
  PutU16BE(request + 4, 1);
  m_link.MakeModbusPacket(request, kModelRequestFrameLength);
}

int EquipmentDetection::OnModbusPacket(const uint8_t* frame, int length) {
  if (m_ended || frame == nullptr || length < 1 || length > kMaxModbusFrameLength) return 0;
  if (IsValidComPort(m_port)) m_link.WritePort(m_port, frame, static_cast<size_t>(length));
  m_timers.StartTimer(kTimerReply, kReplyTimeoutMs);
  return 0;
}

void EquipmentDetection::RequestLegacyModel() {
  const LegacyQueryFrame query = BuildLegacyQuery(kLegacyCommandQuery, kLegacyKeyNone, 0);
  if (IsValidComPort(m_port)) m_link.WritePort(m_port, query.data(), query.size());
  m_timers.StartTimer(kTimerReply, kReplyTimeoutMs);
}

void EquipmentDetection::OnReplyTimeout() {
  m_timers.StopTimer(kTimerReply);
  if (m_ended || Decided()) return;
  if (m_attempt < kAttemptLegacy) {
    ++m_attempt;  // the next query step sends the next query
    return;
  }
  m_attempt = kAttemptModelCode;
  m_state = kStateUnknown;
  m_timers.StartTimer(kTimerEnd, kEndDelayMs);
}

void EquipmentDetection::OnEndTimer() {
  m_timers.StopTimer(kTimerEnd);
  if (m_ended) return;
  if (m_state == kStateUnknown) {
    ClosePort();
    m_ended = true;
    m_host.OnDetectionEnd(nullptr);
  } else if (m_state == kStateComplete) {
    DetectionResult result;
    result.generation = m_generation;
    result.mode = static_cast<uint16_t>(m_mode);
    result.port = static_cast<uint16_t>(m_port);
    result.model = m_model;
    m_ended = true;
    m_host.OnDetectionEnd(&result);  // the port stays open for the device window
  }
}

void EquipmentDetection::OnDataReceived(const uint8_t* bytes, int count) {
  if (bytes == nullptr || count <= 0) return;
  size_t left = static_cast<size_t>(count);
  while (left > 0) {
    // Once the outcome is decided nothing received can change it.
    if (m_ended || Decided()) {
      m_rxCount = 0;
      return;
    }
    if (m_rxCount == m_rx.size()) {
      // Cannot happen after a parse (it leaves less than one frame), but the
      // buffer must never overflow: the oldest bytes make room.
      DropFront(m_rx.size() / 2);
    }
    const size_t take = left < m_rx.size() - m_rxCount ? left : m_rx.size() - m_rxCount;
    std::memcpy(m_rx.data() + m_rxCount, bytes, take);
    m_rxCount += take;
    bytes += take;
    left -= take;
    ParseReceived();
  }
}

void EquipmentDetection::ParseReceived() {
  if (!IsValidComPort(m_port)) {
    m_rxCount = 0;  // no query went out, so nothing can be its answer
    return;
  }
  if (m_attempt < kAttemptLegacy) {
    ParseModbusReply();
  } else {
    ParseLegacyReply();
  }
  if (Decided()) m_rxCount = 0;
}

void EquipmentDetection::ParseModbusReply() {
  const uint8_t slave = ModbusSlaveForPort(m_port);
  while (m_rxCount > 0 && !Decided()) {
    const ModelReply r = ParseModelReply(m_rx.data(), m_rxCount, slave);
    if (r.scan == ModelScan::kNeedMore) return;
    if (r.scan == ModelScan::kModel) {
      m_generation = 1;
      m_model = r.modelCode;
      Decide(CDeviceNumDetection().IsKnownModel(r.modelCode));
    }
    // An exception counts as no answer: the time-out moves on.
    DropFront(r.consumed);
  }
}

void EquipmentDetection::ParseLegacyReply() {
  while (m_rxCount > 0 && !Decided()) {
    const LegacyReply r = core::ParseLegacyReply(m_rx.data(), m_rxCount);
    if (r.scan == LegacyScan::kNeedMore) return;
    if (r.scan == LegacyScan::kFrame) {
      const uint8_t page = r.page;
      if (page == kLegacyPageAck) {
        if (CDeviceNumDetection().IsKnownOldModel(r.oldModelIndex)) {
          m_generation = 2;
          m_model = r.oldModelIndex;
          m_oldModelKnown = true;
        } else {
          Decide(false);  // an index the catalogue does not know ends detection at once
        }
      }
      if (page == kLegacyPageAck || page == kLegacyPageStatus || page == kLegacyPageValues) {
        const LegacyAnswerFrame answer = BuildLegacyAnswer(false, kLegacyKeyNone);
        if (IsValidComPort(m_port)) m_link.WritePort(m_port, answer.data(), answer.size());
      }
      // A values page completes detection only behind a known index; without
      // one the time-out ends it as unknown.
      if (page == kLegacyPageValues && m_oldModelKnown && !Decided()) Decide(true);
    }
    DropFront(r.consumed);
  }
}

void EquipmentDetection::Decide(bool known) {
  m_timers.StopTimer(kTimerReply);
  m_state = known ? kStateComplete : kStateUnknown;
}

void EquipmentDetection::DropFront(size_t count) {
  if (count >= m_rxCount) {
    m_rxCount = 0;
    return;
  }
  std::memmove(m_rx.data(), m_rx.data() + count, m_rxCount - count);
  m_rxCount -= count;
}

}  // namespace core
