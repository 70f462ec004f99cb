// The animated line of the progress dialog: the mode's sentence followed by
// one, two or three dots in turn, every step until the bar is full.
#pragma once
#include <cstdint>
#include <string>

namespace core {

enum ProgressMode : uint16_t {
  kProgressSaving = 0,
  kProgressLoading = 1,
  kProgressExporting = 2,
};

// "Saving data. Please wait", "Loading data. Please wait" or
// "Exporting data. Please wait"; empty for any other mode.
std::wstring ProgressBaseText(uint16_t mode);

struct DotStep {
  std::wstring text;       // the line to show now
  uint16_t nextPhase = 0;  // 0, 1 or 2
  bool again = false;      // start the next step
};

// One animation step. phase 0 adds one dot, 1 two, 2 three (any other phase
// counts as 0); the phase then moves on 0 -> 1 -> 2 -> 0. The animation goes
// on while position is below upper, as the bar read them before the step.
DotStep NextDotStep(uint16_t mode, uint16_t phase, int position, int upper);

}  // namespace core
