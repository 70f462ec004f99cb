// The rules of the shaker controller panel that need no window: the edit
// item and its set-up items, the writes of the Set and apply keys, the
// eleven lamps with their blinking, and the rotation animation of the speed
// display. The panel window only turns their results into pictures and
// frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/records.h"
#include "panels/led_panel.h"

namespace core {

// ---- Registers ----------------------------------------------------------------

constexpr int kShakeRunRegister = 5517;
constexpr int kSpeedSetRegister = 6025;
constexpr int kShakerTimerRegister = 6027;
constexpr int kShakerTimerFlagRegister = 5507;
constexpr int kShakerItem9Register = 5515;
// Items 6, 7 and 8: a value register and the flag register that switches it.
constexpr int kShakerItemValueRegister[3] = {6035, 6037, 6039};
constexpr int kShakerItemFlagRegister[3] = {5509, 5511, 5513};

// ---- Status fields ------------------------------------------------------------

// A 16-bit field of the status kept in the device's (big-endian) order.
uint16_t ShakerWord(const StatusRecord& s, size_t offset);
inline bool StatusBit(const StatusRecord& s, size_t byte, int bit) { return ((s.GetU8(byte) >> bit) & 1) != 0; }

// The set value's range on every shaker, in the shown scale.
SetValueLimits ShakerSetValueLimits(int tempScale);

// ---- Edit items -----------------------------------------------------------------

// Edit items: 0 normal, 2 the set value, 3 to 9 the set-up items, 10 on the
// way out of the set-up (until the next blink tick).
enum ShakerEditItem : int16_t {
  kShakerNormal = 0,
  kShakerSetValue = 2,
  kShakerFirstItem = 3,
  kShakerLastItem = 9,
  kShakerLeaving = 10
};

struct ShakerItemValues {
  int32_t speed = 0;  // item 3
  int32_t hours = 0;  // item 4
  int32_t rest = 0;   // item 5: minutes and seconds of the timer, in seconds
  int32_t item6 = 0, item7 = 0, item8 = 0;
  int32_t item9 = 0;  // 0 or 1
};

class ShakerItemMachine {
public:
  int16_t Item() const { return item_; }
  double EditValue() const { return editValue_; }
  const ShakerItemValues& Values() const { return values_; }
  // The value item 3 to 9 edits (0 for other items).
  int32_t ItemValue(int item) const;

  // A status while the item is 0: the start values of every item.
  void TakeStatus(const StatusRecord& status, int tempScale);

  // The set-value key: from normal into item 2. False when it does nothing.
  bool PressSetValue();
  // The menu key: from normal to item 3, from 3 to 9 one item on (9 goes
  // to 10, the way out). False when it does nothing (items 2 and 10).
  bool PressMenu();
  // Whether PressMenu would move on (it does nothing on items 2 and 10).
  bool CanPressMenu() const;
  // One Up (direction > 0) or Down step of the item edited; fast: the steps
  // of a key held for long. Every step is clamped to the item's range.
  void Step(int direction, bool fast, int tempScale);
  // The Set key: the writes for the item edited (last: the device's last
  // status), then back to normal.
  std::vector<LedWrite> PressSet(const StatusRecord& last, int tempScale);
  // Back to normal without writing (time-out, end of the set-up).
  void Leave() { item_ = kShakerNormal; }

private:
  int32_t* ItemSlot(int item);
  std::vector<LedWrite> TimerWrites(const StatusRecord& last);

  int16_t item_ = kShakerNormal;
  double editValue_ = 0;
  ShakerItemValues values_;
};

// The apply key of the Timer kind: for each of ON and OFF, its time then
// the flag 1, or the flag 0 alone when that time is 0.
std::vector<LedWrite> ShakerApplyWrites(int onHours, int onMinutes, int offHours, int offMinutes);

// ---- Lamps ------------------------------------------------------------------------

enum ShakerLamp {
  kLampTemp,
  kLampHeat,
  kLampAutoTune,
  kLampWaitOn,
  kLampWaitOff,
  kLampDoor,
  kLampOverTemp,
  kLampShake,
  kLampForward,
  kLampBackward,
  kLampPause,
  kShakerLamps
};

// "HH : MM : SS" of a remaining time, counted one second ahead as the
// device counts; never below 00 : 00 : 00.
std::string ShakerRemainingText(int32_t seconds);

class ShakerLampTracker {
public:
  struct Result {
    std::array<bool, kShakerLamps> lit{};
    // O/T came on (-1: disable RUN) or went off (+1: enable RUN) while the
    // device was stopped; 0 otherwise.
    int runKey = 0;
    // Set while W/ON or W/OFF blinks: the remaining-time box's text.
    bool showsRemaining = false;
    std::string remaining;
  };
  // Compares the status with the previous one (zero at first).
  Result Update(const StatusRecord& status);
  const std::array<bool, kShakerLamps>& Lit() const { return lit_; }

private:
  std::array<bool, kShakerLamps> lit_{};
  StatusRecord prev_;
};

// ---- Animation -------------------------------------------------------------------

// The mode the speed display's animation goes to after this status, given
// the mode last set (a); -1 when it stays.
int ShakerAnimationNext(int a, const StatusRecord& status);

}  // namespace core
