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

HBITMAP WidenButtonStrip(UINT id, int width) {
  constexpr int kStates = 4, kEdge = 6;
  HBITMAP src = static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!src) return nullptr;
  BITMAP bm{};
  ::GetObjectW(src, sizeof bm, &bm);
  const int stateW = bm.bmWidth / kStates, h = bm.bmHeight;
  HBITMAP out = nullptr;
  if (stateW > 2 * kEdge && width > 2 * kEdge) {
    HDC screen = ::GetDC(nullptr);
    HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
    out = ::CreateCompatibleBitmap(screen, width * kStates, h);
    HGDIOBJ oldFrom = ::SelectObject(from, src), oldTo = ::SelectObject(to, out);
    ::SetStretchBltMode(to, COLORONCOLOR);
    for (int i = 0; i < kStates; ++i) {
      const int sx = i * stateW, dx = i * width;
      ::BitBlt(to, dx, 0, kEdge, h, from, sx, 0, SRCCOPY);
      ::StretchBlt(to, dx + kEdge, 0, width - 2 * kEdge, h, from, sx + kEdge, 0, stateW - 2 * kEdge, h, SRCCOPY);
      ::BitBlt(to, dx + width - kEdge, 0, kEdge, h, from, sx + stateW - kEdge, 0, SRCCOPY);
    }
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
    ::DeleteDC(from);
    ::DeleteDC(to);
    ::ReleaseDC(nullptr, screen);
  }
  ::DeleteObject(src);
  return out;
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
