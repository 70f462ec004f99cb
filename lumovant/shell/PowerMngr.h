// Keeps the computer's disk, monitor and system from going idle while the
// main frame exists. A short-lived object: the frame makes one on the stack
// for Apply(1) when it is created and another for Apply(0) when it is
// destroyed. The decisions live in core/shell/power_policy.h; this class is
// the system's power library under them.
#pragma once
#include <windows.h>
#include <powrprof.h>

#include <string>

class CPowerMngr {
public:
  // Loads "powrprof" by name; the settings are "Config\PowerMngr.ini" in the
  // program folder.
  CPowerMngr();
  // The same with another settings file (tests).
  explicit CPowerMngr(std::wstring iniPath);
  virtual ~CPowerMngr();
  CPowerMngr(const CPowerMngr&) = delete;
  CPowerMngr& operator=(const CPowerMngr&) = delete;

  // on 1 keeps awake, 0 restores the user's values. FALSE when the library
  // or one of its functions is missing or a platform call fails; TRUE
  // otherwise, also when nothing had to change. The library is freed once
  // Apply has done its work or failed; a second Apply returns FALSE.
  BOOL Apply(UINT on);

  static const wchar_t kIniRelativePath[];  // "Config\\PowerMngr.ini"

private:
  class Scheme;
  friend class Scheme;

  HMODULE m_hPowrProf = nullptr;
  UINT m_nActiveScheme = 0;
  GLOBAL_POWER_POLICY m_globalPolicy{};
  POWER_POLICY m_schemePolicy{};
  std::wstring m_strIniPath;
};
