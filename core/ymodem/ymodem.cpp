#include "ymodem/ymodem.h"

#include <cstdio>
#include <cstring>

#include "crc/crc.h"

namespace core {

namespace {

constexpr uint32_t kDataChunk = 1024;
constexpr uint32_t kWriteTimeoutMs = 1000;
constexpr uint32_t kBetweenWritesMs = 10;
constexpr uint32_t kStartStepMs = 10;
constexpr uint32_t kDiscardQuietMs = 500;
// A receiver that keeps talking while we wait for it to fall silent.
constexpr uint32_t kDiscardLimitMs = 10000;
constexpr uint8_t kPad = 0x1A;

}  // namespace

const char* YModemCodeText(int code) {
  switch (code) {
    case kYmOk: return "ok";
    case kYmPortError: return "serial port error";
    case kYmPortNotFound: return "port not found";
    case kYmPortAccessDenied: return "port access denied";
    case kYmPortSettings: return "invalid port settings";
    case kYmWriteError: return "write error";
    case kYmReadError: return "read error";
    case kYmTimeout: return "time-out";
    case kYmRefused: return "block refused ten times";
    case kYmFileError: return "file error";
    case kYmProtocol: return "protocol error";
    case kYmCancelled: return "cancelled by the receiver";
    case kYmNameTooLong: return "name and size do not fit into block 0";
  }
  return "unknown";
}

YModemTx::YModemTx(SerialPort& port, YModemClock& clock, std::atomic<uint32_t>* blocksSent)
    : m_port(port), m_clock(clock), m_blocksSent(blocksSent) {}

int YModemTx::MakeBlock0(const char* name, uint32_t size, uint8_t (&out)[kBlock0Size]) {
  std::memset(out, 0, sizeof(out));
  char digits[12];
  const int digitCount = std::snprintf(digits, sizeof(digits), "%u", static_cast<unsigned>(size));
  const size_t nameLength = name ? std::strlen(name) : 0;
  // Bytes 126 and 127 stay 0.
  if (nameLength + 1 + static_cast<size_t>(digitCount) > kBlock0Size - 2) return kYmNameTooLong;
  for (size_t i = 0; i < nameLength; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
    out[i] = static_cast<uint8_t>(c);
  }
  std::memcpy(out + nameLength + 1, digits, static_cast<size_t>(digitCount));
  return kYmOk;
}

uint32_t YModemTx::BuildBlock(const uint8_t* data, uint32_t n, uint32_t blockSize, uint8_t* out) const {
  if (n == 0) {
    out[0] = EOT;
    return 1;
  }
  if (n > blockSize) n = blockSize;
  out[0] = blockSize == 1024 ? STX : SOH;
  out[1] = m_blockNumber;
  out[2] = static_cast<uint8_t>(~m_blockNumber);
  uint8_t* payload = out + 3;
  std::memcpy(payload, data, n);
  std::memset(payload + n, kPad, blockSize - n);
  if (m_crcMode) {
    const uint16_t crc = Crc16Xmodem(payload, blockSize);
    payload[blockSize] = static_cast<uint8_t>(crc >> 8);
    payload[blockSize + 1] = static_cast<uint8_t>(crc & 0xFF);
    return 3 + blockSize + 2;
  }
  uint8_t sum = 0;
  for (uint32_t i = 0; i < blockSize; ++i) sum = static_cast<uint8_t>(sum + payload[i]);
  payload[blockSize] = sum;
  return 3 + blockSize + 1;
}

int YModemTx::ProcessResponse(int byteOrCode) {
  if (byteOrCode < 0) return byteOrCode;
  if (byteOrCode == CAN) return m_canCount++ >= 1 ? kYmCancelled : 0;
  m_canCount = 0;
  return byteOrCode == ACK ? 1 : 0;
}

int YModemTx::ReceiveByte(uint32_t timeoutMs) {
  uint8_t byte = 0;
  const int got = m_port.In(&byte, 1, timeoutMs);
  if (got < 0) return got;
  if (got == 0) return kYmTimeout;
  return byte;
}

int YModemTx::DiscardInput() {
  const uint64_t limit = m_clock.NowMs() + kDiscardLimitMs;
  for (;;) {
    const int byte = ReceiveByte(kDiscardQuietMs);
    if (byte == kYmTimeout) return kYmOk;
    const int r = ProcessResponse(byte);
    if (r < 0) return r;
    if (m_clock.NowMs() >= limit) return kYmTimeout;
  }
}

int YModemTx::WaitForStart(uint32_t timeoutMs) {
  if (timeoutMs < kMinStartWaitMs) timeoutMs = kMinStartWaitMs;
  const uint64_t deadline = m_clock.NowMs() + timeoutMs;
  // Whatever the receiver said before we listened is stale.
  for (;;) {
    const int byte = ReceiveByte(0);
    if (byte == kYmTimeout) break;
    if (byte < 0) return byte;
    if (m_clock.NowMs() >= deadline) return kYmTimeout;
  }
  m_canCount = 0;
  for (;;) {
    const int byte = ReceiveByte(kStartStepMs);
    if (byte < 0 && byte != kYmTimeout) return byte;
    if (byte == kStartStream || byte == kStartCrc || byte == NAK) {
      m_crcMode = byte != NAK;
      m_waitAck = byte != kStartStream;
      m_startByte = static_cast<uint8_t>(byte);
      return kYmOk;
    }
    if (m_clock.NowMs() >= deadline) return kYmTimeout;
  }
}

int YModemTx::SendBlock(const uint8_t* data, uint32_t length) {
  if (m_blocksSent) m_blocksSent->fetch_add(1, std::memory_order_relaxed);
  const uint32_t blockSize = m_allow1K && length >= 1024 ? 1024 : 128;
  const uint32_t n = length < blockSize ? length : blockSize;
  // EOT is always answered, also in 'G' mode.
  const bool waitAck = m_waitAck || n == 0;
  uint8_t frame[3 + 1024 + 2];
  uint32_t frameLength = BuildBlock(data, n, blockSize, frame);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const int sent = WriteFrame(frame, frameLength);
    if (sent < 0) return sent;
    if (sent == 0) continue;  // the receiver spoke up mid-block: next try
    if (!waitAck) {
      const int byte = ReceiveByte(0);
      const int r = ProcessResponse(byte);
      if (r < 0 && r != kYmTimeout) return r;
      if (byte == m_startByte) m_restartSeen = true;
      m_blockNumber = static_cast<uint8_t>(m_blockNumber + 1);
      return static_cast<int>(n);
    }
    const int byte = ReceiveByte(kAckWaitMs);
    const int r = ProcessResponse(byte);
    if (r < 0) return r;
    if (r == 1) {
      m_blockNumber = static_cast<uint8_t>(m_blockNumber + 1);
      return static_cast<int>(n);
    }
    if (byte == kStartCrc && !m_crcMode) {
      // The receiver asks in CRC mode now, and restarts with 'C' too.
      m_crcMode = true;
      m_startByte = kStartCrc;
      frameLength = BuildBlock(data, n, blockSize, frame);
      continue;
    }
    const int d = DiscardInput();
    if (d < 0) return d;
  }
  return kYmRefused;
}

int YModemTx::WriteFrame(const uint8_t* frame, uint32_t frameLength) {
  for (uint32_t written = 0;;) {
    const int w = m_port.Out(frame + written, frameLength - written, kWriteTimeoutMs);
    if (w < 0) return w;
    if (w == 0) return kYmTimeout;
    written += static_cast<uint32_t>(w);
    if (written >= frameLength) return 1;
    const int r = ProcessResponse(ReceiveByte(kBetweenWritesMs));
    if (r == kYmTimeout || r == 1) continue;
    if (r < 0) return r;
    const int d = DiscardInput();
    return d < 0 ? d : 0;
  }
}

int YModemTx::ExpectRestart() {
  if (m_restartSeen) {
    m_restartSeen = false;
    return kYmOk;
  }
  for (;;) {
    const int byte = ReceiveByte(kRestartWaitMs);
    const int r = ProcessResponse(byte);
    if (r < 0) return r;
    // A lone CAN may be the first of a pair: look at the next byte.
    if (byte == CAN) continue;
    return byte == m_startByte ? kYmOk : kYmProtocol;
  }
}

int YModemTx::SendData(InStream& stream) {
  m_blockNumber = 1;
  uint8_t chunk[kDataChunk];
  for (;;) {
    int got;
    if (m_firstChunkLength >= 0) {
      got = m_firstChunkLength;
      std::memcpy(chunk, m_firstChunk, static_cast<size_t>(got));
      m_firstChunkLength = -1;
    } else {
      got = stream.Read(chunk, kDataChunk);
    }
    if (got < 0 || got > static_cast<int>(kDataChunk)) return kYmFileError;
    if (got == 0) {
      const int r = SendBlock(nullptr, 0);
      return r < 0 ? r : kYmOk;
    }
    for (uint32_t offset = 0; offset < static_cast<uint32_t>(got);) {
      const int r = SendBlock(chunk + offset, static_cast<uint32_t>(got) - offset);
      if (r < 0) return r;
      offset += static_cast<uint32_t>(r);
    }
  }
}

int YModemTx::SendFile(InStream& stream, const char* name, uint32_t timeoutMs) {
  m_allow1K = true;
  m_restartSeen = false;
  uint8_t block0[kBlock0Size];
  int r = MakeBlock0(name, stream.Size(), block0);
  if (r < 0) return r;
  m_firstChunkLength = stream.Read(m_firstChunk, kDataChunk);
  if (m_firstChunkLength < 0 || m_firstChunkLength > static_cast<int>(kDataChunk)) {
    m_firstChunkLength = -1;
    return kYmFileError;
  }
  if ((r = WaitForStart(timeoutMs)) < 0) return r;
  m_blockNumber = 0;
  if ((r = SendBlock(block0, kBlock0Size)) < 0) return r;
  if ((r = ExpectRestart()) < 0) return r;
  if ((r = SendData(stream)) < 0) return r;
  if ((r = ExpectRestart()) < 0) return r;
  // The empty block 0 ends the batch.
  m_blockNumber = 0;
  const uint8_t empty[kBlock0Size] = {};
  r = SendBlock(empty, kBlock0Size);
  return r < 0 ? r : kYmOk;
}

}  // namespace core
