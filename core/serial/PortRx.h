// One read of a serial port's receive queue, and the bounds of the per-port
// tables: COM port numbers 1..260, element index port - 1, at most 1024
// bytes per read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

constexpr int kComPortCount = 260;
constexpr uint32_t kPortRxBufferSize = 1024;

// True for a COM port number the per-port tables cover.
inline bool IsValidComPort(int port) { return port >= 1 && port <= kComPortCount; }

// Element index of a port in the per-port tables, or -1 outside 1..260.
inline int ComPortIndex(int port) { return IsValidComPort(port) ? port - 1 : -1; }

// How many bytes one read takes when waiting bytes are reported waiting: none
// for 0 or less, otherwise at most one buffer. The rest stays queued for the
// next pass.
inline uint32_t RxReadCount(int waiting) {
  if (waiting <= 0) return 0;
  return static_cast<uint32_t>(waiting) < kPortRxBufferSize ? static_cast<uint32_t>(waiting) : kPortRxBufferSize;
}

// What a reader pass needs of the port: the count of waiting bytes and a read
// that copies up to count of them.
class ISerialQueue {
public:
  virtual int HowManyInQue(int port) = 0;
  // Returns the number copied.
  virtual int ReadChar(int port, uint8_t* buffer, int count) = 0;

protected:
  ~ISerialQueue() = default;
};

// One pass of a port's reader: asks how many bytes wait and reads at most one
// buffer of them into buffer (kPortRxBufferSize bytes). Returns the bytes now
// in buffer, never more than were asked for, whatever the queue answers; 0
// when nothing waits, the read fails or the port number is out of range.
uint32_t ReadPortPass(ISerialQueue& queue, int port, uint8_t (&buffer)[kPortRxBufferSize]);

// What a reader that sleeps until bytes come needs of the port: a read that
// waits for at least one byte (or for the reader's stop) and copies up to
// count of those waiting.
class IWaitingSerialQueue {
public:
  // Returns the number copied; 0 when the wait ended with nothing read (the
  // reader was woken), below 0 when the port failed or is not open.
  virtual int WaitReadChar(int port, uint8_t* buffer, int count) = 0;

protected:
  ~IWaitingSerialQueue() = default;
};

struct WaitPassResult {
  uint32_t count = 0;  // bytes now in the buffer, 0..kPortRxBufferSize
  // The port failed: the reader pauses for a pass before it tries again,
  // so that a port that fails at once every time (its device gone) does not
  // make it spin.
  bool pause = false;
};

// One pass of a reader that waits: one waiting read of at most one buffer.
// Whatever the queue answers, never more than the buffer holds is reported;
// a port number out of range is a failure without a read.
WaitPassResult WaitPortPass(IWaitingSerialQueue& queue, int port, uint8_t (&buffer)[kPortRxBufferSize]);

}  // namespace core
