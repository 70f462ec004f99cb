// What the PT dialog and its pages know about the controller's registers:
// the model series, the registers each series uses, the status bits each
// page reads, the request kinds and where each kind's reply goes.
#pragma once

#include <cstdint>
#include <vector>

#include "ymodem/launcher_rx.h"
#include "device/records.h"

namespace core {

// The PT model series; kOther is every other PT code (and 0, a page whose
// dialog has no window), which reads and writes nothing.
enum class PtSeries : uint8_t { kOther, kGroupA, kGroupB, k21, k22or23 };

PtSeries PtSeriesOf(uint32_t modelCode);
// Series 0x21, 0x22, 0x23: one status form, run bit in byte 56.
inline bool IsPtSeries2x(PtSeries s) { return s == PtSeries::k21 || s == PtSeries::k22or23; }
inline bool IsPtGroupAB(PtSeries s) { return s == PtSeries::kGroupA || s == PtSeries::kGroupB; }
// Group A and series 0x21 share the layout with the set value top left and
// a general-setting field; the others show the output there.
inline bool IsPtSetValueLeft(PtSeries s) { return s == PtSeries::kGroupA || s == PtSeries::k21; }

// The Basic page's and its timer window's registers. 0 = the series has no
// such register.
struct PtBasicRegisters {
  uint16_t setValue;        // function 16, 8-byte double
  uint16_t generalSetting;  // function 6
  uint16_t run;             // function 6, 1 run / 0 stop
  uint16_t runPrefix;       // function 6 := 1 before every run write (series 0x2x)
  uint16_t fixedMode;       // function 6 := 2: leave program mode
  uint16_t onTime;          // two registers, u32 seconds little-endian
  uint16_t offTime;
  uint16_t onSwitch;  // function 6, 0 off / 1 on
  uint16_t offSwitch;
  // The page's timers that read the two times and put the controller into
  // fixed-value mode.
  uint32_t onTimeTimer;
  uint32_t offTimeTimer;
  uint32_t fixedModeTimer;
};
PtBasicRegisters PtBasicRegistersOf(PtSeries s);

// A status bit: byte of the StatusRecord and bit mask; mask 0 = none.
struct PtBit {
  uint8_t byte;
  uint8_t mask;
  bool In(const StatusRecord& r) const { return mask != 0 && (r.GetU8(byte) & mask) != 0; }
};

struct PtStatusBits {
  PtBit program;  // the controller is in program mode
  PtBit run;
  PtBit waitOn;   // also the timer window's wait-on switch
  PtBit waitOff;  // also the wait-off switch
  PtBit notice2;  // raises notice code 2
  PtBit noticeSeries;
  uint16_t noticeSeriesCode;  // 1 for group A and series 0x21, 0 for the others
  PtBit lamp4[5];             // group-4 lamps 0..4 (2 and 3 follow the wait bits)
  PtBit lamp1[3];
  PtBit lamp0[2];
  PtBit picture6;
};
PtStatusBits PtStatusBitsOf(PtSeries s);

// Request kinds of the PT dialog.
namespace pt_kind {
constexpr uint16_t kRange = 1;
constexpr uint16_t kBasicWrite = 2;
constexpr uint16_t kOnTimeWrite = 3;
constexpr uint16_t kOnTimeRead = 4;
constexpr uint16_t kOffTimeWrite = 5;
constexpr uint16_t kOffTimeRead = 6;
constexpr uint16_t kBasicOther = 7;
constexpr uint16_t kNoticeAck = 32;
constexpr uint16_t kPidReadFirst = 33;
constexpr uint16_t kPidWriteFirst = 37;
constexpr uint16_t kPidLast = 40;
}  // namespace pt_kind

// Register acknowledged by the notice popup's OK (kind 32), := 1.
constexpr uint16_t kPtNoticeAckRegister = 1047;
// The firmware dialog's boot-loader request; the value is a setting.
constexpr uint16_t kPtFirmwareGuardRegister = kRegFwUpdateMode;  // 1336

enum class PtReceiver : uint8_t { kNone, kRange, kBasic, kProgram, kConfig, kPid };

// What the dialog has when a reply comes in.
struct PtRouteState {
  uint16_t page = 0;  // current page number
  bool basic = false;
  bool program = false;
  bool config = false;
  bool pid = false;
};

PtReceiver PtRouteReply(uint16_t kind, const PtRouteState& state);

// A reply's function code decides whether it can answer the kind at all:
// read kinds take only function-4 replies, write kinds only function-6 or
// -16 echoes; the kinds of pages not built here take any. A reply that does
// not fit its kind is dropped after the pop, so a write echo is never read
// as a time or a coefficient set.
bool PtKindAcceptsFunction(uint16_t kind, uint8_t function);

// The range pair: 16 data bytes, upper limit (little-endian double) first.
struct PtRange {
  double low = 0.0;
  double high = 0.0;
  int32_t graphLow = 0;  // truncated toward zero, clamped to i32
  int32_t graphHigh = 0;
};
// False (nothing stored) for any length but 16 or a limit that is not a
// finite number.
bool ParsePtRange(const uint8_t* data, uint32_t count, PtRange* out);

// The block write of a PT dialog: 1 to 123 registers of bytes.
constexpr int kPtMaxBlockBytes = 246;
// False for a null block, an odd or non-positive length or one over 246.
bool PtBlockWritable(const uint8_t* data, int length);

// A request a PT page asks its dialog for, and its bytes (without CRC).
struct PtRequest {
  enum class Op : uint8_t { kRead, kWriteRegister, kWriteDouble, kWriteBlock };
  Op op = Op::kRead;
  uint16_t reg = 0;
  uint16_t kind = 0;
  uint16_t value = 0;  // function-6 value, or the read's register count
  double number = 0.0;
  std::vector<uint8_t> block;
  // The asker's label, kept with the request while it waits and handed
  // back with its reply (the Program page: the program a block read is
  // for). Not part of the request's identity.
  uint16_t tag = 0;

  static PtRequest Read(uint16_t reg, uint16_t count, uint16_t kind);
  static PtRequest Write(uint16_t reg, uint16_t value, uint16_t kind);
  static PtRequest WriteDouble(uint16_t reg, double value);  // kind 2
  static PtRequest WriteBlock(uint16_t reg, const uint8_t* data, int length, uint16_t kind);
  bool operator==(const PtRequest& o) const;
};
// The request bytes for slave; empty for a block that is not writable.
std::vector<uint8_t> PtRequestBytes(uint8_t slave, const PtRequest& request);

}  // namespace core
