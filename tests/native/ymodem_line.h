// A serial line with a YModem receiver at its far end, on a fake clock, for
// the sender's tests and benchmark.
//
// The sender's writes go onto the line at once (a driver's queue) and reach
// the receiver one byte per byteUs. The receiver cuts them into frames; its
// script answers each complete frame (and, if asked, each partial write)
// with bytes that arrive replyDelayUs after the frame's last byte. In waits
// on the fake clock: it wakes when a byte arrives, or, with a read step,
// at the first step boundary after it, as a polling reader would.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ymodem/ymodem.h"

namespace ymtest {

class FakeClock : public core::YModemClock {
public:
  uint64_t NowMs() override { return us / 1000; }
  uint64_t us = 0;
};

struct Frame {
  std::vector<uint8_t> bytes;
  uint64_t endUs = 0;  // when its last byte reached the receiver
};

class YModemLine : public core::SerialPort {
public:
  explicit YModemLine(FakeClock& clock) : m_clock(clock) {}

  // What the receiver answers to frame index (0-based, in order of arrival);
  // by default a well-behaved receiver in the start byte's mode.
  std::function<std::vector<uint8_t>(size_t index, const Frame& frame)> answer;
  // Called after every partial write of a frame with the bytes so far.
  std::function<std::vector<uint8_t>(size_t index, size_t soFar)> onPartial;

  // Line and receiver settings.
  uint64_t byteUs = 0;          // 0: an infinitely fast line
  uint64_t replyDelayUs = 0;    // receiver's thinking time
  uint64_t readStepUs = 0;      // 0: reads wake on arrival
  uint32_t maxPerWrite = 0;     // 0: a write takes everything
  bool checksumFrames = false;  // the receiver expects 8-bit sums
  int readError = 0;            // In returns this when set

  // Bytes the receiver sends by itself, arriving at atUs.
  void Send(const std::vector<uint8_t>& bytes, uint64_t atUs) {
    for (uint8_t b : bytes) m_rx.push_back({b, atUs});
  }

  const std::vector<Frame>& Frames() const { return m_frames; }
  size_t OutCalls() const { return m_outCalls; }
  // What each Out call took, in order.
  const std::vector<std::vector<uint8_t>>& Writes() const { return m_writes; }
  size_t BytesWritten() const { return m_written; }
  uint64_t LineFreeUs() const { return m_lineFreeUs; }

  int Open(int, void*) override { return 0; }
  int Initialise(uint32_t) override { return 0; }
  void Close() override {}

  int Out(const uint8_t* bytes, uint32_t length, uint32_t) override {
    ++m_outCalls;
    uint32_t n = length;
    if (maxPerWrite && n > maxPerWrite) n = maxPerWrite;
    m_writes.emplace_back(bytes, bytes + n);
    for (uint32_t i = 0; i < n; ++i) Carry(bytes[i]);
    m_written += n;
    if (onPartial && !m_current.bytes.empty() && !FrameComplete()) {
      Send(onPartial(m_frames.size(), m_current.bytes.size()), m_lineFreeUs + replyDelayUs);
    }
    return static_cast<int>(n);
  }

  int In(uint8_t* buffer, uint32_t length, uint32_t timeoutMs) override {
    if (readError) return readError;
    const uint64_t deadline = m_clock.us + uint64_t{timeoutMs} * 1000;
    if (m_rx.empty() || m_rx.front().atUs > deadline) {
      m_clock.us = deadline;
      return 0;
    }
    uint64_t wake = m_rx.front().atUs > m_clock.us ? m_rx.front().atUs : m_clock.us;
    if (readStepUs && wake > m_clock.us) {
      const uint64_t steps = (wake - m_clock.us + readStepUs - 1) / readStepUs;
      wake = m_clock.us + steps * readStepUs;
      if (wake > deadline) {
        m_clock.us = deadline;
        return 0;
      }
    }
    m_clock.us = wake;
    uint32_t got = 0;
    while (got < length && !m_rx.empty() && m_rx.front().atUs <= m_clock.us) {
      buffer[got++] = m_rx.front().byte;
      m_rx.pop_front();
    }
    return static_cast<int>(got);
  }

  // A receiver in 'C' (or NAK, checksum) mode: ACK every frame, and after
  // the first block 0 and after EOT its start byte again.
  static std::function<std::vector<uint8_t>(size_t, const Frame&)> WellBehaved(uint8_t start) {
    auto headerDone = std::make_shared<bool>(false);
    return [start, headerDone](size_t, const Frame& frame) -> std::vector<uint8_t> {
      const bool eot = frame.bytes[0] == core::YModemTx::EOT;
      if (eot || !*headerDone) {
        *headerDone = true;
        return {core::YModemTx::ACK, start};
      }
      return {core::YModemTx::ACK};
    };
  }

private:
  struct RxByte {
    uint8_t byte;
    uint64_t atUs;
  };

  size_t ExpectedLength() const {
    if (m_current.bytes.empty()) return 0;
    const size_t tail = checksumFrames ? 1 : 2;
    switch (m_current.bytes[0]) {
      case core::YModemTx::SOH: return 3 + 128 + tail;
      case core::YModemTx::STX: return 3 + 1024 + tail;
      default: return 1;
    }
  }
  bool FrameComplete() const { return m_current.bytes.size() >= ExpectedLength(); }

  void Carry(uint8_t byte) {
    const uint64_t start = m_lineFreeUs > m_clock.us ? m_lineFreeUs : m_clock.us;
    m_lineFreeUs = start + byteUs;
    m_current.bytes.push_back(byte);
    if (!FrameComplete()) return;
    m_current.endUs = m_lineFreeUs;
    m_frames.push_back(m_current);
    m_current = Frame{};
    if (answer) Send(answer(m_frames.size() - 1, m_frames.back()), m_frames.back().endUs + replyDelayUs);
  }

  FakeClock& m_clock;
  std::deque<RxByte> m_rx;
  std::vector<Frame> m_frames;
  Frame m_current;
  uint64_t m_lineFreeUs = 0;
  size_t m_outCalls = 0;
  size_t m_written = 0;
  std::vector<std::vector<uint8_t>> m_writes;
};

// An image held in memory; a read error can be set for the nth read.
class MemoryStream : public core::YModemTx::InStream {
public:
  explicit MemoryStream(std::vector<uint8_t> data) : m_data(std::move(data)) {}
  int failAtRead = -1;
  int Read(uint8_t* buffer, uint32_t size) override {
    if (m_reads++ == failAtRead) return core::kYmFileError;
    size_t n = m_data.size() - m_pos;
    if (n > size) n = size;
    for (size_t i = 0; i < n; ++i) buffer[i] = m_data[m_pos + i];
    m_pos += n;
    return static_cast<int>(n);
  }
  uint32_t Size() const override { return static_cast<uint32_t>(m_data.size()); }

private:
  std::vector<uint8_t> m_data;
  size_t m_pos = 0;
  int m_reads = 0;
};

inline std::vector<uint8_t> Image(size_t size) {
  std::vector<uint8_t> v(size);
  for (size_t k = 0; k < size; ++k) v[k] = static_cast<uint8_t>(k % 251);
  return v;
}

}  // namespace ymtest
