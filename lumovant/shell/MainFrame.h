// The main window of the program (class "Lumova"). It grows into the MDI
// frame with its bars and panes; for now it carries the menu, accelerators
// and the About command.
#pragma once
#include "Wnd.h"

class CMainFrame : public fw::CWnd {
public:
  CMainFrame();
  ~CMainFrame() override;

  // Creates the window from the menu, icon, accelerator and title resources
  // of resourceId. False when the window could not be made.
  bool LoadFrame(UINT resourceId);

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

private:
  HACCEL m_hAccel = nullptr;
};

extern CMainFrame* g_pMainFrame;
