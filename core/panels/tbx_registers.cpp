#include "panels/tbx_registers.h"

#include <cmath>

namespace core {
namespace tbx {

bool IsTbxModel(uint32_t modelCode) { return modelCode == kModelA120 || modelCode == kModelA220; }

RangeResult ParseRangeReply(const uint8_t* data, size_t size, RangeData* out) {
  if (data == nullptr || size != kRangeBytes) return RangeResult::kShort;
  RangeData r;
  r.lower = static_cast<uint32_t>((data[0] << 8) | data[1]);
  r.upper = static_cast<uint32_t>((data[2] << 8) | data[3]);
  r.torqueMax = static_cast<double>((data[4] << 8) | data[5]) / 10.0;
  if (r.lower > r.upper) return RangeResult::kInverted;
  if (out) *out = r;
  return RangeResult::kApplied;
}

GraphSpan SetValueGraphSpan(const RangeData& range) { return GraphSpan{0, static_cast<double>(range.upper)}; }

GraphSpan SecondGraphSpan(uint32_t modelCode, const RangeData& range) {
  if (modelCode == kModelA120) return GraphSpan{0, std::trunc(range.torqueMax)};
  return GraphSpan{0, 100};
}

uint16_t ClampSetValue(long long value, uint32_t lower, uint32_t upper) {
  const long long lo = static_cast<int32_t>(lower);
  const long long hi = static_cast<int32_t>(upper);
  if (value > hi) value = hi;
  if (value < lo) value = lo;
  return static_cast<uint16_t>(value);
}

uint16_t TimerMinutes(long long minutes) {
  if (minutes < 1) return 1;
  if (minutes > 0xFFFF) return 0xFFFF;
  return static_cast<uint16_t>(minutes);
}

uint16_t TorqueZeroValue(double shownTorque) {
  const double tenths = std::trunc(shownTorque * 10.0);
  if (!std::isfinite(tenths) || tenths > 32767 || tenths < -32768) return 0;
  return static_cast<uint16_t>(static_cast<int16_t>(tenths));
}

uint32_t TimeFromRecordBytes(const uint8_t b[4]) {
  const uint32_t hours = static_cast<uint32_t>((b[0] << 8) | b[1]);
  return (hours * 60 + b[2]) * 60 + b[3];
}

}  // namespace tbx
}  // namespace core
