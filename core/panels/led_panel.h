// The rules of the LED-display controller panel that need no window: the
// set-value limits and forms, the key repeat of Up and Down, and which
// status bits light which lamp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// ---- Set value -------------------------------------------------------------------

struct SetValueLimits {
  double lower, upper;  // in the shown scale
};
// By model code; old-generation devices take the default 500 / -300 C.
SetValueLimits LedSetValueLimits(uint32_t modelCode, int tempScale);
double ClampSetValue(double value, const SetValueLimits& limits);

// The 8-byte value of register 5999 is a float for these codes, a double
// for the others.
bool LedWritesFloatForm(uint32_t modelCode);

// An old-generation set value in 1/100 degree Celsius from an entry in the
// shown scale: 0.05 is added away from zero before the cut, so 25.0 C gives
// 2505 and -5.0 C -505; 77.0 F gives 2502.
int32_t OldGenerationSetValue(double entered, int tempScale);

// ---- Writes ----------------------------------------------------------------------

constexpr int kRunStopRegister = 5503;
constexpr int kSetValueRegister = 5999;
constexpr int kHoldRegister = 5505;

// A function-6 request (without CRC) of one 16-bit register.
std::vector<uint8_t> BuildWriteRegisterRequest(uint8_t slave, int reg, uint16_t value);

// One write of the apply key: function 16 of a 64-bit time (seconds) or
// function 6 of its start flag.
struct LedWrite {
  int function;
  int reg;
  double value;
};
// The wait times as typed (hours and minutes): for each of ON and OFF that
// is not 0, its time then its flag.
std::vector<LedWrite> LedApplyWrites(int onHours, int onMinutes, int offHours, int offMinutes);

// ---- Remaining wait time ---------------------------------------------------------

// Status byte 41 bits 2 and 3: a wait-ON / wait-OFF time is set and counts.
constexpr uint8_t kWaitOnBit = 0x04;
constexpr uint8_t kWaitOffBit = 0x08;

// The Timer panel's remaining-time box for a status. With neither wait bit
// set it reads "00 : 00" (old generation) or "00 : 00 : 00". While a
// current-generation wait counts, the box shows that time's seconds left
// less one, as "%02d : %02d : %02d" (hours may pass 99): the ON time from
// the status's first time field while its bit is set, else the OFF time
// from the second. An old-generation count leaves the box as it is (empty
// result), since its pages bring the set times, not the time left.
std::string LedRemainingText(bool oldGeneration, uint8_t byte41, double onSeconds, double offSeconds);

// ---- Key repeat ----------------------------------------------------------------

// Up or Down held in set mode: a first wait of 200 ms, then 25 steps of 0.1
// every 80 ms, 100 steps of 0.1 every 30 ms, then steps of 0.5 every 10 ms
// until the key is released. A press released before the first wait ends
// makes one step. Phases 0 to 3 are the timers base + 0 to base + 3 (Up:
// 2-5, Down: 6-9); releasing stops phases 1 to 3 only.
class KeyRepeat {
public:
  static constexpr int kFirstWaitMs = 200;
  static constexpr int kSlowSteps = 25;
  static constexpr int kMiddleSteps = 100;

  struct Action {
    bool step = false;
    double delta = 0;    // signed by the key's direction
    int beepMs = 0;      // a 1500 Hz beep of this length with the step
    int nextPhase = -1;  // the timer to start, -1 for none
    int nextMs = 0;
  };

  explicit KeyRepeat(int direction) : direction_(direction < 0 ? -1 : 1) {}

  // The key went down: start phase 0.
  Action Press();
  // A phase's timer fired; pressed: the key's last state.
  Action Tick(int phase, bool pressed);
  void Release() { count_ = 0; }

private:
  Action StepBy(double size, int ms, int nextPhase, int nextMs) const;
  int direction_;
  uint32_t count_ = 0;
};

// ---- Lamps ----------------------------------------------------------------------

enum class LedLampGroup { Old, Classic, Refrigerated, Freezer };
// 0x401-0x40A, 0x410-0x423 Refrigerated; 0x500-0x50A Freezer; the other
// panel codes Classic.
LedLampGroup LedLampGroupOf(bool oldGeneration, uint32_t modelCode);

constexpr int kLedLamps = 7;

// Follows status bytes 40 and 41 and the heating output: a lamp changes only
// when a bit that drives it differs from the remembered copy, and then takes
// that bit's value (a lamp that two bits drive follows whichever changed).
class LampTracker {
public:
  // oldIndex: the old model index of an old-generation device, else 0.
  LampTracker(LedLampGroup group, uint32_t oldIndex);

  struct Change {
    bool changed = false;
    bool lit = false;
  };
  std::array<Change, kLedLamps> Update(uint8_t byte40, uint8_t byte41, uint32_t heatingOutput);

private:
  struct Bit {
    int byte;  // 40 or 41; 0 for none; -1 for the heating output
    int bit;
  };
  std::array<std::array<Bit, 2>, kLedLamps> bits_{};
  uint8_t seen_[2] = {0, 0};
  bool heatingLit_ = false;
};

}  // namespace core
