// The TBX family (0xA120, 0xA220) as its dialog sees it: the holding
// registers its keys write, the request kinds it records, and the range data
// that set its limits, gauges and graphs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {
namespace tbx {

constexpr uint32_t kModelA120 = 0xA120;
constexpr uint32_t kModelA220 = 0xA220;
bool IsTbxModel(uint32_t modelCode);

// Request kinds of the TBX dialog's PendingRequestList.
constexpr uint16_t kKindRange = 1;     // input registers 8 to 11
constexpr uint16_t kKindKey = 2;       // run, stop, alarm reset, set value, torque zero
constexpr uint16_t kKindTimer = 3;     // timer set time, timer on
constexpr uint16_t kKindTimerOff = 5;  // timer off

// Holding registers written with function 6.
constexpr uint16_t kRegAlarmReset = 5;     // := 0
constexpr uint16_t kRegTimerMinutes = 12;  // 0xA120
constexpr uint16_t kRegTimerOn = 13;       // 0xA120: 1 on, 0 off
constexpr uint16_t kRegRun = 14;           // 1 run, 0 stop
constexpr uint16_t kRegSetValue = 15;
constexpr uint16_t kRegTorqueZero = 16;  // 0xA120

// The range read: input registers 8 (lower limit), 9 (upper limit),
// 10 (torque maximum x 10) and 11 (unused), 8 data bytes.
constexpr uint16_t kRangeStart = 8;
constexpr uint16_t kRangeCount = 4;
constexpr size_t kRangeBytes = 8;

struct RangeData {
  uint32_t lower = 0;
  uint32_t upper = 0;
  double torqueMax = 0;  // register 10 / 10
};

enum class RangeResult {
  kApplied,   // whole and consistent: take it
  kShort,     // not the 8 data bytes of a 4-register read
  kInverted,  // lower limit above the upper one: the limits stay unloaded
};

// Reads the register data of a range reply (after the byte count).
RangeResult ParseRangeReply(const uint8_t* data, size_t size, RangeData* out);

struct GraphSpan {
  double minimum = 0;
  double maximum = 0;
};

// Graph 0 spans 0 to the upper limit; graph 1 spans 0 to the torque maximum
// (whole units) on 0xA120, 0 to 100 on 0xA220.
GraphSpan SetValueGraphSpan(const RangeData& range);
GraphSpan SecondGraphSpan(uint32_t modelCode, const RangeData& range);

// A set value typed into the panel, clamped to the limits (compared as
// signed numbers, as the entry gives them).
uint16_t ClampSetValue(long long value, uint32_t lower, uint32_t upper);
// The timer set time written to register 12: at least 1 minute.
uint16_t TimerMinutes(long long minutes);
// Torque zero: the torque shown (one decimal) times 10, truncated toward
// zero, as the register's 16 bits.
uint16_t TorqueZeroValue(double shownTorque);

// Run time and event time in seconds from the status registers 20-21 and
// 22-23 as the record holds them (hours high byte first, then minutes and
// seconds one byte each).
uint32_t TimeFromRecordBytes(const uint8_t hoursMinutesSeconds[4]);

}  // namespace tbx
}  // namespace core
