#include "helpers/ProgramFolder.h"

#include <vector>

std::wstring FolderOfPath(const std::wstring& path) {
  const size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return L"\\";
  return path.substr(0, slash) + L"\\";
}

std::wstring GetProgramFolder() {
  // A long install path must not be cut at 260 characters: grow the buffer
  // until the whole name fits (the API truncates silently otherwise).
  std::vector<wchar_t> buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return L"\\";
    if (n < buf.size() - 1) return FolderOfPath(std::wstring(buf.data(), n));
    if (buf.size() >= 32768) return FolderOfPath(std::wstring(buf.data(), n));
    buf.assign(buf.size() * 2, L'\0');
  }
}

void ActivateExistingInstance(HWND window) {
  HWND foreground = ::GetForegroundWindow();
  if (foreground == window) return;
  const DWORD foregroundThread = ::GetWindowThreadProcessId(foreground, nullptr);
  const DWORD windowThread = ::GetWindowThreadProcessId(window, nullptr);
  ::AttachThreadInput(foregroundThread, windowThread, TRUE);
  ::SetForegroundWindow(window);
  ::BringWindowToTop(window);
  ::AttachThreadInput(foregroundThread, windowThread, FALSE);
}

core::OsVersionFacts GatherOsVersionFacts() {
  core::OsVersionFacts f;
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof(ex);
  // GetVersionEx is deprecated but it is what reports the compatibility
  // version the record describes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex))) {
    f.haveInfo = f.haveExtended = true;
  } else {
    OSVERSIONINFOW plain{};
    plain.dwOSVersionInfoSize = sizeof(plain);
    if (!::GetVersionExW(&plain)) return f;
    f.haveInfo = true;
    memcpy(&ex, &plain, sizeof(plain));
  }
#pragma GCC diagnostic pop
  f.platformId = ex.dwPlatformId;
  f.major = ex.dwMajorVersion;
  f.minor = ex.dwMinorVersion;
  f.build = ex.dwBuildNumber;
  f.csd = ex.szCSDVersion;
  if (f.haveExtended) {
    f.productType = ex.wProductType;
    f.suiteMask = ex.wSuiteMask;
  }
  SYSTEM_INFO si{};
  using NativeInfoFn = void(WINAPI*)(SYSTEM_INFO*);
  auto native = reinterpret_cast<NativeInfoFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetNativeSystemInfo")));
  if (native)
    native(&si);
  else
    ::GetSystemInfo(&si);
  f.processorArchitecture = si.wProcessorArchitecture;
  f.serverR2 = ::GetSystemMetrics(SM_SERVERR2) != 0;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
    f.hotfixQ246009 = true;
    ::RegCloseKey(key);
  }
  return f;
}

core::OSVersionInfo ProbeOsVersion() { return core::ClassifyOsVersion(GatherOsVersionFacts()); }
