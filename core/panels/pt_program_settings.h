// The PT program settings pages without their windows: the parameter,
// steps and scheduler pages each edit their own copy of the program block
// taken from the dialog's buffer when they open, bound their boxes and
// write the copy back on OK; the reset page writes the default block; the
// time-event page reads, shows and writes the four digital-output events.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "panels/pt_map.h"
#include "panels/pt_panel.h"
#include "panels/pt_program_block.h"

namespace core {

// Close codes of the settings pages (to the settings menu) and of the menu.
constexpr uint32_t kPtParaClosed = 1114;
constexpr uint32_t kPtStepsClosed = 1115;
constexpr uint32_t kPtSchedulerClosed = 1116;
constexpr uint32_t kPtResetClosed = 1117;
constexpr uint32_t kPtTimeEventClosed = 1118;

// What the dialog lends a settings page.
struct PtEditHost {
  bool fahrenheit = false;
  double rangeLow = 0.0;
  double rangeHigh = 0.0;
  bool HasRange() const { return rangeLow != 0.0 || rangeHigh != 0.0; }
};

struct PtLimits {
  int32_t minimum;
  int32_t maximum;
};
// -50..250 C (-58..482 F) until the range pair is known, then the pair in
// the display unit, each truncated toward zero.
PtLimits PtProgramTemperatureLimits(const PtEditHost& host);
inline double PtShownTemperature(double celsius, bool fahrenheit) {
  return fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}
inline double PtStoredTemperature(double shown, bool fahrenheit) { return fahrenheit ? (shown - 32.0) / 1.8 : shown; }
// Minutes posted by a time box as seconds, kept inside 32 bits.
uint32_t PtMinutesToSeconds(int32_t minutes);

// The settings menu's number box: register 989 / 979 := the number
// (kind 9). False for another series or a number outside 1..10.
bool PtProgramNumberWrite(PtSeries s, int32_t value, PtRequest* out);
// The reset page's OK: the default block to program p (kind 9).
bool PtProgramResetWrite(PtSeries s, int program, PtRequest* out);

// A page that edits a copy of the dialog's program buffer. The copy keeps
// the number of the program it came from and is written back there, even
// when the device has selected another program meanwhile. A missing buffer
// gives a zero block that belongs to no program (nothing is written).
class PtProgramCopyPage {
public:
  PtProgramCopyPage(uint32_t modelCode, const PtProgramBuffer* buffer, uint32_t firstBox, int boxes);
  virtual ~PtProgramCopyPage() = default;

  PtSeries Series() const { return m_series; }
  int Program() const { return m_copy.program; }
  const ProgramBlock& Copy() const { return m_copy.block; }
  PtPanelEditor& Box(int i) { return m_boxes[static_cast<size_t>(i)]; }
  int BoxCount() const { return static_cast<int>(m_boxes.size()); }
  bool BoxExists(int i) const { return i >= 0 && i < BoxCount() && m_exists[static_cast<size_t>(i)]; }
  // The write of the copy (kind 8); false when nothing is to be written.
  bool WriteBack(PtRequest* out) const;
  // The copy came from a block that was read (it belongs to a program).
  bool HasProgram() const { return m_copy.program >= 1 && m_copy.program <= kPtPrograms; }
  // 2921 from one box ends the editing of every other.
  void OnValueEdit(uint32_t wParam, int32_t code);

protected:
  int BoxIndex(uint32_t id) const;
  PtSeries m_series;
  PtProgramBuffer m_copy;
  uint32_t m_firstBox;
  std::vector<PtPanelEditor> m_boxes;
  std::vector<bool> m_exists;
};

// Boxes 2440 (paraCode, group A only), 2441, 2442 (temperatures), 2443
// (paraSeconds). Writes only after an entry.
class PtProgramParaPage : public PtProgramCopyPage {
public:
  PtProgramParaPage(uint32_t modelCode, const PtProgramBuffer* buffer);
  void Create(const PtEditHost& host);
  void OnValueEntered(uint32_t boxId, int32_t value, const PtEditHost& host);
  bool OnOk(PtRequest* out) const { return m_modified && WriteBack(out); }
  void SetProgramData(const PtEditHost& host);
  bool Modified() const { return m_modified; }

private:
  void Limits(const PtEditHost& host);
  bool m_modified = false;
};

// Boxes 2470 (step 1..10), 2471 (temperature), 2472 (time), 2473 (code
// 0..4). Always writes.
class PtProgramStepsPage : public PtProgramCopyPage {
public:
  PtProgramStepsPage(uint32_t modelCode, const PtProgramBuffer* buffer);
  void Create(const PtEditHost& host);
  void OnValueEntered(uint32_t boxId, int32_t value, const PtEditHost& host);
  bool OnOk(PtRequest* out) const { return WriteBack(out); }
  void SetProgramData(const PtEditHost& host);
  int SelectedStep() const { return m_step; }

private:
  void ShowStep(const PtEditHost& host);
  int m_step = 1;
};

// Boxes 2500 firstStep, 2501 lastStep, 2502 repeatCount, 2503
// repeatFirstStep, 2504 repeatLastStep, 2505 schedulerCode; each bounds
// the others as it is entered. Always writes.
class PtProgramSchedulerPage : public PtProgramCopyPage {
public:
  PtProgramSchedulerPage(uint32_t modelCode, const PtProgramBuffer* buffer);
  void Create();
  void OnValueEntered(uint32_t boxId, int32_t value);
  bool OnOk(PtRequest* out) const { return WriteBack(out); }
  void SetProgramData();
  // 2503 and 2504 use the alternative digits while repeating is off.
  bool AltDigits() const { return m_copy.block.repeatCount == 0; }
  // The three repeat pictures and where they are drawn; 0 = none.
  struct Picture {
    int bitmap;
    int x;
    int y;
  };
  Picture RepeatPicture(int i) const;

private:
  void RepeatBoxes();
  void Bound(int box, int32_t minimum, int32_t maximum);
  int m_pictures[3] = {};
};

// The time-event page: events read one by one when it opens, shown one at
// a time, each written back (5 registers, kind 8) when changed.
class PtTimeEventPage {
public:
  explicit PtTimeEventPage(uint32_t modelCode);

  struct Effects {
    std::vector<PtRequest> requests;
    std::vector<std::pair<uint32_t, uint32_t>> timers;  // the page's: id, ms
  };
  // Read event 1.
  void Create();
  // A reply of kind 11..14 (register data). Wrong lengths are dropped.
  void OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count);
  // Timer i (1..3) reads event i + 1; each timer kills itself.
  void OnTimer(uint32_t id);
  void OnValueEdit(uint32_t wParam, int32_t code);
  void OnValueEntered(uint32_t boxId, int32_t value);
  // OK: one write per changed event, in order.
  std::vector<PtRequest> OnOk() const;

  PtPanelEditor& Box(int i) { return m_boxes[static_cast<size_t>(i)]; }
  const PtTimeEvent& Event(int i) const { return m_events[i]; }
  int Selected() const { return m_selected; }
  bool Modified(int i) const { return m_modified[i]; }
  Effects TakeEffects();

private:
  void ShowEvent(int index);
  PtSeries m_series;
  bool m_firstRead = false;
  bool m_modified[kPtTimeEvents] = {};
  PtTimeEvent m_events[kPtTimeEvents];
  int m_selected = 1;
  std::vector<PtPanelEditor> m_boxes;
  Effects m_fx;
};

}  // namespace core
