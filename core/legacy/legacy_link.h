// The link of an old-generation device window: its receive buffer and frame
// parser, the key engine that sets the device's ON and OFF timers and runs
// or stops it by simulated key presses, the poll query with its reply
// time-out and resends, and the queues through which every frame reaches
// the port.
//
// The device answers a query with pages '1' (acknowledge), '2' (status
// flags) and '3' (values), each of which the computer answers with an
// answer frame that may carry one key press. The engine chooses that key
// from the displays the page shows. While a time is being stepped, answers
// are paced: the answer waits for the pacing timer instead of going out at
// once, and frames behind it wait in the buffer until it has gone.
//
// Timers, port and clock are injected (the clock as the nowMs arguments), so
// the link is deterministic. Single-threaded: everything runs on the thread
// that owns the device window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "device/decoders.h"
#include "device/poll_machine.h"
#include "device/queued_frame.h"
#include "device/records.h"
#include "legacy/legacy_frame.h"

namespace core {

constexpr size_t kLegacyReceiveCapacity = 1024;
// Timer ids of the view beside the reply (1) and packet (2) timers.
constexpr int kLegacyEventTimerId = 4;  // the event report
constexpr uint32_t kLegacyEventReportMs = 2000;
constexpr int kLegacyAnswerTimerId = 6;  // a paced answer frame

// Key codes of byte 8.
constexpr uint8_t kLegacyKeyNextDisplay = 0xFE;
constexpr uint8_t kLegacyKeyConfirm = 0xF7;
constexpr uint8_t kLegacyKeyRunStop = 0x7F;
constexpr uint8_t kLegacyKeyDownFirst = 0xFB;  // the shown time is above the wanted one
constexpr uint8_t kLegacyKeyDownRepeat = 0xF9;
constexpr uint8_t kLegacyKeyDownFast = 0xFA;
constexpr uint8_t kLegacyKeyUpFirst = 0xEF;  // ... below it
constexpr uint8_t kLegacyKeyUpRepeat = 0xED;
constexpr uint8_t kLegacyKeyUpFast = 0xEE;
// Within this many seconds of the target only single presses are sent.
constexpr int32_t kLegacySingleStepWindowSec = 600;
constexpr int16_t kLegacyRepeatPresses = 5;  // presses 2..5 repeat, then fast

constexpr size_t kLegacyMainDisplayOffset = 8;
constexpr size_t kLegacySecondDisplayOffset = 12;

inline constexpr char kLegacyOnLabel[] = "on.t";
inline constexpr char kLegacyOffLabel[] = "off.t";
inline constexpr char kLegacyLockLabel[] = "lock";

// What the front panels ask of the device, and the key engine's state. The
// panels (and the main frame's run and stop) set a request; the link clears
// it when it is done.
struct LegacyRequests {
  uint32_t m_bRunStopRequest = 0;  // press run/stop once
  uint32_t m_bSetValueRequest = 0;
  int32_t m_nSetValue = 0;  // degrees Celsius x 100, sent once by the next query
  uint32_t m_bOnTimeRequest = 0;
  int32_t m_nOnTimeSec = 0;
  uint32_t m_bOffTimeRequest = 0;
  int32_t m_nOffTimeSec = 0;
  uint32_t m_bValueReached = 0;  // the wanted time was seen: only the confirmation remains
  // 0 looking for the timer's label, 1 stepping the value, 2 confirming.
  int16_t m_nKeyState = 0;
  int16_t m_nKeySteps = 0;  // presses in a row, for the acceleration
};

// A shown HHMM (decimal digits, points removed) in seconds; 0 for a text
// that does not start with a digit.
int32_t LegacyShownSeconds(const std::string& hhmm);

// One step toward the wanted time from the shown one: the key to press,
// with the steps and the state of r moved on (equal: confirm, state 2).
uint8_t LegacyStepKey(int32_t shownSec, int32_t wantedSec, LegacyRequests* r);

// How long a paced answer waits, in milliseconds. previousDelay 0: the first
// wait, 100 ms. Otherwise 200 ms less the time since the last write and less
// 10 ms for each device category beyond the first with an open window,
// kept within 100 .. 150 - that 10 ms share.
uint32_t LegacyPaceDelay(uint32_t previousDelay, uint32_t nowMs, uint32_t lastSendMs, uint32_t categoriesPresent);

// The sample of the record a values page left.
SampleRecord LegacySampleOf(const StatusRecord& status, const LocalStamp& when);

struct LegacyParseContext {
  uint32_t nowMs = 0;
  bool timerPanelOpen = false;     // the timer-setting steps run only then
  uint32_t categoriesPresent = 1;  // device categories with an open window
};

struct LegacyParseResult {
  bool taken = false;    // a whole frame with a right checksum left the buffer
  bool newPage = false;  // ... and it was another page than the last: decoded
  uint8_t page = 0;
  bool storeSample = false;     // a values page was decoded: store Status() as a sample
  bool answerDeferred = false;  // the answer waits for the answer timer
};

class LegacyLink {
public:
  // port 0: a window without a device (a loaded data log) never polls and
  // writes nothing. Not owned: timers and port outlive the link.
  LegacyLink(uint16_t portNumber, ILinkTimers& timers, ILinkPort& port);

  // -- The reader --

  // Appends the bytes of a read. The buffer keeps at most
  // kLegacyReceiveCapacity bytes: when more arrive the oldest go.
  void Receive(const uint8_t* bytes, size_t count);
  // Takes at most one frame from the head of the buffer. Bytes that start no
  // frame, and frames with a wrong checksum or an impossible length, are
  // dropped on the way (never decoded). Nothing is taken while an answer
  // waits for its pacing time.
  LegacyParseResult ParseReceived(const LegacyParseContext& context);
  // The answer timer: the waiting answer is written.
  void OnAnswerTimer(uint32_t nowMs);
  bool AnswerPending() const { return m_answerPending; }
  size_t Buffered() const { return m_count; }

  // -- The window --

  // The poll tick: when ready, clears the flag and (for a known model)
  // queues and writes the query with the pending key, set value and
  // stepping. True when a query was written.
  bool OnPollTick(uint32_t nowMs, bool knownModel);
  // Reply timer (1): four resends, then kNoResponse; packet timer (2): one
  // queued frame; event timer (4): stopped (the owner reports). Others:
  // kNotOurs.
  TimerOutcome OnTimer(int id, bool knownModel);
  void OnNoResponseConfirmed();

  // -- Queues --

  void SendNextCommand();
  void ResendCommand();
  void SendNextPacket();
  // A panel's frame, appended to the packet queue unless it equals the last
  // one there. False for a refused frame or a link without a port.
  bool QueuePacket(const uint8_t* frame, uint32_t length);

  // Stops every timer, clears the ready flag, both queues and the buffer and
  // forgets the port.
  void Disconnect();

  // -- State --

  bool Ready() const { return m_ready; }
  void SetReady(bool ready) { m_ready = ready; }
  uint16_t RetryCount() const { return m_retryCount; }
  LegacyRequests& Requests() { return m_requests; }
  const LegacyRequests& Requests() const { return m_requests; }
  const StatusRecord& Status() const { return m_status; }
  const std::string& Display() const { return m_strDisplay; }
  const std::string& DisplayValue() const { return m_strDisplayValue; }
  uint8_t LastPage() const { return m_lastPage; }
  uint32_t PaceDelay() const { return m_nPaceDelay; }
  uint32_t LastSendTick() const { return m_dwLastSendTick; }
  const FrameQueue& CommandQueue() const { return m_commandQueue; }
  const FrameQueue& PacketQueue() const { return m_packetQueue; }

private:
  // A frame of at most kLegacyMaxFrame bytes, zero-filled behind it, so that
  // every fixed offset reads 0 past the end of a short frame.
  struct Frame {
    uint8_t bytes[kLegacyMaxFrame + 8] = {};
    uint8_t page = 0;
  };
  struct Answer {
    bool busy = false;  // byte 6
    uint8_t key = kLegacyKeyNone;
    bool keyBusy = false;  // the frame counts as busy: no run/stop press in it
  };

  bool WriteHead(const FrameQueue& queue);
  void Drop(size_t count);
  void TimerSteps(const Frame& f, Answer* a);
  void HandlePage(const Frame& f);
  void CheckFinishedSetting(Answer* a);
  void PressRunStop(const Frame& f, Answer* a);
  // The finished-setting rule for one timer: time read against the wanted one.
  void FinishSetting(bool onTimer, int32_t readSeconds);
  void WriteAnswer(uint32_t nowMs);
  // The timer being set: true ON, false OFF; false when neither is asked for.
  bool ActiveTimer(bool* onTimer) const;
  void DropTimerRequest(bool onTimer);
  void DropAllTimerRequests();
  std::string DecodeMainDisplay(const Frame& f) const;

  uint16_t m_port;
  ILinkTimers& m_timers;
  ILinkPort& m_portOut;
  bool m_ready;
  uint16_t m_retryCount = 0;
  FrameQueue m_commandQueue;
  FrameQueue m_packetQueue;

  uint8_t m_buffer[kLegacyReceiveCapacity] = {};
  size_t m_count = 0;

  LegacyRequests m_requests;
  StatusRecord m_status;
  uint8_t m_lastPage = 0;
  std::string m_strDisplay;
  std::string m_strDisplayValue;
  uint32_t m_dwLastSendTick = 0;
  uint32_t m_nPaceDelay = 0;

  // The answer that waits for the pacing timer, and what follows its write.
  bool m_answerPending = false;
  LegacyAnswerFrame m_pendingAnswer{};
  uint8_t m_pendingPage = 0;
};

}  // namespace core
