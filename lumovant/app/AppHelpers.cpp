#include "app/AppHelpers.h"

#include <vector>

#include "Gdi.h"
#include "WinApp.h"

int ReadIniString(wchar_t (&buffer)[260], const std::wstring& path, const std::wstring& section,
                  const std::wstring& key) {
  buffer[0] = L'\0';
  return static_cast<int>(::GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer, 260, path.c_str()));
}

BOOL WriteIniString(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value) {
  return ::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
}

void DrawZoomRectAnimation(const RECT* from, const RECT* to) {
  if (!from || !to) return;
  ::GdiFlush();
  ::Sleep(50);
  HDC screen = ::GetDC(nullptr);
  if (!screen) return;
  fw::CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  const int oldRop = ::SetROP2(screen, R2_NOT);
  {
    fw::CSelectObject sel(screen, pen);
    for (int i = 0; i < 5; ++i) {
      // The target itself is never drawn: t stops at 0.8.
      const double t = i / 5.0;
      auto lerp = [t](LONG a, LONG b) { return static_cast<LONG>(a + (b - a) * t); };
      const LONG l = lerp(from->left, to->left), tp = lerp(from->top, to->top);
      const LONG r = lerp(from->right, to->right), b = lerp(from->bottom, to->bottom);
      POINT pts[5] = {{l, tp}, {r, tp}, {r, b}, {l, b}, {l, tp}};
      ::Polyline(screen, pts, 5);
      ::GdiFlush();
      ::Sleep(1);
      ::Polyline(screen, pts, 5);  // inverting again restores the screen
      ::GdiFlush();
    }
  }
  ::SetROP2(screen, oldRop);
  ::ReleaseDC(nullptr, screen);
}

void WaitWithMessagePump(DWORD ms) { fw::WaitWithMessagePump(ms); }

std::wstring GetProgramVersion() {
  wchar_t path[MAX_PATH * 4] = {};
  if (!::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)))) return L"";
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return L"";
  std::vector<BYTE> data(size);
  if (!::GetFileVersionInfoW(path, 0, size, data.data())) return L"";
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
      len < sizeof(VS_FIXEDFILEINFO))
    return L"";
  wchar_t text[64];
  swprintf(text, 64, L"%u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
           HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  return text;
}

std::wstring GetProgramFileVersion() {
  wchar_t path[MAX_PATH * 4] = {};
  if (!::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)))) return L"";
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return L"";
  std::vector<BYTE> data(size);
  if (!::GetFileVersionInfoW(path, 0, size, data.data())) return L"";
  WORD language = LANGIDFROMLCID(::GetUserDefaultLCID()), codePage = 0x04B0;
  struct Translation {
    WORD language, codePage;
  }* table = nullptr;
  UINT len = 0;
  if (::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&table), &len) && table &&
      len >= sizeof(Translation)) {
    language = table->language;
    codePage = table->codePage;
  }
  wchar_t key[64];
  swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", language, codePage);
  wchar_t* text = nullptr;
  if (!::VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&text), &len) || !text || len == 0) return L"";
  return std::wstring(text, wcsnlen(text, len));
}

std::string ToAnsi(const std::wstring& w) {
  if (w.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
  return s;
}

std::wstring FromAnsi(const std::string& s) {
  if (s.empty()) return std::wstring();
  const int n = ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
  return w;
}
