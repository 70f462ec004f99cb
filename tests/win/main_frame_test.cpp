// The main frame under Wine: what creation builds, "Config\Setup.ini", the
// updater hand-over, the shut-down rules, dropped files and the device-window
// registry. Each frame gets a program folder of its own under %TEMP%.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "crc/crc.h"
#include "Portuna.h"
#include "shell/SerialReaderThread.h"
#include "WinApp.h"
#include "app/AppHelpers.h"
#include "app/Globals.h"
#include "res/resource.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/DlgProgressBar.h"
#include "shell/MainFrame.h"
#include "stub_doc.h"
#include "win_test_files.h"

namespace {

std::wstring ClassOf(HWND h) {
  wchar_t name[64] = {};
  GetClassNameW(h, name, 64);
  return name;
}

bool PumpUntil(const std::function<bool()>& done, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    fw::WaitWithMessagePump(10);
    if (done()) return true;
    if (GetTickCount64() >= deadline) return false;
  }
}

// A document that counts what the frame asks of it.
struct FakeDoc : StubDoc {
  int settings = 0;
  int hides = 0;
  void OnSettingsChanged() override { ++settings; }
  void HidePanels() override { ++hides; }
};

HDROP MakeDrop(const std::vector<std::wstring>& paths);

// Records the data-log files the frame starts, and what it saw meanwhile.
class RecordingFrame : public CMainFrame {
public:
  std::vector<std::wstring> opened;
  std::vector<LONG> droppingSeen;
  bool closeDuringDrop = false;
  bool aliveAfterClose = false;
  // A path whose load, while it waits, takes in another drop (of innerPath),
  // as a dropped file waiting for the load before it does.
  std::wstring nestDropAt, innerPath;
  void OpenDataFile(const std::wstring& path, BOOL givenPath) override {
    if (!givenPath) return;
    opened.push_back(path);
    droppingSeen.push_back(static_cast<LONG>(m_nDropping));
    if (path == nestDropAt) SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({innerPath})), 0);
    if (closeDuringDrop) {
      SendMessage(WM_CLOSE);
      aliveAfterClose = IsWindow() != FALSE;
    }
  }
};

class MainFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = MakeTestDir(L"lumo-mainframe-");
    ASSERT_FALSE(m_dir.empty());
  }
  void TearDown() override {
    if (m_frame && m_frame->IsWindow()) m_frame->DestroyWindow();
    m_frame = nullptr;
    fw::RunDeferredDeletes();  // the frame deletes itself once its window is gone
    RemoveTree(m_dir);
  }
  // Creates the frame over the test's folder; it owns itself once created.
  template <class Frame = CMainFrame>
  Frame* MakeFrame() {
    auto* frame = new Frame;
    frame->SetProgramFolder(m_dir);
    if (!frame->LoadFrame(IDR_MENU_MAIN)) {
      delete frame;
      return nullptr;
    }
    m_frame = frame;
    return frame;
  }
  std::wstring m_dir;
  CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, CreationBuildsTheClassMenuBarsAndPanes) {
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(g_pMainFrame, f);
  EXPECT_EQ(ClassOf(f->m_hWnd), L"Lumova");
  EXPECT_EQ(ClassOf(f->m_hWndMDIClient), L"MDIClient");

  // Menu 130 with the windows dialog added to the Window menu.
  HMENU menu = GetMenu(f->m_hWnd);
  ASSERT_NE(menu, nullptr);
  std::vector<std::wstring> tops;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    tops.push_back(text);
  }
  EXPECT_EQ(tops, (std::vector<std::wstring>{L"&File", L"&View", L"&Port", L"&Tools", L"&Window", L"&Help"}));
  wchar_t windows[64] = {};
  EXPECT_GT(GetMenuStringW(menu, ID_WINDOW_MANAGER, windows, 64, MF_BYCOMMAND), 0);
  EXPECT_STREQ(windows, L"&Windows...");
  for (UINT id :
       {ID_FILE_OPEN, ID_APP_EXIT, ID_PORT_CONNECTION, ID_PORT_DISCONNECTION, ID_TOOLS_SEE_ALL_STATES, ID_TOOLS_OPTIONS,
        ID_TOOLS_BROWSE_FOLDER, ID_TOOLS_FIRMWARE_UPGRADE, ID_VIEW_OUTLOOKBAR, ID_VIEW_RESET_LAYOUT, ID_APP_ABOUT})
    EXPECT_NE(GetMenuState(menu, id, MF_BYCOMMAND), static_cast<UINT>(-1)) << id;

  // Toolbar 129 and the customize button.
  ASSERT_TRUE(f->m_wndToolBar.IsWindow());
  EXPECT_EQ(ClassOf(f->m_wndToolBar.m_hWnd), L"ToolbarWindow32");
  EXPECT_EQ(GetDlgCtrlID(f->m_wndToolBar.m_hWnd), 0xE800);
  std::vector<UINT> buttons;
  for (int i = 0; i < f->m_wndToolBar.GetButtonCount(); ++i) buttons.push_back(f->m_wndToolBar.GetButtonCommand(i));
  EXPECT_EQ(buttons, (std::vector<UINT>{ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_EXPORT, 0, ID_PORT_CONNECTION,
                                        ID_PORT_DISCONNECTION, 0, ID_TOOLS_SEE_ALL_STATES, ID_TOOLS_OPTIONS,
                                        ID_TOOLS_FIRMWARE_UPGRADE, 0, ID_APP_ABOUT, 0, ID_VIEW_CUSTOMIZE}));
  wchar_t caption[32] = {};
  GetWindowTextW(f->m_wndToolBar.m_hWnd, caption, 32);
  EXPECT_STREQ(caption, L"Standard");

  // Status bar with the message pane and three indicators.
  ASSERT_TRUE(f->m_wndStatusBar.IsWindow());
  EXPECT_EQ(ClassOf(f->m_wndStatusBar.m_hWnd), L"msctls_statusbar32");
  EXPECT_EQ(f->m_wndStatusBar.GetPaneCount(), 4);
  EXPECT_EQ(f->m_wndStatusBar.GetPaneText(0), L"Ready");
  EXPECT_EQ(f->m_wndStatusBar.GetItemID(1), static_cast<UINT>(ID_INDICATOR_CAPS));
  EXPECT_EQ(SendMessageW(f->m_wndStatusBar.m_hWnd, SB_GETPARTS, 0, 0), 4);

  // The Outlook bar and its two panes, left of the MDI client.
  ASSERT_TRUE(f->m_wndOutlookBar.IsWindow());
  EXPECT_EQ(f->m_wndOutlookBar.GetName(), L"OutlookBar");
  ASSERT_EQ(f->m_wndOutlookBar.GetPaneCount(), 2);
  EXPECT_EQ(f->m_wndOutlookBar.GetPaneTitle(f->m_nEquipmentPane), L"Equipment List");
  EXPECT_EQ(f->m_wndOutlookBar.GetPaneTitle(f->m_nControlPane), L"Control List");
  // The pane pictures: bitmap 321 in the tab strip, 322 in the caption.
  struct {
    HIMAGELIST list;
    int size;
  } const pictures[] = {{f->m_wndOutlookBar.GetTabImages(), 24}, {f->m_wndOutlookBar.GetCaptionImages(), 16}};
  for (const auto& p : pictures) {
    ASSERT_NE(p.list, nullptr);
    int w = 0, h = 0;
    ImageList_GetIconSize(p.list, &w, &h);
    EXPECT_EQ(w, p.size);
    EXPECT_EQ(h, p.size);
    EXPECT_EQ(ImageList_GetImageCount(p.list), 2);
  }
  RECT bar, client, tool;
  GetWindowRect(f->m_wndOutlookBar.m_hWnd, &bar);
  GetWindowRect(f->m_hWndMDIClient, &client);
  GetWindowRect(f->m_wndToolBar.m_hWnd, &tool);
  EXPECT_EQ(bar.right - bar.left, COutlookBar::kWidth);
  EXPECT_EQ(bar.top, tool.bottom);
  EXPECT_EQ(client.left, bar.right);

  // Started: the poll clock at the period read.
  EXPECT_TRUE(f->m_pollTimer.IsRunning());
  EXPECT_EQ(f->m_pollTimer.Period(), f->m_nPollPeriod);
}

TEST_F(MainFrameTest, MissingSetupIsWrittenWithDefaultsInOrder) {
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  const std::wstring path = m_dir + L"Config\\Setup.ini";
  const std::wstring version = GetProgramVersion();
  const std::string expected =
      "[GENERAL]\r\nVERSION=" + std::string(version.begin(), version.end()) + "\r\nTIME_SPAN=1000\r\nTEMP_SCALE=0\r\n";
  EXPECT_EQ(ReadAll(path), expected);
  EXPECT_EQ(f->m_nPollPeriod, 1000);
  EXPECT_EQ(g_nTempScale, 0);
}

TEST_F(MainFrameTest, PresentSetupIsReadAndLeftAsItWas) {
  ASSERT_TRUE(CreateDirectoryW((m_dir + L"Config").c_str(), nullptr));
  struct Case {
    const char* text;
    uint16_t period, scale;
  } cases[] = {
      {"[GENERAL]\r\nTIME_SPAN=2000\r\nTEMP_SCALE=1\r\n", 2000, 1},
      {"[GENERAL]\r\nTIME_SPAN=0\r\nTEMP_SCALE=0\r\n", 1000, 0},
      {"[GENERAL]\r\nTIME_SPAN=-5\r\n", 1000, 0},
      {"[GENERAL]\r\nTIME_SPAN=4000000000\r\nTEMP_SCALE=7\r\n", 1000, 1},
  };
  const std::wstring path = m_dir + L"Config\\Setup.ini";
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteAll(path, c.text));
    CMainFrame* f = MakeFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_nPollPeriod, c.period) << c.text;
    EXPECT_EQ(f->m_pollTimer.Period(), c.period) << c.text;
    EXPECT_EQ(g_nTempScale, c.scale) << c.text;
    EXPECT_EQ(ReadAll(path), c.text);  // no VERSION added to a file that exists
    f->DestroyWindow();
    m_frame = nullptr;
    fw::RunDeferredDeletes();
  }
}

TEST_F(MainFrameTest, HandOverReplacesTheUpdaterAndRemovesTmp) {
  ASSERT_TRUE(WriteAll(m_dir + L"Brisko.exe", "old updater"));
  ASSERT_TRUE(CreateDirectoryW((m_dir + L"tmp").c_str(), nullptr));
  ASSERT_TRUE(WriteAll(m_dir + L"tmp\\Brisko.exe", "new updater"));
  const ULONGLONG made = GetTickCount64();
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "old updater");
  EXPECT_TRUE(PumpUntil([&] { return !Exists(m_dir + L"tmp"); }, 20000));
  // Nothing happened before the 2 s were up (the clock's steps allowed for).
  EXPECT_GE(GetTickCount64() - made, CMainFrame::kHandoverMs - 100);
  EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "new updater");
}

TEST_F(MainFrameTest, LockedUpdaterIsRetriedNotLost) {
  ASSERT_TRUE(WriteAll(m_dir + L"Brisko.exe", "old updater"));
  ASSERT_TRUE(CreateDirectoryW((m_dir + L"tmp").c_str(), nullptr));
  ASSERT_TRUE(WriteAll(m_dir + L"tmp\\Brisko.exe", "new updater"));
  // A running updater: its file is open without delete sharing.
  HANDLE running =
      CreateFileW((m_dir + L"Brisko.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  // Two attempts, each as the clock's tick makes it: the file stays where it is.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SendMessageW(f->m_hWnd, WM_TIMER, CMainFrame::kHandoverTimer, 0);
    EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "old updater");
    EXPECT_EQ(ReadAll(m_dir + L"tmp\\Brisko.exe"), "new updater");
  }

  CloseHandle(running);  // the updater has ended: the clock the last attempt set again moves it
  EXPECT_TRUE(PumpUntil([&] { return !Exists(m_dir + L"tmp"); }, 20000));
  EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "new updater");
}

TEST_F(MainFrameTest, StagedCopyInUseLeavesTheOldUpdaterInPlace) {
  // A move that cannot start must not cost the old updater: nothing is
  // deleted before the staged copy is in place.
  ASSERT_TRUE(WriteAll(m_dir + L"Brisko.exe", "old updater"));
  ASSERT_TRUE(CreateDirectoryW((m_dir + L"tmp").c_str(), nullptr));
  ASSERT_TRUE(WriteAll(m_dir + L"tmp\\Brisko.exe", "new updater"));
  HANDLE staged = CreateFileW((m_dir + L"tmp\\Brisko.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(staged, INVALID_HANDLE_VALUE);
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  SendMessageW(f->m_hWnd, WM_TIMER, CMainFrame::kHandoverTimer, 0);
  EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "old updater");
  CloseHandle(staged);
  SendMessageW(f->m_hWnd, WM_TIMER, CMainFrame::kHandoverTimer, 0);
  EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "new updater");
  EXPECT_FALSE(Exists(m_dir + L"tmp"));
}

TEST_F(MainFrameTest, PollClockTicksAConnectedViewAtThePeriodRead) {
  ASSERT_TRUE(CreateDirectoryW((m_dir + L"Config").c_str(), nullptr));
  ASSERT_TRUE(WriteAll(m_dir + L"Config\\Setup.ini", "[GENERAL]\r\nTIME_SPAN=200\r\nTEMP_SCALE=0\r\n"));
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->m_pollTimer.Period(), 200u);

  // A view standing in for a device window's form view.
  struct TickView : fw::CWnd {
    int ticks = 0;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
      if (msg == WM_POLL_TICK) ++ticks;
      return CWnd::WindowProc(msg, w, l);
    }
  } view;
  ASSERT_TRUE(fw::CWnd::RegisterClass(L"MainFrameTestView"));
  ASSERT_TRUE(view.CreateEx(0, L"MainFrameTestView", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(f->m_serial.Router().AddConnectedEquipment(1001, 9));
  ASSERT_TRUE(f->m_pollFanout.RegisterView(1001, view.m_hWnd));
  // About one tick per period, against the time that passed; the bounds only rule out "none" and "flooded".
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(PumpUntil([&] { return view.ticks >= 3; }, 20000));
  const ULONGLONG took = GetTickCount64() - start;
  EXPECT_LE(view.ticks, static_cast<int>(took / 200) + 3) << took << " ms";

  SendMessageW(f->m_hWnd, WM_CLOSE, 0, 0);
  const int atClose = view.ticks;
  fw::WaitWithMessagePump(500);
  EXPECT_EQ(view.ticks, atClose);
  m_frame = nullptr;
}

TEST_F(MainFrameTest, EmptyTmpIsLeftAlone) {
  ASSERT_TRUE(WriteAll(m_dir + L"Brisko.exe", "old updater"));
  ASSERT_TRUE(CreateDirectoryW((m_dir + L"tmp").c_str(), nullptr));
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  SendMessageW(f->m_hWnd, WM_TIMER, CMainFrame::kHandoverTimer, 0);
  EXPECT_TRUE(Exists(m_dir + L"tmp"));
  EXPECT_EQ(ReadAll(m_dir + L"Brisko.exe"), "old updater");
}

TEST_F(MainFrameTest, CloseIsIgnoredWhileDroppingThenStopsPolling) {
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->m_serial.Router().AddConnectedEquipment(1001, 7));
  HANDLE stop = g_evtPortStop.ForPort(7);
  ResetEvent(stop);

  f->m_nDropping = 1;
  SendMessageW(f->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(f->IsWindow());
  EXPECT_EQ(f->m_bClosing, 0);
  EXPECT_TRUE(f->m_pollTimer.IsRunning());
  EXPECT_NE(WaitForSingleObject(stop, 0), WAIT_OBJECT_0);

  f->m_nDropping = 0;
  HWND hwnd = f->m_hWnd;
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  // The object lives until the loop turns: the close came from its own handler.
  EXPECT_EQ(f->m_bClosing, 1);
  EXPECT_FALSE(f->m_pollTimer.IsRunning());
  EXPECT_EQ(WaitForSingleObject(stop, 0), WAIT_OBJECT_0);
  EXPECT_EQ(f->CreateProgressDialog(1), nullptr);
  EXPECT_EQ(f->GetOpenWindowCount(), 0);
}

// An HDROP of paths, as the shell hands it over.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  size_t chars = 1;
  for (const auto& p : paths) chars += p.size() + 1;
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(df + 1);
  for (const auto& p : paths) {
    memcpy(out, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
    out += p.size() + 1;
  }
  *out = 0;
  GlobalUnlock(mem);
  return static_cast<HDROP>(mem);
}

TEST_F(MainFrameTest, DroppedFilesOpenInOrderAndCloseWaitsForTheDrop) {
  auto* f = MakeFrame<RecordingFrame>();
  ASSERT_NE(f, nullptr);
  const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x') + L".lmx";
  f->closeDuringDrop = true;
  SendMessageW(f->m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\a.lmx", tooLong, L"C:\\b.lmx"})), 0);
  // The path that does not fit is skipped; the close asked for meanwhile did nothing.
  EXPECT_EQ(f->opened, (std::vector<std::wstring>{L"C:\\a.lmx", L"C:\\b.lmx"}));
  EXPECT_EQ(f->droppingSeen, (std::vector<LONG>{1, 1}));
  EXPECT_TRUE(f->aliveAfterClose);
  EXPECT_EQ(f->m_nDropping, 0);
  EXPECT_EQ(f->m_bClosing, 0);

  // With 250 device windows open nothing more is started.
  std::vector<FakeDoc> docs(CMainFrame::kMaxOpenWindows);
  for (uint32_t i = 0; i < docs.size(); ++i) ASSERT_TRUE(f->AddDeviceWindow(1001 + i, &docs[i]));
  f->closeDuringDrop = false;
  SendMessageW(f->m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\c.lmx"})), 0);
  EXPECT_EQ(f->opened.size(), 2u);
}

// A drop taken in while another waits for its load: its end must not let a
// close through while the outer drop still runs.
TEST_F(MainFrameTest, DropInsideAnotherDropKeepsTheCloseAway) {
  auto* f = MakeFrame<RecordingFrame>();
  ASSERT_NE(f, nullptr);
  f->nestDropAt = L"C:\\a.lmx";
  f->innerPath = L"C:\\inner.lmx";
  f->closeDuringDrop = true;
  SendMessageW(f->m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\a.lmx", L"C:\\b.lmx"})), 0);
  EXPECT_EQ(f->opened, (std::vector<std::wstring>{L"C:\\a.lmx", L"C:\\inner.lmx", L"C:\\b.lmx"}));
  EXPECT_EQ(f->droppingSeen, (std::vector<LONG>{1, 2, 1}));
  EXPECT_TRUE(f->aliveAfterClose) << "the close after the inner drop destroyed the frame";
  EXPECT_EQ(f->m_nDropping, 0);
  EXPECT_EQ(f->m_bClosing, 0);
  ASSERT_TRUE(f->IsWindow());
  HWND hwnd = f->m_hWnd;
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd)) << "the close works once every drop is done";
}

TEST_F(MainFrameTest, RegistrySettingsAndMinimisedFrameHidesPanels) {
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  FakeDoc a, b, c;
  EXPECT_TRUE(f->AddDeviceWindow(1001, &a));
  EXPECT_TRUE(f->AddDeviceWindow(1002, &b));
  EXPECT_TRUE(f->AddDeviceWindow(2001, &c));
  EXPECT_FALSE(f->AddDeviceWindow(3001, &c));  // no such category
  EXPECT_FALSE(f->AddDeviceWindow(1003, nullptr));
  EXPECT_EQ(f->GetOpenWindowCount(), 3);
  EXPECT_EQ(f->FindDeviceWindow(2001), &c);

  f->UpdateAllEquipmentViews();
  EXPECT_EQ(a.settings + b.settings + c.settings, 3);

  f->ShowWindow(SW_SHOWNORMAL);
  fw::WaitWithMessagePump(50);
  f->ShowWindow(SW_MINIMIZE);
  fw::WaitWithMessagePump(50);
  EXPECT_TRUE(f->IsMinimisedPosition());
  EXPECT_EQ(a.hides, 1);
  EXPECT_EQ(c.hides, 1);
  f->ShowWindow(SW_RESTORE);
  fw::WaitWithMessagePump(50);
  EXPECT_FALSE(f->IsMinimisedPosition());
  EXPECT_EQ(a.hides, 1);  // restoring shows nothing again

  f->RemoveDeviceWindow(2001);
  EXPECT_EQ(f->FindDeviceWindow(2001), nullptr);
  EXPECT_EQ(f->GetOpenWindowCount(), 2);
  f->RemoveDeviceWindow(1001);
  f->RemoveDeviceWindow(1002);
  EXPECT_EQ(f->GetOpenWindowCount(), 0);
}

TEST_F(MainFrameTest, CommandStateFollowsTheFrame) {
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  auto enabled = [&](UINT id) { return SendMessageW(f->m_wndToolBar.m_hWnd, TB_ISBUTTONENABLED, id, 0) != 0; };
  f->UpdateBarsNow();
  EXPECT_TRUE(enabled(ID_FILE_OPEN));
  EXPECT_TRUE(enabled(ID_PORT_CONNECTION));
  EXPECT_FALSE(enabled(ID_FILE_SAVE));  // the device windows' command
  EXPECT_FALSE(enabled(ID_PORT_DISCONNECTION));
  EXPECT_FALSE(enabled(ID_TOOLS_FIRMWARE_UPGRADE));

  // Fly-by help and tooltips come from the command strings.
  SendMessageW(f->m_hWnd, WM_MENUSELECT, MAKEWPARAM(ID_TOOLS_OPTIONS, MF_STRING),
               reinterpret_cast<LPARAM>(GetMenu(f->m_hWnd)));
  EXPECT_EQ(f->m_wndStatusBar.GetPaneText(0), L"Change the program's settings");
  SendMessageW(f->m_hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(f->m_wndStatusBar.GetPaneText(0), L"Ready");
  auto tip = [&](UINT id) {
    wchar_t text[80] = {};
    NMTBGETINFOTIPW nm{};
    nm.hdr.hwndFrom = f->m_wndToolBar.m_hWnd;
    nm.hdr.idFrom = GetDlgCtrlID(f->m_wndToolBar.m_hWnd);
    nm.hdr.code = TBN_GETINFOTIPW;
    nm.pszText = text;
    nm.cchTextMax = 80;
    nm.iItem = static_cast<int>(id);
    SendMessageW(f->m_hWnd, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return std::wstring(text);
  };
  EXPECT_EQ(tip(ID_FILE_OPEN), L"Open (Ctrl+O)");
  EXPECT_EQ(tip(ID_VIEW_CUSTOMIZE), L"Customize...");

  // While a data-log file loads, File > Open waits.
  f->m_pDlgProgress = f->CreateProgressDialog(1);
  ASSERT_NE(f->m_pDlgProgress, nullptr);
  f->UpdateBarsNow();
  EXPECT_FALSE(enabled(ID_FILE_OPEN));

  // View > Outlook Bar hides the bar and gives its room to the client.
  SendMessageW(f->m_hWnd, WM_COMMAND, ID_VIEW_OUTLOOKBAR, 0);
  EXPECT_FALSE(GetWindowLongPtrW(f->m_wndOutlookBar.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  RECT client, frame;
  GetWindowRect(f->m_hWndMDIClient, &client);
  GetWindowRect(f->m_wndToolBar.m_hWnd, &frame);
  EXPECT_EQ(client.left, frame.left);
  HMENU view = GetSubMenu(GetMenu(f->m_hWnd), 1);
  SendMessageW(f->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
  EXPECT_FALSE(GetMenuState(view, ID_VIEW_OUTLOOKBAR, MF_BYCOMMAND) & MF_CHECKED);
  SendMessageW(f->m_hWnd, WM_COMMAND, ID_VIEW_OUTLOOKBAR, 0);
  SendMessageW(f->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
  EXPECT_TRUE(GetMenuState(view, ID_VIEW_OUTLOOKBAR, MF_BYCOMMAND) & MF_CHECKED);

  // Reset Window LayOut makes the toolbar again, first in line.
  SendMessageW(f->m_hWnd, WM_COMMAND, ID_VIEW_RESET_LAYOUT, 0);
  ASSERT_TRUE(f->m_wndToolBar.IsWindow());
  EXPECT_EQ(f->m_wndToolBar.GetButtonCount(), 14);
  RECT bar;
  GetWindowRect(f->m_wndOutlookBar.m_hWnd, &bar);
  GetWindowRect(f->m_wndToolBar.m_hWnd, &frame);
  EXPECT_EQ(bar.top, frame.bottom);

  // Destroying the frame takes the progress dialog with it.
  HWND dlg = f->m_pDlgProgress->m_hWnd;
  f->DestroyWindow();
  m_frame = nullptr;
  EXPECT_FALSE(IsWindow(dlg));
}

}  // namespace

namespace {
// Collects what the dispatcher hands a device, with the thread it ran on.
class CaptureSink : public core::ISerialSink {
public:
  std::vector<uint8_t> bytes;
  DWORD thread = 0;
  void OnSerialData(int, const uint8_t* b, uint32_t n) override {
    bytes.insert(bytes.end(), b, b + n);
    thread = GetCurrentThreadId();
  }
};
}  // namespace

TEST_F(MainFrameTest, ReaderBytesReachTheDispatcherAndCloseStopsTheReaders) {
  const char* com = std::getenv("LUMO_SIM_COM");
  if (!com) GTEST_SKIP() << "needs a simulated controller (LUMO_SIM_COM)";
  const int port = std::atoi(com);
  CMainFrame* f = MakeFrame();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(OpenPortWithReader(port, 9600, 8, 0, 0), port);
  CaptureSink sink;
  ASSERT_TRUE(f->m_serial.Router().AddConnectedEquipment(1001, port));
  ASSERT_TRUE(f->m_serial.Router().RegisterDevice(1001, &sink));

  // The model-code query, framed by hand: slave, function 4, 0x0F9F, 1 register.
  std::vector<uint8_t> q = {static_cast<uint8_t>(port & 0xFF), 0x04, 0x0F, 0x9F, 0x00, 0x01};
  AppendModbusCrc(q);
  ASSERT_NE(Portuna_WriteChar(port, q.data(), static_cast<int>(q.size())), 0);
  for (int i = 0; i < 60 && sink.bytes.size() < 7; ++i) fw::WaitWithMessagePump(50);
  ASSERT_EQ(sink.bytes.size(), 7u);
  EXPECT_EQ(sink.thread, GetCurrentThreadId());  // dispatched on the UI thread
  EXPECT_TRUE(IsSerialReaderRunning(port));

  HWND hwnd = f->m_hWnd;
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  m_frame = nullptr;
  fw::RunDeferredDeletes();
  EXPECT_FALSE(IsAnySerialReaderActive());
  EXPECT_EQ(Portuna_IsOpened(port), 0);
}
