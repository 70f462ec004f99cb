#include "panels/RichTextBox.h"

#include <richedit.h>

#include <vector>

namespace rich_text {

namespace {

// The class lives in riched20.dll, which the application loads at start;
// a window made before that (a test) loads it here, for the process's life.
void EnsureRichEditClass() {
  WNDCLASSW wc{};
  if (!::GetClassInfoW(nullptr, L"RichEdit20W", &wc)) ::LoadLibraryW(L"riched20.dll");
}

CHARFORMAT2W Format(COLORREF colour, int points) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_UNDERLINE;
  cf.crTextColor = colour;
  cf.yHeight = points * 20;
  lstrcpynW(cf.szFaceName, L"Microsoft Sans Serif", LF_FACESIZE);
  return cf;
}

}  // namespace

HWND CreateBox(HWND parent, UINT id, const RECT& rc, DWORD style, HFONT font) {
  EnsureRichEditClass();
  HWND box = ::CreateWindowExW(
      0, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
      parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (!box) return nullptr;
  ::SendMessageW(box, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 0));
  if (font) ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  CHARFORMAT2W cf = Format(RGB(255, 255, 255), 10);
  cf.dwMask = CFM_COLOR | CFM_BOLD;
  // The default format too: text set later (the loop count) takes it.
  ::SendMessageW(box, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  ::SendMessageW(box, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
  return box;
}

void Append(HWND box, const std::wstring& text, COLORREF colour, int points) {
  if (!box) return;
  const LRESULT end = ::GetWindowTextLengthW(box);
  CHARRANGE range{static_cast<LONG>(end), static_cast<LONG>(end)};
  ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W cf = Format(colour, points);
  ::SendMessageW(box, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  ::SendMessageW(box, EM_HIDESELECTION, TRUE, 0);
  ::SendMessageW(box, EM_LINESCROLL, 0, 1);
}

void SetTabStops(HWND box, int first, int step) {
  if (!box || first <= 0 || step <= 0) return;
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_TABSTOPS;
  pf.cTabCount = MAX_TAB_STOPS;
  for (int i = 0; i < MAX_TAB_STOPS; ++i) pf.rgxTabs[i] = first + i * step;
  CHARRANGE kept{};
  ::SendMessageW(box, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  CHARRANGE all{0, -1};
  ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  ::SendMessageW(box, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
}

void ScrollToEnd(HWND box) {
  if (box) ::SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
}

std::wstring Text(HWND box) {
  if (!box) return std::wstring();
  const int length = ::GetWindowTextLengthW(box);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  ::GetWindowTextW(box, text.data(), length + 1);
  return text.data();
}

}  // namespace rich_text
