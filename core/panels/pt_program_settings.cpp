#include "panels/pt_program_settings.h"

#include "bytes/bytes.h"

namespace core {
namespace {

struct BoxKind {
  uint16_t kind;
  uint16_t tag;
};

void MakeBoxes(std::vector<PtPanelEditor>* boxes, uint32_t first, const BoxKind* kinds, int n) {
  for (int i = 0; i < n; ++i) boxes->emplace_back(first + i, kinds[i].kind, kinds[i].tag);
}

}  // namespace

PtLimits PtProgramTemperatureLimits(const PtEditHost& host) {
  if (!host.HasRange()) return host.fahrenheit ? PtLimits{-58, 482} : PtLimits{-50, 250};
  return {TruncToI32(PtShownTemperature(host.rangeLow, host.fahrenheit)),
          TruncToI32(PtShownTemperature(host.rangeHigh, host.fahrenheit))};
}

uint32_t PtMinutesToSeconds(int32_t minutes) {
  if (minutes <= 0) return 0;
  const int64_t s = static_cast<int64_t>(minutes) * 60;
  return s > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(s);
}

bool PtProgramNumberWrite(PtSeries s, int32_t value, PtRequest* out) {
  const uint16_t reg = PtProgramRegistersOf(s).programNumber;
  if (reg == 0 || out == nullptr || value < 1 || value > kPtPrograms) return false;
  *out = PtRequest::Write(reg, static_cast<uint16_t>(value), pt_kind::kProgramReset);
  return true;
}

bool PtProgramResetWrite(PtSeries s, int program, PtRequest* out) {
  return ProgramBlockWrite(s, program, DefaultProgramBlock(s), pt_kind::kProgramReset, out);
}

// ---- the copy ------------------------------------------------------------

PtProgramCopyPage::PtProgramCopyPage(uint32_t modelCode, const PtProgramBuffer* buffer, uint32_t firstBox, int boxes)
    : m_series(PtSeriesOf(modelCode)), m_firstBox(firstBox), m_exists(static_cast<size_t>(boxes), true) {
  if (buffer != nullptr) m_copy = *buffer;
}

bool PtProgramCopyPage::WriteBack(PtRequest* out) const {
  return ProgramBlockWrite(m_series, m_copy.program, m_copy.block, pt_kind::kProgramWrite, out);
}

int PtProgramCopyPage::BoxIndex(uint32_t id) const {
  if (id < m_firstBox || id >= m_firstBox + m_boxes.size()) return -1;
  const int i = static_cast<int>(id - m_firstBox);
  return m_exists[static_cast<size_t>(i)] ? i : -1;
}

void PtProgramCopyPage::OnValueEdit(uint32_t wParam, int32_t code) {
  if (code != kPtEditStarted) return;
  for (int i = 0; i < BoxCount(); ++i)
    if (m_exists[static_cast<size_t>(i)] && m_firstBox + i != wParam && m_boxes[static_cast<size_t>(i)].Editing())
      m_boxes[static_cast<size_t>(i)].SetEditMode(false);
}

// ---- parameters ----------------------------------------------------------

PtProgramParaPage::PtProgramParaPage(uint32_t modelCode, const PtProgramBuffer* buffer)
    : PtProgramCopyPage(modelCode, buffer, 2440, 4) {
  const bool a = m_series == PtSeries::kGroupA;
  const BoxKind kinds[4] = {{8, 40},
                            {7, static_cast<uint16_t>(a ? 20 : 19)},
                            {7, static_cast<uint16_t>(a ? 22 : 21)},
                            {10, static_cast<uint16_t>(a ? 24 : 23)}};
  MakeBoxes(&m_boxes, m_firstBox, kinds, 4);
  m_exists[0] = a;
}

void PtProgramParaPage::Limits(const PtEditHost& host) {
  const PtLimits t = PtProgramTemperatureLimits(host);
  Box(1).SetBounds(true, t.minimum, t.maximum);
  Box(2).SetBounds(true, t.minimum, t.maximum);
}

void PtProgramParaPage::Create(const PtEditHost& host) {
  for (int i = 0; i < 4; ++i) Box(i).SetEditable(BoxExists(i));
  Box(0).SetBounds(true, 0, 5);
  Limits(host);
  SetProgramData(host);
  Box(3).SetValue(m_copy.block.paraSeconds);
}

void PtProgramParaPage::SetProgramData(const PtEditHost& host) {
  Limits(host);
  const ProgramBlock& b = m_copy.block;
  Box(1).SetValue(PtShownTemperature(b.paraTemperature1, host.fahrenheit));
  Box(2).SetValue(PtShownTemperature(b.paraTemperature2, host.fahrenheit));
  if (BoxExists(0)) Box(0).SetValue(b.paraCode);
}

void PtProgramParaPage::OnValueEntered(uint32_t boxId, int32_t v, const PtEditHost& host) {
  const int i = BoxIndex(boxId);
  if (i < 0) return;
  m_modified = true;
  ProgramBlock& b = m_copy.block;
  switch (i) {
    case 0:
      b.paraCode = static_cast<uint16_t>(v);
      Box(0).SetValue(b.paraCode);
      break;
    case 1:
    case 2: {
      double& t = i == 1 ? b.paraTemperature1 : b.paraTemperature2;
      t = PtStoredTemperature(v / 10.0, host.fahrenheit);
      Box(i).SetValue(PtShownTemperature(t, host.fahrenheit));
      break;
    }
    case 3:
      b.paraSeconds = PtMinutesToSeconds(v);
      Box(3).SetValue(b.paraSeconds);
      break;
  }
}

// ---- steps ---------------------------------------------------------------

PtProgramStepsPage::PtProgramStepsPage(uint32_t modelCode, const PtProgramBuffer* buffer)
    : PtProgramCopyPage(modelCode, buffer, 2470, 4) {
  const BoxKind kinds[4] = {{9, 28}, {7, 29}, {10, 30}, {8, 32}};
  MakeBoxes(&m_boxes, m_firstBox, kinds, 4);
}

void PtProgramStepsPage::Create(const PtEditHost& host) {
  for (int i = 0; i < 4; ++i) Box(i).SetEditable(true);
  Box(0).SetBounds(true, 1, kPtProgramSteps);
  Box(3).SetBounds(true, 0, 4);
  SetProgramData(host);
}

void PtProgramStepsPage::SetProgramData(const PtEditHost& host) {
  const PtLimits t = PtProgramTemperatureLimits(host);
  Box(1).SetBounds(true, t.minimum, t.maximum);
  ShowStep(host);
}

void PtProgramStepsPage::ShowStep(const PtEditHost& host) {
  const StepRecord& st = m_copy.block.steps[m_step - 1];
  Box(0).SetValue(m_step);
  Box(1).SetValue(PtShownTemperature(st.stepTemperature, host.fahrenheit));
  Box(2).SetValue(st.stepSeconds);
  Box(3).SetValue(st.stepCode);
}

void PtProgramStepsPage::OnValueEntered(uint32_t boxId, int32_t v, const PtEditHost& host) {
  const int i = BoxIndex(boxId);
  if (i < 0) return;
  if (i == 0) {
    // The step selects a record: only 1..10 index one.
    if (v >= 1 && v <= kPtProgramSteps) m_step = v;
    ShowStep(host);
    return;
  }
  StepRecord& st = m_copy.block.steps[m_step - 1];
  switch (i) {
    case 1:
      st.stepTemperature = PtStoredTemperature(v / 10.0, host.fahrenheit);
      Box(1).SetValue(v / 10.0);
      break;
    case 2:
      st.stepSeconds = PtMinutesToSeconds(v);
      Box(2).SetValue(st.stepSeconds);
      break;
    case 3:
      st.stepCode = static_cast<uint16_t>(v);
      Box(3).SetValue(st.stepCode);
      break;
  }
}

// ---- scheduler -----------------------------------------------------------

namespace {
enum { kFirst, kLast, kCount, kRepeatFirst, kRepeatLast, kScheduler };
}

PtProgramSchedulerPage::PtProgramSchedulerPage(uint32_t modelCode, const PtProgramBuffer* buffer)
    : PtProgramCopyPage(modelCode, buffer, 2500, 6) {
  const BoxKind kinds[6] = {{9, 33}, {9, 34}, {9, 35}, {9, 36}, {9, 37}, {9, 38}};
  MakeBoxes(&m_boxes, m_firstBox, kinds, 6);
}

void PtProgramSchedulerPage::Bound(int box, int32_t minimum, int32_t maximum) {
  // A zero block from an empty buffer would give 1..-1; the box keeps a
  // usable range instead of one no entry can meet.
  Box(box).SetBounds(true, minimum, maximum < minimum ? minimum : maximum);
}

void PtProgramSchedulerPage::RepeatBoxes() {
  const ProgramBlock& b = m_copy.block;
  Bound(kRepeatFirst, b.firstStep, b.lastStep);
  Bound(kRepeatLast, b.firstStep, b.lastStep);
  const bool on = b.repeatCount != 0;
  Box(kRepeatFirst).SetEditable(on);
  Box(kRepeatLast).SetEditable(on);
}

void PtProgramSchedulerPage::Create() {
  const ProgramBlock& b = m_copy.block;
  if (b.repeatCount != 0) {
    m_pictures[0] = 127;
    m_pictures[1] = 125;
    m_pictures[2] = 126;
  }
  for (int i = 0; i < 6; ++i) Box(i).SetEditable(true);
  Bound(kFirst, 1, b.lastStep - 1);
  Bound(kLast, b.firstStep + 1, kPtProgramSteps);
  Bound(kCount, 0, 99);
  Bound(kScheduler, 0, 11);
  RepeatBoxes();
  SetProgramData();
}

void PtProgramSchedulerPage::SetProgramData() {
  const ProgramBlock& b = m_copy.block;
  const uint16_t values[6] = {b.firstStep,       b.lastStep,       b.repeatCount,
                              b.repeatFirstStep, b.repeatLastStep, b.schedulerCode};
  for (int i = 0; i < 6; ++i) Box(i).SetValue(values[i]);
}

void PtProgramSchedulerPage::OnValueEntered(uint32_t boxId, int32_t v) {
  const int i = BoxIndex(boxId);
  // Every field is a word; no box posts anything else.
  if (i < 0 || v < 0 || v > 0xFFFF) return;
  ProgramBlock& b = m_copy.block;
  const uint16_t w = static_cast<uint16_t>(v);
  switch (i) {
    case kFirst:
      b.firstStep = w;
      Bound(kLast, v + 1, kPtProgramSteps);
      RepeatBoxes();
      b.repeatFirstStep = b.firstStep;
      Box(kRepeatFirst).SetValue(b.repeatFirstStep);
      break;
    case kLast:
      b.lastStep = w;
      Bound(kFirst, 1, v - 1);
      RepeatBoxes();
      b.repeatLastStep = b.lastStep;
      Box(kRepeatLast).SetValue(b.repeatLastStep);
      break;
    case kCount: {
      static const int kOn[3] = {127, 125, 126}, kOff[3] = {130, 128, 129};
      if (v > 0 && b.repeatCount == 0)
        for (int k = 0; k < 3; ++k) m_pictures[k] = kOn[k];
      if (v == 0 && b.repeatCount > 0)
        for (int k = 0; k < 3; ++k) m_pictures[k] = kOff[k];
      b.repeatCount = w;
      RepeatBoxes();
      Box(kRepeatFirst).SetValue(b.repeatFirstStep);
      Box(kRepeatLast).SetValue(b.repeatLastStep);
      break;
    }
    case kRepeatFirst: b.repeatFirstStep = w; break;
    case kRepeatLast: b.repeatLastStep = w; break;
    case kScheduler: b.schedulerCode = w; break;
  }
  Box(i).SetValue(v);
}

PtProgramSchedulerPage::Picture PtProgramSchedulerPage::RepeatPicture(int i) const {
  static const int kAt[3][2] = {{82, 120}, {139, 72}, {184, 120}};
  if (i < 0 || i > 2) return {0, 0, 0};
  return {m_pictures[i], kAt[i][0], kAt[i][1]};
}

// ---- time events ---------------------------------------------------------

PtTimeEventPage::PtTimeEventPage(uint32_t modelCode) : m_series(PtSeriesOf(modelCode)) {
  const BoxKind kinds[4] = {{8, 31}, {8, 25}, {10, 26}, {10, 27}};
  MakeBoxes(&m_boxes, 2550, kinds, 4);
}

PtTimeEventPage::Effects PtTimeEventPage::TakeEffects() {
  Effects out = std::move(m_fx);
  m_fx = Effects();
  return out;
}

void PtTimeEventPage::Create() {
  for (PtPanelEditor& b : m_boxes) b.SetEditable(true);
  Box(0).SetBounds(true, 1, kPtTimeEvents);
  Box(1).SetBounds(true, 0, 1);
  Box(0).SetValue(1);
  const uint16_t reg = PtTimeEventRegister(m_series, 0);
  if (reg != 0) m_fx.requests.push_back(PtRequest::Read(reg, kPtTimeEventRegisters, pt_kind::kTimeEventFirst));
}

void PtTimeEventPage::ShowEvent(int index) {
  const PtTimeEvent& e = m_events[index];
  Box(1).SetValue(e.on);
  Box(2).SetValue(e.firstSeconds);
  Box(3).SetValue(e.secondSeconds);
}

void PtTimeEventPage::OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count) {
  if (kind < pt_kind::kTimeEventFirst || kind > pt_kind::kTimeEventLast) return;
  const int i = kind - pt_kind::kTimeEventFirst;
  if (!ParsePtTimeEvent(data, count, &m_events[i])) return;
  if (i == 0 && !m_firstRead) {
    m_firstRead = true;
    ShowEvent(0);
    // The other events are read on the page's timer: waiting here would
    // run the message loop inside the reply handler.
    for (uint32_t t = 1; t < kPtTimeEvents; ++t) m_fx.timers.push_back({t, (t - 1) * 500});
  }
}

void PtTimeEventPage::OnTimer(uint32_t id) {
  const uint16_t reg = PtTimeEventRegister(m_series, static_cast<int>(id));
  if (id < 1 || id >= kPtTimeEvents || reg == 0) return;
  m_fx.requests.push_back(
      PtRequest::Read(reg, kPtTimeEventRegisters, static_cast<uint16_t>(pt_kind::kTimeEventFirst + id)));
}

void PtTimeEventPage::OnValueEdit(uint32_t wParam, int32_t code) {
  if (code != kPtEditStarted) return;
  for (size_t i = 0; i < m_boxes.size(); ++i)
    if (2550 + i != wParam && m_boxes[i].Editing()) m_boxes[i].SetEditMode(false);
}

void PtTimeEventPage::OnValueEntered(uint32_t boxId, int32_t v) {
  if (boxId < 2550 || boxId > 2553) return;
  const int box = static_cast<int>(boxId - 2550);
  if (box == 0) {
    if (v >= 1 && v <= kPtTimeEvents) m_selected = v;
    Box(0).SetValue(m_selected);
    ShowEvent(m_selected - 1);
    return;
  }
  PtTimeEvent& e = m_events[m_selected - 1];
  m_modified[m_selected - 1] = true;
  if (box == 1) {
    e.on = static_cast<uint16_t>(v);
    Box(1).SetValue(e.on);
  } else {
    uint32_t& t = box == 2 ? e.firstSeconds : e.secondSeconds;
    t = PtMinutesToSeconds(v);
    Box(box).SetValue(t);
  }
}

std::vector<PtRequest> PtTimeEventPage::OnOk() const {
  std::vector<PtRequest> out;
  for (int i = 0; i < kPtTimeEvents; ++i) {
    const uint16_t reg = PtTimeEventRegister(m_series, i);
    if (!m_modified[i] || reg == 0) continue;
    const std::vector<uint8_t> b = BuildPtTimeEvent(m_events[i]);
    out.push_back(PtRequest::WriteBlock(reg, b.data(), static_cast<int>(b.size()), pt_kind::kProgramWrite));
  }
  return out;
}

}  // namespace core
