#include "panels/pt_config_pages.h"

#include "bytes/bytes.h"
#include "panels/pt_panel.h"

namespace core {

std::string PtConfPanel::Text() const { return hasValue ? PtPanelValueText(kind, value) : std::string(); }

PtConfGeneral::PtConfGeneral(const PtConfigHost& host) : m_group(host.Group()) {
  PtConfPanel& p3 = m_panels[0];
  p3.id = kPanel3;
  if (m_group != PtConfigGroup::kA) {
    p3.exists = p3.visible = true;
    if (m_group == PtConfigGroup::kB) {
      p3.kind = 8;
      p3.tag = 15;
    }
    p3.boundsOn = true;
    p3.bounds = {0, 5};
  }
  PtConfPanel& p4 = m_panels[1];
  p4.id = kPanel4;
  p4.exists = p4.visible = true;
  p4.kind = 8;
  p4.tag = 17;
  p4.boundsOn = true;
  p4.bounds = {0, 1};
}

PtRect PtConfGeneral::PanelRect(int i) const {
  if (i == 0) return {39, 71, 280, 109};
  return m_group == PtConfigGroup::kA ? PtRect{39, 94, 280, 132} : PtRect{39, 120, 280, 158};
}

void PtConfGeneral::PanelOrigin(int i, int* x, int* y) const {
  *x = i == 0 ? 202 : 213;
  *y = i == 0 ? 12 : 10;
}

int PtConfGeneral::Background() const {
  if (m_group == PtConfigGroup::kA) return 147;
  if (m_group == PtConfigGroup::kB) return 117;
  return 0;
}

void PtConfGeneral::OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count) {
  if (!PtConfigReplyFits(kind, count) || data == nullptr) return;
  const double v = GetU16BE(data);
  if (kind == pt_kind::kGeneral3 && m_group == PtConfigGroup::kB && m_panels[0].exists) m_panels[0].Show(v);
  if (kind == pt_kind::kGeneral4 && m_panels[1].exists) m_panels[1].Show(v);
}

void PtConfGeneral::OnValueEntered(uint32_t id, int32_t value) {
  if (id != kPanel3 && id != kPanel4) return;
  const int i = id == kPanel3 ? 0 : 1;
  if (!m_panels[i].exists) return;
  m_entered[i] = static_cast<int16_t>(value);
  m_panels[i].Show(m_entered[i]);
}

std::vector<PtRequest> PtConfGeneral::Save(const PtConfigHost& host) const {
  std::vector<PtRequest> out;
  if (!IsPtConfigAB(host.Group())) return out;
  static constexpr uint16_t kRegister[2] = {3, 4};
  static constexpr uint16_t kKind[2] = {pt_kind::kGeneral3, pt_kind::kGeneral4};
  for (int i = 0; i < 2; ++i)
    if (m_entered[i] != -1)
      out.push_back(PtRequest::Write(kRegister[i], static_cast<uint16_t>(m_entered[i]), kKind[i]));
  return out;
}

PtConfCalibration::PtConfCalibration(const PtConfigHost& host) {
  for (int i = 0; i < kPtCalibrationPanels; ++i) {
    PtConfPanel& p = m_panels[i];
    p.id = kFirstPanel + i;
    p.kind = 7;
    p.tag = static_cast<uint16_t>(5 + i);
    p.exists = p.visible = true;
    // Bounded from the start: the defaults until the range pair is known,
    // the pair once it is, so no entry waits for a refresh to be held.
    p.boundsOn = true;
    p.bounds = PtTemperatureBounds(host);
  }
}

PtRect PtConfCalibration::PanelRect(int i) {
  const int column = i / 3, row = i % 3;
  const int left = column == 0 ? 30 : 162;
  const int top = 30 + 62 * row;
  return {left, top, left + 128, top + 47};
}

void PtConfCalibration::ShowAll(const PtConfigHost& host) {
  for (int i = 0; i < kPtCalibrationPanels; ++i)
    if (m_known[i]) m_panels[i].Show(PtToShown(m_celsius[i], host.fahrenheit));
}

void PtConfCalibration::OnReadReply(int item, const uint8_t* data, uint32_t count, const PtConfigHost& host) {
  if (item != 0 || data == nullptr || count != kPtCalibrationBytes) return;
  for (int i = 0; i < kPtCalibrationPanels; ++i) {
    m_celsius[i] = GetF64LE(data + 8 * kPtCalibrationSlot[i]);
    m_known[i] = true;
  }
  ShowAll(host);
}

void PtConfCalibration::OnValueEntered(uint32_t id, int32_t value, const PtConfigHost& host) {
  if (id < kFirstPanel || id >= kFirstPanel + kPtCalibrationPanels) return;
  const int i = static_cast<int>(id - kFirstPanel);
  const double shown = value / 10.0;
  m_celsius[i] = PtFromShown(shown, host.fahrenheit);
  m_known[i] = true;
  m_modified[i] = true;
  m_panels[i].Show(shown);
}

void PtConfCalibration::Refresh(const PtConfigHost& host) {
  const PtBounds b = PtTemperatureBounds(host);
  for (PtConfPanel& p : m_panels) {
    p.boundsOn = true;
    p.bounds = b;
  }
  ShowAll(host);
}

std::vector<PtRequest> PtConfCalibration::Save(const PtConfigHost& host) const {
  std::vector<PtRequest> out;
  if (host.Group() == PtConfigGroup::kNone) return out;
  for (int i = 0; i < kPtCalibrationPanels; ++i) {
    if (!m_modified[i]) continue;
    uint8_t bytes[8];
    PutF64LE(bytes, m_celsius[i]);
    out.push_back(PtRequest::WriteBlock(PtCalibrationWriteRegister(i), bytes, 8, PtCalibrationWriteKind(i)));
  }
  return out;
}

}  // namespace core
