#include "panels/DlgCtrlShaker.h"

#include <iterator>
#include <string>

#include "app/LumovaApp.h"
#include "device/GraphDoc.h"
#include "device/poll_machine.h"
#include "panels/panel_units.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kPointSlot = 31;
constexpr UINT_PTR kLastRepeatTimer = 9;

struct KeyPlace {
  UINT id;
  UINT bitmap;
  int x, y;
};

}  // namespace

CDlgCtrlShaker::CDlgCtrlShaker(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind)
    : CFacePanelDialog(deviceNumber, modelCode, slaveAddress, panelKind) {}

CDlgCtrlShaker::~CDlgCtrlShaker() {
  for (HICON& icon : m_icons)
    if (icon) ::DestroyIcon(icon);
}

CBtnSkin* CDlgCtrlShaker::Key(UINT id) const {
  if (id < kIdSetValue || id > kIdApply) return nullptr;
  return m_keys[id - kIdSetValue].get();
}

BOOL CDlgCtrlShaker::OnInitDialog() {
  CPanelDialog::OnInitDialog();
  CreateKeys();
  CreateLamps();
  CreateDisplays();
  if (m_nPanelKind == core::kPanelKindTimer) m_timerControls.Create(this, L"00 : 00 : 00");
  EnableSetKeys(false);
  RefreshFromDocument();
  if (HasStatus()) OnStatus(GetLastStatus());
  return TRUE;
}

void CDlgCtrlShaker::CreateKeys() {
  // One row: the run pair is 48 high, every other key 40, all ending at 179.
  static const KeyPlace timerKeys[] = {{kIdRun, 101, 435, 131},
                                       {kIdStop, 102, 435, 131},
                                       {kIdShakeRun, 113, 505, 139},
                                       {kIdShakeStop, 114, 505, 139},
                                       {kIdApply, 112, 380, 139}};
  static const KeyPlace controllerKeys[] = {
      {kIdSetValue, 103, 113, 139}, {kIdRun, 101, 388, 131},      {kIdStop, 102, 388, 131},
      {kIdMenu, 111, 333, 139},     {kIdShakeRun, 113, 458, 139}, {kIdShakeStop, 114, 458, 139},
      {kIdUp, 104, 168, 139},       {kIdDown, 105, 223, 139},     {kIdSet, 106, 278, 139}};
  const bool timer = m_nPanelKind == core::kPanelKindTimer;
  const KeyPlace* first = timer ? timerKeys : controllerKeys;
  const KeyPlace* last = timer ? std::end(timerKeys) : std::end(controllerKeys);
  for (const KeyPlace* k = first; k != last; ++k)
    m_keys[k->id - kIdSetValue] = CreateFaceKey(k->id, k->bitmap, k->x, k->y);
  ShowKey(kIdStop, false);
  ShowKey(kIdShakeStop, false);
}

void CDlgCtrlShaker::CreateLamps() {
  HMODULE lib = LampLibrary();
  m_icons = {FaceLampIcon(lib, 107), FaceLampIcon(lib, 108), FaceLampIcon(lib, 109)};
  static const struct {
    const wchar_t* caption;
    RECT rc;
  } lamps[core::kShakerLamps] = {
      {L"TEMP", {32, 45, 92, 65}},      {L"HEAT", {32, 69, 92, 89}},     {L"A/T", {32, 93, 92, 113}},
      {L"W/ON", {32, 117, 92, 137}},    {L"W/OFF", {32, 141, 92, 161}},  {L"DOOR", {32, 165, 92, 185}},
      {L"O/T", {32, 189, 92, 209}},     {L"SHAKE", {615, 45, 690, 65}},  {L"F/WARD", {615, 69, 690, 89}},
      {L"B/WARD", {615, 93, 690, 113}}, {L"PAUSE", {615, 117, 690, 137}}};
  for (int i = 0; i < core::kShakerLamps; ++i) {
    const bool alarm = i == core::kLampDoor || i == core::kLampOverTemp;
    m_lamps[i] =
        CreateFaceLamp(lamps[i].caption, lamps[i].rc, kIdFirstLamp + i, alarm ? m_icons[1] : m_icons[0], m_icons[2]);
  }
}

void CDlgCtrlShaker::CreateDisplays() {
  const RECT rects[3] = {{115, 48, 303, 118}, {308, 48, 450, 116}, {455, 48, 597, 116}};
  const uint16_t indices[3] = {core::kDigitsPv, core::kDigitsSv, core::kDigitsRpm};
  for (int i = 0; i < 3; ++i) {
    auto d = std::make_unique<CFaceDigits>(indices[i]);
    if (d->Create(this, rects[i])) m_displays[i] = std::move(d);
  }
}

void CDlgCtrlShaker::EnableKey(UINT id, bool enable) { EnableFaceKey(Key(id), enable); }

void CDlgCtrlShaker::ShowKey(UINT id, bool show) { ShowFaceKey(Key(id), show); }

void CDlgCtrlShaker::EnableSetKeys(bool enable) {
  for (UINT id : {kIdUp, kIdDown, kIdSet}) EnableKey(id, enable);
}

// ---- Statuses --------------------------------------------------------------------

void CDlgCtrlShaker::OnStatus(const core::StatusRecord& status) {
  CPanelDialog::OnStatus(status);
  if (!m_hWnd) return;
  const int scale = g_nTempScale;
  CFaceDigits *pv = m_displays[0].get(), *sv = m_displays[1].get(), *rpm = m_displays[2].get();
  const int item = m_items.Item();
  if (item == core::kShakerNormal) {
    m_items.TakeStatus(status, scale);
    if (pv) pv->SetValue(core::TempForDisplay(status.GetF64(8), scale));
    if (sv) sv->SetValue(m_items.EditValue());
  } else if (item >= core::kShakerFirstItem && item <= core::kShakerLastItem && sv) {
    // Item 9's word is showing: SetTime only keeps the value.
    sv->SetTime(m_items.ItemValue(item));
  }
  if (rpm) rpm->SetTime(core::ShakerWord(status, 46));

  const int16_t run = status.GetU8(41) & 1, shake = status.GetU8(42) & 1;
  if (run != m_nRunBit) {
    m_nRunBit = run;
    KillTimer(kRunStateWait);
    ShowRunKeys(kIdStop, kIdRun, run != 0);
  }
  if (shake != m_nShakeRunBit) {
    m_nShakeRunBit = shake;
    KillTimer(kShakeStateWait);
    ShowRunKeys(kIdShakeStop, kIdShakeRun, shake != 0);
  }
  ShowLamps(status);
  Animate(status);
}

// on: the key shown while the bit is set (STOP), off: the other (RUN).
void CDlgCtrlShaker::ShowRunKeys(UINT on, UINT off, bool set) {
  ShowKey(on, set);
  EnableKey(on, set);
  ShowKey(off, !set);
  EnableKey(off, !set);
}

// The device kept its run state (a lost write, a refused start): the pair
// of keys shows that state again; an over-temperature still keeps a stopped
// device from RUN.
void CDlgCtrlShaker::RestoreRunKeys(UINT_PTR timer) {
  if (timer == kShakeStateWait) {
    ShowRunKeys(kIdShakeStop, kIdShakeRun, m_nShakeRunBit == 1);
    return;
  }
  const bool running = m_nRunBit == 1;
  ShowRunKeys(kIdStop, kIdRun, running);
  if (!running && m_lampTracker.Lit()[core::kLampOverTemp]) EnableKey(kIdRun, false);
}

void CDlgCtrlShaker::ShowLamps(const core::StatusRecord& status) {
  const core::ShakerLampTracker::Result r = m_lampTracker.Update(status);
  for (int i = 0; i < core::kShakerLamps; ++i)
    if (m_lamps[i]) m_lamps[i]->SetCheckState(r.lit[i] ? 1 : 0);
  // An over-temperature keeps a stopped device from being started.
  if (r.runKey != 0) EnableKey(kIdRun, r.runKey > 0);
  if (r.showsRemaining && m_nPanelKind == core::kPanelKindTimer) {
    const std::wstring text(r.remaining.begin(), r.remaining.end());
    m_timerControls.SetRemaining(text.c_str());
  }
}

void CDlgCtrlShaker::Animate(const core::StatusRecord& status) {
  const int next = core::ShakerAnimationNext(m_nAnimation, status);
  if (next < 0) return;
  m_nAnimation = static_cast<int16_t>(next);
  if (m_displays[2]) m_displays[2]->SetAnimation(next);
}

// ---- Keys --------------------------------------------------------------------------

void CDlgCtrlShaker::OnKeyState(bool pressed, UINT id) {
  m_bKeyPressed = pressed;
  if (id == kIdSet) {
    if (pressed && m_items.Item() != core::kShakerNormal) PressSet();
    return;
  }
  if (id != kIdUp && id != kIdDown) return;
  if (m_items.Item() == core::kShakerNormal) return;
  const UINT_PTR base = id == kIdUp ? kUpFirst : kDownFirst;
  core::KeyRepeat& repeat = id == kIdUp ? m_upRepeat : m_downRepeat;
  if (pressed) {
    KillTimer(kBlink);
    KillTimer(kSetModeEnd);
    const auto a = repeat.Press();
    SetTimer(base + a.nextPhase, a.nextMs);
    return;
  }
  for (UINT_PTR t = base + 1; t <= base + 3; ++t) KillTimer(t);
  repeat.Release();
  SetTimer(kBlink, 500);
  SetTimer(kSetModeEnd, 8000);
}

void CDlgCtrlShaker::OnKeyCommand(UINT id) {
  switch (id) {
    case kIdSetValue: PressSetValue(); break;
    case kIdMenu: PressMenu(); break;
    case kIdRun: PressRun(kIdRun, kIdStop, core::kRunStopRegister, 1); break;
    case kIdStop: PressRun(kIdStop, kIdRun, core::kRunStopRegister, 0); break;
    case kIdShakeRun: PressRun(kIdShakeRun, kIdShakeStop, core::kShakeRunRegister, 1); break;
    case kIdShakeStop: PressRun(kIdShakeStop, kIdShakeRun, core::kShakeRunRegister, 0); break;
    case kIdUp:
    case kIdDown: KillTimer(kSetModeEnd); break;
    case kIdSet:
      // The press (WM_KEY_STATE, posted) has normally ended the item by
      // now. When both messages were queued together the press comes after
      // this command, so the item is left for the press to write.
      if (m_items.Item() == core::kShakerSetValue) KillTimer(kSetModeEnd);
      break;
    case kIdApply: ApplyWaitTimes(); break;
    default: break;
  }
}

void CDlgCtrlShaker::PressSetValue() {
  if (m_nPanelKind != core::kPanelKindController || !m_items.PressSetValue()) return;
  SetTimer(kBlink, 500);
  SetTimer(kSetModeEnd, 8000);
  EnableSetKeys(true);
}

void CDlgCtrlShaker::PressMenu() {
  if (m_nPanelKind != core::kPanelKindController) return;
  const bool fromNormal = m_items.Item() == core::kShakerNormal;
  // On the set value (item 2) and on the way out (item 10) the key does
  // nothing: the blink and the time-out that end those items run on.
  if (!m_items.CanPressMenu()) return;
  CFaceDigits *pv = m_displays[0].get(), *sv = m_displays[1].get();
  KillTimer(kBlink);
  KillTimer(kSetModeEnd);
  if (fromNormal && sv) sv->SetValueMode(0);
  m_items.PressMenu();
  const int item = m_items.Item();
  if (sv && item <= core::kShakerLastItem) sv->SetShownTime(static_cast<int16_t>(m_items.ItemValue(item)));
  if (pv) pv->SetLayout(item);
  if (sv && fromNormal) sv->SetLayout(0);
  if (sv && (item == 5 || item == 9)) sv->SetShakerLayout(item, 1);
  SetTimer(kBlink, 500);
  SetTimer(kSetModeEnd, 8000);
  EnableSetKeys(true);
}

void CDlgCtrlShaker::StopTimers() {
  for (UINT_PTR t :
       {UINT_PTR{0}, UINT_PTR{1}, UINT_PTR{3}, UINT_PTR{4}, UINT_PTR{5}, UINT_PTR{7}, UINT_PTR{8}, UINT_PTR{9}})
    KillTimer(t);
}

void CDlgCtrlShaker::PressSet() {
  StopTimers();
  const int item = m_items.Item();
  const double shown = m_items.EditValue();
  SendWrites(m_items.PressSet(GetLastStatus(), g_nTempScale));
  CFaceDigits *pv = m_displays[0].get(), *sv = m_displays[1].get();
  if (item == core::kShakerSetValue) {
    if (sv) sv->SetValue(shown);
  } else {
    if (pv) pv->SetLayout(1);
    if (sv) sv->SetShakerLayout(1, 0);
  }
  EnableSetKeys(false);
}

void CDlgCtrlShaker::PressRun(UINT pressed, UINT other, int reg, uint16_t value) {
  EnableKey(pressed, false);
  ShowKey(pressed, false);
  ShowKey(other, true);
  RequestWriteRegister(reg, value);
  SetTimer(reg == core::kShakeRunRegister ? kShakeStateWait : kRunStateWait, core::kReplyTimeoutMs);
}

void CDlgCtrlShaker::ApplyWaitTimes() {
  using T = CFaceTimerControls;
  SendWrites(core::ShakerApplyWrites(m_timerControls.Number(T::kIdOnHours), m_timerControls.Number(T::kIdOnMinutes),
                                     m_timerControls.Number(T::kIdOffHours), m_timerControls.Number(T::kIdOffMinutes)));
}

void CDlgCtrlShaker::SendWrites(const std::vector<core::LedWrite>& writes) {
  for (const core::LedWrite& w : writes) {
    if (w.function == 16)
      RequestWriteDouble(w.reg, w.value);
    else
      RequestWriteRegister(w.reg, static_cast<uint16_t>(w.value));
  }
}

void CDlgCtrlShaker::RequestWriteRegister(int reg, uint16_t value) {
  FrameWriteRegister(static_cast<uint16_t>(reg), value);
}

void CDlgCtrlShaker::RequestWriteDouble(int reg, double value) {
  FrameWriteValue(static_cast<uint16_t>(reg), false, value);
}

// ---- Timers ---------------------------------------------------------------------------

void CDlgCtrlShaker::RunRepeat(UINT_PTR id) {
  // A repeat that outlived its item goes no further.
  if (m_items.Item() == core::kShakerNormal && id != kUpFirst && id != kDownFirst) return;
  const bool up = id < kDownFirst;
  const UINT_PTR base = up ? kUpFirst : kDownFirst;
  const int phase = static_cast<int>(id - base);
  core::KeyRepeat& repeat = up ? m_upRepeat : m_downRepeat;
  const auto a = repeat.Tick(phase, m_bKeyPressed != 0);
  if (a.step) {
    const int item = m_items.Item();
    const bool fast = phase == 3;
    // The fast steps beep on Down always, on Up only for the set value.
    if (!fast || !up || item == core::kShakerSetValue) ::Beep(1500, static_cast<DWORD>(a.beepMs));
    m_items.Step(up ? +1 : -1, fast, g_nTempScale);
    if (CFaceDigits* sv = m_displays[1].get()) {
      if (item == core::kShakerSetValue)
        sv->SetValue(m_items.EditValue());
      else
        sv->SetTime(m_items.ItemValue(item));
    }
  }
  if (a.nextPhase >= 0) SetTimer(base + a.nextPhase, a.nextMs);
}

void CDlgCtrlShaker::ShowShownValue(CFaceDigits* d) {
  if (!d) return;
  d->ShowSlot(kPointSlot, true);
  d->BlankFlag() = 0;
  d->SetValue(d->GetShownValue());
}

void CDlgCtrlShaker::BlinkTick() {
  CFaceDigits *pv = m_displays[0].get(), *sv = m_displays[1].get();
  const int item = m_items.Item();
  if (item == core::kShakerNormal) {
    ShowShownValue(sv);
    ShowShownValue(pv);
    return;
  }
  if (item == core::kShakerLeaving) {
    LeaveItems();
    return;
  }
  if (sv) {
    const bool blank = (sv->BlankFlag() ^= 1) != 0;
    if (item == core::kShakerSetValue) {
      if (blank)
        sv->BlankDigits();
      else
        ShowShownValue(sv);
    } else if (item == core::kShakerLastItem) {
      const bool on = m_items.ItemValue(item) != 0;
      if (blank) {
        for (int slot : on ? std::vector<int>{62, 58, 61} : std::vector<int>{59, 60}) sv->ShowSlot(slot, false);
      } else {
        sv->SetShakerLayout(9, on ? 2 : 3);
      }
    } else if (blank) {
      sv->BlankDigits();
    } else {
      sv->SetTime(sv->GetShownTime());
    }
  }
  SetTimer(kBlink, 500);
}

// The end of the set-up: the displays wait blank for the next status.
void CDlgCtrlShaker::LeaveItems() {
  m_items.Leave();
  StopTimers();
  EnableSetKeys(false);
  CFaceDigits *pv = m_displays[0].get(), *sv = m_displays[1].get();
  ShowShownValue(sv);
  if (sv) sv->SetLayout(1);
  if (pv) pv->SetLayout(1);
}

void CDlgCtrlShaker::TimeOut() {
  EnableSetKeys(false);
  if (m_items.Item() != core::kShakerSetValue) {
    if (m_displays[0]) m_displays[0]->SetLayout(0);
    if (m_displays[1]) m_displays[1]->SetShakerLayout(1, 0);
  }
  m_items.Leave();
}

void CDlgCtrlShaker::OnTimer(UINT_PTR id) {
  KillTimer(id);
  if (id == kBlink)
    BlinkTick();
  else if (id == kSetModeEnd)
    TimeOut();
  else if (id >= kUpFirst && id <= kLastRepeatTimer)
    RunRepeat(id);
  else if (id == kRunStateWait || id == kShakeStateWait)
    RestoreRunKeys(id);
}

LRESULT CDlgCtrlShaker::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) >= kIdSetValue && LOWORD(wParam) <= kIdApply + 2 && HIWORD(wParam) == BN_CLICKED) {
        OnKeyCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_DESTROY:
      for (UINT_PTR t = 0; t <= kLastRepeatTimer; ++t) KillTimer(t);
      KillTimer(kRunStateWait);
      KillTimer(kShakeStateWait);
      for (auto& d : m_displays) d.reset();
      for (auto& k : m_keys) k.reset();
      for (auto& l : m_lamps) l.reset();
      m_timerControls.Destroy();
      break;
  }
  return CFacePanelDialog::WindowProc(msg, wParam, lParam);
}
