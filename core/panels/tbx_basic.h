// The TBX basic page without its window: which keys are shown and enabled,
// what the four lamps show, what the five digit panels and two gauges
// display for each status, and which registers the keys and entries write.
// The page window owns the panel and gauge models this logic drives, and
// carries out what the host interface asks (keys, lamps, writes, timers).
#pragma once

#include <cstdint>

#include "device/records.h"
#include "panels/tbx_gauge.h"
#include "panels/tbx_panel.h"

namespace core {
namespace tbx {

// Child ids.
enum : int {
  kPanelSetValue = 3730,
  kPanelMeasured = 3731,
  kPanelTorque = 3732,  // 0xA120
  kPanelSecond = 3733,  // 0xA220
  kPanelTime = 3734,
  kKeyTimerEnd = 3740,
  kKeyTimerSet = 3741,
  kKeyRun = 3742,
  kKeyStop = 3743,
  kKeyAlarmReset = 3744,
  kKeyBlank = 3745,
  kKeyTimerEditEnd = 3746,
  kKeyTimerOff = 3747,
  kKeyTorqueZero = 3748,  // 0xA120
  kKeySetValueEdit = 3749,
  kKeySetValueDone = 3750,
  kGaugeSetValue = 3750,  // shares its id with the key above
  kGaugeTorque = 3751,
};
constexpr int kFirstKey = 3740;
constexpr int kKeyCount = 11;
constexpr int kLampCount = 4;

// Page timers.
enum : unsigned {
  kTimerLocalEnd = 1,  // 0xA220: one second before the local timer ends
  kTimerKeyGuard = 2,  // 1000 ms after a timer key
  kTimerRunLock = 3,   // 1500 ms after RUN or STOP
};

// What the page window does for the logic.
class BasicPageHost {
public:
  virtual ~BasicPageHost() = default;
  virtual void ApplyKey(int id, bool shown, bool enabled) = 0;
  virtual void ApplyLamp(int lamp, int state) = 0;
  virtual void WriteRegister(uint16_t reg, uint16_t kind, uint16_t value) = 0;
  virtual void StartTimer(unsigned id, unsigned milliseconds) = 0;
  // Lets the window handle messages for the given time. False when the page
  // was closed meanwhile: the caller then touches nothing more.
  virtual bool WaitPumped(unsigned milliseconds) = 0;
  // The panels' and gauges' models changed: show them.
  virtual void Refresh() = 0;
};

class BasicPageLogic {
public:
  BasicPageLogic(uint32_t modelCode, BasicPageHost* host);

  // The children the page window owns, addressed by pointer (the set-value
  // gauge and the set-value done key share an id). Any may be null.
  struct Children {
    PanelModel* panels[5] = {};  // 3730 to 3734
    GaugeModel* setValueGauge = nullptr;
    GaugeModel* torqueGauge = nullptr;
  };
  void Attach(const Children& children);
  // Keys and lamps in their first states, pushed to the host.
  void Start();

  void SetGaugeRange(uint32_t lower, uint32_t upper, double torqueMax);
  bool HasRange() const { return m_bRange; }

  void UpdateStatus(const StatusRecord& record);
  void OnCommand(int id);
  // An edit notice (begins / ends) or a value from panel id (or id + 10000).
  void OnPanelEdit(long long wParam, long lParam);
  void OnPanelValue(long long wParam, long lParam);
  void OnTimer(unsigned id);

  // What tests and the window read back.
  bool KeyShown(int id) const;
  bool KeyEnabled(int id) const;
  int Lamp(int lamp) const { return lamp >= 0 && lamp < kLampCount ? m_lamps[lamp] : -1; }
  bool KeyGuard() const { return m_bKeyGuard; }
  bool RunKeyLock() const { return m_bRunKeyLock; }
  bool LocalTimer() const { return m_bLocalTimer; }
  int32_t LocalMinutes() const { return m_nLocalMinutes; }
  int32_t LocalStart() const { return m_nLocalStart; }
  uint32_t ModelCode() const { return m_nModel; }

private:
  PanelModel* Panel(int id) const;
  void Key(int id, bool shown, bool enabled);
  void KeyEnable(int id, bool enabled);
  void KeyShow(int id, bool shown);
  void SetLamp(int lamp, int state);
  bool TimerOn() const;  // 0xA120: the last shown byte 40; 0xA220: the local timer
  uint32_t StoredRunTimeSeconds() const;
  void EndSetValueEdit();
  void AbandonTimeEdit();
  void RestoreTimeLayout();
  void CommonPath(int key);
  void RunOrStop(int key);
  void ShowTime(uint16_t layoutIfShort, long seconds);
  void FollowTimeLayout(long seconds);
  void Update(const StatusRecord& r, bool a120);

  uint32_t m_nModel;
  BasicPageHost* m_pHost;
  Children m_children;
  StatusRecord m_last;
  bool m_keyShown[kKeyCount] = {};
  bool m_keyEnabled[kKeyCount] = {};
  int m_lamps[kLampCount] = {};
  bool m_bRange = false;
  uint32_t m_nLower = 0;
  uint32_t m_nUpper = 0;
  bool m_bFirst = false;
  bool m_bRefresh = false;
  bool m_bKeyGuard = false;
  bool m_bEventCleared = false;
  bool m_bLocalTimer = false;
  bool m_bRunKeyLock = false;
  uint16_t m_nRunState = 0;
  int32_t m_nLocalMinutes = 0;
  int32_t m_nLocalStart = 0;
  int m_nSavedLamp3 = 0;
};

// Lamp 2 from the temperature in register 19, read as a signed number.
int TemperatureLamp(int16_t temperature);

}  // namespace tbx
}  // namespace core
