#include "app/AboutDlg.h"

#include "app/AppHelpers.h"
#include "app/LumovaApp.h"
#include "res/resource.h"

namespace {
struct AboutTemplate {
  AboutTemplate() {
    fw::DialogTemplateLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    layout.cx = 180;
    layout.cy = 62;
    layout.title = L"About Lumova";
    fw::RegisterDialogTemplate(IDD_ABOUTBOX, layout);
  }
};
}  // namespace

CAboutDlg::CAboutDlg() : fw::CDialog(IDD_ABOUTBOX) { static AboutTemplate once; }
CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::OnInitDialog() {
  HFONT font = theApp.m_fontControl;
  RECT rc{0, 0, 300, 110};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);

  m_icon.CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ICON, RECT{16, 16, 48, 48}, this, IDC_ABOUT_ICON);
  ::SendMessageW(m_icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
                 0);
  m_name.CreateControl(L"STATIC", L"Lumovant", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, RECT{64, 18, 290, 38}, this,
                       IDC_ABOUT_NAME);
  const std::wstring version = L"Version " + GetProgramVersion();
  m_version.CreateControl(L"STATIC", version.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, RECT{64, 42, 290, 62}, this,
                          IDC_ABOUT_VERSION);
  m_ok.CreateControl(L"BUTTON", L"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{206, 74, 290, 100}, this, IDOK);
  for (fw::CWnd* w : {&m_icon, &m_name, &m_version, &m_ok}) w->SetFont(font);
  ::SetFocus(m_ok);
  return FALSE;  // focus set here
}
