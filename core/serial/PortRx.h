// One waiting read of a serial port's receive queue, and the bounds of the
// per-port tables: COM port numbers 1..260, element index port - 1, at most 1024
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
