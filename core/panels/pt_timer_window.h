// The PT Basic page's timer window without its window: reads both wait
// times on its first record, takes entries in two hours-and-minutes panels
// with their switches, and saves what changed. The save's pauses between
// writes run on the window's timer, never as a pumped wait, so a window
// closed meanwhile sends nothing more.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "device/records.h"
#include "panels/pt_map.h"
#include "panels/pt_panel.h"

namespace core {

constexpr uint32_t kPtTimerPanelOn = 2210;
constexpr uint32_t kPtTimerPanelOff = 2211;
constexpr uint32_t kPtTimerSaveKey = 2220;
constexpr uint32_t kPtTimerCloseKey = 2221;
constexpr uint16_t kPtTimerClosed = 1101;
// The window's own timers.
constexpr uint32_t kPtTimerFirstReadTimer = 1;
constexpr uint32_t kPtTimerSaveStepTimer = 2;

class PtTimerWindow {
public:
  explicit PtTimerWindow(uint32_t modelCode);

  void OnStatus(const StatusRecord& r);
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count);
  void OnValueEdit(uint32_t wParam, int32_t code);
  void OnValueEntered(uint32_t panelId, int32_t minutes);
  void OnKey(uint32_t id);
  void OnTimer(uint32_t id);

  PtPanelEditor& Panel(int i) { return m_panels[i]; }
  // Indicator bitmap: 111 + on + 2 x off.
  int Indicator() const { return 111 + (m_onBit ? 1 : 0) + (m_offBit ? 2 : 0); }
  int32_t OnTime() const { return m_onTime; }
  int32_t OffTime() const { return m_offTime; }

  struct Effects {
    std::vector<PtRequest> requests;
    std::vector<std::pair<uint32_t, uint32_t>> timers;
    bool closed = false;  // post (switch bits, 1101) to the page
    uint32_t switchBits = 0;
  };
  Effects TakeEffects();

private:
  struct Step {
    uint32_t delayMs;
    PtRequest request;
  };
  void RunSteps();
  PtRequest TimeWrite(bool on, int32_t seconds) const;

  PtSeries m_series;
  PtBasicRegisters m_regs;
  PtStatusBits m_bits;
  std::vector<PtPanelEditor> m_panels;
  bool m_first = false;
  bool m_onBit = false;
  bool m_offBit = false;
  uint16_t m_onSwitch = 0;
  uint16_t m_offSwitch = 0;
  int32_t m_onTime = -1;
  int32_t m_offTime = -1;
  bool m_onModified = false;
  bool m_offModified = false;
  bool m_saving = false;
  std::vector<Step> m_steps;
  uint32_t m_saveBits = 0;
  Effects m_fx;
};

}  // namespace core
