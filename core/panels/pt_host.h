// The PT dialog's own logic without its window: the notice queue with its
// popup and busy rules, the hidden PID dialog's key trigger, the PID
// coefficient codec and the settings the dialog reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/notice_latch.h"
#include "ymodem/launcher_rx.h"

namespace core {

// The dialog's timers.
namespace pt_host_timer {
constexpr uint32_t kAcknowledge = 0;  // 100 ms after OK: 1047 := 1, then close
constexpr uint32_t kShow = 1;         // 10 ms: show the head notice
constexpr uint32_t kBusyEnd = 2;      // 1000 ms after a close
constexpr uint32_t kCloseEnded = 3;   // 100 ms: close, the condition ended
constexpr uint32_t kAcknowledgeMs = 100;
constexpr uint32_t kShowMs = 10;
constexpr uint32_t kBusyMs = 1000;
constexpr uint32_t kCloseEndedMs = 100;
}  // namespace pt_host_timer

// The notice queue and the popup state. A popup shows one code; its
// destruction removes that code (wherever it stands), so a condition that
// ends while its popup shows does not also remove a waiting notice.
class PtNoticeQueue {
public:
  NoticeList& List() { return m_list; }
  const NoticeList& List() const { return m_list; }
  bool Busy() const { return m_busy; }
  bool Enabled() const { return m_enabled; }
  void Enable() { m_enabled = true; }
  bool PopupShown() const { return m_popup; }
  uint16_t PopupCode() const { return m_popupCode; }

  // A page saw a condition set (once its first record is handled).
  void ConditionSet(uint16_t code) { m_list.AppendUnique(code); }
  // A page saw a condition end. True when the popup shows that code and
  // must be closed (timer 3); a waiting entry is removed at once.
  bool ConditionEnded(uint16_t code);
  // Every status update: arm timer 1 now?
  bool ShouldArmShow() const { return !m_busy && m_enabled && !m_popup && !m_list.Empty(); }
  // Timer 1: the code to show, false when there is none or a popup shows.
  bool TakeShow(uint16_t* code);
  // The popup window was destroyed (OK, close or the dialog closing).
  void PopupDestroyed();
  // CloseNotify: busy until timer 2.
  void Closed() { m_busy = true; }
  void BusyEnded() { m_busy = false; }

private:
  NoticeList m_list;
  bool m_busy = false;
  bool m_enabled = false;
  bool m_popup = false;
  uint16_t m_popupCode = 0;
};

// The hidden PID dialog opens after `count` presses of one function key on
// the Basic or Program page; other keys neither count nor reset.
struct PtPidTrigger {
  uint32_t virtualKey;
  uint32_t count;
  uint32_t pressed = 0;
  // A WM_KEYDOWN on a page that counts; true when the dialog is to open.
  bool OnKey(uint32_t vk, uint16_t page);
};

// Settings of the PT family, read beside the data-log password. Values
// out of bounds take the default.
struct PtSettings {
  static constexpr uint32_t kDefaultTriggerKey = 0x78;  // F9
  static constexpr uint32_t kDefaultTriggerCount = 5;
  static constexpr uint16_t kDefaultFirmwareGuard = kFwUpdateGuard;  // one guard for both uses
  uint32_t triggerKey = kDefaultTriggerKey;
  uint32_t triggerCount = kDefaultTriggerCount;
  uint16_t firmwareGuard = kDefaultFirmwareGuard;
};
// Raw values as read (has* false when the value is absent): the key must
// be F1..F24 (0x70-0x87), the count 1..50, the guard 1..0xFFFF.
PtSettings BoundPtSettings(bool hasKey, uint32_t key, bool hasCount, uint32_t count, bool hasGuard, uint32_t guard);

// PID coefficient sets: 18 doubles, 144 bytes, 72 registers.
constexpr int kPidValues = 18;
constexpr int kPidBytes = 144;
constexpr uint16_t kPidRegisters = 72;
constexpr int kPidSets = 4;
uint16_t PidSetRegister(int set);  // 1048, 1120, 1192, 1264; 0 outside 0..3
const char* PidValueName(int i);   // "coff0 kp" ... "coff5 kd"

// A read reply: up to 144 bytes, a value per 8 (a trailing part stays 0);
// each value shown "%0.4f" after 0.00004 is added, so 1.000012 shows
// 1.0001. Non-finite values show as the C library prints them.
std::vector<std::string> DecodePidRead(const uint8_t* data, uint32_t count);
// The write block from the 18 box texts. Each must be wholly a finite
// number (blanks around it allowed); else false and badIndex names the
// first box that is not, and nothing is to be written.
bool EncodePidWrite(const std::vector<std::string>& texts, std::vector<uint8_t>* block, int* badIndex);
// A write echo (from the function code on) of kind 37..40.
bool PidWriteSucceeded(uint16_t kind, const uint8_t* data, uint32_t count);

}  // namespace core
