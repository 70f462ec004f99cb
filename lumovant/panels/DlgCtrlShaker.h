// The front panel of the shaker controllers, in its two kinds: 0
// "Controller" (process value, set value and speed displays, eleven lamps,
// RUN/STOP and shaking run/stop, set value and the set-up items 3 to 9
// edited with Up, Down and Set) and 1 "Timer" (the wait-ON and wait-OFF
// times). Like the LED panel it reads no reply: what it shows comes from the
// device's statuses, and its keys write registers. The item machine, the
// lamps and the animation rules are core's (panels/shaker_panel.h).
#pragma once

#include <array>
#include <memory>

#include "panels/FaceDigits.h"
#include "panels/FacePanelDialog.h"
#include "panels/FaceTimerControls.h"
#include "panels/led_panel.h"
#include "panels/shaker_panel.h"
#include "skin/RadioButtonEx.h"

class CDlgCtrlShaker : public CFacePanelDialog {
public:
  // Control ids of the keys (1321 has no key: a shaker has no hold) and of
  // the first lamp.
  enum : UINT {
    kIdSetValue = 1311,
    kIdRun = 1312,
    kIdStop = 1313,
    kIdMenu = 1314,
    kIdShakeRun = 1315,
    kIdShakeStop = 1316,
    kIdUp = 1317,
    kIdDown = 1318,
    kIdSet = 1319,
    kIdApply = 1320,
    kIdFirstLamp = 1330,
  };
  // Timer ids: 2-5 Up's repeat, 6-9 Down's; 13 and 14 the reply time-out
  // of a RUN/STOP and of a shaking run/stop that the device has not
  // followed yet.
  enum : UINT_PTR { kBlink = 0, kSetModeEnd = 1, kUpFirst = 2, kDownFirst = 6, kRunStateWait = 13, kShakeStateWait = 14 };

  // Panel kind 1 closes with code 1004, any other with 1003.
  CDlgCtrlShaker(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind);
  ~CDlgCtrlShaker() override;

  core::PanelClass GetPanelClass() const override { return core::PanelClass::Shaker; }
  void OnStatus(const core::StatusRecord& status) override;

  // Up, Down and Set together.
  void EnableSetKeys(bool enable);

  // For the tests and the window lists.
  CFaceDigits* Display(int index) const { return m_displays[index].get(); }
  CBtnSkin* Key(UINT id) const;
  CRadioButtonEx* Lamp(int i) const { return m_lamps[i].get(); }
  int EditItem() const { return m_items.Item(); }
  const core::ShakerItemMachine& Items() const { return m_items; }
  int AnimationState() const { return m_nAnimation; }

protected:
  SIZE ClientSize() const override { return SIZE{720, 230}; }
  bool ShowsReadout() const override { return false; }
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnKeyState(bool pressed, UINT id) override;

private:
  void CreateKeys();
  void CreateLamps();
  void CreateDisplays();
  void OnKeyCommand(UINT id);
  void OnTimer(UINT_PTR id);
  void PressSetValue();
  void PressMenu();
  void PressSet();
  void PressRun(UINT pressed, UINT other, int reg, uint16_t value);
  void ApplyWaitTimes();
  void RunRepeat(UINT_PTR id);
  void BlinkTick();
  void TimeOut();
  void LeaveItems();
  void ShowRunKeys(UINT on, UINT off, bool set);
  void RestoreRunKeys(UINT_PTR timer);
  void ShowLamps(const core::StatusRecord& status);
  void Animate(const core::StatusRecord& status);
  void ShowShownValue(CFaceDigits* d);
  void StopTimers();
  void EnableKey(UINT id, bool enable);
  void ShowKey(UINT id, bool show);
  void SendWrites(const std::vector<core::LedWrite>& writes);
  void RequestWriteRegister(int reg, uint16_t value);
  void RequestWriteDouble(int reg, double value);

  std::array<std::unique_ptr<CBtnSkin>, 11> m_keys;  // 1311 to 1321; 1321 stays empty
  std::array<std::unique_ptr<CRadioButtonEx>, core::kShakerLamps> m_lamps;
  std::array<std::unique_ptr<CFaceDigits>, 3> m_displays;
  CFaceTimerControls m_timerControls;
  std::array<HICON, 3> m_icons{};  // lit, lit alarm, unlit
  core::ShakerItemMachine m_items;
  core::ShakerLampTracker m_lampTracker;
  core::KeyRepeat m_upRepeat{+1}, m_downRepeat{-1};

  uint32_t m_bKeyPressed = 0;
  int16_t m_nRunBit = -1;
  int16_t m_nShakeRunBit = -1;
  int16_t m_nAnimation = 0;
};
