#include "ymodem/launcher_rx.h"

#include <algorithm>

#include "crc/crc.h"
#include "device/poll_machine.h"

namespace core {

namespace {

constexpr uint8_t kFnWriteRegister = 6;
constexpr uint8_t kFnWriteCoil = 5;
constexpr size_t kWriteEchoLength = 8;
constexpr size_t kExceptionLength = 5;
constexpr size_t kReplyLength = 4;
constexpr uint8_t kReplyStart = 0x02, kReplyEnd = 0x03;

}  // namespace

std::vector<uint8_t> BuildUpdateModeWrite(int port, uint16_t guard) {
  const ModbusRequest r = BuildWriteRegisterRequest(static_cast<uint8_t>(port & 0xFF), kRegFwUpdateMode, guard);
  std::vector<uint8_t> frame(r.begin(), r.end());
  AppendModbusCrc(frame);
  return frame;
}

LauncherRx::LauncherRx(int port, uint16_t guard)
    : m_port(port), m_slave(static_cast<uint8_t>(port & 0xFF)), m_guard(guard) {}

void LauncherRx::Drop(size_t n) { m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::min(n, m_buffer.size())); }

std::vector<LauncherEvent> LauncherRx::OnSerialData(int port, const uint8_t* bytes, uint32_t count) {
  std::vector<LauncherEvent> events;
  if (port != m_port || !bytes || count == 0) return events;
  // Only the newest bytes matter when a peer floods us.
  if (count >= kBufferSize) {
    m_buffer.assign(bytes + (count - kBufferSize), bytes + count);
  } else {
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    if (m_buffer.size() > kBufferSize) Drop(m_buffer.size() - kBufferSize);
  }
  if (m_transferPending) return events;
  if (!m_launcherMode) {
    TakeEcho(events);
    return events;
  }
  if (!m_buffer.empty() && m_buffer.front() == 'C' && ++m_startCount >= kStartDeliveries) {
    m_transferPending = true;
    events.push_back(LauncherEvent::kStartTransfer);
    return events;
  }
  TakeReplies(events);
  return events;
}

void LauncherRx::TransferEnded() {
  m_transferPending = false;
  m_startCount = 0;
  m_buffer.clear();
}

void LauncherRx::TakeEcho(std::vector<LauncherEvent>& events) {
  for (;;) {
    while (!m_buffer.empty() && m_buffer.front() != m_slave) m_buffer.pop_front();
    if (m_buffer.size() < 3) return;
    const uint8_t function = m_buffer[1];
    if (function == kFnWriteRegister || function == kFnWriteCoil) {
      if (m_buffer.size() < kWriteEchoLength) return;
      uint8_t frame[kWriteEchoLength];
      std::copy_n(m_buffer.begin(), kWriteEchoLength, frame);
      Drop(kWriteEchoLength);
      if (function != kFnWriteRegister || !CheckModbusCrc(frame, kWriteEchoLength)) continue;
      const uint16_t reg = static_cast<uint16_t>((frame[2] << 8) | frame[3]);
      const uint16_t value = static_cast<uint16_t>((frame[4] << 8) | frame[5]);
      if (reg == kRegFwUpdateMode && value == m_guard) {
        m_launcherMode = true;
        // What came behind the echo was sent at the old speed.
        m_buffer.clear();
        events.push_back(LauncherEvent::kEchoAccepted);
        return;
      }
    } else if (function >= 0x80 && function <= 0x86) {
      if (m_buffer.size() < kExceptionLength) return;
      Drop(kExceptionLength);
    } else {
      m_buffer.clear();
      return;
    }
  }
}

void LauncherRx::TakeReplies(std::vector<LauncherEvent>& events) {
  for (;;) {
    while (!m_buffer.empty() && m_buffer.front() != kReplyStart) m_buffer.pop_front();
    if (m_buffer.size() < kReplyLength) return;
    if (m_buffer[3] != kReplyEnd) {
      m_buffer.pop_front();
      continue;
    }
    const uint8_t kind = m_buffer[1], detail = m_buffer[2];
    Drop(kReplyLength);
    if (kind == 0x06 && detail == '0')
      events.push_back(LauncherEvent::kAck);
    else if (kind == 0x07)
      events.push_back(LauncherEvent::kNak);
  }
}

}  // namespace core
