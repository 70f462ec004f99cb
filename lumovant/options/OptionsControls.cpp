#include "options/OptionsControls.h"

#include "app/AppHelpers.h"
#include "app/LumovaApp.h"

namespace options {

HFONT ControlFont() {
  HFONT font = theApp.m_fontControl;
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void MakeControl(fw::CWnd& wnd, LPCWSTR cls, LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id,
                 DWORD exStyle) {
  if (wnd.IsWindow()) return;
  if (wnd.CreateControl(cls, text, WS_CHILD | WS_VISIBLE | style, rc, parent, id, exStyle))
    wnd.SetFont(ControlFont(), FALSE);
}

void MakeLabel(fw::CWnd& wnd, LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent) {
  MakeControl(wnd, L"STATIC", text, style, rc, parent, 0xFFFF);
}

std::wstring WindowText(HWND wnd) {
  const int n = ::GetWindowTextLengthW(wnd);
  if (n <= 0 || n > 4096) return {};
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  const int got = ::GetWindowTextW(wnd, &s[0], n + 1);
  s.resize(got > 0 && got <= n ? static_cast<size_t>(got) : 0);
  return s;
}

void Wipe(std::wstring* s) {
  if (!s->empty()) ::SecureZeroMemory(&(*s)[0], s->size() * sizeof(wchar_t));
  s->clear();
}

void Wipe(std::string* s) {
  if (!s->empty()) ::SecureZeroMemory(&(*s)[0], s->size());
  s->clear();
}

std::wstring ConfigPath(const std::wstring& programFolder, const wchar_t* name) {
  return programFolder + L"Config\\" + name;
}

}  // namespace options
