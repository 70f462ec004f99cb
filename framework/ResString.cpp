#include "ResString.h"

namespace fw {

std::wstring LoadResString(UINT id) {
  // LoadStringW with a zero length hands out a pointer into the resource,
  // so strings of any length come back whole.
  const wchar_t* text = nullptr;
  const int n = ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (n <= 0 || !text) return std::wstring();
  return std::wstring(text, static_cast<size_t>(n));
}

std::wstring CommandString(UINT id, int part) {
  const std::wstring s = LoadResString(id);
  const size_t nl = s.find(L'\n');
  if (part == 0) return s.substr(0, nl);
  return nl == std::wstring::npos ? s : s.substr(nl + 1);
}

}  // namespace fw
