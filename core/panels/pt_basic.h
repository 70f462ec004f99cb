// The PT Basic page without its window: fixed-value operation. It follows
// every StatusRecord (lamps, pictures, values, run state, notices), keeps
// the controller in fixed-value mode and turns keys and entries into
// requests. The window draws the view and carries out the effects.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "device/records.h"
#include "panels/pt_host.h"
#include "panels/pt_map.h"
#include "panels/pt_panel.h"

namespace core {

constexpr uint32_t kPtBasicKeyFirst = 2120;  // SET, TIMER, SET (general), RUN, STOP
constexpr uint32_t kPtBasicPanelFirst = 2110;
constexpr uint16_t kPtPageRequestProgram = 1100;

// Run-command states.
enum class PtRunCommand : uint16_t { kFirstRecord = 0, kWaitFixedMode = 1, kNormal = 2, kInactive = 3 };

// What the dialog lends the page.
struct PtBasicHost {
  PtNoticeQueue* notices = nullptr;
  bool hasRange = false;
  double rangeLow = 0.0;
  double rangeHigh = 0.0;
  bool fahrenheit = false;
};

struct PtBasicEffects {
  std::vector<PtRequest> requests;
  std::vector<std::pair<uint32_t, uint32_t>> timers;      // the page's: id, ms
  std::vector<std::pair<uint32_t, uint32_t>> hostTimers;  // the dialog's: id, ms
  std::vector<uint16_t> pageRequests;                     // WM_PAGE_REQUEST codes to the dialog
  bool openTimerWindow = false;
  bool closeTimerWindow = false;
};

class PtBasicPage {
public:
  struct Item {
    bool exists = false;
    bool shown = false;
    bool enabled = false;
  };

  explicit PtBasicPage(uint32_t modelCode);

  // The end of creation: panels and keys exist, run-command state 0.
  void Create(const PtBasicHost& host);
  void OnStatus(const StatusRecord& r, const PtBasicHost& host);
  // A reply of kind 2..6 (function code, data as the dialog got them).
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count, const PtBasicHost& host);
  void OnTimer(uint32_t id, const PtBasicHost& host);
  void OnKey(uint32_t id);
  // WM_VALUE_EDIT and WM_VALUE_ENTERED from panel wParam.
  void OnValueEdit(uint32_t wParam, int32_t code);
  void OnValueEntered(uint32_t panelId, int32_t value, const PtBasicHost& host);
  // The timer window closed with its switch bits (bit 1 on, bit 0 off).
  void OnTimerWindowClosed(uint32_t switchBits);
  // A notice popup was confirmed.
  void OnNoticeClosed();
  // The range pair arrived or the scale changed.
  void Refresh(const PtBasicHost& host);

  void SetRunCommand(PtRunCommand s) { m_run = s; }
  PtRunCommand RunCommand() const { return m_run; }
  bool TimerWindowOpen() const { return m_timerWindow; }
  PtSeries Series() const { return m_series; }

  const Item& Key(int i) const { return m_keys[i]; }
  const Item& PanelItem(int i) const { return m_panelItems[i]; }
  PtPanelEditor& Panel(int i) { return m_panels[i]; }
  // Picture bitmap of group g, index i (0 = none); group 2 holds left, right.
  int Picture(int group, int index) const { return m_pictures[group][index]; }
  int SetValuePanel() const { return IsPtSetValueLeft(m_series) ? 0 : 1; }

  PtBasicEffects TakeEffects();

private:
  void SetKey(int i, bool shown, bool enabled);
  void SetPanel(int i, bool shown, bool enabled);
  void Lamp(int group, int index, bool on);
  void Selector2(int selector);
  void Picture3(uint16_t mode);
  void FixedMode();
  void StateZero(const StatusRecord& r, const PtBasicHost& host);
  void WaitRules(const StatusRecord& r);
  void LampsAndNotices(const StatusRecord& r, const PtBasicHost& host);
  void RunState(const StatusRecord& r);
  void Values(const StatusRecord& r, const PtBasicHost& host);
  void ShowTemp(int panel, double celsius, const PtBasicHost& host);
  void ReadTime(bool on, uint32_t delayMs);

  PtSeries m_series;
  PtBasicRegisters m_regs;
  PtStatusBits m_bits;
  PtRunCommand m_run = PtRunCommand::kInactive;
  bool m_created = false;
  bool m_first = false;  // first status handled
  bool m_timerWindow = false;
  bool m_showOnTime = false;
  bool m_showOffTime = false;
  bool m_runState = false;
  uint32_t m_onTime = 0;
  uint32_t m_offTime = 0;
  StatusRecord m_shown;
  bool m_valuesShown = false;
  Item m_keys[5];
  Item m_panelItems[5];
  std::vector<PtPanelEditor> m_panels;
  int m_pictures[7][5] = {};
  PtBasicEffects m_fx;
};

}  // namespace core
