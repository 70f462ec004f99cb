#include "panels/pt_config_dio.h"

namespace core {

// ---- digital inputs

PtConfDioInputs::PtConfDioInputs() {
  for (int i = 0; i < kButtons; ++i) m_buttons[i] = PtConfButton{true, i % 2 == 0, true};
}

int PtConfDioInputs::ButtonBitmap(int i) {
  static constexpr int kBitmap[4] = {115, 116, 113, 114};
  return kBitmap[i % 4];
}

void PtConfDioInputs::ButtonPosition(int i, int* x, int* y) {
  *x = i < 4 ? 20 : 168;
  *y = i % 4 < 2 ? 55 : 88;
}

void PtConfDioInputs::ShowMode(int input) {
  const DigitalInputBlock* b = m_blocks[input];
  if (b == nullptr || b->mode > 2) return;  // another value leaves the pictures
  const bool firstOn = b->mode == 0, secondOn = b->mode == 1;
  PtConfButton* k = &m_buttons[4 * input];
  k[0].shown = !firstOn;
  k[1].shown = firstOn;
  k[2].shown = !secondOn;
  k[3].shown = secondOn;
}

void PtConfDioInputs::SetData(DigitalInputBlock* block, uint16_t kind) {
  if (kind != pt_kind::kInput1 && kind != pt_kind::kInput2) return;
  const int input = kind - pt_kind::kInput1;
  if (block != nullptr) m_blocks[input] = block;
  ShowMode(input);
}

void PtConfDioInputs::OnButton(uint32_t id) {
  if (id < kFirstButton || id >= kFirstButton + kButtons) return;
  const int index = static_cast<int>(id - kFirstButton);
  const int input = index / 4;
  DigitalInputBlock* b = m_blocks[input];
  if (b == nullptr) return;
  // An off picture switches its function on (and the other off); an on
  // picture switches it off.
  static constexpr uint16_t kMode[4] = {0, 2, 1, 2};
  b->mode = kMode[index % 4];
  m_modified[input] = true;
  ShowMode(input);
}

// ---- one digital output

PtConfDioOutput::PtConfDioOutput(const PtConfigHost& host) {
  for (int i = 0; i < 2 * kFunctions; ++i) m_buttons[i] = PtConfButton{true, i % 2 == 0, true};
  m_buttons[20] = PtConfButton{true, true, true};
  m_buttons[21] = PtConfButton{true, false, false};
  m_temperature.id = kTemperaturePanel;
  m_temperature.kind = 7;
  m_temperature.exists = true;
  m_temperature.boundsOn = true;
  m_temperature.bounds = PtTemperatureBounds(host);
  m_whole.id = kWholePanel;
  m_whole.kind = 8;
  m_whole.exists = true;
  m_whole.boundsOn = true;
  m_whole.bounds = {1, 4};
}

int PtConfDioOutput::ButtonBitmap(int i, PtConfigGroup g) {
  static constexpr int kOff[kFunctions] = {125, 127, 129, 131, 133, 135, 145, 137, 139, 141};
  if (i == 20) return 123;
  if (i == 21) return 124;
  const int f = i / 2;
  int off = kOff[f];
  if (f == 9 && g == PtConfigGroup::kA) off = 143;
  return off + i % 2;
}

void PtConfDioOutput::ButtonPosition(int i, int* x, int* y) {
  if (i >= 2 * kFunctions || i / 2 == 9) {
    *x = i >= 2 * kFunctions ? 11 : 163;
    *y = 112;
    return;
  }
  const int f = i / 2;
  *x = 11 + 76 * (f % 3);
  *y = 7 + 35 * (f / 3);
}

DigitalOutputBlock* PtConfDioOutput::Shown() const {
  if (m_kind < pt_kind::kOutput1 || m_kind > pt_kind::kOutput3) return nullptr;
  return m_blocks[m_kind - pt_kind::kOutput1];
}

void PtConfDioOutput::SelectValue(bool second, const PtConfigHost& host) {
  m_second = second;
  m_buttons[20].shown = m_buttons[20].enabled = !second;
  m_buttons[21].shown = m_buttons[21].enabled = second;
  const DigitalOutputBlock* b = Shown();
  if (b != nullptr) m_temperature.Show(PtToShown(second ? b->value2 : b->value1, host.fahrenheit));
}

void PtConfDioOutput::ShowFunction(uint16_t f, const PtConfigHost& host) {
  for (int k = 0; k < kFunctions; ++k) {
    m_buttons[2 * k].shown = k != f;
    m_buttons[2 * k + 1].shown = k == f;
  }
  SelectValue(false, host);
  m_temperature.visible = f <= 5;
  m_whole.visible = f == 6 || f == 7;
  if (f == 6 || f == 7) {
    m_whole.bounds = {1, f == 6 ? 4 : 2};
    DigitalOutputBlock* b = Shown();
    // A value the function cannot take (a temperature of the function
    // before, 25.0) becomes the first it can, in the block as on the
    // panel, so the block written is the one shown.
    if (b != nullptr && !(b->value1 >= m_whole.bounds.low && b->value1 <= m_whole.bounds.high &&
                          b->value1 == static_cast<int>(b->value1)))
      b->value1 = m_whole.bounds.low;
    m_whole.Show(b != nullptr ? b->value1 : m_whole.bounds.low);
  }
}

void PtConfDioOutput::RefreshValues(uint16_t kind, DigitalOutputBlock* block, const PtConfigHost& host) {
  m_temperature.boundsOn = true;
  m_temperature.bounds = PtTemperatureBounds(host);
  if (kind != 0) {
    m_kind = kind;
    if (block != nullptr && kind >= pt_kind::kOutput1 && kind <= pt_kind::kOutput3)
      m_blocks[kind - pt_kind::kOutput1] = block;
  }
  const DigitalOutputBlock* b = Shown();
  if (b != nullptr) {
    // A change of scale keeps the value the panel edits; a new block or tab starts at the first.
    const bool second = kind == 0 && m_second && (b->function == 2 || b->function == 5);
    ShowFunction(b->function, host);
    if (second) SelectValue(true, host);
  } else {
    ShowFunction(kNoFunction, host);
  }
}

void PtConfDioOutput::OnButton(uint32_t id, const PtConfigHost& host) {
  DigitalOutputBlock* b = Shown();
  if (b == nullptr || id < kFirstButton) return;
  const uint32_t index = id - kFirstButton;
  if (index < 2 * kFunctions) {
    const uint16_t f = index % 2 == 0 ? static_cast<uint16_t>(index / 2) : kNoFunction;
    b->function = f;
    ShowFunction(f, host);
    m_modified[m_kind - pt_kind::kOutput1] = true;
    return;
  }
  // Only the two toggles follow the pictures; 2862-2864 do nothing.
  if ((id == kToggleFirst || id == kToggleSecond) && (b->function == 2 || b->function == 5))
    SelectValue(id == kToggleFirst, host);
}

void PtConfDioOutput::OnValueEntered(uint32_t id, int32_t value, const PtConfigHost& host) {
  DigitalOutputBlock* b = Shown();
  if (b == nullptr) return;
  if (id == kWholePanel) {
    // The panel posts only its own range; anything else keeps the value.
    if (b->function != 6 && b->function != 7) return;
    if (value < m_whole.bounds.low || value > m_whole.bounds.high) return;
    b->value1 = value;
    m_whole.Show(b->value1);
  } else if (id == kTemperaturePanel) {
    const double shown = value / 10.0;
    (m_second ? b->value2 : b->value1) = PtFromShown(shown, host.fahrenheit);
    m_temperature.Show(shown);
  } else {
    return;
  }
  m_modified[m_kind - pt_kind::kOutput1] = true;
}

// ---- times and temperatures

PtConfDioSet::PtConfDioSet(const PtConfigHost& host) {
  for (PtConfButton& b : m_items) b = PtConfButton{true, true, true};
  m_time.id = kTimePanel;
  m_time.kind = 10;
  m_time.tag = 13;
  m_time.exists = m_time.visible = true;
  m_temperature.id = kTemperaturePanel;
  m_temperature.kind = 7;
  m_temperature.tag = 14;
  m_temperature.exists = m_temperature.visible = true;
  Bounds(host);
}

int PtConfDioSet::ItemBitmap(int i) {
  static constexpr int kBitmap[kItems] = {110, 112, 110, 112, 111};
  return kBitmap[i];
}

void PtConfDioSet::ItemPosition(int i, int* x, int* y) {
  *x = 3 + 60 * i;
  *y = 25;
}

void PtConfDioSet::Bounds(const PtConfigHost& host) {
  m_temperature.boundsOn = true;
  m_temperature.bounds = PtTemperatureBounds(host);
}

void PtConfDioSet::SelectItem(int item, const PtConfigHost& host) {
  if (item < 0 || item >= kItems || !Arrived(item)) {
    for (PtConfButton& b : m_items) b.enabled = true;
    return;
  }
  m_current = item;
  for (int i = 0; i < kItems; ++i) m_items[i].enabled = i != item;
  const uint16_t minutes = item < 2 ? m_inputs[item]->minutes : m_outputs[item - 2]->minutes;
  m_time.Show(minutes * 60.0);
  m_temperature.visible = item >= 2;
  if (item >= 2) m_temperature.Show(PtToShown(m_outputs[item - 2]->temperature, host.fahrenheit));
}

void PtConfDioSet::OnInput(uint16_t kind, DigitalInputBlock* block, const PtConfigHost& host) {
  Bounds(host);
  if ((kind == pt_kind::kInput1 || kind == pt_kind::kInput2) && block != nullptr)
    m_inputs[kind - pt_kind::kInput1] = block;
}

void PtConfDioSet::OnOutput(uint16_t kind, DigitalOutputBlock* block, const PtConfigHost& host) {
  Bounds(host);
  if (kind < pt_kind::kOutput1 || kind > pt_kind::kOutput3) return;
  if (block != nullptr) m_outputs[kind - pt_kind::kOutput1] = block;
  if (kind == pt_kind::kOutput3 && !m_firstSet) {
    m_firstSet = true;
    SelectItem(0, host);
  }
}

void PtConfDioSet::Refresh(const PtConfigHost& host) {
  Bounds(host);
  if (m_current >= 2 && Arrived(m_current))
    m_temperature.Show(PtToShown(m_outputs[m_current - 2]->temperature, host.fahrenheit));
}

void PtConfDioSet::OnButton(uint32_t id, const PtConfigHost& host) {
  const int item = id >= kFirstItem ? static_cast<int>(id - kFirstItem) : -1;
  SelectItem(item, host);
}

void PtConfDioSet::OnValueEntered(uint32_t id, int32_t value, const PtConfigHost& host) {
  if (m_current < 0 || !Arrived(m_current)) return;
  if (id == kTimePanel) {
    const uint16_t minutes = static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
    (m_current < 2 ? m_inputs[m_current]->minutes : m_outputs[m_current - 2]->minutes) = minutes;
    m_modified[m_current] = true;
    m_time.Show(minutes * 60.0);
  } else if (id == kTemperaturePanel && m_current >= 2) {
    const double shown = value / 10.0;
    m_outputs[m_current - 2]->temperature = PtFromShown(shown, host.fahrenheit);
    m_modified[m_current] = true;
    m_temperature.Show(shown);
  }
}

// ---- the menu page

PtConfDio::PtConfDio(const PtConfigHost& host) : m_reads(PtDioReads(host.Group())), m_do(host), m_set(host) {
  for (PtConfButton& t : m_tabs) t = PtConfButton{true, true, false};
}

void PtConfDio::MarkTab(int selected) {
  for (int i = 0; i < kTabs; ++i) m_tabs[i].enabled = i != selected;
}

void PtConfDio::OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count, const PtConfigHost& host) {
  if (!PtConfigReplyFits(kind, count) || PtConfigRoute(kind) != PtConfigTarget::kDio) return;
  if (kind == pt_kind::kInput1 || kind == pt_kind::kInput2) {
    DigitalInputBlock* b = &m_inputs[kind - pt_kind::kInput1];
    if (!DecodeInputBlock(data, count, b)) return;
    m_di.SetData(b, kind);
    m_set.OnInput(kind, b, host);
    return;
  }
  DigitalOutputBlock* b = &m_outputs[kind - pt_kind::kOutput1];
  if (!DecodeOutputBlock(data, count, b)) return;
  m_do.RefreshValues(kind, b, host);
  m_set.OnOutput(kind, b, host);
  if (kind == pt_kind::kOutput3 && !m_tabsEnabled) {
    m_tabsEnabled = true;
    OnTab(kFirstTab, host);
  }
}

void PtConfDio::OnTab(uint32_t id, const PtConfigHost& host) {
  if (!m_tabsEnabled || id < kFirstTab || id >= kFirstTab + kTabs) return;
  const int index = static_cast<int>(id - kFirstTab);
  if (index == 0) {
    m_front = SubPage::kInputs;
  } else if (index <= 3) {
    m_front = SubPage::kOutput;
    m_do.RefreshValues(static_cast<uint16_t>(pt_kind::kInput2 + index), nullptr, host);
  } else {
    m_front = SubPage::kSet;
  }
  MarkTab(index);
}

std::vector<PtRequest> PtConfDio::Save(const PtConfigHost& host) const {
  std::vector<PtRequest> out;
  if (!IsPtConfigAB(host.Group())) return out;
  for (int i = 0; i < 2; ++i) {
    if (!m_di.Modified(i) && !m_set.Modified(i)) continue;
    const std::vector<uint8_t> b = EncodeInputBlock(m_inputs[i]);
    out.push_back(PtRequest::WriteBlock(kPtInputRegister[i], b.data(), static_cast<int>(b.size()), pt_kind::kDioWrite));
  }
  for (int i = 0; i < 3; ++i) {
    if (!m_do.Modified(i) && !m_set.Modified(2 + i)) continue;
    const std::vector<uint8_t> b = EncodeOutputBlock(m_outputs[i]);
    out.push_back(
        PtRequest::WriteBlock(kPtOutputRegister[i], b.data(), static_cast<int>(b.size()), pt_kind::kDioWrite));
  }
  return out;
}

void PtConfDio::Refresh(const PtConfigHost& host) {
  m_do.RefreshValues(0, nullptr, host);
  m_set.Refresh(host);
}

}  // namespace core
