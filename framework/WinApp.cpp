#include "WinApp.h"

#include "Wnd.h"

namespace fw {
namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}
CWinApp* CWinApp::GetApp() { return g_app; }

BOOL CWinApp::PreTranslateChain(MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* obj = CWnd::FromHandle(hwnd);
    if (!obj) continue;
    const CHandlerScope running(obj);
    if (obj->PreTranslateMessage(msg)) return TRUE;
  }
  return FALSE;
}

BOOL CWinApp::PumpMessage() {
  MSG msg;
  BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
  if (r == 0) {
    m_exitCode = static_cast<int>(msg.wParam);
    return FALSE;
  }
  if (r == -1) return TRUE;  // a bad handle in the call; nothing to dispatch
  if (!PreTranslateChain(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return TRUE;
}

int CWinApp::Run() {
  for (;;) {
    RunDeferredDeletes();
    if (!PumpMessage()) break;
  }
  RunDeferredDeletes();
  return m_exitCode;
}

int RunApplication(CWinApp* app, HINSTANCE instance, int cmdShow) {
  if (!app) return 1;
  app->m_hInstance = instance;
  app->m_nCmdShow = cmdShow;
  int code = 0;
  if (app->InitInstance()) app->Run();
  code = app->ExitInstance();
  return code;
}

void WaitWithMessagePump(DWORD ms) {
  if (ms == 0) return;
  const DWORD start = ::GetTickCount();
  bool quit = false;
  int quitCode = 0;
  for (;;) {
    MSG msg;
    // The deadline is checked between messages too: a thread that posts
    // without pause must not hold the wait past its time.
    while ((::GetTickCount() - start) < ms && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        continue;
      }
      if (!CWinApp::PreTranslateChain(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= ms) break;
    // Sleep until a message arrives or the time is up.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, ms - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  if (quit) ::PostQuitMessage(quitCode);
}

}  // namespace fw
