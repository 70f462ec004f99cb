// The application object and its message loop.
#pragma once
#include <windows.h>

namespace fw {

class CWnd;

class CWinApp {
public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // FALSE ends the program; ExitInstance runs either way.
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_exitCode; }
  // The message loop: runs until WM_QUIT, returns its exit code.
  virtual int Run();

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  static CWinApp* GetApp();

  // Offers msg to the PreTranslateMessage of its window and each parent up to
  // the top; true when one consumed it.
  static BOOL PreTranslateChain(MSG* msg);
  // Removes and dispatches one message; false on WM_QUIT.
  BOOL PumpMessage();

protected:
  int m_exitCode = 0;
};

// The program entry: InitInstance, Run when it succeeded, then ExitInstance.
int RunApplication(CWinApp* app, HINSTANCE instance, int cmdShow);

// Waits at least ms milliseconds while dispatching the calling thread's
// messages, sleeping in between so it never spins. UI thread only: handlers
// may run inside the wait. A WM_QUIT seen meanwhile is posted again for the
// outer loop.
void WaitWithMessagePump(DWORD ms);

}  // namespace fw
