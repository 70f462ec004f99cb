#include "serial/PortRx.h"

namespace core {

uint32_t ReadPortPass(ISerialQueue& queue, int port, uint8_t (&buffer)[kPortRxBufferSize]) {
  if (!IsValidComPort(port)) return 0;
  const uint32_t want = RxReadCount(queue.HowManyInQue(port));
  if (want == 0) return 0;
  const int got = queue.ReadChar(port, buffer, static_cast<int>(want));
  if (got <= 0) return 0;
  return static_cast<uint32_t>(got) < want ? static_cast<uint32_t>(got) : want;
}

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
