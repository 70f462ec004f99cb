#include "panels/pt_basic.h"

#include "bytes/bytes.h"
#include "device/status_models.h"
#include "panels/pt_host.h"

namespace core {
namespace {

constexpr int kSet = 0, kTimer = 1, kSetGeneral = 2, kRun = 3, kStop = 4;
constexpr uint32_t kStatusToProgramTimer = 1;
constexpr uint32_t kDelayMs = 500;

struct PanelKindTag {
  uint16_t kind;
  uint16_t tag;
};

void BasicPanelKinds(uint32_t model, PtSeries s, PanelKindTag out[5]) {
  const bool left = IsPtSetValueLeft(s);
  out[0] = left ? PanelKindTag{7, 1} : PanelKindTag{12, 0};
  out[1] = left ? PanelKindTag{8, 39} : PanelKindTag{7, 2};
  const bool kind1 = s == PtSeries::kGroupB || (s == PtSeries::k22or23 && model >= 0x2300);
  out[2] = PanelKindTag{static_cast<uint16_t>(kind1 ? 1 : 0), 0};
  out[3] = out[4] = PanelKindTag{17, 0};
}

double ToShown(double c, bool f) { return f ? c * 1.8 + 32.0 : c; }
double FromShown(double v, bool f) { return f ? (v - 32.0) / 1.8 : v; }

}  // namespace

PtBasicPage::PtBasicPage(uint32_t modelCode)
    : m_series(PtSeriesOf(modelCode)), m_regs(PtBasicRegistersOf(m_series)), m_bits(PtStatusBitsOf(m_series)) {
  PanelKindTag panels[5];
  BasicPanelKinds(modelCode, m_series, panels);
  for (int i = 0; i < 5; ++i) m_panels.emplace_back(kPtBasicPanelFirst + i, panels[i].kind, panels[i].tag);
}

PtBasicEffects PtBasicPage::TakeEffects() {
  PtBasicEffects out = std::move(m_fx);
  m_fx = PtBasicEffects();
  return out;
}

void PtBasicPage::SetKey(int i, bool shown, bool enabled) {
  if (!m_keys[i].exists) return;
  m_keys[i].shown = shown;
  m_keys[i].enabled = enabled;
}

void PtBasicPage::SetPanel(int i, bool shown, bool enabled) {
  if (!m_panelItems[i].exists) return;
  m_panelItems[i].shown = shown;
  m_panelItems[i].enabled = enabled;
}

void PtBasicPage::Lamp(int group, int index, bool on) {
  if (group == 0 || group == 1) {
    m_pictures[group][index] = (on ? 102 : 101) + 2 * index;
  } else if (group == 4) {
    int lit = 105 + index;
    if (index == 4) lit = IsPtSetValueLeft(m_series) ? 104 : 109;
    m_pictures[4][index] = on ? lit : 110;
  } else if (group == 5) {
    m_pictures[5][0] = 284 + (on ? 1 : 0);
  } else if (group == 6) {
    m_pictures[6][0] = 286 + (on ? 1 : 0);
  }
}

void PtBasicPage::Selector2(int selector) {
  static const int kPairs[5][2] = {{116, 118}, {115, 118}, {117, 118}, {117, 118}, {115, 116}};
  if (selector < 0 || selector > 4) return;
  m_pictures[2][0] = kPairs[selector][0];
  m_pictures[2][1] = kPairs[selector][1];
}

void PtBasicPage::Picture3(uint16_t mode) {
  static const int kIndex[4] = {3, 1, 2, 0};
  if (mode < 4 && !IsPtSeries2x(m_series)) m_pictures[3][0] = 181 + kIndex[mode];
}

void PtBasicPage::Create(const PtBasicHost& host) {
  m_created = true;
  if (m_series != PtSeries::kOther && !IsPtSeries2x(m_series)) {
    for (int i = 0; i < 3; ++i) Lamp(1, i, false);
    for (int i = 0; i < 2; ++i) Lamp(0, i, false);
    m_pictures[3][0] = 181 + 3;
  }
  if (IsPtSetValueLeft(m_series)) Lamp(6, 0, false);
  Lamp(5, 0, false);
  if (m_series != PtSeries::kOther) {
    for (int i = 0; i < 5; ++i) m_panelItems[i] = Item{true, true, true};
    const int sv = SetValuePanel();
    m_panels[sv].SetEditable(true);
    if (!host.hasRange) {
      if (host.fahrenheit)
        m_panels[sv].SetBounds(true, -58, 482);
      else
        m_panels[sv].SetBounds(true, -50, 250);
      m_panels[sv].SetValue(10.0);
    }
    if (IsPtSetValueLeft(m_series)) {
      m_panels[1].SetEditable(true);
      m_panels[1].SetBounds(true, 0, 5);
    }
  }
  m_keys[kSet] = m_keys[kTimer] = m_keys[kRun] = Item{true, true, true};
  m_keys[kSetGeneral] = Item{IsPtSetValueLeft(m_series), true, true};
  m_keys[kStop] = Item{true, false, true};
  m_run = PtRunCommand::kFirstRecord;
}

void PtBasicPage::OnKey(uint32_t id) {
  if (id < kPtBasicKeyFirst || id > kPtBasicKeyFirst + 4) return;
  const int k = static_cast<int>(id - kPtBasicKeyFirst);
  if (m_series == PtSeries::kOther) return;
  switch (k) {
    case kSet:
      m_keys[kSet].enabled = false;
      m_panels[SetValuePanel()].SetEditMode(true);
      break;
    case kTimer:
      m_timerWindow = true;
      m_fx.openTimerWindow = true;
      m_panels[SetValuePanel()].SetEditMode(false);
      if (IsPtSetValueLeft(m_series)) m_panels[0].SetEditMode(false);
      for (int i = 0; i < 5; ++i) SetKey(i, false, false);
      for (int i = 0; i < 5; ++i) SetPanel(i, false, false);
      break;
    case kSetGeneral:
      if (!IsPtSetValueLeft(m_series)) return;
      m_keys[kSetGeneral].enabled = false;
      m_panels[1].SetEditMode(true);
      break;
    case kRun:
    case kStop: {
      m_panels[1].SetEditMode(false);
      m_panels[0].SetEditMode(false);
      // A series that needs it clears the device's notice word first; the
      // packet queue keeps the run write behind it.
      if (m_regs.runPrefix != 0) m_fx.requests.push_back(PtRequest::Write(m_regs.runPrefix, 1, pt_kind::kBasicWrite));
      m_fx.requests.push_back(PtRequest::Write(m_regs.run, k == kRun ? 1 : 0, pt_kind::kBasicWrite));
      break;
    }
  }
}

void PtBasicPage::OnValueEdit(uint32_t wParam, int32_t code) {
  if (code == kPtEditStarted) {
    const int panel = static_cast<int>(wParam) - static_cast<int>(kPtBasicPanelFirst);
    for (int i = 0; i < 5; ++i)
      if (i != panel && m_panels[i].Editing()) m_panels[i].SetEditMode(false);
    if (IsPtSetValueLeft(m_series)) {
      if (panel == 0) m_keys[kSet].enabled = false;
      if (panel == 1) m_keys[kSetGeneral].enabled = false;
    } else if (panel == 1) {
      m_keys[kSet].enabled = false;
    }
  } else if (code == kPtEditEnded && !m_timerWindow) {
    if (wParam == 1 || !IsPtSetValueLeft(m_series))
      m_keys[kSet].enabled = true;
    else if (wParam == 39)
      m_keys[kSetGeneral].enabled = true;
  }
}

void PtBasicPage::OnValueEntered(uint32_t panelId, int32_t value, const PtBasicHost& host) {
  if (m_series == PtSeries::kOther) return;
  const int panel = static_cast<int>(panelId) - static_cast<int>(kPtBasicPanelFirst);
  if (panel == SetValuePanel()) {
    m_fx.requests.push_back(PtRequest::WriteDouble(m_regs.setValue, FromShown(value / 10.0, host.fahrenheit)));
  } else if (panel == 1 && IsPtSetValueLeft(m_series) && value != -1 && value >= 0 && value <= 0xFFFF) {
    m_fx.requests.push_back(
        PtRequest::Write(m_regs.generalSetting, static_cast<uint16_t>(value), pt_kind::kBasicWrite));
  }
}

void PtBasicPage::FixedMode() {
  if (m_regs.fixedMode != 0) m_fx.timers.push_back({m_regs.fixedModeTimer, kDelayMs});
}

void PtBasicPage::ReadTime(bool on, uint32_t delayMs) {
  m_fx.timers.push_back({on ? m_regs.onTimeTimer : m_regs.offTimeTimer, delayMs});
}

void PtBasicPage::OnStatus(const StatusRecord& r, const PtBasicHost& host) {
  if (m_run == PtRunCommand::kInactive || !m_created) return;
  if (host.notices && host.notices->ShouldArmShow())
    m_fx.hostTimers.push_back({pt_host_timer::kShow, pt_host_timer::kShowMs});
  if (m_timerWindow || m_series == PtSeries::kOther) return;  // the timer window takes the record

  if (IsPtGroupAB(m_series)) {
    const bool program = m_bits.program.In(r);
    if (m_run == PtRunCommand::kNormal) {
      if (program) {
        m_run = PtRunCommand::kFirstRecord;
      } else {
        const uint16_t mode = GetU16BE(r.bytes + 54);
        if (mode != GetU16BE(m_shown.bytes + 54) || !m_first) Picture3(mode);
        WaitRules(r);
      }
    } else if (m_run == PtRunCommand::kWaitFixedMode) {
      Values(r, host);
      m_shown = r;
      return;
    }
    if (m_run == PtRunCommand::kFirstRecord) {
      StateZero(r, host);
      if (m_run == PtRunCommand::kInactive) return;
    }
  } else {
    if (m_run == PtRunCommand::kFirstRecord) {
      m_run = PtRunCommand::kNormal;
      if (host.notices) host.notices->Enable();
    }
    WaitRules(r);
  }
  LampsAndNotices(r, host);
  RunState(r);
  Values(r, host);
  m_shown = r;
}

void PtBasicPage::StateZero(const StatusRecord& r, const PtBasicHost& host) {
  const bool program = m_bits.program.In(r);
  const bool run = m_bits.run.In(r);
  if (program && !run) {
    FixedMode();
    m_run = PtRunCommand::kWaitFixedMode;
  } else if (program) {
    m_fx.timers.push_back({kStatusToProgramTimer, kDelayMs});
    m_run = PtRunCommand::kInactive;
  } else {
    m_run = PtRunCommand::kNormal;
    if (host.notices && !host.notices->Enabled()) {
      host.notices->Enable();
      if (!run) FixedMode();
    }
  }
}

void PtBasicPage::WaitRules(const StatusRecord& r) {
  const bool onNow = m_bits.waitOn.In(r), onWas = m_bits.waitOn.In(m_shown);
  const bool offNow = m_bits.waitOff.In(r), offWas = m_bits.waitOff.In(m_shown);
  const bool series = IsPtSeries2x(m_series);
  const bool R = m_runState;
  if (onNow && !onWas) {
    Lamp(4, 2, true);
    ReadTime(true, kDelayMs);
    m_showOnTime = true;
  } else if (!onNow && onWas) {
    if (offNow) {
      if (R) {
        Selector2(0);
        m_panels[3].SetValue(series ? m_offTime : 0);
        m_panels[4].SetValue(series ? 0 : m_offTime);
      }
    } else if (R) {
      Selector2(2);
      m_panels[3].SetValue(0);
      SetPanel(3, false, m_panelItems[3].enabled);
      if (series) m_panels[4].SetValue(0);
    } else if (series) {
      m_panels[3].SetValue(0);
    }
    Lamp(4, 2, false);
  }
  if (R && m_showOnTime && m_onTime != 0) {
    m_showOnTime = false;
    m_panels[3].SetValue(m_onTime);
    Selector2(1);
  }
  if (offNow && !offWas) {
    Lamp(4, 3, true);
    ReadTime(false, kDelayMs);
    m_showOffTime = true;
  } else if (!offNow && offWas) {
    if (onNow) {
      if (R) {
        Selector2(1);
        if (series) {
          SetPanel(3, true, true);
          m_panels[3].SetValue(m_onTime);
        } else {
          m_panels[3].SetValue(0);
          m_panels[4].SetValue(m_onTime);
        }
        if (series) m_panels[4].SetValue(0);
      }
    } else if (R) {
      Selector2(2);
      m_panels[3].SetValue(0);
      SetPanel(3, false, m_panelItems[3].enabled);
      m_panels[4].SetValue(0);
    }
    Lamp(4, 3, false);
  }
  if (R && m_showOffTime) {
    m_showOffTime = false;
    if (!onNow) {
      Selector2(0);
      SetPanel(3, true, true);
      m_panels[3].SetValue(m_offTime);
    } else if (m_onTime != 0) {
      m_panels[3].SetValue(m_onTime);
    }
  }
  if (R) {
    const double t2 = GetF64LE(r.bytes + 32), t1 = GetF64LE(r.bytes + 24);
    const bool hold = r.GetU8(41) != 0;
    if (t2 != GetF64LE(m_shown.bytes + 32) && ((!onNow && !offNow) || hold)) m_panels[4].SetValue(t2);
    if (series && t1 != GetF64LE(m_shown.bytes + 24) && ((!onNow && !offNow) || hold)) m_panels[3].SetValue(t1);
  }
}

void PtBasicPage::LampsAndNotices(const StatusRecord& r, const PtBasicHost& host) {
  for (int i = 0; i < 5; ++i)
    if (m_bits.lamp4[i].mask != 0) Lamp(4, i, m_bits.lamp4[i].In(r));
  for (int i = 0; i < 3; ++i)
    if (m_bits.lamp1[i].mask != 0) Lamp(1, i, m_bits.lamp1[i].In(r));
  for (int i = 0; i < 2; ++i)
    if (m_bits.lamp0[i].mask != 0) Lamp(0, i, m_bits.lamp0[i].In(r));
  if (m_bits.picture6.mask != 0) Lamp(6, 0, m_bits.picture6.In(r));
  if (!host.notices) return;
  const struct {
    PtBit bit;
    uint16_t code;
  } notices[2] = {{m_bits.notice2, 2}, {m_bits.noticeSeries, m_bits.noticeSeriesCode}};
  for (const auto& n : notices) {
    const bool now = n.bit.In(r), was = n.bit.In(m_shown);
    if (now && !was && m_first) host.notices->ConditionSet(n.code);
    if (!now && was && host.notices->ConditionEnded(n.code))
      m_fx.hostTimers.push_back({pt_host_timer::kCloseEnded, pt_host_timer::kCloseEndedMs});
  }
}

void PtBasicPage::RunState(const StatusRecord& r) {
  const bool run = m_bits.run.In(r);
  if (m_first && run == m_runState) return;
  m_first = true;
  m_runState = run;
  if (!run) {
    SetKey(kStop, false, false);
    SetKey(kRun, true, true);
    Selector2(4);
    m_panels[3].SetValue(0);
    SetPanel(3, true, true);
  } else {
    SetKey(kRun, false, false);
    SetKey(kStop, true, true);
    if (!m_bits.waitOn.In(r) && !m_bits.waitOff.In(r)) {
      SetPanel(3, false, m_panelItems[3].enabled);
      Selector2(3);
    }
  }
}

void PtBasicPage::ShowTemp(int panel, double celsius, const PtBasicHost& host) {
  m_panels[panel].SetValue(ToShown(celsius, host.fahrenheit));
}

void PtBasicPage::Values(const StatusRecord& r, const PtBasicHost& host) {
  const bool series = IsPtSeries2x(m_series);
  auto changed = [&](size_t offset, size_t width, int panel) {
    if (!m_valuesShown) return true;
    for (size_t i = 0; i < width; ++i)
      if (r.bytes[offset + i] != m_shown.bytes[offset + i]) return true;
    return series && panel >= 0 && m_panels[panel].DisplayText().empty();
  };
  const double sv = GetF64LE(r.bytes), pv = GetF64LE(r.bytes + 8);
  const uint32_t output = r.GetU32(16);
  const double general = GetU16BE(r.bytes + 48);
  const int svPanel = SetValuePanel();
  if (changed(0, 8, svPanel)) ShowTemp(svPanel, sv, host);
  if (IsPtSetValueLeft(m_series)) {
    if (changed(48, 2, 1)) m_panels[1].SetValue(general);
    Lamp(5, 0, output != 0);
  } else if (m_series == PtSeries::kGroupB) {
    if (changed(16, 4, 0)) m_panels[0].SetValue(output);
  } else {
    if (changed(16, 4, 0)) m_panels[0].SetValue(output / 1.2);
    Lamp(5, 0, output != 0);
  }
  if (changed(8, 8, 2)) ShowTemp(2, pv, host);
  m_valuesShown = true;
}

void PtBasicPage::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count,
                              const PtBasicHost&) {
  if (m_run == PtRunCommand::kInactive || data == nullptr) return;
  const bool echo6 = function == 6 && count >= 5;
  const bool echo16 = function == 16 && count >= 3;
  const uint16_t reg = (echo6 || echo16) ? GetU16BE(data + 1) : 0;
  if (kind == pt_kind::kBasicWrite) {
    if (echo6 && m_run == PtRunCommand::kWaitFixedMode && m_regs.fixedMode != 0 && reg == m_regs.fixedMode)
      m_run = PtRunCommand::kNormal;
    return;
  }
  if (kind == pt_kind::kOnTimeWrite || kind == pt_kind::kOffTimeWrite) {
    if (echo16 && reg == m_regs.onTime) ReadTime(true, kDelayMs);
    if (echo16 && reg == m_regs.offTime) ReadTime(false, kDelayMs);
    if (echo6 && m_runState && !m_bits.waitOn.In(m_shown)) {
      const uint16_t value = GetU16BE(data + 3);
      if (reg == m_regs.offSwitch && value == 0) {
        SetPanel(3, false, m_panelItems[3].enabled);
        m_panels[4].SetValue(0);
      } else if (reg == m_regs.onSwitch && value != 0) {
        m_panels[4].SetValue(0);
      }
    }
    return;
  }
  if ((kind == pt_kind::kOnTimeRead || kind == pt_kind::kOffTimeRead) && function == 4 && count == 4 &&
      !m_timerWindow) {
    const uint32_t t = GetU32LE(data);
    const bool onSet = m_bits.waitOn.In(m_shown);
    if (kind == pt_kind::kOnTimeRead) {
      m_onTime = t;
      if (m_runState) SetPanel(3, true, true);
      if (onSet) m_panels[3].SetValue(t);
    } else {
      m_offTime = t;
      if (onSet) {
        m_panels[3].SetValue(m_onTime);
        m_panels[4].SetValue(t);
      } else if (m_bits.waitOff.In(m_shown)) {
        m_panels[3].SetValue(t);
      }
    }
  }
}

void PtBasicPage::OnTimer(uint32_t id, const PtBasicHost&) {
  switch (id) {
    case 1: m_fx.pageRequests.push_back(kPtPageRequestProgram); break;
    case 3:
    case 5: m_fx.requests.push_back(PtRequest::Read(id == 3 ? 984 : 994, 2, pt_kind::kOnTimeRead)); break;
    case 4:
    case 6: m_fx.requests.push_back(PtRequest::Read(id == 4 ? 986 : 996, 2, pt_kind::kOffTimeRead)); break;
    case 7:
    case 8: m_fx.requests.push_back(PtRequest::Write(id == 7 ? 991 : 1001, 2, pt_kind::kBasicWrite)); break;
  }
}

void PtBasicPage::OnTimerWindowClosed(uint32_t bits) {
  m_timerWindow = false;
  m_fx.closeTimerWindow = true;
  for (int i = 0; i < 5; ++i) {
    if ((i == kRun && m_runState) || (i == kStop && !m_runState)) continue;
    SetKey(i, true, true);
  }
  for (int i = 0; i < 5; ++i) {
    if (i == 3 && m_runState && (bits & 3) == 0) continue;
    SetPanel(i, true, true);
  }
}

void PtBasicPage::OnNoticeClosed() {
  // Clearing the stored notice byte lets the next record raise every
  // condition that is still set.
  // Only the notice bits: the same byte carries the wait bits, whose edges
  // must not fire again.
  m_shown.bytes[m_bits.notice2.byte] &= static_cast<uint8_t>(~m_bits.notice2.mask);
  m_shown.bytes[m_bits.noticeSeries.byte] &= static_cast<uint8_t>(~m_bits.noticeSeries.mask);
}

void PtBasicPage::Refresh(const PtBasicHost& host) {
  if (m_series == PtSeries::kOther) return;
  const int sv = SetValuePanel();
  // A change of scale before the range pair came moves the default bounds
  // and the values shown into the new scale as well.
  if (host.hasRange)
    m_panels[sv].SetBounds(true, TruncToI32(ToShown(host.rangeLow, host.fahrenheit)),
                           TruncToI32(ToShown(host.rangeHigh, host.fahrenheit)));
  else if (host.fahrenheit)
    m_panels[sv].SetBounds(true, -58, 482);
  else
    m_panels[sv].SetBounds(true, -50, 250);
  if (host.hasRange || m_valuesShown) ShowTemp(sv, GetF64LE(m_shown.bytes), host);
  if (m_valuesShown) ShowTemp(2, GetF64LE(m_shown.bytes + 8), host);
}

}  // namespace core
