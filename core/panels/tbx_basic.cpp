#include "panels/tbx_basic.h"

#include <cmath>
#include <cstdlib>

#include "panels/tbx_registers.h"

namespace core {
namespace tbx {

namespace {

// Offsets in the TBX StatusRecord.
constexpr size_t kSetValue = 0;       // register 15
constexpr size_t kMeasured = 8;       // register 17
constexpr size_t kTorque = 20;        // register 18, signed
constexpr size_t kTimerMinutes = 32;  // register 12 (0xA120); the local minutes on 0xA220
constexpr size_t kTimerOnByte = 40;   // register 13 not 0 (0xA120); the local timer on 0xA220
constexpr size_t kTemperature = 41;   // register 19, high byte first
constexpr size_t kRunTime = 43;       // registers 20 and 21
constexpr size_t kEventTime = 47;     // registers 22 and 23
constexpr size_t kEventBits = 51;
constexpr size_t kStateBits = 52;

constexpr uint8_t kStateRun = 0x01;
constexpr uint8_t kStateBit1 = 0x02;
constexpr uint8_t kStateTimerEnd = 0x04;
constexpr uint8_t kStateBit3 = 0x08;
constexpr uint8_t kStateBit7 = 0x80;

// Lamp state ranges: 0-5, 0-1, 0-2, 0-5.
constexpr int kLampMax[kLampCount] = {5, 1, 2, 5};

int16_t Temperature(const StatusRecord& r) {
  return static_cast<int16_t>((r.GetU8(kTemperature) << 8) | r.GetU8(kTemperature + 1));
}

uint32_t TimeAt(const StatusRecord& r, size_t offset) {
  uint8_t b[4];
  r.GetBytes(offset, b, 4);
  return TimeFromRecordBytes(b);
}

bool Bit(const StatusRecord& r, size_t offset, uint8_t mask) { return (r.GetU8(offset) & mask) != 0; }

void StoreBit(StatusRecord& r, size_t offset, uint8_t mask, bool on) {
  const uint8_t v = r.GetU8(offset);
  r.SetU8(offset, static_cast<uint8_t>(on ? (v | mask) : (v & ~mask)));
}

}  // namespace

int TemperatureLamp(int16_t temperature) {
  if (temperature < 40) return 0;
  if (temperature < 50) return 1;
  return 2;
}

BasicPageLogic::BasicPageLogic(uint32_t modelCode, BasicPageHost* host) : m_nModel(modelCode), m_pHost(host) {}

void BasicPageLogic::Attach(const Children& children) { m_children = children; }

PanelModel* BasicPageLogic::Panel(int id) const {
  const int i = id - kPanelSetValue;
  return i >= 0 && i < 5 ? m_children.panels[i] : nullptr;
}

void BasicPageLogic::Start() {
  struct First {
    int id;
    bool shown, enabled;
  };
  // The set-value entry waits for the limits: an entry before them would
  // be clamped to [0, 0].
  const First keys[] = {{kKeyTimerEnd, true, true},
                        {kKeyTimerSet, true, true},
                        {kKeyRun, true, true},
                        {kKeyStop, false, true},
                        {kKeyAlarmReset, false, false},
                        {kKeyBlank, false, true},
                        {kKeyTimerEditEnd, false, true},
                        {kKeyTimerOff, false, true},
                        {kKeyTorqueZero, m_nModel == kModelA120, m_nModel == kModelA120},
                        {kKeySetValueEdit, true, false},
                        {kKeySetValueDone, false, false}};
  for (const First& k : keys) {
    m_keyShown[k.id - kFirstKey] = k.shown;
    m_keyEnabled[k.id - kFirstKey] = k.enabled;
    if (m_pHost) m_pHost->ApplyKey(k.id, k.shown, k.enabled);
  }
  const int lamps[kLampCount] = {5, 1, 0, 0};
  for (int i = 0; i < kLampCount; ++i) {
    m_lamps[i] = lamps[i];
    if (m_pHost) m_pHost->ApplyLamp(i, lamps[i]);
  }
  if (PanelModel* p = Panel(kPanelSetValue)) p->SetClickable(false);
}

bool BasicPageLogic::KeyShown(int id) const {
  const int i = id - kFirstKey;
  return i >= 0 && i < kKeyCount && m_keyShown[i];
}

bool BasicPageLogic::KeyEnabled(int id) const {
  const int i = id - kFirstKey;
  return i >= 0 && i < kKeyCount && m_keyEnabled[i];
}

void BasicPageLogic::Key(int id, bool shown, bool enabled) {
  const int i = id - kFirstKey;
  if (i < 0 || i >= kKeyCount) return;
  if (m_keyShown[i] == shown && m_keyEnabled[i] == enabled) return;
  m_keyShown[i] = shown;
  m_keyEnabled[i] = enabled;
  if (m_pHost) m_pHost->ApplyKey(id, shown, enabled);
}

void BasicPageLogic::KeyEnable(int id, bool enabled) { Key(id, KeyShown(id), enabled); }
void BasicPageLogic::KeyShow(int id, bool shown) { Key(id, shown, KeyEnabled(id)); }

void BasicPageLogic::SetLamp(int lamp, int state) {
  if (lamp < 0 || lamp >= kLampCount || state < 0 || state > kLampMax[lamp]) return;
  m_lamps[lamp] = state;
  if (m_pHost) m_pHost->ApplyLamp(lamp, state);
}

bool BasicPageLogic::TimerOn() const {
  return m_nModel == kModelA120 ? m_last.GetU8(kTimerOnByte) != 0 : m_bLocalTimer;
}

uint32_t BasicPageLogic::StoredRunTimeSeconds() const {
  return static_cast<uint32_t>(m_last.GetU8(kRunTime + 2)) * 60 + m_last.GetU8(kRunTime + 3);
}

void BasicPageLogic::SetGaugeRange(uint32_t lower, uint32_t upper, double torqueMax) {
  m_nLower = lower;
  m_nUpper = upper;
  m_bRange = true;
  if (PanelModel* p = Panel(kPanelSetValue)) {
    p->SetLimits(static_cast<int32_t>(lower), static_cast<int32_t>(upper));
    p->SetClickable(true);
  }
  if (m_children.setValueGauge) m_children.setValueGauge->SetRange(lower, upper, 0);
  if (m_nModel == kModelA120 && m_children.torqueGauge) m_children.torqueGauge->SetRange(0, torqueMax, 20);
  if (!KeyShown(kKeySetValueDone)) KeyEnable(kKeySetValueEdit, true);
  if (m_pHost) m_pHost->Refresh();
}

void BasicPageLogic::EndSetValueEdit() {
  PanelModel* p = Panel(kPanelSetValue);
  if (p && p->IsEditing()) p->SetEditMode(false);
}

void BasicPageLogic::AbandonTimeEdit() {
  // Leaves the entry in layout 0 before ending it, so that the end sends no
  // cancel notice that would undo what the status just showed.
  PanelModel* t = Panel(kPanelTime);
  if (!t || !t->IsEditing()) return;
  KeyEnable(kKeyTimerEnd, false);
  KeyEnable(kKeyTimerSet, true);
  Key(kKeyTimerEditEnd, false, false);
  Key(kKeyTimerOff, false, false);
  t->SetTimeFormat(PanelModel::kPlain);
  t->SetEditMode(false);
}

void BasicPageLogic::RestoreTimeLayout() {
  PanelModel* t = Panel(kPanelTime);
  if (!t) return;
  if (TimerOn()) {
    t->SetTimeFormat(PanelModel::kPlain);
    return;
  }
  if ((m_nRunState & 1) == 0) {
    t->SetTimeFormat(PanelModel::kTimerOff);
  } else {
    t->SetTimeFormat(StoredRunTimeSeconds() < 60 ? PanelModel::kSecondsOnly : PanelModel::kPlain);
  }
  t->ResetTime();
}

void BasicPageLogic::CommonPath(int key) {
  if (m_bRunKeyLock) return;
  if (!m_bEventCleared && m_bKeyGuard) return;
  m_bKeyGuard = true;
  if (m_pHost) m_pHost->StartTimer(kTimerKeyGuard, 1000);
  RestoreTimeLayout();
  EndSetValueEdit();
  SetLamp(3, m_nSavedLamp3);
  KeyEnable(key, false);
  KeyEnable(kKeyTimerEnd, false);
  KeyEnable(kKeyTimerSet, true);
  Key(kKeyTimerEditEnd, false, false);
  Key(kKeyTimerOff, false, false);
  PanelModel* t = Panel(kPanelTime);
  if (t && t->IsEditing()) t->SetEditMode(false);
  if (!m_bEventCleared && (m_nModel == kModelA120 || key != kKeyTimerEnd)) m_bRefresh = true;
}

void BasicPageLogic::RunOrStop(int key) {
  PanelModel* t = Panel(kPanelTime);
  if (t && t->IsEditing()) {
    m_bEventCleared = true;
    CommonPath(kKeyTimerEnd);
  }
  if (!m_bRunKeyLock) {
    m_bRunKeyLock = true;
    if (m_pHost) m_pHost->StartTimer(kTimerRunLock, 1500);
  }
  EndSetValueEdit();
  KeyEnable(key, false);
  if (m_pHost) m_pHost->WriteRegister(kRegRun, kKindKey, key == kKeyRun ? 1 : 0);
}

void BasicPageLogic::OnCommand(int id) {
  switch (id) {
    case kKeyRun:
    case kKeyStop: RunOrStop(id); break;
    case kKeyAlarmReset:
      EndSetValueEdit();
      if (m_pHost) m_pHost->WriteRegister(kRegAlarmReset, kKindKey, 0);
      break;
    case kKeyTimerOff:
      if (m_nModel == kModelA120) {
        if (m_pHost) m_pHost->WriteRegister(kRegTimerOn, kKindTimerOff, 0);
      } else {
        m_bLocalTimer = false;
      }
      CommonPath(id);
      break;
    case kKeyTimerEnd:
    case kKeyTimerEditEnd: CommonPath(id); break;
    case kKeyTorqueZero: {
      const PanelModel* p = Panel(kPanelTorque);
      const double shown = p ? std::atof(p->GetText().c_str()) : 0;
      if (m_pHost) m_pHost->WriteRegister(kRegTorqueZero, kKindKey, TorqueZeroValue(shown));
      break;
    }
    case kKeySetValueEdit:
      if (PanelModel* p = Panel(kPanelSetValue); p && m_bRange) p->SetEditMode(true);
      break;
    case kKeySetValueDone: EndSetValueEdit(); break;
    case kKeyTimerSet: {
      if (KeyEnabled(kKeyAlarmReset) || m_bKeyGuard || m_bRunKeyLock) break;
      m_bKeyGuard = true;
      if (m_pHost) m_pHost->StartTimer(kTimerKeyGuard, 1000);
      KeyEnable(kKeyTimerSet, false);
      PanelModel* t = Panel(kPanelTime);
      const double minutes = m_nModel == kModelA120 ? m_last.GetF64(kTimerMinutes) : m_nLocalMinutes;
      if (t) {
        t->SetTimeFormat(PanelModel::kTimeEntry);
        t->SetValue(minutes * 60);
      }
      KeyEnable(kKeyTimerEnd, true);
      Key(TimerOn() ? kKeyTimerOff : kKeyTimerEditEnd, true, false);
      if (t) t->SetEditMode(true);
      m_nSavedLamp3 = m_lamps[3];
      SetLamp(3, 5);
      break;
    }
    default: break;  // 3745 and anything else: nothing
  }
  if (m_pHost) m_pHost->Refresh();
}

void BasicPageLogic::OnPanelEdit(long long wParam, long lParam) {
  const int id = static_cast<int>(wParam);
  if (lParam == kEditBegins) {
    for (int p = kPanelSetValue; p <= kPanelTime; ++p) {
      PanelModel* other = Panel(p);
      if (p != id && other && other->IsEditing()) other->SetEditMode(false);
    }
    if (id == kPanelSetValue) {
      Key(kKeySetValueEdit, false, false);
      Key(kKeySetValueDone, true, true);
    }
  } else if (lParam == kEditEnds) {
    PanelModel* t = Panel(kPanelTime);
    if (id == kPanelSetValue) {
      Key(kKeySetValueEdit, true, true);
      Key(kKeySetValueDone, false, false);
      if (const PanelModel* p = Panel(kPanelSetValue); p && m_children.setValueGauge)
        m_children.setValueGauge->SetValue(static_cast<double>(p->Number()));
    } else if (id == kPanelTime || id == kPanelTime + kCancelledOffset) {
      if (id == kPanelTime) {
        if (t) t->SetTimeFormat(PanelModel::kPlain);
        m_bRefresh = true;
      } else {
        RestoreTimeLayout();
        SetLamp(3, m_nSavedLamp3);
      }
      KeyEnable(kKeyTimerEnd, false);
      KeyEnable(kKeyTimerSet, true);
      Key(kKeyTimerEditEnd, false, false);
      Key(kKeyTimerOff, false, false);
      if (t && t->IsEditing()) t->SetEditMode(false);
    }
  }
  if (m_pHost) m_pHost->Refresh();
}

void BasicPageLogic::OnPanelValue(long long wParam, long lParam) {
  const int id = static_cast<int>(wParam);
  if (id == kPanelSetValue) {
    PanelModel* p = Panel(kPanelSetValue);
    if (p && p->IsEditing()) {
      if (m_children.setValueGauge) m_children.setValueGauge->SetValue(static_cast<double>(lParam));
    } else if (m_bRange && m_pHost) {
      m_pHost->WriteRegister(kRegSetValue, kKindKey, ClampSetValue(lParam, m_nLower, m_nUpper));
    }
  } else if (id == kPanelTime) {
    if (m_nModel == kModelA120) {
      const bool timerWasOff = m_last.GetU8(kTimerOnByte) == 0;
      if (!m_pHost) return;
      m_pHost->WriteRegister(kRegTimerMinutes, kKindTimer, TimerMinutes(lParam));
      m_pHost->Refresh();
      if (!m_pHost->WaitPumped(500)) return;  // closed meanwhile: no timer-on for a closed dialog
      if ((m_nRunState & 1) == 0 || timerWasOff) m_pHost->WriteRegister(kRegTimerOn, kKindTimer, 1);
    } else {
      m_nLocalMinutes = lParam < 1 ? 1 : static_cast<int32_t>(lParam);
      // Set while running, the timer counts from now: no change to running
      // will come to take its start.
      if ((m_nRunState & 1) != 0 && !m_bLocalTimer) m_nLocalStart = static_cast<int32_t>(TimeAt(m_last, kRunTime));
      m_bLocalTimer = true;
    }
  }
  if (m_pHost) m_pHost->Refresh();
}

void BasicPageLogic::OnTimer(unsigned id) {
  switch (id) {
    case kTimerLocalEnd: RunOrStop(kKeyStop); break;
    case kTimerKeyGuard:
      if (m_bKeyGuard) {
        KeyEnable(TimerOn() ? kKeyTimerOff : kKeyTimerEditEnd, true);
        m_bKeyGuard = false;
      }
      break;
    case kTimerRunLock: m_bRunKeyLock = false; break;
    default: break;
  }
  if (m_pHost) m_pHost->Refresh();
}

void BasicPageLogic::FollowTimeLayout(long seconds) {
  PanelModel* t = Panel(kPanelTime);
  if (!t) return;
  const uint16_t layout = t->GetLayout();
  if (seconds <= 59 && layout != PanelModel::kSecondsOnly && layout != PanelModel::kTimeEntry)
    t->SetTimeFormat(PanelModel::kSecondsOnly);
  else if (seconds > 59 && (layout == PanelModel::kSecondsOnly || layout == PanelModel::kTimerOff))
    // The timer-off layout draws only its dashes: a run time past a minute
    // needs the plain one (a status lost at RUN skips the seconds).
    t->SetTimeFormat(PanelModel::kPlain);
}

void BasicPageLogic::ShowTime(uint16_t layout, long seconds) {
  PanelModel* t = Panel(kPanelTime);
  if (!t) return;
  t->SetTimeFormat(layout);
  t->SetValue(static_cast<double>(seconds));
}

void BasicPageLogic::UpdateStatus(const StatusRecord& record) {
  if (m_nModel == kModelA120)
    Update(record, true);
  else if (m_nModel == kModelA220)
    Update(record, false);
  else
    return;
  if (m_pHost) m_pHost->Refresh();
}

void BasicPageLogic::Update(const StatusRecord& r, bool a120) {
  bool changed = false, cleared = false;
  const bool first = !m_bFirst;
  PanelModel* sv = Panel(kPanelSetValue);
  PanelModel* t = Panel(kPanelTime);

  // 1-4: the values and the temperature lamp. On the first status each is
  // shown even when it equals the zero the page started from.
  const double setValue = r.GetF64(kSetValue);
  if (sv && (sv->GetText().empty() || setValue != m_last.GetF64(kSetValue))) {
    sv->SetValue(setValue);
    m_last.SetF64(kSetValue, setValue);
    if (!sv->IsEditing() && m_children.setValueGauge) m_children.setValueGauge->SetValue(setValue);
  }
  const double measured = r.GetF64(kMeasured);
  if (first || measured != m_last.GetF64(kMeasured)) {
    if (PanelModel* p = Panel(kPanelMeasured)) p->SetValue(measured);
    m_last.SetF64(kMeasured, measured);
  }
  const int32_t torque = r.GetI32(kTorque);
  if (first || torque != m_last.GetI32(kTorque)) {
    const double shown = a120 ? torque / 10.0 : torque;
    if (PanelModel* p = Panel(a120 ? kPanelTorque : kPanelSecond)) p->SetValue(shown);
    if (m_children.torqueGauge) m_children.torqueGauge->SetValue(shown);
    m_last.SetI32(kTorque, torque);
  }
  const int16_t temperature = Temperature(r);
  if (first || temperature != Temperature(m_last)) {
    SetLamp(2, TemperatureLamp(temperature));
    m_last.SetU8(kTemperature, r.GetU8(kTemperature));
    m_last.SetU8(kTemperature + 1, r.GetU8(kTemperature + 1));
  }

  // 5: the timer set time.
  const double minutes = a120 ? r.GetF64(kTimerMinutes) : m_nLocalMinutes;
  changed = minutes != m_last.GetF64(kTimerMinutes);
  m_last.SetF64(kTimerMinutes, minutes);
  const bool timerOn = a120 ? r.GetU8(kTimerOnByte) != 0 : m_bLocalTimer;

  // 6: state bit 1 (0xA120).
  if (a120) {
    const bool now = Bit(r, kStateBits, kStateBit1), before = Bit(m_last, kStateBits, kStateBit1);
    if (now && !before) SetLamp(0, 0);
    if (!now && before) m_bRefresh = true;
    StoreBit(m_last, kStateBits, kStateBit1, now);
  }

  // 7: the event bits.
  const uint32_t eventTime = TimeAt(r, kEventTime);
  const int events = a120 ? 3 : 2;
  const int eventLamp[3] = {2, 3, 1};
  for (int b = 0; b < events; ++b) {
    const uint8_t mask = static_cast<uint8_t>(1u << b);
    const bool now = Bit(r, kEventBits, mask), before = Bit(m_last, kEventBits, mask);
    if (now && !before) {
      changed = true;
      Key(kKeyRun, false, false);
      Key(kKeyStop, false, false);
      Key(kKeyAlarmReset, true, true);
      SetLamp(0, eventLamp[b]);
      if (t) {
        FollowTimeLayout(eventTime);
        t->SetValue(eventTime);
      }
      SetLamp(3, timerOn ? 2 : 1);
    } else if (!now && before) {
      cleared = true;
      m_bEventCleared = true;
    }
    StoreBit(m_last, kEventBits, mask, now);
  }

  // 8: state bit 3.
  {
    const bool now = Bit(r, kStateBits, kStateBit3);
    if (first || now != Bit(m_last, kStateBits, kStateBit3)) SetLamp(1, now ? 0 : 1);
    StoreBit(m_last, kStateBits, kStateBit3, now);
  }
  // 9: state bit 7.
  const bool bit7 = Bit(r, kStateBits, kStateBit7);
  {
    const bool before = Bit(m_last, kStateBits, kStateBit7);
    if (bit7 && !before) changed = true;
    if (!bit7 && before) cleared = true;
    StoreBit(m_last, kStateBits, kStateBit7, bit7);
  }

  // 10: the timer's end (0xA120), the local timer's change (0xA220).
  if (a120) {
    const bool now = Bit(r, kStateBits, kStateTimerEnd), before = Bit(m_last, kStateBits, kStateTimerEnd);
    if (now && !before) {
      changed = true;
      Key(kKeyRun, false, false);
      Key(kKeyStop, false, false);
      Key(kKeyAlarmReset, true, true);
      EndSetValueEdit();
      AbandonTimeEdit();
      ShowTime(PanelModel::kPlain, static_cast<long>(minutes * 60));
      SetLamp(3, 3);
    }
    StoreBit(m_last, kStateBits, kStateTimerEnd, now);
  } else if (m_bLocalTimer != Bit(m_last, kStateBits, kStateTimerEnd)) {
    if (bit7) {
      changed = true;
      EndSetValueEdit();
      AbandonTimeEdit();
      ShowTime(PanelModel::kPlain, static_cast<long>(m_nLocalMinutes) * 60);
    }
    StoreBit(m_last, kStateBits, kStateTimerEnd, m_bLocalTimer);
  }

  // 11: the timer was switched on or off with no event pending.
  const uint8_t eventMask = a120 ? 0x07 : 0x03;
  if ((timerOn ? 1 : 0) != m_last.GetU8(kTimerOnByte) && (r.GetU8(kEventBits) & eventMask) == 0) m_bRefresh = true;

  // 12: the run bit.
  const uint16_t run = Bit(r, kStateBits, kStateRun) ? 1 : 0;
  const uint32_t runTime = TimeAt(r, kRunTime);
  if (first || m_bRefresh || cleared || run != m_nRunState) {
    const bool becameRunning = run && (first || !m_nRunState);
    m_nRunState = run;
    if (run) {
      if (first || !changed) {
        Key(kKeyRun, false, false);
        if (cleared) Key(kKeyAlarmReset, false, false);
        Key(kKeyStop, true, true);
        SetLamp(0, 4);
      }
      if (!m_bKeyGuard || m_bRefresh) SetLamp(3, timerOn ? 2 : 1);
      if (!a120 && m_bLocalTimer && becameRunning && (first || !m_bKeyGuard || m_bRefresh))
        m_nLocalStart = static_cast<int32_t>(runTime);
    } else {
      if (!changed || m_bEventCleared) {
        if (cleared) Key(kKeyAlarmReset, false, false);
        if (!m_bRefresh || m_bEventCleared) {
          Key(kKeyStop, false, false);
          Key(kKeyRun, true, true);
          SetLamp(0, 5);
        }
      }
      if (timerOn) {
        if (!changed || m_bEventCleared) {
          ShowTime(PanelModel::kPlain, static_cast<long>(minutes * 60));
          SetLamp(3, 4);
        }
      } else if (Bit(m_last, kStateBits, kStateTimerEnd)) {
        SetLamp(0, 5);
      } else if (!changed || m_bEventCleared) {
        ShowTime(PanelModel::kTimerOff, 0);
        SetLamp(3, 0);
      }
    }
    if (!first) {
      if (!changed) m_bRefresh = false;
      m_bEventCleared = false;
    }
  }
  StoreBit(m_last, kStateBits, kStateRun, run != 0);

  // 13.
  m_bFirst = true;

  // 14: the run time, or on 0xA220 the local timer's remaining time.
  if (t) {
    if (m_nRunState & 1) {
      if (!a120 && m_bLocalTimer) {
        const long total = static_cast<long>(m_nLocalMinutes) * 60;
        const long remaining = total - static_cast<long>(runTime) + m_nLocalStart;
        FollowTimeLayout(remaining);
        if ((r.GetU8(kEventBits) & 0x03) == 0 && !t->IsEditing()) {
          if (t->GetLayout() == PanelModel::kPlain) t->SetColonFlag(remaining % 2 != 0);
          if (static_cast<long>(runTime) - m_nLocalStart == total - 1 && m_pHost)
            m_pHost->StartTimer(kTimerLocalEnd, 1000);
          t->SetValue(remaining < 0 ? 0 : static_cast<double>(remaining));
        }
      } else {
        FollowTimeLayout(static_cast<long>(runTime));
        if (!t->IsEditing() && t->GetLayout() == PanelModel::kPlain) t->SetColonFlag(runTime % 2 != 0);
        t->SetValue(runTime);
      }
    } else {
      if (!a120 && m_bLocalTimer && t->ColonFlag()) ShowTime(t->GetLayout(), static_cast<long>(m_nLocalMinutes) * 60);
      if (t->ColonFlag()) {
        t->SetColonFlag(false);
        t->SetDisplayText(t->ShownText());
      }
    }
  }

  // 15.
  m_last.SetU8(kTimerOnByte, timerOn ? 1 : 0);
  uint8_t rt[4];
  r.GetBytes(kRunTime, rt, 4);
  m_last.SetBytes(kRunTime, rt, 4);
}

}  // namespace tbx
}  // namespace core
