// A child window inside a CMDIFrameWnd's MDI client. Unhandled messages end
// in DefMDIChildProc (maximise, restore, activation, the system menu).
#pragma once
#include <string>

#include "ControlBar.h"
#include "Wnd.h"

namespace fw {

class CMDIFrameWnd;

class CMDIChildWnd : public CWnd {
public:
  CMDIChildWnd();

  // The class every child uses unless Create is given another one
  // registered with CWnd::RegisterClass.
  static constexpr wchar_t kClassName[] = L"fw.MDIChild";

  // Creates the child, visible and active, in frame's MDI client.
  bool Create(CMDIFrameWnd* frame, const std::wstring& title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
              LPCWSTR className = nullptr, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT);

  CMDIFrameWnd* GetMDIFrame() const { return m_pFrame; }
  void MDIActivate() const;
  void MDIMaximize() const;
  void MDIRestore() const;
  // Closes the child the MDI way (the client picks the next active child).
  void MDIDestroy() const;

  // While this child is active its commands and their state come here
  // before the frame's. True / ui.handled when handled.
  virtual bool OnCmdMsg(UINT /*id*/) { return false; }
  virtual void OnUpdateCmdUI(CCmdUI& /*ui*/) {}

protected:
  CMDIFrameWnd* m_pFrame = nullptr;
};

}  // namespace fw
