// The framework's MDI frame and child, and the Outlook bar, under Wine:
// children in the client and the window menu, command and state routing
// through the active child, the default MDI handling, and the bar's buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "MdiChild.h"
#include "MdiFrame.h"
#include "OutlookBar.h"
#include "WinApp.h"
#include "WindowsDialog.h"

namespace {

constexpr UINT kChildCmd = 5000;   // handled by the active child
constexpr UINT kFrameCmd = 5001;   // handled by the frame
constexpr UINT kNobodyCmd = 5002;  // handled by nobody

class TestChild : public fw::CMDIChildWnd {
public:
  int commands = 0;
  bool OnCmdMsg(UINT id) override {
    if (id != kChildCmd) return false;
    ++commands;
    return true;
  }
  void OnUpdateCmdUI(fw::CCmdUI& ui) override {
    if (ui.id == kChildCmd) ui.SetCheck(true);
  }
};

class TestFrame : public fw::CMDIFrameWnd {
public:
  std::vector<UINT> commands;
  HMENU windowMenu = nullptr;
  fw::COutlookBar bar;

  bool Create() {
    if (!fw::CWnd::RegisterClass(L"MdiFrameworkTestFrame")) return false;
    HMENU menu = CreateMenu();
    windowMenu = CreatePopupMenu();
    AppendMenuW(windowMenu, MF_STRING, fw::kIdWindowCascade, L"&Cascade");
    AppendMenuW(windowMenu, MF_STRING, kChildCmd, L"Child");
    AppendMenuW(windowMenu, MF_STRING, kFrameCmd, L"Frame");
    AppendMenuW(windowMenu, MF_STRING, kNobodyCmd, L"Nobody");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), L"&Window");
    return CreateEx(0, L"MdiFrameworkTestFrame", L"Test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                    nullptr, menu);
  }

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_CREATE) {
      if (!CreateClient(windowMenu) || !bar.Create(this, 77, 150, L"Bar")) return -1;
      AddBar(&bar);
      EnableWindowsDialog(131, L"&Windows...");
      return 0;
    }
    return fw::CMDIFrameWnd::WindowProc(msg, w, l);
  }
  bool OnCommand(UINT id) override {
    commands.push_back(id);
    return id == kFrameCmd || (id >= 1000 && id < 1100);
  }
  void OnUpdateCmdUI(fw::CCmdUI& ui) override {
    if (ui.id == kFrameCmd || (ui.id >= 1000 && ui.id < 1100)) ui.Enable(true);
    if (ui.id == 1001) ui.SetCheck(true);
  }
};

UINT MenuState(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); }

// What a modal dialog of this thread showed, read while its own loop runs.
struct ModalProbe {
  std::wstring title;
  int listed = -1;
  static ModalProbe* current;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM) -> BOOL {
          wchar_t cls[16] = {}, text[64] = {};
          GetClassNameW(h, cls, 16);
          if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(h)) return TRUE;
          GetWindowTextW(h, text, 64);
          current->title = text;
          if (HWND list = GetDlgItem(h, fw::CWindowsDialog::IDC_WINDOW_LIST))
            current->listed = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
          PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
          return FALSE;
        },
        0);
    if (!current->title.empty()) KillTimer(nullptr, id);
  }
};
ModalProbe* ModalProbe::current = nullptr;

TEST(MdiFramework, ChildrenCommandsAndStateGoThroughTheActiveChild) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create());
  frame.ShowWindow(SW_SHOWNORMAL);
  auto* a = new TestChild;
  auto* b = new TestChild;
  ASSERT_TRUE(a->Create(&frame, L"First"));
  ASSERT_TRUE(b->Create(&frame, L"Second"));
  EXPECT_EQ(frame.MDIGetActive(), b->m_hWnd);
  EXPECT_EQ(frame.GetActiveChild(), b);
  EXPECT_EQ(frame.GetMDIChildren().size(), 2u);

  // The client lists the children after the windows dialog's entry.
  wchar_t text[64] = {};
  EXPECT_GT(GetMenuStringW(frame.windowMenu, 131, text, 64, MF_BYCOMMAND), 0);
  EXPECT_NE(MenuState(frame.windowMenu, fw::kFirstMDIChildId), static_cast<UINT>(-1));

  SendMessageW(frame.m_hWnd, WM_COMMAND, kChildCmd, 0);
  SendMessageW(frame.m_hWnd, WM_COMMAND, kFrameCmd, 0);
  EXPECT_EQ(b->commands, 1);
  EXPECT_EQ(a->commands, 0);
  EXPECT_EQ(frame.commands, std::vector<UINT>{kFrameCmd});  // the child's command never reached the frame

  SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(frame.windowMenu), 0);
  EXPECT_TRUE(MenuState(frame.windowMenu, kChildCmd) & MF_CHECKED);
  EXPECT_FALSE(MenuState(frame.windowMenu, kFrameCmd) & MF_GRAYED);
  EXPECT_TRUE(MenuState(frame.windowMenu, kNobodyCmd) & MF_GRAYED);  // no handler: disabled
  EXPECT_FALSE(MenuState(frame.windowMenu, fw::kIdWindowCascade) & MF_GRAYED);

  // The windows dialog lists both children.
  ModalProbe probe;
  ModalProbe::current = &probe;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &ModalProbe::Tick);
  SendMessageW(frame.m_hWnd, WM_COMMAND, 131, 0);
  KillTimer(nullptr, timer);
  EXPECT_EQ(probe.title, L"Windows");
  EXPECT_EQ(probe.listed, 2);

  // Default handling is the MDI one: maximise, then destroy the MDI way.
  b->MDIMaximize();
  BOOL maximised = FALSE;
  EXPECT_EQ(frame.MDIGetActive(&maximised), b->m_hWnd);
  EXPECT_TRUE(maximised);
  b->MDIDestroy();
  EXPECT_EQ(frame.MDIGetActive(), a->m_hWnd);
  EXPECT_EQ(frame.GetMDIChildren().size(), 1u);

  // Without an active child the frame's own handling remains.
  a->MDIDestroy();
  EXPECT_EQ(frame.MDIGetActive(), nullptr);
  SendMessageW(frame.m_hWnd, WM_COMMAND, kChildCmd, 0);
  EXPECT_EQ(frame.commands, (std::vector<UINT>{kFrameCmd, 131, kChildCmd}));
  delete a;
  delete b;
}

TEST(MdiFramework, OutlookBarButtonsSendTheirCommandsAndShowTheirState) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create());
  frame.ShowWindow(SW_SHOWNORMAL);
  fw::COutlookBar& bar = frame.bar;
  const int first = bar.AddPane(L"Equipment List");
  const int second = bar.AddPane(L"Control List");
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  EXPECT_TRUE(bar.AddButton(first, L"Device - 1", 1001, 0));
  EXPECT_TRUE(bar.AddButton(first, L"Device - 2", 1002, 0));
  EXPECT_FALSE(bar.AddButton(first, L"Again", 1001, 0));  // one button per command
  EXPECT_FALSE(bar.AddButton(5, L"No pane", 1003, 0));
  EXPECT_TRUE(bar.AddButton(second, L"CONTROLLER", 1050, 0));
  EXPECT_EQ(bar.GetButtonCount(first), 2);

  // The frame lays the bar out on the left, below nothing.
  RECT rc;
  GetWindowRect(bar.m_hWnd, &rc);
  EXPECT_EQ(rc.right - rc.left, 150);

  // A click on the first button of the active pane.
  auto click = [&](int x, int y) {
    SendMessageW(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(bar.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  click(75, 45);
  EXPECT_EQ(frame.commands, std::vector<UINT>{1001});

  // The second tab (bottom) switches panes; the click then reaches its button.
  RECT client;
  GetClientRect(bar.m_hWnd, &client);
  click(75, client.bottom - 10);
  EXPECT_EQ(bar.GetActivePane(), second);
  click(75, 45);
  EXPECT_EQ(frame.commands, (std::vector<UINT>{1001, 1050}));

  // Idle update: the frame's state marks the button.
  frame.UpdateBarsNow();
  EXPECT_TRUE(bar.IsButtonChecked(first, 1001));
  EXPECT_FALSE(bar.IsButtonChecked(first, 1002));

  EXPECT_TRUE(bar.RemoveButton(first, 1001));
  EXPECT_FALSE(bar.RemoveButton(first, 1001));
  EXPECT_EQ(bar.GetButtonCommand(first, 0), 1002u);
  bar.RemoveAllButtons(first);
  EXPECT_EQ(bar.GetButtonCount(first), 0);
}

}  // namespace
