#include "panels/pt_program_page.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {
namespace {

constexpr uint32_t kToBasicTimer = 1;
constexpr uint32_t kToBasicMs = 500;
constexpr uint32_t kRereadTimer = 9;
constexpr uint32_t kRereadMs = 1000;

constexpr uint8_t kProgramBit = 0x80, kHoldBit = 0x20, kRunBit = 0x04;
constexpr uint8_t kNotice2Bit = 0x80, kNoticeSeriesBit = 0x20;

enum Box { kNumberBox, kCounter46, kCounter44, kCounter42, kBox2314, kBox2315, kProcess, kTime20, kTime32 };

struct KindTag {
  uint16_t kind;
  uint16_t tag;
};

bool ProcessKindOne(uint32_t m) {
  return (m >= 0x2201 && m <= 0x2203) || (m >= 0x2211 && m <= 0x2214) || (m >= 0x2301 && m <= 0x2306) ||
         (m >= 0x2311 && m <= 0x2313) || (m >= 0x2321 && m <= 0x2329) || (m >= 0x2331 && m <= 0x2336);
}

void BoxKinds(uint32_t model, PtSeries s, KindTag out[kPtProgramBoxes]) {
  out[kNumberBox] = {15, 3};
  out[kCounter46] = out[kCounter44] = out[kCounter42] = {15, 0};
  if (s == PtSeries::kGroupA) {
    out[kBox2314] = {7, 1};
    out[kBox2315] = {8, 39};
    out[kProcess] = {0, 0};
  } else if (s == PtSeries::kGroupB) {
    out[kBox2314] = {12, 0};
    out[kBox2315] = {7, 0};
    out[kProcess] = {1, 0};
  } else {
    out[kBox2314] = out[kBox2315] = {15, 0};
    out[kProcess] = {static_cast<uint16_t>(ProcessKindOne(model) ? 1 : 15), 0};
  }
  out[kTime20] = out[kTime32] = {17, 0};
}

// The page keeps a copy of each field as it last handled it: a field that
// a state skips is compared again, against the old copy, once it is handled.
bool Changed(const StatusRecord& r, StatusRecord& copy, size_t offset, size_t width) {
  if (std::memcmp(r.bytes + offset, copy.bytes + offset, width) == 0) return false;
  std::memcpy(copy.bytes + offset, r.bytes + offset, width);
  return true;
}

double Shown(double celsius, bool fahrenheit) { return fahrenheit ? celsius * 1.8 + 32.0 : celsius; }

}  // namespace

PtProgramForward PtProgramForwardOf(uint16_t kind, uint8_t function) {
  if (function == 16) return PtProgramForward::kNone;
  if (kind >= pt_kind::kTimeEventFirst && kind <= pt_kind::kTimeEventLast) return PtProgramForward::kTimeEvent;
  if (kind == pt_kind::kRunInfo) return PtProgramForward::kRunInfo;
  return PtProgramForward::kNone;
}

PtProgramPage::PtProgramPage(uint32_t modelCode)
    : m_series(PtSeriesOf(modelCode)), m_regs(PtProgramRegistersOf(m_series)) {
  KindTag kinds[kPtProgramBoxes];
  BoxKinds(modelCode, m_series, kinds);
  for (int i = 0; i < kPtProgramBoxes; ++i) m_boxes.emplace_back(kPtProgramBoxFirst + i, kinds[i].kind, kinds[i].tag);
}

PtProgramEffects PtProgramPage::TakeEffects() {
  PtProgramEffects out = std::move(m_fx);
  m_fx = PtProgramEffects();
  return out;
}

void PtProgramPage::SetKey(int k, bool shown, bool enabled) { m_keys[k] = Item{shown, enabled}; }

void PtProgramPage::Indicator(int group, int index, bool on) {
  switch (group) {
    case 0:
    case 1: m_pictures[group][index] = (on ? 102 : 101) + 2 * index; break;
    case 3: {
      int lit = 131 + index;
      if (index == 2) lit = m_series == PtSeries::kGroupA ? 137 : 133;
      m_pictures[3][index] = on ? lit : 134;
      break;
    }
    case 4: m_pictures[4][0] = 284 + (on ? 1 : 0); break;
    case 5: m_pictures[5][0] = 286 + (on ? 1 : 0); break;
  }
}

void PtProgramPage::Create(const PtProgramHost&) {
  m_created = true;
  for (int i = 0; i < 3; ++i) Indicator(1, i, false);
  for (int i = 0; i < 2; ++i) Indicator(0, i, false);
  if (m_series == PtSeries::kGroupA) {
    Indicator(4, 0, false);
    Indicator(5, 0, false);
  } else if (m_series == PtSeries::kGroupB) {
    m_pictures[2][0] = 181 + 3;
  }
  for (int i = 0; i < kPtProgramBoxes; ++i) m_boxItems[i] = Item{true, true};
  m_boxes[kNumberBox].SetBounds(true, 1, kPtPrograms);
  SetKey(kView, true, false);
  SetKey(kNumber, true, false);
  SetKey(kSettings, true, false);
  SetKey(kRun, true, true);
  SetKey(kStop, false, true);
  SetKey(kAdvance, false, true);
  SetKey(kHold, false, true);
  SetKey(kResume, false, true);
  m_run = PtProgramRun::kIdle;
}

void PtProgramPage::Write(uint16_t reg, uint16_t value, uint16_t kind) {
  if (reg != 0) m_fx.requests.push_back(PtRequest::Write(reg, value, kind));
}

void PtProgramPage::ReadBlock(const PtProgramHost& host) { ReadBlockOf(host.programNo ? *host.programNo : 0); }

bool PtProgramPage::ReadBlockOf(int program) {
  PtRequest r;
  if (!ProgramBlockRead(m_series, program, &r)) return false;
  // The block is labelled by the program asked for here, not by the one
  // selected when it comes: the number may change while the read waits.
  r.tag = static_cast<uint16_t>(program);
  m_fx.requests.push_back(r);
  return true;
}

void PtProgramPage::ForceCounters() { std::memset(m_last.bytes + 42, 0xFF, 4); }

void PtProgramPage::ShowTemperature(int box, double celsius, const PtProgramHost& host) {
  m_boxes[box].SetValue(Shown(celsius, host.fahrenheit));
}

void PtProgramPage::OnStatus(const StatusRecord& r, const PtProgramHost& host) {
  if (m_run == PtProgramRun::kInactive || !m_created) return;
  if (host.notices && host.notices->ShouldArmShow()) {
    m_fx.hostTimers.push_back({pt_host_timer::kShow, pt_host_timer::kShowMs});
    ForceCounters();
  }
  const bool program = (r.GetU8(58) & kProgramBit) != 0;
  if (m_run == PtProgramRun::kModeSent) {
    LiveValues(r, host);
    return;
  }
  if (m_run == PtProgramRun::kShown) {
    if (program)
      ShowProgram(r, host);
    else
      m_run = PtProgramRun::kIdle;
  }
  if (host.notices) host.notices->Enable();
  if (m_run == PtProgramRun::kIdle) StateZero(r);

  const uint8_t b57 = r.GetU8(57);
  if (Changed(r, m_last, 57, 1) || !m_first) {
    for (int i = 0; i < 3; ++i) Indicator(1, i, (b57 >> i) & 1);
    Indicator(0, 0, (b57 & 0x10) != 0);
    Indicator(0, 1, (b57 & 0x20) != 0);
  }
  Notices(r, host);
  Indicator(3, 0, (r.GetU8(59) & 0x01) != 0);
  Indicator(3, 2, (r.GetU8(58) & 0x08) != 0);
  if (m_series == PtSeries::kGroupA) Indicator(5, 0, (r.GetU8(59) & 0x10) != 0);
  RunFlag(r, host);
  // Bit 0 keeps the lamp's own copy.
  m_last.bytes[58] = static_cast<uint8_t>((m_last.bytes[58] & 0x01) | (r.bytes[58] & 0xFE));
  LiveValues(r, host);
}

void PtProgramPage::StateZero(const StatusRecord& r) {
  const uint8_t b58 = r.GetU8(58);
  if (b58 & kProgramBit) {
    m_run = PtProgramRun::kShown;
  } else if (b58 & kRunBit) {
    m_run = PtProgramRun::kInactive;
    m_fx.timers.push_back({kToBasicTimer, kToBasicMs});
  } else {
    Write(m_regs.programMode, 1, pt_kind::kProgramWrite);
    m_run = PtProgramRun::kModeSent;
  }
}

void PtProgramPage::ShowProgram(const StatusRecord& r, const PtProgramHost& host) {
  static const int kModePicture[4] = {3, 1, 2, 0};
  const uint16_t mode = GetU16BE(r.bytes + 54);
  if (Changed(r, m_last, 54, 2) && mode < 4) m_pictures[2][0] = 181 + kModePicture[mode];
  if (Changed(r, m_last, 40, 2)) {
    const uint16_t number = GetU16BE(r.bytes + 40);
    m_program = number;
    if (host.programNo) *host.programNo = number;
    m_fx.settingsShowNumber = m_settings;
    m_boxes[kNumberBox].SetValue(number);
    if (number != 0) ReadBlock(host);
  }
  if (Changed(r, m_last, 46, 2)) {
    m_boxes[kCounter46].SetValue(GetU16BE(r.bytes + 46));
    ForceCounters();
  }
  if (Changed(r, m_last, 42, 2)) m_boxes[kCounter42].SetValue(GetU16BE(r.bytes + 42));
  if (m_running) {
    if (Changed(r, m_last, 44, 2)) m_boxes[kCounter44].SetValue(GetU16BE(r.bytes + 44));
    if (Changed(r, m_last, 20, 4)) m_boxes[kTime20].SetValue(r.GetU32(20));
  }
  const double t32 = r.GetF64(32);
  if (TruncToI64(t32) != TruncToI64(m_last.GetF64(32))) {
    m_last.SetF64(32, t32);
    m_boxes[kTime32].SetValue(t32);
  }
  if (((r.GetU8(58) ^ m_last.GetU8(58)) & 0x01) != 0) {
    m_last.bytes[58] ^= 0x01;
    Indicator(3, 1, (r.GetU8(58) & 0x01) != 0);
  }
}

void PtProgramPage::Notices(const StatusRecord& r, const PtProgramHost& host) {
  if (!IsPtGroupAB(m_series)) return;
  const uint8_t now = r.GetU8(59), was = m_last.GetU8(59);
  m_last.bytes[59] = now;
  Indicator(3, 2, (now & kNoticeSeriesBit) != 0);
  if (!host.notices) return;
  const struct {
    uint8_t bit;
    uint16_t code;
  } notices[2] = {{kNotice2Bit, 2}, {kNoticeSeriesBit, static_cast<uint16_t>(m_series == PtSeries::kGroupA ? 1 : 0)}};
  for (const auto& n : notices) {
    const bool on = (now & n.bit) != 0, before = (was & n.bit) != 0;
    if (on && !before && m_armed) host.notices->ConditionSet(n.code);
    // Only the popup of the condition that ended is closed; another
    // condition's popup stays.
    if (!on && before && host.notices->ConditionEnded(n.code))
      m_fx.hostTimers.push_back({pt_host_timer::kCloseEnded, pt_host_timer::kCloseEndedMs});
  }
}

void PtProgramPage::RunFlag(const StatusRecord& r, const PtProgramHost& host) {
  const uint8_t b58 = r.GetU8(58);
  const bool running = (b58 & kRunBit) != 0;
  if (m_first && running == m_running) return;
  m_first = true;
  m_armed = true;
  m_running = running;
  const bool child = m_viewer || m_settings;
  if (running) {
    SetKey(kRun, false, false);
    SetKey(kStop, !child, !child);
    m_keys[kNumber].enabled = false;
    m_keys[kSettings].enabled = false;
    m_settingsWanted = false;
    m_boxes[kNumberBox].SetEditable(false);
    SetKey(kAdvance, !child, m_keys[kAdvance].enabled);
    const bool hold = (b58 & kHoldBit) != 0;
    m_keys[kResume].shown = hold && !child;
    m_keys[kHold].shown = !hold && !child;
  } else {
    SetKey(kStop, false, false);
    SetKey(kRun, !child, !child);
    m_keys[kNumber].enabled = !child;
    m_keys[kSettings].enabled = !child;
    m_boxes[kNumberBox].SetEditable(true);
    m_boxes[kTime20].SetValue(0);
    m_boxes[kCounter44].SetValue(0);
    m_boxes[kCounter42].SetValue(0);
    m_keys[kAdvance].shown = m_keys[kHold].shown = m_keys[kResume].shown = false;
    ShowTemperature(TemperatureBox(), m_record.paraTemperature1, host);
    ForceCounters();
    m_startSkip = false;
  }
}

void PtProgramPage::LiveValues(const StatusRecord& r, const PtProgramHost& host) {
  if (m_series == PtSeries::kGroupA) {
    if (m_running) {
      if (Changed(r, m_last, 24, 8)) {
        // The first program temperature after a start is the controller's
        // stale value: it only updates the copy.
        if (m_startSkip)
          ShowTemperature(kBox2314, r.GetF64(24), host);
        else
          m_startSkip = true;
      }
    } else {
      if (Changed(r, m_last, 48, 2)) m_boxes[kBox2315].SetValue(GetU16BE(r.bytes + 48));
      Indicator(4, 0, r.GetU32(16) != 0);
    }
  } else if (m_series == PtSeries::kGroupB) {
    if (Changed(r, m_last, 16, 4)) m_boxes[kBox2314].SetValue(r.GetU32(16));
    if (m_running && Changed(r, m_last, 24, 8)) ShowTemperature(kBox2315, r.GetF64(24), host);
  }
  if (Changed(r, m_last, 8, 8)) ShowTemperature(kProcess, r.GetF64(8), host);
}

void PtProgramPage::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count,
                                const PtProgramHost& host) {
  if (m_run == PtProgramRun::kInactive || data == nullptr) return;
  const bool echo6 = function == 6 && count >= 5;
  // A function-16 echo comes as 4 bytes from the function code on: the
  // register is all of it that is read.
  const bool echo16 = function == 16 && count >= 3;
  const uint16_t reg = (echo6 || echo16) ? GetU16BE(data + 1) : 0;
  switch (kind) {
    case pt_kind::kProgramWrite:
      if (echo16) {
        m_fx.timers.push_back({kRereadTimer, kRereadMs});
      } else if (echo6 && reg == m_regs.programMode && reg != 0) {
        if (m_run == PtProgramRun::kModeSent) m_run = PtProgramRun::kShown;
      } else if (echo6 && reg == m_regs.hold && reg != 0) {
        const bool hold = GetU16BE(data + 3) != 0;
        m_keys[kHold].shown = !hold;
        m_keys[kResume].shown = hold;
      }
      break;
    case pt_kind::kProgramReset:
      if (echo16) ReadBlock(host);
      break;
    case pt_kind::kProgramBlock: {
      ProgramBlock b;
      if (host.blockProgram < 1 || host.blockProgram > kPtPrograms) return;
      if (function != 4 || !ParseProgramBlock(m_series, data, count, &b)) return;
      if (host.buffer) {
        host.buffer->block = b;
        host.buffer->program = host.blockProgram;
      }
      m_record = b;
      m_blockProgram = host.blockProgram;
      ForceCounters();
      RefreshValues(host);
      if (!m_firstBlock && !m_viewer && !m_settings) {
        m_keys[kView].enabled = true;
        if (!m_running) m_keys[kNumber].enabled = m_keys[kSettings].enabled = true;
      }
      m_firstBlock = true;
      if (m_settingsWanted && BlockRead() && !m_viewer && !m_settings && !m_running) {
        m_settingsWanted = false;
        OpenSettings();
      }
      break;
    }
    default: break;
  }
}

void PtProgramPage::RefreshValues(const PtProgramHost& host) {
  ShowTemperature(TemperatureBox(), m_record.paraTemperature1, host);
  if (m_settings) m_fx.settingsRefresh = true;
}

void PtProgramPage::OnTimer(uint32_t id, const PtProgramHost& host) {
  if (id == kToBasicTimer) m_fx.pageRequests.push_back(kPtPageRequestBasic);
  if (id == kRereadTimer) ReadBlock(host);
}

void PtProgramPage::OpenViewer() {
  ShowPageControls(false);
  if (m_viewer) return;
  m_viewer = true;
  m_fx.openViewer = true;
}

void PtProgramPage::OpenSettings() {
  ShowPageControls(false);
  if (m_settings) return;
  m_settings = true;
  m_fx.openSettings = true;
}

void PtProgramPage::OnKey(uint32_t id) {
  if (id < kPtProgramKeyFirst || id >= kPtProgramKeyFirst + kPtProgramKeys) return;
  const int k = static_cast<int>(id - kPtProgramKeyFirst);
  switch (k) {
    case kView: OpenViewer(); break;
    case kNumber:
      m_keys[kNumber].enabled = false;
      m_boxes[kNumberBox].SetEditMode(true);
      break;
    case kSettings:
      // The settings pages edit a copy of the block: without the selected
      // program's block they would copy an empty one. Read it (again, should
      // the last reply have been lost) and open when it comes.
      if (!BlockRead()) {
        // No program selected (or no blocks at all): nothing to wait for.
        m_settingsWanted = ReadBlockOf(m_program);
        break;
      }
      OpenSettings();
      break;
    case kRun: Write(m_regs.run, 1, pt_kind::kProgramWrite); break;
    case kStop: Write(m_regs.run, 0, pt_kind::kProgramWrite); break;
    case kAdvance: Write(m_regs.advance, 1, pt_kind::kProgramWrite); break;
    case kHold: Write(m_regs.hold, 1, pt_kind::kProgramWrite); break;
    case kResume: Write(m_regs.hold, 0, pt_kind::kProgramWrite); break;
  }
}

void PtProgramPage::OnValueEdit(uint32_t wParam, int32_t code) {
  if (code == kPtEditStarted) {
    for (int i = 0; i < kPtProgramBoxes; ++i)
      if (kPtProgramBoxFirst + i != wParam && m_boxes[i].Editing()) m_boxes[i].SetEditMode(false);
    if (wParam == kPtProgramBoxFirst) m_keys[kNumber].enabled = false;
  } else if (code == kPtEditEnded) {
    m_keys[kNumber].enabled = wParam != 1;
  }
}

void PtProgramPage::OnValueEntered(uint32_t boxId, int32_t value) {
  // Only a number that selects a program is sent; the box shows the
  // device's answer with the next status.
  if (boxId == kPtProgramBoxFirst && value >= 1 && value <= kPtPrograms)
    Write(m_regs.programNumber, static_cast<uint16_t>(value), pt_kind::kProgramReset);
}

void PtProgramPage::OnChildClosed(uint32_t wParam, uint32_t code) {
  switch (code) {
    case kPtViewerClosed:
      if (!m_viewer) return;
      m_viewer = false;
      ShowPageControls(true);
      m_fx.closeViewer = true;
      break;
    case kPtSettingsClosed:
      if (!m_settings) return;
      m_settings = false;
      m_fx.closeSettings = true;
      if (wParam == kPtOpenViewer)
        OpenViewer();
      else
        ShowPageControls(true);
      break;
    case kPtNoticeClosed:
      // Forgetting the notice bits lets a condition that is still present
      // be queued again by the next status.
      if (IsPtGroupAB(m_series)) m_last.bytes[59] &= static_cast<uint8_t>(~(kNotice2Bit | kNoticeSeriesBit));
      break;
  }
}

void PtProgramPage::ShowPageControls(bool show) {
  if (!show) {
    for (Item& k : m_keys) k = Item{false, false};
    for (Item& b : m_boxItems) b = Item{false, false};
    return;
  }
  if (m_running) {
    SetKey(kView, true, true);
    SetKey(kStop, true, true);
    SetKey(kAdvance, true, true);
    m_keys[kNumber].shown = m_keys[kSettings].shown = true;
    const bool hold = (m_last.GetU8(58) & kHoldBit) != 0;
    SetKey(kResume, hold, true);
    SetKey(kHold, !hold, true);
  } else {
    for (int k = kView; k <= kRun; ++k) SetKey(k, true, true);
    for (int k = kAdvance; k <= kResume; ++k) SetKey(k, false, true);
  }
  for (Item& b : m_boxItems) b = Item{true, true};
}

void PtProgramPage::Destroy(const PtProgramHost& host) {
  m_viewer = m_settings = false;
  if (host.buffer) *host.buffer = PtProgramBuffer();
}

}  // namespace core
