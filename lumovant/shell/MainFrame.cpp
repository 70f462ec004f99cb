#include "shell/MainFrame.h"

#include "app/LumovaApp.h"
#include "res/resource.h"

CMainFrame* g_pMainFrame = nullptr;

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() {
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

bool CMainFrame::LoadFrame(UINT resourceId) {
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  HICON icon = ::LoadIconW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME));
  if (!RegisterClass(CLumovaApp::kFrameClass, CS_DBLCLKS, icon, ::GetSysColorBrush(COLOR_APPWORKSPACE), nullptr,
                     icon))
    return false;
  wchar_t title[128];
  if (::LoadStringW(inst, resourceId, title, 128) <= 0) lstrcpyW(title, L"Lumovant");
  HMENU menu = ::LoadMenuW(inst, MAKEINTRESOURCEW(resourceId));
  m_hAccel = ::LoadAcceleratorsW(inst, MAKEINTRESOURCEW(resourceId));
  if (!CreateEx(0, CLumovaApp::kFrameClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                CW_USEDEFAULT, 1024, 768, nullptr, menu)) {
    if (menu) ::DestroyMenu(menu);
    return false;
  }
  g_pMainFrame = this;
  return true;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  if (m_hAccel && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
    return ::TranslateAcceleratorW(m_hWnd, m_hAccel, msg);
  return FALSE;
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ID_APP_ABOUT: theApp.OnAppAbout(); return 0;
        case ID_APP_EXIT: PostMessage(WM_CLOSE); return 0;
      }
      break;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

void CMainFrame::PostNcDestroy() {
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
  delete this;
}
