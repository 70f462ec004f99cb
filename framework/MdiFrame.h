// The frame of a multiple-document program: a top-level window with an
// MDICLIENT in the middle and bars docked around it.
//
// Messages the derived class does not handle must reach this class's
// WindowProc (or Default()): they end in DefFrameProc, which keeps the MDI
// children, the window menu and the maximised child's buttons working.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ControlBar.h"
#include "Wnd.h"

namespace fw {

class CMDIChildWnd;
class CStatusBar;

// Menu ids the MDI client gives the children it lists in the window menu.
constexpr UINT kFirstMDIChildId = 0xFF00;

// The MDI window commands every frame understands.
constexpr UINT kIdWindowArrange = 57649;
constexpr UINT kIdWindowCascade = 57650;
constexpr UINT kIdWindowTileHorz = 57651;
constexpr UINT kIdWindowTileVert = 57652;

class CMDIFrameWnd : public CWnd, public ICmdUITarget {
public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  HWND m_hWndMDIClient = nullptr;

  // Makes the MDI client; the derived class calls it early in WM_CREATE.
  // windowMenu is the popup where the client lists the children (may be null).
  bool CreateClient(HMENU windowMenu);

  // Bars are laid out in the order they were added; the client gets the rest.
  void AddBar(CControlBar* bar);
  void RemoveBar(CControlBar* bar);
  void RecalcLayout();

  HWND MDIGetActive(BOOL* maximized = nullptr) const;
  // The object of the active child, or null (none, or not one of ours).
  CMDIChildWnd* GetActiveChild() const;
  std::vector<HWND> GetMDIChildren() const;
  void MDIActivate(HWND child) const;
  void MDICascade() const;
  void MDITile(bool horizontal) const;
  void MDIIconArrange() const;

  // Puts the windows dialog's command at the end of the window menu.
  void EnableWindowsDialog(UINT command, const std::wstring& menuText);
  void ShowWindowsDialog();

  void SetAccelerators(HACCEL accel) { m_hAccel = accel; }
  // The bar whose first pane shows menu prompts and, between them, the text
  // of idleTextId.
  void SetMessageBar(CStatusBar* bar, UINT idleTextId);
  void SetMessageText(const std::wstring& text);

  // Menus are brought up to date when they open; bars once the messages
  // waiting now have been handled.
  void RequestIdleUpdate();
  void UpdateBarsNow();

  // Routes the state of a command: the active child first, then the frame.
  void UpdateCmdUI(CCmdUI& ui) final;

  // Accelerators, the MDI system keys (Ctrl+F4, Ctrl+F6).
  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  // A command from a menu, an accelerator or a bar. True when handled;
  // otherwise the frame's own MDI commands and then DefFrameProc get it.
  virtual bool OnCommand(UINT /*id*/) { return false; }
  // The state of a command; leave ui untouched for commands not handled here.
  virtual void OnUpdateCmdUI(CCmdUI& /*ui*/) {}
  // Paints the empty MDI client. Return TRUE when painted.
  virtual BOOL OnEraseMDIClientBackground(HDC /*dc*/) { return FALSE; }
  // Each idle pass, before the bars take their commands' state.
  virtual void OnIdleUpdate() {}

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  class CMDIClient;
  friend class CMDIClient;
  static LRESULT CALLBACK FrameDefProc(HWND, UINT, WPARAM, LPARAM);
  void OnInitMenuPopup(HMENU menu, bool systemMenu);
  bool OnFrameCommand(UINT id);
  void OnMenuSelect(UINT id, UINT flags, HMENU menu);

  std::unique_ptr<CMDIClient> m_client;
  std::vector<CControlBar*> m_bars;  // not owned
  HACCEL m_hAccel = nullptr;
  HMENU m_hWindowMenu = nullptr;
  UINT m_nWindowsDialogCmd = 0;
  CStatusBar* m_pMessageBar = nullptr;
  UINT m_nIdleTextId = 0;
  bool m_bIdlePending = false;
  bool m_bInMenu = false;
};

}  // namespace fw
