#include "panels/PtRegistrySettings.h"

#include <windows.h>

#include "app/LumovaApp.h"

namespace {

bool ReadDword(const wchar_t* name, uint32_t* value) {
  DWORD v = 0;
  DWORD size = sizeof v;
  if (::RegGetValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), name, RRF_RT_REG_DWORD, nullptr, &v, &size) !=
      ERROR_SUCCESS)
    return false;
  *value = v;
  return true;
}

}  // namespace

core::PtSettings GetPtSettings() {
  uint32_t key = 0, count = 0, guard = 0;
  const bool hasKey = ReadDword(L"PtPidKey", &key);
  const bool hasCount = ReadDword(L"PtPidPresses", &count);
  const bool hasGuard = ReadDword(L"FwUpdateGuard", &guard);
  return core::BoundPtSettings(hasKey, key, hasCount, count, hasGuard, guard);
}
