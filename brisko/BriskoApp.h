// The updater's application object: one instance at a time, then the one
// window, run modally; the program ends when it closes.
#pragma once
#include <windows.h>

#include "WinApp.h"

class CBriskoApp : public fw::CWinApp {
public:
  BOOL InitInstance() override;
  int ExitInstance() override;

private:
  HANDLE m_hMutex = nullptr;
  HMODULE m_hRichEdit = nullptr;
  bool m_bSocketsStarted = false;
  bool m_bComStarted = false;
};

extern CBriskoApp theApp;
