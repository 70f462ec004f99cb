#include "shell/progress_text.h"

namespace core {

std::wstring ProgressBaseText(uint16_t mode) {
  switch (mode) {
    case kProgressSaving: return L"Saving data. Please wait";
    case kProgressLoading: return L"Loading data. Please wait";
    case kProgressExporting: return L"Exporting data. Please wait";
  }
  return std::wstring();
}

DotStep NextDotStep(uint16_t mode, uint16_t phase, int position, int upper) {
  if (phase > 2) phase = 0;
  DotStep step;
  const std::wstring base = ProgressBaseText(mode);
  if (!base.empty()) step.text = base + std::wstring(phase + 1u, L'.');
  step.nextPhase = static_cast<uint16_t>((phase + 1) % 3);
  step.again = position < upper;
  return step;
}

}  // namespace core
