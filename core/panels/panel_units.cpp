#include "panels/panel_units.h"

#include <cmath>
#include <limits>

namespace core {

namespace {

template <typename T>
T ClampTruncate(double value) {
  if (std::isnan(value)) return 0;
  // The limits as doubles: the upper one of int64 rounds up to 2^63, so the
  // comparison is >=, which keeps the cast below in range.
  const double lo = static_cast<double>(std::numeric_limits<T>::min());
  const double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (value <= lo) return std::numeric_limits<T>::min();
  if (value >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

}  // namespace

int NormaliseTempScale(int stored) { return stored != 0 ? 1 : 0; }

double TempForDisplay(double celsius, int scale) { return NormaliseTempScale(scale) ? celsius * 1.8 + 32.0 : celsius; }

double TempFromEntry(double entered, int scale) { return NormaliseTempScale(scale) ? (entered - 32.0) / 1.8 : entered; }

int32_t ClampToInt32(double value) { return ClampTruncate<int32_t>(value); }
int16_t ClampToInt16(double value) { return ClampTruncate<int16_t>(value); }
int64_t ClampToInt64(double value) { return ClampTruncate<int64_t>(value); }

int32_t RoundToInt32(double value) {
  if (std::isnan(value)) return 0;
  return ClampToInt32(value < 0 ? value - 0.5 : value + 0.5);
}

}  // namespace core
