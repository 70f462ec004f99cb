#include "serial/PortRx.h"

namespace core {

WaitPassResult WaitPortPass(IWaitingSerialQueue& queue, int port, uint8_t (&buffer)[kPortRxBufferSize]) {
  WaitPassResult result;
  const int got = IsValidComPort(port) ? queue.WaitReadChar(port, buffer, static_cast<int>(kPortRxBufferSize)) : -1;
  if (got < 0) {
    result.pause = true;
  } else {
    result.count = static_cast<uint32_t>(got) < kPortRxBufferSize ? static_cast<uint32_t>(got) : kPortRxBufferSize;
  }
  return result;
}

}  // namespace core
