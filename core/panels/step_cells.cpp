#include "panels/step_cells.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "bytes/bytes.h"

namespace core {

namespace {

// The leading whole number, saturated at the 64-bit limits.
long long LeadingInteger(const std::wstring& text) {
  errno = 0;
  return std::wcstoll(text.c_str(), nullptr, 10);
}

// The leading number; 0 for none and for "nan".
double LeadingNumber(const std::wstring& text) {
  const double v = std::wcstod(text.c_str(), nullptr);
  return std::isnan(v) ? 0.0 : v;
}

std::wstring Printed(const wchar_t* format, double v) {
  wchar_t text[64];
  std::swprintf(text, 64, format, v);
  return text;
}

}  // namespace

std::wstring CommitMinutesText(const std::wstring& text) {
  long long v = LeadingInteger(text);
  if (v < kStepMinutesLow) v = kStepMinutesLow;
  if (v > kStepMinutesHigh) v = kStepMinutesHigh;
  return std::to_wstring(v);
}

std::wstring CommitTempText(const std::wstring& text) {
  double v = LeadingNumber(text);
  if (v < kStepTempLow) v = kStepTempLow;
  if (v > kStepTempHigh) v = kStepTempHigh;
  return Printed(L"%.1f", v);
}

int ReadStepNumberCell(const std::wstring& text) {
  const long long v = LeadingInteger(text);
  return v > 0 && v <= 0x7FFFFFFF ? static_cast<int>(v) : 0;
}

uint16_t ReadMinutesCell(const std::wstring& text) {
  const long long v = LeadingInteger(text);
  return static_cast<uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

float ReadTempCell(const std::wstring& text) { return NarrowToF32(std::wcstod(text.c_str(), nullptr)); }

StepCellTexts FormatStepCells(int number, const ProfileStep& step) {
  return {std::to_wstring(number), std::to_wstring(step.minutes), Printed(L"%.1f", step.temperature)};
}

uint16_t ParseLoopCount(const std::wstring& text) {
  const long long v = LeadingInteger(text);
  return v >= 1 && v <= 9 ? static_cast<uint16_t>(v) : 1;
}

}  // namespace core
