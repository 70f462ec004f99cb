#include "panels/pt_timer_window.h"

#include "bytes/bytes.h"

namespace core {

PtTimerWindow::PtTimerWindow(uint32_t modelCode)
    : m_series(PtSeriesOf(modelCode)), m_regs(PtBasicRegistersOf(m_series)), m_bits(PtStatusBitsOf(m_series)) {
  m_panels.emplace_back(kPtTimerPanelOn, 10, 11);
  m_panels.emplace_back(kPtTimerPanelOff, 10, 12);
  for (PtPanelEditor& p : m_panels) p.ShowText("", false);
}

PtTimerWindow::Effects PtTimerWindow::TakeEffects() {
  Effects out = std::move(m_fx);
  m_fx = Effects();
  return out;
}

void PtTimerWindow::OnStatus(const StatusRecord& r) {
  if (m_series == PtSeries::kOther) return;
  const bool on = m_bits.waitOn.In(r), off = m_bits.waitOff.In(r);
  if (!m_first || on != m_onBit) m_panels[0].ShowToggle(on);
  if (!m_first || off != m_offBit) m_panels[1].ShowToggle(off);
  m_onBit = on;
  m_offBit = off;
  if (m_first) return;
  m_first = true;
  m_onSwitch = on ? 1 : 0;
  m_offSwitch = off ? 1 : 0;
  for (PtPanelEditor& p : m_panels) {
    p.SetEditable(true);
    p.ShowText("", false);
  }
  m_fx.requests.push_back(PtRequest::Read(m_regs.onTime, 2, pt_kind::kOnTimeRead));
  m_fx.timers.push_back({kPtTimerFirstReadTimer, 500});
}

void PtTimerWindow::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  if (function != 4 || count != 4 || data == nullptr) return;
  const uint32_t t = GetU32LE(data);
  if (kind == pt_kind::kOnTimeRead) {
    m_onTime = static_cast<int32_t>(t);
    m_panels[0].SetValue(t);
  } else if (kind == pt_kind::kOffTimeRead) {
    m_offTime = static_cast<int32_t>(t);
    m_panels[1].SetValue(t);
  }
}

void PtTimerWindow::OnValueEdit(uint32_t wParam, int32_t code) {
  if (code != kPtEditStarted) return;
  const int other = wParam == kPtTimerPanelOn ? 1 : 0;
  m_panels[other].SetEditMode(false);
}

void PtTimerWindow::OnValueEntered(uint32_t panelId, int32_t minutes) {
  if (panelId != kPtTimerPanelOn && panelId != kPtTimerPanelOff) return;
  const int i = panelId == kPtTimerPanelOn ? 0 : 1;
  const int32_t seconds = TruncToI32(static_cast<double>(minutes) * 60.0);
  (i == 0 ? m_onModified : m_offModified) = true;
  (i == 0 ? m_onTime : m_offTime) = seconds;
  m_panels[i].SetValue(seconds);
}

PtRequest PtTimerWindow::TimeWrite(bool on, int32_t seconds) const {
  uint8_t data[4];
  PutU32LE(data, static_cast<uint32_t>(seconds));
  return PtRequest::WriteBlock(on ? m_regs.onTime : m_regs.offTime, data, 4,
                               on ? pt_kind::kOnTimeWrite : pt_kind::kOffTimeWrite);
}

void PtTimerWindow::OnKey(uint32_t id) {
  if (m_saving) return;
  if (id == kPtTimerCloseKey) {
    m_fx.closed = true;
    m_fx.switchBits = (m_onBit ? 2u : 0u) | (m_offBit ? 1u : 0u);
    return;
  }
  if (id != kPtTimerSaveKey || m_series == PtSeries::kOther) return;
  m_steps.clear();
  uint32_t bits = 0;
  const bool onTimeWritten = m_onModified;
  if (m_onModified) m_steps.push_back({0, TimeWrite(true, m_onTime)});
  bool onBit = m_onSwitch != 0;
  if (m_panels[0].ToggleModified()) {
    const bool want = m_panels[0].ToggleState();
    if (want != (m_onSwitch != 0)) {
      m_steps.push_back({0, PtRequest::Write(m_regs.onSwitch, want ? 1 : 0, pt_kind::kOnTimeWrite)});
      onBit = want;
    }
  }
  if (onBit) bits |= 2;
  const bool offTimeWritten = m_offModified;
  if (m_offModified) m_steps.push_back({onTimeWritten ? 1000u : 0u, TimeWrite(false, m_offTime)});
  bool offBit = m_offSwitch != 0;
  if (m_panels[1].ToggleModified()) {
    const bool want = m_panels[1].ToggleState();
    if (want != (m_offSwitch != 0)) {
      m_steps.push_back(
          {offTimeWritten ? 500u : 0u, PtRequest::Write(m_regs.offSwitch, want ? 1 : 0, pt_kind::kOffTimeWrite)});
      offBit = want;
    }
  }
  if (offBit) bits |= 1;
  m_saveBits = bits;
  m_saving = true;
  // The first step never waits.
  if (!m_steps.empty()) m_steps.front().delayMs = 0;
  RunSteps();
}

void PtTimerWindow::RunSteps() {
  while (!m_steps.empty()) {
    if (m_steps.front().delayMs != 0) {
      m_fx.timers.push_back({kPtTimerSaveStepTimer, m_steps.front().delayMs});
      m_steps.front().delayMs = 0;
      return;
    }
    m_fx.requests.push_back(m_steps.front().request);
    m_steps.erase(m_steps.begin());
  }
  m_saving = false;
  m_fx.closed = true;
  m_fx.switchBits = m_saveBits;
}

void PtTimerWindow::OnTimer(uint32_t id) {
  if (id == kPtTimerFirstReadTimer) {
    m_fx.requests.push_back(PtRequest::Read(m_regs.offTime, 2, pt_kind::kOffTimeRead));
  } else if (id == kPtTimerSaveStepTimer && m_saving) {
    RunSteps();
  }
}

}  // namespace core
