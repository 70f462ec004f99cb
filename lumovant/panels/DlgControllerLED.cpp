#include "panels/DlgControllerLED.h"

#include <cstdio>
#include <iterator>

#include "app/LumovaApp.h"
#include "device/GraphDoc.h"
#include "device/OldGraphDoc.h"
#include "device/poll_machine.h"
#include "panels/panel_units.h"
#include "shell/MainFrame.h"

namespace {

struct KeyPlace {
  UINT id;
  UINT bitmap;
  int x, y;
};

bool InRange(uint32_t c, uint32_t lo, uint32_t hi) { return c >= lo && c <= hi; }

}  // namespace

CDlgControllerLED::CDlgControllerLED(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress,
                                     uint16_t panelKind)
    : CFacePanelDialog(deviceNumber, modelCode, slaveAddress, panelKind) {}

CDlgControllerLED::~CDlgControllerLED() {
  for (HICON& icon : m_icons)
    if (icon) ::DestroyIcon(icon);
}

uint32_t CDlgControllerLED::Code() const {
  if (m_pGraphDoc) return m_pGraphDoc->GetModel();
  return m_nModelCode;
}

bool CDlgControllerLED::HasHoldKey() const {
  if (m_nPanelKind != core::kPanelKindController || IsOldDevice()) return false;
  const uint32_t c = m_nModelCode;
  return !(InRange(c, 0x401, 0x40A) || InRange(c, 0x410, 0x423) || InRange(c, 0x500, 0x50A));
}

CBtnSkin* CDlgControllerLED::Key(UINT id) const {
  if (id < kIdSetMode || id > kIdHold) return nullptr;
  return m_keys[id - kIdSetMode].get();
}

BOOL CDlgControllerLED::OnInitDialog() {
  CPanelDialog::OnInitDialog();
  CreateKeys();
  CreateLamps();
  m_displays[0] = std::make_unique<CFaceDigits>(core::kDigitsPv);
  m_displays[0]->Create(this, RECT{115, 48, 303, 118});
  m_displays[1] = std::make_unique<CFaceDigits>(core::kDigitsSv);
  m_displays[1]->Create(this, RECT{308, 48, 450, 116});
  if (m_nPanelKind == core::kPanelKindTimer) CreateTimerControls();
  EnableEditKeys(false);
  RefreshFromDocument();
  m_lampTracker = std::make_unique<core::LampTracker>(core::LedLampGroupOf(IsOld(), Code()), IsOld() ? Code() : 0);
  if (HasStatus()) OnStatus(GetLastStatus());
  return TRUE;
}

void CDlgControllerLED::CreateKeys() {
  const bool timer = m_nPanelKind == core::kPanelKindTimer;
  static const KeyPlace timerKeys[] = {{kIdRun, 101, 435, 131}, {kIdStop, 102, 435, 131}, {kIdApply, 112, 380, 139}};
  static const KeyPlace controllerKeys[] = {
      {kIdSetMode, 103, 113, 139}, {kIdRun, 101, 333, 131}, {kIdStop, 102, 333, 131}, {kIdUp, 104, 168, 139},
      {kIdDown, 105, 223, 139},    {kIdSet, 106, 278, 139}, {kIdHold, 110, 408, 139}};
  const KeyPlace* first = timer ? timerKeys : controllerKeys;
  const KeyPlace* last = timer ? std::end(timerKeys) : std::end(controllerKeys);
  for (const KeyPlace* p = first; p != last; ++p) {
    if (p->id == kIdHold && !HasHoldKey()) continue;
    m_keys[p->id - kIdSetMode] = CreateFaceKey(p->id, p->bitmap, p->x, p->y);
  }
  ShowKey(kIdStop, false);
}

void CDlgControllerLED::CreateLamps() {
  HMODULE lib = LampLibrary();
  m_icons = {FaceLampIcon(lib, 107), FaceLampIcon(lib, 108), FaceLampIcon(lib, 109)};
  const uint32_t c = m_nModelCode;
  const bool old = IsOldDevice();
  std::array<const wchar_t*, core::kLedLamps> captions = {L"RUN", L"LEVEL", L"O/T", L"W/ON", L"W/OFF", L"HEAT", L"A/T"};
  std::array<bool, core::kLedLamps> alarm = {false, true, true, false, false, false, false};
  bool heat = true;
  const bool doorGroup = old ? (InRange(c, 1, 3) || InRange(c, 21, 23) || InRange(c, 41, 42) || InRange(c, 51, 52) ||
                                InRange(c, 61, 63) || InRange(c, 81, 82) || InRange(c, 181, 187) || c == 201)
                             : (InRange(c, 0x301, 0x303) || InRange(c, 0x311, 0x313) || InRange(c, 0x321, 0x324) ||
                                InRange(c, 0x331, 0x335));
  if (doorGroup) captions[1] = L"DOOR";
  if (!old && (InRange(c, 0x401, 0x40A) || InRange(c, 0x410, 0x423))) {
    captions[3] = L"PUMP";
    captions[4] = L"REFR";
    heat = !(InRange(c, 0x401, 0x40A) || InRange(c, 0x410, 0x419));
  }
  if (!old && InRange(c, 0x500, 0x50A)) {
    captions = {L"RUN", L"DOOR", L"HI.AL", L"LO.AL", L"DEFR", L"FAN", L"REFR"};
    alarm = {false, true, true, true, false, false, false};
  }
  const RECT rects[core::kLedLamps] = {{465, 45, 515, 65}, {32, 45, 92, 65},   {32, 69, 92, 89},  {32, 93, 92, 113},
                                       {32, 117, 92, 137}, {32, 141, 92, 161}, {32, 165, 92, 185}};
  for (int i = 0; i < core::kLedLamps; ++i) {
    if (i == 5 && !heat) continue;
    m_lamps[i] =
        CreateFaceLamp(captions[i], rects[i], kIdFirstLamp + i, alarm[i] ? m_icons[1] : m_icons[0], m_icons[2]);
  }
}

void CDlgControllerLED::CreateTimerControls() {
  m_timerControls.Create(this, IsOldDevice() ? L"00 : 00" : L"00 : 00 : 00");
}

void CDlgControllerLED::EnableKey(UINT id, bool enable) { EnableFaceKey(Key(id), enable); }

void CDlgControllerLED::ShowKey(UINT id, bool show) { ShowFaceKey(Key(id), show); }

void CDlgControllerLED::EnableEditKeys(bool enable) {
  for (UINT id : {kIdUp, kIdDown, kIdSet}) EnableKey(id, enable);
}

// ---- Statuses --------------------------------------------------------------------

void CDlgControllerLED::OnStatus(const core::StatusRecord& status) {
  CPanelDialog::OnStatus(status);
  if (!m_hWnd || !m_displays[0]) return;
  const int scale = g_nTempScale;
  m_displays[0]->SetValue(core::TempForDisplay(status.GetF64(8), scale));
  if (!m_bSetMode) {
    m_dEditValue = core::TempForDisplay(status.GetF64(0), scale);
    m_displays[1]->SetValue(m_dEditValue);
  }
  const uint8_t b40 = status.GetU8(40), b41 = status.GetU8(41);
  const bool running = (b41 & 1) != 0;
  if (m_lampTracker) {
    const auto changes = m_lampTracker->Update(b40, b41, status.GetU32(16));
    const core::LedLampGroup group = core::LedLampGroupOf(IsOld(), Code());
    const bool lamp2Interlocks = group != core::LedLampGroup::Freezer;
    for (int i = 0; i < core::kLedLamps; ++i) {
      if (!changes[i].changed) continue;
      m_lampLit[i] = changes[i].lit;
      if (m_lamps[i]) m_lamps[i]->SetCheckState(changes[i].lit ? 1 : 0);
      // An alarm keeps a stopped device from being started.
      if (i == 1 || (i == 2 && lamp2Interlocks)) {
        if (changes[i].lit && i == 1) EnableKey(kIdHold, false);
        if (!running) EnableKey(kIdRun, !changes[i].lit);
      }
    }
  }
  if (!m_bRunStateKnown || running != (m_nRunBit != 0)) {
    if (m_bRunStateKnown) KillTimer(kRunStateWait);
    m_bRunStateKnown = 1;
    m_nRunBit = running;
    ShowRunState(running);
  }
  if (running && !IsOld()) {
    const uint16_t hold = (b41 >> 1) & 1;
    if (hold != m_nHold) {
      m_nHold = hold;
      EnableKey(kIdStop, hold == 0);
      EnableKey(kIdSetMode, hold == 0);
      if (hold) EnableEditKeys(false);
    }
  } else if (!running && m_nHold) {
    // Stopped while held (front keys, the end of wait-OFF): the set value
    // can be changed again.
    m_nHold = 0;
    EnableKey(kIdSetMode, true);
  }
  if (m_timerControls.Edit(kIdRemaining)) ShowRemainingTime(b41, status.GetF64(24), status.GetF64(32));
  m_bStatusReceived = 1;
}

void CDlgControllerLED::ShowRemainingTime(uint8_t byte41, double onSeconds, double offSeconds) {
  const std::string text = core::LedRemainingText(IsOldDevice(), byte41, onSeconds, offSeconds);
  if (text.empty()) return;
  const std::wstring wide(text.begin(), text.end());
  HWND box = m_timerControls.Edit(kIdRemaining);
  wchar_t shown[40] = {};
  ::GetWindowTextW(box, shown, 40);
  // Set only on a change, so the box does not flicker at every status.
  if (wide != shown) ::SetWindowTextW(box, wide.c_str());
}

void CDlgControllerLED::ShowRunState(bool running) {
  ShowKey(kIdStop, running);
  ShowKey(kIdRun, !running);
  if (running) EnableKey(kIdStop, true);
  EnableKey(kIdHold, running);
  if (running) {
    if (CBtnSkin* run = Key(kIdRun)) run->m_bEnabled = TRUE, ::EnableWindow(run->m_hWnd, TRUE);
  }
}

// The device kept its run state (a lost write, a refused start): the keys
// show that state again, RUN as the alarm interlocks allow it.
void CDlgControllerLED::RestoreRunKeys() {
  const bool running = m_nRunBit != 0;
  ShowKey(kIdStop, running);
  ShowKey(kIdRun, !running);
  if (running) {
    EnableKey(kIdStop, m_nHold == 0);
    return;
  }
  const bool lamp2Interlocks = core::LedLampGroupOf(IsOld(), Code()) != core::LedLampGroup::Freezer;
  EnableKey(kIdRun, !m_lampLit[1] && !(lamp2Interlocks && m_lampLit[2]));
}

// ---- Keys --------------------------------------------------------------------------

void CDlgControllerLED::OnKeyState(bool pressed, UINT id) {
  m_bKeyPressed = pressed;
  switch (id) {
    case kIdUp:
    case kIdDown: {
      bool& flag = id == kIdUp ? m_bPressedUp : m_bPressedDown;
      flag = pressed;
      if (!m_bSetMode) return;
      const UINT_PTR base = id == kIdUp ? kUpFirst : kDownFirst;
      core::KeyRepeat& repeat = id == kIdUp ? m_upRepeat : m_downRepeat;
      if (pressed) {
        KillTimer(kBlink);
        KillTimer(kSetModeEnd);
        const auto a = repeat.Press();
        SetTimer(base + a.nextPhase, a.nextMs);
      } else {
        for (UINT_PTR t = base + 1; t <= base + 3; ++t) KillTimer(t);
        repeat.Release();
        SetTimer(kBlink, 500);
        SetTimer(kSetModeEnd, 8000);
      }
      return;
    }
    case kIdSet:
      if (pressed && m_bSetMode) ApplySetValue();
      return;
    case kIdHold:
      m_bPressedHold = pressed;
      if (pressed && !m_bSetMode) SetTimer(kHoldTimer, 2000);
      if (!pressed) KillTimer(kHoldTimer);
      return;
    default: return;
  }
}

void CDlgControllerLED::OnKeyCommand(UINT id) {
  switch (id) {
    case kIdSetMode: EnterSetMode(); break;
    case kIdRun: PressRunStop(true); break;
    case kIdStop: PressRunStop(false); break;
    case kIdUp:
    case kIdDown: KillTimer(kSetModeEnd); break;
    case kIdSet:
      // The press (WM_KEY_STATE, posted) has normally applied and left set
      // mode by now; when both were queued together the press follows this
      // command, and set mode is left for it to apply.
      if (!m_bSetMode) KillTimer(kSetModeEnd);
      break;
    case kIdApply: ApplyWaitTimes(); break;
    default: break;
  }
}

void CDlgControllerLED::EnterSetMode() {
  if (m_nPanelKind != core::kPanelKindController) return;
  m_bSetMode = 1;
  SetTimer(kBlink, 500);
  SetTimer(kSetModeEnd, 8000);
  EnableEditKeys(true);
}

void CDlgControllerLED::EndSetMode() {
  m_bSetMode = 0;
  for (UINT_PTR t = kBlink; t <= 9; ++t) KillTimer(t);
  EnableEditKeys(false);
  ShowEditValue();
}

void CDlgControllerLED::ShowEditValue() {
  CFaceDigits* sv = m_displays[1].get();
  if (!sv) return;
  sv->BlankFlag() = 0;
  sv->ShowSlot(31, true);
  sv->SetValue(m_dEditValue);
}

void CDlgControllerLED::RunRepeat(UINT_PTR id) {
  const bool up = id < kDownFirst;
  const UINT_PTR base = up ? kUpFirst : kDownFirst;
  core::KeyRepeat& repeat = up ? m_upRepeat : m_downRepeat;
  const auto a = repeat.Tick(static_cast<int>(id - base), up ? m_bPressedUp : m_bPressedDown);
  if (a.step) {
    ::Beep(1500, static_cast<DWORD>(a.beepMs));
    const core::SetValueLimits limits = core::LedSetValueLimits(Code(), g_nTempScale);
    m_dEditValue = core::ClampSetValue(m_dEditValue + a.delta, limits);
    if (m_displays[1]) m_displays[1]->SetValue(m_dEditValue);
  }
  if (a.nextPhase >= 0) SetTimer(base + a.nextPhase, a.nextMs);
}

void CDlgControllerLED::ApplySetValue() {
  for (UINT_PTR t = kBlink; t <= 9; ++t) KillTimer(t);
  if (IsOld()) {
    if (m_pOldGraphDoc) {
      core::LegacyRequests& r = m_pOldGraphDoc->Requests();
      r.m_nSetValue = core::OldGenerationSetValue(m_dEditValue, g_nTempScale);
      r.m_bSetValueRequest = 1;
    }
  } else {
    RequestWriteDouble(core::kSetValueRegister, core::TempFromEntry(m_dEditValue, g_nTempScale));
  }
  EndSetMode();
}

void CDlgControllerLED::PressRunStop(bool run) {
  const UINT pressed = run ? kIdRun : kIdStop, other = run ? kIdStop : kIdRun;
  EnableKey(pressed, false);
  ShowKey(pressed, false);
  ShowKey(other, true);
  if (!IsOld()) {
    RequestWriteRegister(core::kRunStopRegister, run ? 1 : 0);
    SetTimer(kRunStateWait, core::kReplyTimeoutMs);
    return;
  }
  if (!m_pOldGraphDoc) return;
  m_pOldGraphDoc->Requests().m_bRunStopRequest = 1;
  KillTimer(kRunRetry);
  KillTimer(kStopRetry);
  SetTimer(run ? kRunRetry : kStopRetry, 20000);
}

void CDlgControllerLED::ApplyWaitTimes() {
  const int onH = EditNumber(kIdOnHours), onM = EditNumber(kIdOnMinutes);
  const int offH = EditNumber(kIdOffHours), offM = EditNumber(kIdOffMinutes);
  if (IsOld()) {
    if (!m_pOldGraphDoc) return;
    core::LegacyRequests& r = m_pOldGraphDoc->Requests();
    const int32_t on = onH * 3600 + onM * 60, off = offH * 3600 + offM * 60;
    if (on) r.m_nOnTimeSec = on, r.m_bOnTimeRequest = 1;
    if (off) r.m_nOffTimeSec = off, r.m_bOffTimeRequest = 1;
    return;
  }
  for (const core::LedWrite& w : core::LedApplyWrites(onH, onM, offH, offM)) {
    if (w.function == 16)
      RequestWriteDouble(w.reg, w.value);
    else
      RequestWriteRegister(w.reg, static_cast<uint16_t>(w.value));
  }
}

int CDlgControllerLED::EditNumber(UINT id) const { return m_timerControls.Number(id); }

void CDlgControllerLED::RequestWriteRegister(int reg, uint16_t value) {
  FrameWriteRegister(static_cast<uint16_t>(reg), value);
}

void CDlgControllerLED::RequestWriteDouble(int reg, double value) {
  FrameWriteValue(static_cast<uint16_t>(reg), core::LedWritesFloatForm(Code()), value);
}

// ---- Timers ---------------------------------------------------------------------------

void CDlgControllerLED::OnTimer(UINT_PTR id) {
  KillTimer(id);
  if (id == kBlink) {
    CFaceDigits* sv = m_displays[1].get();
    if (!m_bSetMode || !sv) {
      ShowEditValue();
      return;
    }
    sv->BlankFlag() ^= 1;
    if (sv->BlankFlag())
      sv->BlankDigits();
    else
      ShowEditValue();
    SetTimer(kBlink, 500);
  } else if (id == kSetModeEnd) {
    EndSetMode();
  } else if (id >= kUpFirst && id <= 9) {
    RunRepeat(id);
  } else if (id == kRunStateWait) {
    RestoreRunKeys();
  } else if (id == kHoldTimer) {
    ::Beep(1700, 300);
    if (!IsOld() && m_bPressedHold) RequestWriteRegister(core::kHoldRegister, m_nHold ? 0 : 1);
  } else if ((id == kRunRetry || id == kStopRetry) && m_pOldGraphDoc) {
    // Pressed again only while nothing is pending and the device's own
    // newest record still shows the old run state: never toggles it back.
    const bool run = id == kRunRetry;
    const bool runningNow = (m_pOldGraphDoc->Status().GetU8(41) & 1) != 0;
    if (m_pOldGraphDoc->Requests().m_bRunStopRequest == 0 && runningNow != run) PressRunStop(run);
  }
}

LRESULT CDlgControllerLED::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) >= kIdSetMode && LOWORD(wParam) <= kIdHold && HIWORD(wParam) == BN_CLICKED) {
        OnKeyCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_SHOWWINDOW:
      if (!wParam) {
        KillTimer(kRunRetry);
        KillTimer(kStopRetry);
      }
      break;
    case WM_DESTROY:
      for (UINT_PTR t = 0; t <= kRunStateWait; ++t) KillTimer(t);
      for (auto& d : m_displays) d.reset();
      for (auto& k : m_keys) k.reset();
      for (auto& l : m_lamps) l.reset();
      m_timerControls.Destroy();
      break;
  }
  return CFacePanelDialog::WindowProc(msg, wParam, lParam);
}
