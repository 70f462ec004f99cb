#include "shell/setup_ini.h"

namespace core {

const wchar_t kSetupSection[] = L"GENERAL";
const wchar_t kSetupVersionKey[] = L"VERSION";
const wchar_t kSetupTimeSpanKey[] = L"TIME_SPAN";
const wchar_t kSetupTempScaleKey[] = L"TEMP_SCALE";

bool WriteDefaultSetup(IIniStore& ini, const std::wstring& version) {
  bool ok = ini.Write(kSetupSection, kSetupVersionKey, version);
  ok = ini.Write(kSetupSection, kSetupTimeSpanKey, std::to_wstring(kDefaultTimeSpanMs)) && ok;
  ok = ini.Write(kSetupSection, kSetupTempScaleKey, L"0") && ok;
  return ok;
}

uint16_t PollPeriodFromTimeSpan(int timeSpan) {
  if (timeSpan < kMinTimeSpanMs || timeSpan > kMaxTimeSpanMs) {
    return kDefaultTimeSpanMs;
  }
  return static_cast<uint16_t>(timeSpan);
}

SetupValues ReadSetup(const IIniStore& ini) {
  SetupValues v;
  v.pollPeriodMs = PollPeriodFromTimeSpan(IniToInt(ini.Read(kSetupSection, kSetupTimeSpanKey)));
  // Any value other than 0 means Fahrenheit; keeping it as 0/1 means no
  // value (65536, say) can wrap back to Celsius in the 16-bit global.
  v.tempScale = IniToInt(ini.Read(kSetupSection, kSetupTempScaleKey)) != 0 ? 1 : 0;
  return v;
}

}  // namespace core
