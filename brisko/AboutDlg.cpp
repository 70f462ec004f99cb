#include "AboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg() : fw::CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::RegisterTemplate() {
  fw::DialogTemplateLayout layout;
  layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  layout.title = L"Brisko 정보";
  fw::RegisterDialogTemplate(IDD_ABOUTBOX, layout);
}

BOOL CAboutDlg::OnInitDialog() {
  RECT rc{0, 0, 300, 130};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE, 0);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
  m_font.CreatePointFont(90, L"Verdana");
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  HWND icon = ::CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, 14, 14, 32, 32, m_hWnd, nullptr,
                                inst, nullptr);
  ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME))), 0);
  const struct {
    const wchar_t* text;
    int top;
  } lines[] = {{L"Brisko, 버전 1.0", 18}, {L"Copyright (C) Korvanta. All rights reserved.", 44}};
  for (const auto& l : lines) {
    HWND s = ::CreateWindowExW(0, L"STATIC", l.text, WS_CHILD | WS_VISIBLE | SS_LEFT, 60, l.top, 230, 20, m_hWnd,
                               nullptr, inst, nullptr);
    ::SendMessageW(s, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
  }
  HWND ok = ::CreateWindowExW(0, L"BUTTON", L"확인", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 210, 90, 75,
                              26, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDOK)), inst, nullptr);
  ::SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
  return TRUE;
}
