#include "shell/power_policy.h"

#include <string>

namespace core {

const wchar_t kPowerSection[] = L"PWR_MANAGER";
const wchar_t kPowerSpinDownKey[] = L"SPIN_DOWN_TIME_OUT";
const wchar_t kPowerVideoKey[] = L"VIDEO_TIME_OUT";
const wchar_t kPowerIdleKey[] = L"IDLE_TIME_OUT";
const wchar_t kPowerFlagKey[] = L"CHECK_USER_DEFINE_ROLL_BACK";

namespace {

// Stored as "%d" of the platform's unsigned field; reading it back through
// the same 32 bits gives the field's value again.
std::wstring ToDecimal(uint32_t v) { return std::to_wstring(static_cast<int32_t>(v)); }

uint32_t FromDecimal(const std::wstring& text) { return static_cast<uint32_t>(IniToInt(text)); }

}  // namespace

bool ApplyPowerPolicy(bool keepAwake, IPowerScheme& power, IIniStore& ini) {
  if (!power.IsLoaded()) return false;
  if (!power.HasSetActive()) {
    power.Release();
    return false;
  }
  const std::wstring flagText = ini.Read(kPowerSection, kPowerFlagKey);
  const int flag = IniToInt(flagText);
  // Keep awake only over the user's own values; restore only what was
  // saved, so values that were never saved are never written back.
  if (keepAwake && flag == 0) return true;
  if (!keepAwake && (flag != 0 || flagText.empty())) return true;

  PowerTimeouts current;
  if (!power.ReadCurrent(&current)) {
    power.Release();
    return false;
  }
  PowerTimeouts wanted;  // never
  if (!keepAwake) {
    wanted.spinDown = FromDecimal(ini.Read(kPowerSection, kPowerSpinDownKey));
    wanted.video = FromDecimal(ini.Read(kPowerSection, kPowerVideoKey));
    wanted.idle = FromDecimal(ini.Read(kPowerSection, kPowerIdleKey));
  }
  if (!power.SetActive(wanted)) {
    power.Release();
    return false;
  }
  if (keepAwake) {
    // The values first, the flag last: a flag "0" always has values beside it.
    ini.Write(kPowerSection, kPowerSpinDownKey, ToDecimal(current.spinDown));
    ini.Write(kPowerSection, kPowerVideoKey, ToDecimal(current.video));
    ini.Write(kPowerSection, kPowerIdleKey, ToDecimal(current.idle));
    ini.Write(kPowerSection, kPowerFlagKey, L"0");
  } else {
    ini.Write(kPowerSection, kPowerFlagKey, L"1");
  }
  power.Release();
  return true;
}

}  // namespace core
