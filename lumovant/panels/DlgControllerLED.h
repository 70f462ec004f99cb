// The front panel of the LED-display controllers of both generations, in
// its two kinds: 0 "Controller" (process and set value, lamps, RUN/STOP,
// set mode with Up, Down and Set, hold) and 1 "Timer" (the wait-ON and
// wait-OFF times). It never reads a reply: what it shows comes from the
// device's statuses. A current-generation panel writes registers; an
// old-generation one sets its document's request fields.
#pragma once

#include <array>
#include <memory>

#include "panels/FaceDigits.h"
#include "panels/FacePanelDialog.h"
#include "panels/FaceTimerControls.h"
#include "panels/led_panel.h"
#include "skin/ColorStatic.h"
#include "skin/RadioButtonEx.h"

class CDlgControllerLED : public CFacePanelDialog {
public:
  // Control ids of the keys, displays and lamps.
  enum : UINT {
    kIdSetMode = 1311,
    kIdRun = 1312,
    kIdStop = 1313,
    kIdUp = 1314,
    kIdDown = 1315,
    kIdSet = 1316,
    kIdApply = 1317,
    kIdHold = 1318,
    kIdFirstLamp = 1330,
    kIdOnHours = CFaceTimerControls::kIdOnHours,
    kIdOnMinutes = CFaceTimerControls::kIdOnMinutes,
    kIdOffHours = CFaceTimerControls::kIdOffHours,
    kIdOffMinutes = CFaceTimerControls::kIdOffMinutes,
    kIdRemaining = CFaceTimerControls::kIdRemaining,
  };
  // Timer ids.
  enum : UINT_PTR {
    kBlink = 0,
    kSetModeEnd = 1,
    kUpFirst = 2,
    kDownFirst = 6,
    kHoldTimer = 10,
    kRunRetry = 11,
    kStopRetry = 12,
    // Current generation: a RUN or STOP that the device has not followed
    // within the reply time-out gives its keys back.
    kRunStateWait = 13
  };

  // modelCode: the model code, or the old model index of an old-generation
  // device. Panel kind 1 closes with code 1004, any other with 1003.
  CDlgControllerLED(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind);
  ~CDlgControllerLED() override;

  core::PanelClass GetPanelClass() const override { return core::PanelClass::LedController; }
  void OnStatus(const core::StatusRecord& status) override;

  // For the tests and the window lists.
  CFaceDigits* Display(int index) const { return m_displays[index].get(); }
  CBtnSkin* Key(UINT id) const;
  CRadioButtonEx* Lamp(int i) const { return m_lamps[i].get(); }
  bool InSetMode() const { return m_bSetMode != 0; }
  double EditValue() const { return m_dEditValue; }

protected:
  SIZE ClientSize() const override { return SIZE{540, 205}; }
  bool ShowsReadout() const override { return false; }
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnKeyState(bool pressed, UINT id) override;

private:
  bool IsOld() const { return m_nDocGeneration == kOldGeneration; }
  // By the device number alone: known before the document is found.
  bool IsOldDevice() const { return m_nDeviceNumber / 1000 == 2; }
  uint32_t Code() const;
  bool HasHoldKey() const;
  void CreateKeys();
  void CreateLamps();
  void CreateTimerControls();
  void OnKeyCommand(UINT id);
  void OnTimer(UINT_PTR id);
  void EnterSetMode();
  void EndSetMode();
  void EnableEditKeys(bool enable);
  void StartRepeat(int direction);
  void RunRepeat(UINT_PTR id);
  void ApplySetValue();
  void PressRunStop(bool run);
  void ApplyWaitTimes();
  void ShowRunState(bool running);
  void RestoreRunKeys();
  void ShowEditValue();
  void ShowRemainingTime(uint8_t byte41, double onSeconds, double offSeconds);
  void EnableKey(UINT id, bool enable);
  void ShowKey(UINT id, bool show);
  void RequestWriteRegister(int reg, uint16_t value);
  void RequestWriteDouble(int reg, double value);
  int EditNumber(UINT id) const;

  std::array<std::unique_ptr<CBtnSkin>, 8> m_keys;  // 1311 to 1318
  std::array<std::unique_ptr<CRadioButtonEx>, core::kLedLamps> m_lamps;
  std::array<std::unique_ptr<CFaceDigits>, 2> m_displays;
  CFaceTimerControls m_timerControls;
  std::array<HICON, 3> m_icons{};  // lit, lit alarm, unlit
  std::unique_ptr<core::LampTracker> m_lampTracker;
  core::KeyRepeat m_upRepeat{+1}, m_downRepeat{-1};

  uint32_t m_bSetMode = 0;
  uint32_t m_bKeyPressed = 0;
  double m_dEditValue = 0;
  uint16_t m_nRunBit = 0;
  uint32_t m_bRunStateKnown = 0;
  uint16_t m_nHold = 0;
  // Lamps 1 and 2 as last lit: their alarms keep a stopped device from RUN.
  std::array<bool, core::kLedLamps> m_lampLit{};
  uint32_t m_bStatusReceived = 0;
  bool m_bPressedUp = false, m_bPressedDown = false, m_bPressedHold = false;
};
