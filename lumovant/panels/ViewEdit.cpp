#include "panels/ViewEdit.h"

#include <string>
#include <vector>

#include "Gdi.h"
#include "panels/ListSetProgram.h"

bool CViewEdit::Create(UINT id) {
  if (!m_pList || !m_pList->m_hWnd) return false;
  return CreateControl(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, RECT{0, 0, 0, 0},
                       m_pList, id);
}

BOOL CViewEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const WPARAM key = msg->wParam;
    if (key == VK_RETURN || key == VK_DELETE || key == VK_ESCAPE || (::GetKeyState(VK_CONTROL) & 0x8000)) {
      ::TranslateMessage(msg);
      ::DispatchMessageW(msg);
      return TRUE;
    }
  }
  return fw::CWnd::PreTranslateMessage(msg);
}

LRESULT CViewEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CHAR: OnChar(wParam, lParam); return 0;
    case WM_KILLFOCUS: {
      const LRESULT r = DefaultProc(msg, wParam, lParam);
      // A window being destroyed is hidden before its focus moves: a focus
      // lost then is no commit (the owner may be half gone). An edit still
      // open on a hidden list is committed by the next click or Enter.
      if (m_pList && m_pList->m_hWnd && ::IsWindowVisible(m_pList->m_hWnd)) m_pList->EndEdit();
      return r;
    }
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DefaultProc(msg, wParam, lParam);
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}

void CViewEdit::OnChar(WPARAM ch, LPARAM flags) {
  if (ch == VK_RETURN || ch == VK_ESCAPE) {
    if (HWND parent = GetParent()) ::SetFocus(parent);
    return;
  }
  DefaultProc(WM_CHAR, ch, flags);
  GrowToText();
}

void CViewEdit::GrowToText() {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  HWND parent = GetParent();
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.data(), length, &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  RECT rc{}, listClient{};
  GetWindowRect(&rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  ::GetClientRect(parent, &listClient);
  const int wanted = size.cx + 5;
  if (wanted <= rc.right - rc.left) return;
  int right = rc.left + wanted;
  if (right > listClient.right) right = listClient.right;
  if (right <= rc.right) return;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
}
