// The texts of the program editor's step table: what a committed cell edit
// writes back, and what the editor reads out of the cells. Every conversion
// is defined for any text the user types: numbers beyond range clamp, "nan"
// and text that is no number give 0.
#pragma once

#include <cstdint>
#include <string>

#include "logs/profile_file.h"

namespace core {

constexpr int kStepMinutesLow = 1;
constexpr int kStepMinutesHigh = 2000;
constexpr double kStepTempLow = -300.0;
constexpr double kStepTempHigh = 300.0;

// The leading whole number of text, as the C library reads it ("12.7" is 12,
// "abc" 0), clamped to 1..2000, as "%d".
std::wstring CommitMinutesText(const std::wstring& text);
// The leading number of text ("abc" and "nan" are 0.0, 1e999 clamps),
// clamped to -300.0..300.0, as "%.1f".
std::wstring CommitTempText(const std::wstring& text);

// A "No." cell: the step number, 0 for an empty or unreadable cell.
int ReadStepNumberCell(const std::wstring& text);
// A "Min." cell as minutes: its leading whole number, kept within 16 bits.
uint16_t ReadMinutesCell(const std::wstring& text);
// A "Temp" cell as a single: a loaded "nan" stays not a number, so that
// Start can refuse it.
float ReadTempCell(const std::wstring& text);

// The three cell texts of a step (1-based number).
struct StepCellTexts {
  std::wstring number, minutes, temperature;
};
StepCellTexts FormatStepCells(int number, const ProfileStep& step);

// The loop-count box: its whole number when 1 to 9, otherwise 1.
uint16_t ParseLoopCount(const std::wstring& text);

}  // namespace core
