// The UM family's registers, request kinds and range data, and the requests
// its windows make, as plain values: the dialog turns a UmRequest into a
// frame through the packet maker, tests turn it into bytes directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace core {

enum class UmSeries : uint8_t { kNone, kTempSpeed, kSpeedOnly };

// 0x1601-0x1605, 0x1611-0x1614, 0x1621-0x1624: temperature and speed;
// 0x2701-0x2705: speed only; anything else kNone.
UmSeries UmSeriesOf(uint32_t modelCode);

namespace um {

// Registers.
constexpr uint16_t kRegRange = 3;
constexpr uint16_t kRegGeneralB = 24;
constexpr uint16_t kRegGeneralA = 27;
constexpr uint16_t kRegDeviation = 28;
constexpr uint16_t kReg32 = 32;
constexpr uint16_t kReg33 = 33;
constexpr uint16_t kReg34 = 34;
constexpr uint16_t kRegStartStopKey = 35;
constexpr uint16_t kRegTempSetpoint = 36;
constexpr uint16_t kRegSpeedSetpoint = 40;
constexpr uint16_t kRegTimer = 41;
constexpr uint16_t kRegTimerRun = 43;
constexpr uint16_t kRegTempRun = 44;
constexpr uint16_t kRegSpeedRun = 45;
constexpr uint16_t kRegNoticeAck = 64;
constexpr uint16_t kRegKey3120 = 65;

// Request kinds.
constexpr uint16_t kKindNone = 0;
constexpr uint16_t kKindRange = 1;
constexpr uint16_t kKindStartStopKeyFirst = 2;
constexpr uint16_t kKindWrite = 3;
constexpr uint16_t kKindGeneralA = 6;
constexpr uint16_t kKindGeneralB = 7;
constexpr uint16_t kKindDeviation = 10;
constexpr uint16_t kKind32 = 11;
constexpr uint16_t kKind33 = 12;
constexpr uint16_t kKind34 = 13;
constexpr uint16_t kKindStartStopKey = 14;
constexpr uint16_t kKindNoticeAck = 15;

// Where a reply of a kind goes.
enum class Route : uint8_t { kIgnore, kRange, kStartStopKeyFirst, kGeneralPage, kSystemPage };
Route RouteOf(uint16_t kind);

// The device's limits (range data). Temperatures and the deviation limit in
// degrees Celsius.
struct Limits {
  double tempMax = 0, tempMin = 0, deviationMax = 0, deviationMin = 0;
  uint16_t speedMax = 0, speedMin = 0, reg33Max = 0, reg33Min = 0;
};

// Bytes of range data each series sends (20 or 2 registers).
size_t RangeDataSize(UmSeries series);
// Reads the block into limits; false (limits untouched) when fewer than
// RangeDataSize bytes came or the series is kNone.
bool ParseRange(UmSeries series, const uint8_t* data, size_t size, Limits* limits);

// Bytes a read reply of the kind must carry at least: 8 for the deviation
// limit, 2 for one register; 0 for kinds that read nothing.
size_t ReadReplySize(uint16_t kind, UmSeries series);

// A reply as the document hands it over. For a read (function 4) data are
// the register bytes behind the byte count; for a write echo (6 or 16) the
// bytes from the function code on.
struct Reply {
  uint8_t function = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool IsEcho() const { return function == 6 || function == 16; }
  bool IsRead() const { return function == 4; }
  // The first register of a read reply, high byte first; 0 when shorter.
  uint16_t Word() const;
};

// One step of what a window asks the device for.
struct Request {
  enum class Type : uint8_t { kRead, kWrite, kWriteDouble, kWriteTimer, kWait };
  Type type = Type::kRead;
  uint16_t reg = 0;
  uint16_t kind = 0;
  uint16_t value = 0;    // kRead: count; kWrite: value; kWait: milliseconds
  double number = 0;     // kWriteDouble
  uint32_t seconds = 0;  // kWriteTimer (register 41, 2 registers, kind 3)

  static Request Read(uint16_t reg, uint16_t kind, uint16_t count = 1);
  static Request Write(uint16_t reg, uint16_t kind, uint16_t value);
  static Request WriteDouble(uint16_t reg, uint16_t kind, double number);
  static Request WriteTimer(uint32_t seconds);
  static Request Wait(uint16_t ms);

  bool operator==(const Request& o) const;
};
using Requests = std::vector<Request>;

// The finished frame (CRC appended) of a request for a slave; empty for a
// wait.
std::vector<uint8_t> Frame(uint8_t slave, const Request& request);

// Carries out requests in order: send for each request, wait(ms) for each
// pause, which keeps the window's messages going and returns false when the
// window was closed meanwhile; the run then ends, so a closed window sends
// nothing more. Returns the number of requests sent.
size_t RunRequests(const Requests& requests, const std::function<bool(const Request&)>& send,
                   const std::function<bool(uint16_t)>& wait);

}  // namespace um
}  // namespace core
