// The main program's "Config\Setup.ini": what a missing file is created
// with, and how the values read back are made safe to use.
//
// [GENERAL]
//   VERSION     the program's file version; written only when the file is made
//   TIME_SPAN   poll period in milliseconds, decimal
//   TEMP_SCALE  0 Celsius, any other value Fahrenheit
#pragma once
#include <cstdint>
#include <string>

#include "ini/ini.h"

namespace core {

extern const wchar_t kSetupSection[];       // "GENERAL"
extern const wchar_t kSetupVersionKey[];    // "VERSION"
extern const wchar_t kSetupTimeSpanKey[];   // "TIME_SPAN"
extern const wchar_t kSetupTempScaleKey[];  // "TEMP_SCALE"

constexpr uint16_t kDefaultTimeSpanMs = 1000;
// The poll periods a hand-edited file may ask for. Faster than the reader
// threads collect replies (every 100 ms) only floods the UI thread with ticks;
// slower than the longest period the Options sheet offers (60 s) is a typing
// error, and anything past 65535 would wrap the 16-bit period to nothing.
constexpr int kMinTimeSpanMs = 100;
constexpr int kMaxTimeSpanMs = 60000;

struct SetupValues {
  uint16_t pollPeriodMs = kDefaultTimeSpanMs;
  uint16_t tempScale = 0;  // 0 Celsius, 1 Fahrenheit
};

// Writes VERSION = version, TIME_SPAN = "1000", TEMP_SCALE = "0", in that
// order. False when a write failed (the later ones are still tried).
bool WriteDefaultSetup(IIniStore& ini, const std::wstring& version);

// The poll period for a TIME_SPAN read as a decimal number: the value itself
// inside [kMinTimeSpanMs, kMaxTimeSpanMs], the default otherwise (0 from a
// missing or unreadable key, negative or absurd hand-edited values).
uint16_t PollPeriodFromTimeSpan(int timeSpan);

// TIME_SPAN and TEMP_SCALE of the file as the program uses them.
SetupValues ReadSetup(const IIniStore& ini);

}  // namespace core
