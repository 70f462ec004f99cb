// The old-generation link fed arbitrary reads of the port, with the poll
// tick, the timers and the requests driven by the same input. Beyond not
// crashing: the buffer stays bounded, every byte written is a whole,
// well-formed computer frame, a decoded values page always asks for a
// sample, and nothing is taken while a paced answer waits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "legacy/legacy_frame.h"
#include "legacy/legacy_link.h"

namespace {

class Timers : public core::ILinkTimers {
public:
  void StartTimer(int, uint32_t) override {}
  void KillTimer(int) override {}
};

class Port : public core::ILinkPort {
public:
  bool WriteFrame(const uint8_t* bytes, uint32_t length) override {
    const bool hostSync = length >= 4 && bytes[0] == 0x01 && bytes[1] == 0xAA && bytes[2] == 0x00 && bytes[3] == 0xAA;
    const bool shape = (length == core::kLegacyAnswerLength && bytes[4] == 1) ||
                       (length == core::kLegacyQueryLength && bytes[4] == 4) || length == 3;  // 3: a panel frame
    if (length != 3 && (!hostSync || !shape || !core::CheckLegacyFrame(bytes, length))) std::abort();
    return true;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Timers timers;
  Port port;
  core::LegacyLink link(3, timers, port);
  core::LegacyParseContext context;
  size_t at = 0;
  while (at < size) {
    const uint8_t op = data[at++];
    context.nowMs += op;
    switch (op & 7) {
      case 0:
      case 1: {  // a read of up to 255 bytes
        const size_t n = at < size ? data[at++] : 0;
        const size_t take = n < size - at ? n : size - at;
        link.Receive(data + at, take);
        at += take;
        Check(link.Buffered() <= core::kLegacyReceiveCapacity);
        break;
      }
      case 2: {
        const bool pending = link.AnswerPending();
        context.timerPanelOpen = (op & 8) != 0;
        context.categoriesPresent = 1 + ((op >> 4) & 1);
        const core::LegacyParseResult r = link.ParseReceived(context);
        if (pending) Check(!r.taken);
        if (r.newPage && r.page == core::kLegacyPageValues) Check(r.storeSample);
        if (!r.taken) Check(!r.storeSample && !r.answerDeferred);
        break;
      }
      case 3: link.OnAnswerTimer(context.nowMs); break;
      case 4: link.OnPollTick(context.nowMs, (op & 8) != 0); break;
      case 5: link.OnTimer(op >> 4, true); break;
      case 6: {
        core::LegacyRequests& r = link.Requests();
        const int32_t value = static_cast<int32_t>(op >> 3) * 60;
        if (op & 8) r.m_bOnTimeRequest = 1, r.m_nOnTimeSec = value;
        if (op & 16) r.m_bOffTimeRequest = 1, r.m_nOffTimeSec = value;
        if (op & 32) r.m_bRunStopRequest = 1;
        if (op & 64) r.m_bSetValueRequest = 1, r.m_nSetValue = value;
        break;
      }
      default: {
        const uint8_t frame[3] = {op, 1, 2};
        link.QueuePacket(frame, 3);
        break;
      }
    }
  }
  return 0;
}
