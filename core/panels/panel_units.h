// Temperatures as the panels show and take them, and the conversions of
// shown or entered values to the integers the devices and documents hold.
// Devices and documents always hold degrees Celsius; a panel shows and takes
// Fahrenheit while the scale setting says so.
#pragma once

#include <cstdint>

namespace core {

// The scale setting as read from the options: 0 Celsius, 1 Fahrenheit. Any
// value but 0 means Fahrenheit, so it is read as 1: a stray 2 must not show
// Fahrenheit on one path and send the entry unconverted on another.
int NormaliseTempScale(int stored);

// C -> the value shown: C x 1.8 + 32 with scale 1, unchanged with 0.
double TempForDisplay(double celsius, int scale);
// An entered value -> Celsius: (F - 32) / 1.8 with scale 1.
double TempFromEntry(double entered, int scale);

// Double to integer, defined for every input: NaN gives 0, values beyond
// the type's range give its limit, others are truncated toward zero.
int32_t ClampToInt32(double value);
int16_t ClampToInt16(double value);
int64_t ClampToInt64(double value);
// The same rounded half away from zero.
int32_t RoundToInt32(double value);

}  // namespace core
