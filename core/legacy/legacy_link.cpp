#include "legacy/legacy_link.h"

#include <cmath>
#include <cstring>

#include "bytes/bytes.h"
#include "legacy/seven_segment.h"

namespace core {

namespace {

constexpr uint8_t kStatus0 = 40;  // status byte 0 of the record
constexpr uint8_t kStatus1 = 41;  // status byte 1

int32_t SignedBE(const uint8_t* p) { return static_cast<int32_t>(GetU32BE(p)); }

void SetBit(StatusRecord* s, size_t offset, uint8_t mask, bool on) {
  const uint8_t v = s->GetU8(offset);
  s->SetU8(offset, on ? static_cast<uint8_t>(v | mask) : static_cast<uint8_t>(v & ~mask));
}

}  // namespace

int32_t LegacyShownSeconds(const std::string& hhmm) {
  int32_t value = 0;
  for (char c : hhmm) {
    if (c < '0' || c > '9') break;
    if (value > 99999) break;  // four digits at most come from a display
    value = value * 10 + (c - '0');
  }
  return value * 60 - (value / 100) * 2400;
}

uint8_t LegacyStepKey(int32_t shownSec, int32_t wantedSec, LegacyRequests* r) {
  if (shownSec == wantedSec) {
    r->m_nKeySteps = 0;
    r->m_nKeyState = 2;
    return kLegacyKeyConfirm;
  }
  const bool above = shownSec > wantedSec;
  const int64_t distance = above ? int64_t{shownSec} - wantedSec : int64_t{wantedSec} - shownSec;
  const uint8_t first = above ? kLegacyKeyDownFirst : kLegacyKeyUpFirst;
  if (distance <= kLegacySingleStepWindowSec) {
    r->m_nKeySteps = 0;
    return first;
  }
  if (r->m_nKeySteps == 0) {
    r->m_nKeySteps = 1;
    return first;
  }
  if (r->m_nKeySteps < kLegacyRepeatPresses) {
    ++r->m_nKeySteps;
    return above ? kLegacyKeyDownRepeat : kLegacyKeyUpRepeat;
  }
  return above ? kLegacyKeyDownFast : kLegacyKeyUpFast;
}

uint32_t LegacyPaceDelay(uint32_t previousDelay, uint32_t nowMs, uint32_t lastSendMs, uint32_t categoriesPresent) {
  if (previousDelay == 0) return 100;
  const int64_t share = categoriesPresent > 1 ? 10 * (int64_t{categoriesPresent} - 1) : 0;
  const int64_t elapsed = static_cast<uint32_t>(nowMs - lastSendMs);
  const int64_t d = 200 - elapsed - share;
  if (d < 101) return 100;
  const int64_t ceiling = 150 - share;
  if (d > ceiling) return ceiling < 100 ? 100 : static_cast<uint32_t>(ceiling);
  return static_cast<uint32_t>(d);
}

namespace {

// Degrees to hundredths, rounded to the nearest: the half added before the
// truncation goes away from zero, so that a negative value rounds as a
// positive one does (-1.50 is -150, not -149).
int16_t RoundedHundredths(double v) {
  const double scaled = v * 1000.0;
  return TruncToI16((scaled < 0 ? scaled - 5.0 : scaled + 5.0) / 10.0);
}

}  // namespace

SampleRecord LegacySampleOf(const StatusRecord& s, const LocalStamp& when) {
  SampleRecord r;
  r.setValue = RoundedHundredths(s.GetF64(0));
  r.presentValue = RoundedHundredths(s.GetF64(8));
  r.heating = static_cast<uint8_t>(s.GetU32(16) & 0xFF);
  r.auxValue = static_cast<uint16_t>(s.GetU32(20) & 0xFFFF);
  r.time1 = TruncToI32(s.GetF64(24));
  r.time2 = TruncToI32(s.GetF64(32));
  s.GetBytes(40, r.status, SampleRecord::kStatusSize);  // the five status words
  if (when.valid) {
    r.year = static_cast<uint8_t>(when.year % 100);
    r.month = static_cast<uint8_t>(when.month);
    r.day = static_cast<uint8_t>(when.day);
    r.hour = static_cast<uint8_t>(when.hour);
    r.minute = static_cast<uint8_t>(when.minute);
    r.second = static_cast<uint8_t>(when.second);
  }
  return r;
}

// ---- The link ------------------------------------------------------------------

LegacyLink::LegacyLink(uint16_t portNumber, ILinkTimers& timers, ILinkPort& port)
    : m_port(portNumber), m_timers(timers), m_portOut(port), m_ready(portNumber != 0) {}

void LegacyLink::Receive(const uint8_t* bytes, size_t count) {
  if (!bytes || count == 0 || m_port == 0) return;
  if (count >= kLegacyReceiveCapacity) {
    // More than the buffer holds: only the newest bytes can still make frames.
    std::memcpy(m_buffer, bytes + (count - kLegacyReceiveCapacity), kLegacyReceiveCapacity);
    m_count = kLegacyReceiveCapacity;
    return;
  }
  if (m_count + count > kLegacyReceiveCapacity) Drop(m_count + count - kLegacyReceiveCapacity);
  std::memcpy(m_buffer + m_count, bytes, count);
  m_count += count;
}

void LegacyLink::Drop(size_t count) {
  if (count >= m_count) {
    m_count = 0;
    return;
  }
  std::memmove(m_buffer, m_buffer + count, m_count - count);
  m_count -= count;
}

std::string LegacyLink::DecodeMainDisplay(const Frame& f) const {
  return TrimBlanks(CAnalysisFND().DecodeDisplay(f.bytes + kLegacyMainDisplayOffset));
}

LegacyParseResult LegacyLink::ParseReceived(const LegacyParseContext& context) {
  LegacyParseResult result;
  if (m_answerPending) return result;
  Frame f;
  size_t total = 0;
  for (;;) {
    const LegacyReply r = ParseLegacyReply(m_buffer, m_count);
    if (r.scan == LegacyScan::kNeedMore) return result;
    if (r.scan == LegacyScan::kSkip) {
      Drop(r.consumed);
      continue;
    }
    total = r.consumed;
    std::memcpy(f.bytes, m_buffer, total);
    f.page = r.page;
    Drop(total);
    break;
  }
  result.taken = true;
  result.page = f.page;

  if (f.page == m_lastPage) {
    // A page seen again is only answered.
    const LegacyAnswerFrame answer = BuildLegacyAnswer(false, kLegacyKeyNone);
    m_portOut.WriteFrame(answer.data(), static_cast<uint32_t>(answer.size()));
    return result;
  }
  result.newPage = true;
  m_retryCount = 0;
  m_lastPage = f.page;

  Answer a;
  if (context.timerPanelOpen) TimerSteps(f, &a);
  HandlePage(f);
  if (f.page == kLegacyPageValues) {
    CheckFinishedSetting(&a);
    if (m_requests.m_bRunStopRequest && !a.keyBusy) PressRunStop(f, &a);
    result.storeSample = true;
  }

  m_pendingAnswer = BuildLegacyAnswer(a.busy || a.key != kLegacyKeyNone, a.key);
  m_pendingPage = f.page;
  if (m_requests.m_nKeySteps != 0) {
    // A time is being stepped: the device needs the pacing time between presses.
    m_nPaceDelay = LegacyPaceDelay(m_nPaceDelay, context.nowMs, m_dwLastSendTick, context.categoriesPresent);
    m_answerPending = true;
    m_timers.StartTimer(kLegacyAnswerTimerId, m_nPaceDelay);
    result.answerDeferred = true;
  } else {
    WriteAnswer(context.nowMs);
  }
  return result;
}

void LegacyLink::OnAnswerTimer(uint32_t nowMs) {
  m_timers.KillTimer(kLegacyAnswerTimerId);
  if (m_answerPending) WriteAnswer(nowMs);
}

void LegacyLink::WriteAnswer(uint32_t nowMs) {
  m_answerPending = false;
  if (m_port == 0) return;
  m_portOut.WriteFrame(m_pendingAnswer.data(), static_cast<uint32_t>(m_pendingAnswer.size()));
  if (m_pendingPage == kLegacyPageValues) {
    // The poll is answered: the next tick may query again.
    m_ready = true;
    m_timers.KillTimer(kReplyTimerId);
  } else {
    m_dwLastSendTick = nowMs;
  }
}

bool LegacyLink::ActiveTimer(bool* onTimer) const {
  const LegacyRequests& r = m_requests;
  if (r.m_bOnTimeRequest) {
    *onTimer = true;
    return r.m_nOnTimeSec != 0;
  }
  *onTimer = false;
  return r.m_bOffTimeRequest && r.m_nOffTimeSec != 0;
}

void LegacyLink::DropTimerRequest(bool onTimer) {
  LegacyRequests& r = m_requests;
  if (onTimer) {
    r.m_bOnTimeRequest = 0;
    r.m_nOnTimeSec = 0;
  } else {
    r.m_bOffTimeRequest = 0;
    r.m_nOffTimeSec = 0;
  }
  r.m_bValueReached = 0;
  r.m_nKeyState = 0;
  r.m_nKeySteps = 0;
}

void LegacyLink::DropAllTimerRequests() {
  DropTimerRequest(true);
  DropTimerRequest(false);
}

void LegacyLink::TimerSteps(const Frame& f, Answer* a) {
  bool on = false;
  if (!ActiveTimer(&on)) return;
  LegacyRequests& r = m_requests;
  const char* label = on ? kLegacyOnLabel : kLegacyOffLabel;
  const int32_t wanted = on ? r.m_nOnTimeSec : r.m_nOffTimeSec;
  m_strDisplay = DecodeMainDisplay(f);
  a->keyBusy = true;
  const bool statusPage = f.page == kLegacyPageStatus;
  switch (r.m_nKeyState) {
    case 0:
      if (!statusPage) break;
      if (m_strDisplay == label) {
        r.m_nKeyState = r.m_bValueReached ? 2 : 1;
      } else if (m_strDisplay == kLegacyLockLabel) {
        DropAllTimerRequests();
      } else {
        a->key = kLegacyKeyNextDisplay;
      }
      break;
    case 1:
      a->busy = true;
      if (m_strDisplay == label) {
        const std::string shown = TrimBlanks(CAnalysisFND().DecodeDisplay(f.bytes + kLegacySecondDisplayOffset));
        if (!shown.empty()) {
          m_strDisplayValue = WithoutPoints(shown);
        } else if (r.m_nKeySteps == 0) {
          a->busy = false;
          m_strDisplayValue.clear();
          break;
        }
        if (m_strDisplayValue.empty()) break;  // nothing read yet to step from
        a->key = LegacyStepKey(LegacyShownSeconds(m_strDisplayValue), wanted, &r);
      } else if (m_strDisplay == kLegacyLockLabel) {
        DropTimerRequest(on);
      } else {
        r.m_nKeySteps = 0;
        r.m_nKeyState = 0;
      }
      break;
    case 2:
      if (!statusPage) break;
      a->key = kLegacyKeyConfirm;
      r.m_nKeySteps = 0;
      break;
    default: r.m_nKeyState = 0; break;
  }
}

void LegacyLink::HandlePage(const Frame& f) {
  const uint8_t* b = f.bytes;
  StatusRecord& s = m_status;
  switch (f.page) {
    case kLegacyPageAck: m_commandQueue.PopHead(); break;
    case kLegacyPageStatus:
      SetBit(&s, kStatus1, 0x01, b[23] != 0);
      SetBit(&s, kStatus1, 0x20, b[29] != 0);
      SetBit(&s, kStatus0, 0x01, b[31] != 0);
      SetBit(&s, kStatus1, 0x10, b[33] != 0);
      break;
    case kLegacyPageValues: {
      s.SetF64(8, SignedBE(b + 23) / 100.0);
      s.SetF64(0, SignedBE(b + 28) / 100.0);
      s.SetU32(16, static_cast<uint32_t>(static_cast<double>(GetU32BE(b + 33) / 100) * 1.2));
      s.SetU32(20, 0);
      const double on = static_cast<double>(GetU32BE(b + 43)) * 60.0;
      const double off = static_cast<double>(GetU32BE(b + 48)) * 60.0;
      s.SetF64(24, on);
      s.SetF64(32, off);
      const std::string display = DecodeMainDisplay(f);
      const bool label = display == kLegacyOnLabel || display == kLegacyOffLabel;
      // A digit or blank in the second display, away from the timer labels,
      // means the timer counts.
      const bool counting = CAnalysisFND().IsValidPattern(b[14]);
      if (on != 0) {
        SetBit(&s, kStatus1, 0x04, true);
        if (!label) {
          if (counting)
            SetBit(&s, kStatus1, 0x41, true);
          else
            SetBit(&s, kStatus1, 0x40, false);
        }
      } else {
        SetBit(&s, kStatus1, 0x44, false);
      }
      if (off != 0)
        SetBit(&s, kStatus1, 0x08, true);
      else
        SetBit(&s, kStatus1, 0x88, false);
      if (on == 0 && off != 0 && !label) SetBit(&s, kStatus1, 0x80, counting);
      s.SetU8(kStatus0, static_cast<uint8_t>(s.GetU8(kStatus0) & 0x03));
      SetBit(&s, kStatus1, 0x02, false);
      break;
    }
    default: break;
  }
}

void LegacyLink::FinishSetting(bool onTimer, int32_t readSeconds) {
  LegacyRequests& r = m_requests;
  const bool equal = readSeconds == (onTimer ? r.m_nOnTimeSec : r.m_nOffTimeSec);
  if (r.m_nKeyState == 2 && equal) {
    DropTimerRequest(onTimer);  // done
  } else if (r.m_nKeyState == 1 && equal) {
    r.m_nKeyState = 2;
    r.m_bValueReached = 1;
  } else if (r.m_nKeyState == 2) {
    r.m_nKeyState = 0;  // another time was stored: start again
  }
}

void LegacyLink::CheckFinishedSetting(Answer* a) {
  // Only a timer that is being set is checked; a timer the device merely
  // runs must not hold back a run/stop press.
  bool on = false;
  if (!ActiveTimer(&on)) return;
  const int32_t read = TruncToI32(m_status.GetF64(on ? 24 : 32));
  if (read == 0) return;
  a->keyBusy = true;
  FinishSetting(on, read);
}

void LegacyLink::PressRunStop(const Frame& f, Answer* a) {
  const CAnalysisFND fnd;
  const uint8_t right = f.bytes[8], next = f.bytes[9];
  const bool rightDigit = (right & 0x80) != 0 && fnd.IsKnownPattern(right & 0x7F);
  const bool nextDigit = fnd.IsValidPattern(next) || ((next & 0x80) != 0 && fnd.IsKnownPattern(next & 0x7F));
  if (rightDigit && nextDigit) {
    // The process value shows: the key means run/stop here.
    a->key = kLegacyKeyRunStop;
    m_requests.m_bRunStopRequest = 0;
  } else {
    a->key = kLegacyKeyNextDisplay;
  }
}

// ---- The window --------------------------------------------------------------------

bool LegacyLink::OnPollTick(uint32_t nowMs, bool knownModel) {
  if (!m_ready) return false;
  m_ready = false;
  if (!knownModel || m_port == 0) return false;
  LegacyRequests& r = m_requests;
  uint8_t command = kLegacyCommandQuery;
  uint8_t key = kLegacyKeyNone;

  // Stepping a timer: the key is chosen from what the last page showed.
  bool on = false;
  if (ActiveTimer(&on) && r.m_nKeyState == 1) {
    command = kLegacyCommandKeyPress;
    if (m_strDisplay == (on ? kLegacyOnLabel : kLegacyOffLabel)) {
      if (m_strDisplayValue.empty())
        command = kLegacyCommandQuery;
      else
        key = LegacyStepKey(LegacyShownSeconds(m_strDisplayValue), on ? r.m_nOnTimeSec : r.m_nOffTimeSec, &r);
    } else {
      r.m_nKeySteps = 0;
      r.m_nKeyState = 0;
    }
  }

  // A setting the last status shows finished.
  const uint8_t bits = m_status.GetU8(kStatus1);
  if (r.m_bOnTimeRequest) {
    if (bits & 0x04) FinishSetting(true, TruncToI32(m_status.GetF64(24)));
  } else if (r.m_bOffTimeRequest && (bits & 0x08)) {
    FinishSetting(false, TruncToI32(m_status.GetF64(32)));
  }

  uint16_t setValue = 0;
  if (r.m_bSetValueRequest) {
    command = kLegacyCommandSetValue;
    setValue = static_cast<uint16_t>(static_cast<uint32_t>(r.m_nSetValue) & 0xFFFF);
    r.m_bSetValueRequest = 0;
  }

  const LegacyQueryFrame query = BuildLegacyQuery(command, key, setValue);
  QueuedFrame frame;
  if (QueuedFrame::Make(query.data(), query.size(), &frame)) m_commandQueue.AppendUnlessSameAsLast(frame);
  SendNextCommand();
  m_dwLastSendTick = nowMs;
  return true;
}

TimerOutcome LegacyLink::OnTimer(int id, bool knownModel) {
  switch (id) {
    case kReplyTimerId:
      m_timers.KillTimer(kReplyTimerId);
      if (m_retryCount < kMaxResends) {
        ResendCommand();
        ++m_retryCount;
        return TimerOutcome::kHandled;
      }
      m_timers.KillTimer(kPacketTimerId);
      m_ready = false;
      return TimerOutcome::kNoResponse;
    case kPacketTimerId:
      m_timers.KillTimer(kPacketTimerId);
      if (knownModel) SendNextPacket();
      return TimerOutcome::kHandled;
    case kLegacyEventTimerId: m_timers.KillTimer(kLegacyEventTimerId); return TimerOutcome::kHandled;
    default: return TimerOutcome::kNotOurs;
  }
}

void LegacyLink::OnNoResponseConfirmed() {
  m_commandQueue.Clear();
  m_packetQueue.Clear();
}

bool LegacyLink::WriteHead(const FrameQueue& queue) {
  const QueuedFrame* head = queue.Head();
  if (!head || m_port == 0) return false;
  return m_portOut.WriteFrame(head->bytes, head->length);
}

void LegacyLink::SendNextCommand() {
  if (m_port == 0) return;
  WriteHead(m_commandQueue);
  m_timers.StartTimer(kReplyTimerId, kReplyTimeoutMs);
  if (!m_packetQueue.Empty()) m_timers.StartTimer(kPacketTimerId, kPacketDelayMs);
}

void LegacyLink::ResendCommand() {
  m_ready = true;
  if (m_commandQueue.Empty() || m_port == 0) return;
  WriteHead(m_commandQueue);
  m_timers.StartTimer(kReplyTimerId, kReplyTimeoutMs);
}

void LegacyLink::SendNextPacket() {
  if (WriteHead(m_packetQueue)) m_packetQueue.PopHead();
}

bool LegacyLink::QueuePacket(const uint8_t* frame, uint32_t length) {
  if (m_port == 0) return false;
  QueuedFrame f;
  if (!QueuedFrame::Make(frame, length, &f)) return false;
  return m_packetQueue.AppendUnlessSameAsLast(f) != FrameQueue::AppendResult::kFull;
}

void LegacyLink::Disconnect() {
  for (int id : {kReplyTimerId, kPacketTimerId, kLegacyEventTimerId, kLegacyAnswerTimerId}) m_timers.KillTimer(id);
  m_ready = false;
  m_commandQueue.Clear();
  m_packetQueue.Clear();
  m_count = 0;
  m_answerPending = false;
  m_port = 0;
}

}  // namespace core
