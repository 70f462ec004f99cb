#include "shell/MainFrame.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "Dialog.h"
#include "Gdi.h"
#include "ResString.h"
#include "app/AppHelpers.h"
#include "app/Globals.h"
#include "app/LumovaApp.h"
#include "res/resource.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/DlgProgressBar.h"
#include "shell/HandoverFiles.h"
#include "shell/PortGlobals.h"
#include "shell/PowerMngr.h"
#include "shell/ProfileIniStore.h"
#include "shell/SerialReaderThread.h"
#include "shell/WorkspaceObj.h"
#include "shell/frame_layout.h"
#include "shell/setup_ini.h"

CMainFrame* g_pMainFrame = nullptr;
uint16_t g_nTempScale = 0;

namespace {

constexpr COLORREF kMdiBackground = RGB(186, 193, 202);

// The popup of menu that holds the MDI window commands, where the client
// lists the open windows.
HMENU FindWindowMenu(HMENU menu) {
  const int count = menu ? ::GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(menu, i);
    if (sub && ::GetMenuState(sub, ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1)) return sub;
  }
  return nullptr;
}

template <class T>
void DestroyAndDelete(T*& window) {
  if (!window) return;
  T* w = window;
  window = nullptr;
  if (w->m_hWnd) w->DestroyWindow();
  delete w;
}

}  // namespace

bool COutlookBar::Create(fw::CWnd* parent, UINT id) {
  return fw::COutlookBar::Create(parent, id, kWidth, fw::LoadResString(IDS_OUTLOOKBAR));
}

CMainFrame::CMainFrame() : m_strFolder(GetProgramFolder()) {
  // The readers and their buffers start from nothing with every frame.
  ClearPortGlobals();
}

CMainFrame::~CMainFrame() {
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
  m_pollTimer.Stop();
  if (m_hBackground) ::DeleteObject(m_hBackground);
}

bool CMainFrame::LoadFrame(UINT resourceId) {
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  HICON icon = ::LoadIconW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME));
  HICON small = static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  if (!RegisterClass(CLumovaApp::kFrameClass, CS_DBLCLKS, icon, nullptr, nullptr, small)) return false;
  std::wstring title = fw::LoadResString(resourceId);
  if (title.empty()) title = L"Lumovant";
  HMENU menu = ::LoadMenuW(inst, MAKEINTRESOURCEW(resourceId));
  SetAccelerators(::LoadAcceleratorsW(inst, MAKEINTRESOURCEW(resourceId)));

  // A tidy first size: most of the work area, centred.
  RECT work{0, 0, 1024, 768};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int ww = work.right - work.left, wh = work.bottom - work.top;
  const int cx = std::max(800, ww * 4 / 5), cy = std::max(600, wh * 4 / 5);
  if (!CreateEx(0, CLumovaApp::kFrameClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                work.left + (ww - cx) / 2, work.top + (wh - cy) / 2, cx, cy, nullptr, menu)) {
    if (menu) ::DestroyMenu(menu);
    return false;
  }
  m_bCreated = true;
  return true;
}

bool CMainFrame::CreateToolBar() {
  if (!m_wndToolBar.Create(this, ID_VIEW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_TOOLBAR_MAIN)) return false;
  m_wndToolBar.SetWindowText(fw::LoadResString(IDS_TOOLBAR_STANDARD).c_str());
  // The customize button shows the last picture of the bitmap.
  m_wndToolBar.AddSeparator();
  m_wndToolBar.AddButton(ID_VIEW_CUSTOMIZE, m_wndToolBar.GetImageCount() - 1,
                         fw::LoadResString(IDS_TOOLBAR_CUSTOMIZE));
  return true;
}

int CMainFrame::OnCreate() {
  // Any failure up to the Outlook bar ends creation and the program.
  if (!CreateClient(FindWindowMenu(::GetMenu(m_hWnd)))) return -1;
  // The bars draw the silver look themselves: there is no look to select.
  if (!CreateToolBar()) return -1;
  AddBar(&m_wndToolBar);

  static const UINT kIndicators[] = {fw::kIdSeparator, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.Create(this, ID_VIEW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  AddBar(&m_wndStatusBar);
  SetMessageBar(&m_wndStatusBar, IDS_IDLE_MESSAGE);

  if (!m_wndOutlookBar.Create(this, ID_VIEW_OUTLOOKBAR)) return -1;
  if (theApp.m_fontControl) m_wndOutlookBar.SetFont(theApp.m_fontControl, FALSE);
  m_nEquipmentPane = m_wndOutlookBar.AddPane(fw::LoadResString(IDS_EQUIPMENT_LIST));
  m_nControlPane = m_wndOutlookBar.AddPane(fw::LoadResString(IDS_CONTROL_LIST));
  if (m_nEquipmentPane < 0 || m_nControlPane < 0) return -1;
  AddBar(&m_wndOutlookBar);

  EnableWindowsDialog(ID_WINDOW_MANAGER, fw::LoadResString(IDS_WINDOWS_MANAGER));

  {
    CPowerMngr power;
    power.Apply(1);
  }
  // The pane button images (bitmaps 329 and 328) join with the device lists.
  m_hBackground = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                    MAKEINTRESOURCEW(IDB_MDI_BACKGROUND), IMAGE_BITMAP, 0, 0, 0));
  SetTimer(kServerConnectTimer, 100);
  LoadSetup();
  g_pMainFrame = this;
  // The readers post to the frame; its first tick already needs g_pMainFrame.
  SetSerialDataTarget(m_hWnd);
  m_pollTimer.Start(m_hWnd, m_nPollPeriod);
  SetTimer(kHandoverTimer, kHandoverMs);
  RecalcLayout();
  RequestIdleUpdate();  // the bars show the commands' state from the start
  return 0;
}

void CMainFrame::LoadSetup() {
  const std::wstring config = m_strFolder + L"Config";
  if (::GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) ::CreateDirectoryW((config + L"\\").c_str(), nullptr);
  const std::wstring path = config + L"\\Setup.ini";
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) WriteDefaultSetup(path);
  const core::SetupValues values = core::ReadSetup(CProfileIniStore(path));
  m_nPollPeriod = values.pollPeriodMs;
  g_nTempScale = values.tempScale;
}

bool CMainFrame::WriteDefaultSetup(const std::wstring& path) {
  CProfileIniStore ini(path);
  return core::WriteDefaultSetup(ini, GetProgramVersion());
}

void CMainFrame::UpdateAllEquipmentViews() {
  for (auto& category : m_mapDeviceWindows)
    for (auto& entry : category.second)
      if (entry.second) entry.second->OnSettingsChanged();
}

CDlgProgressBar* CMainFrame::CreateProgressDialog(uint16_t mode) {
  if (m_bClosing) return nullptr;
  return CDlgProgressBar::CreateShown(mode, this);
}

void CMainFrame::OpenDataFile(const std::wstring& /*path*/, BOOL /*givenPath*/) {
  // Loading data-log files arrives with the data-file readers.
}

bool CMainFrame::AddDeviceWindow(uint32_t deviceNumber, IDeviceWindowDoc* doc) {
  const uint32_t category = deviceNumber / 1000;
  if (!doc || (category != 1 && category != 2)) return false;
  m_mapDeviceWindows[category][deviceNumber] = doc;
  return true;
}

void CMainFrame::RemoveDeviceWindow(uint32_t deviceNumber) {
  auto it = m_mapDeviceWindows.find(deviceNumber / 1000);
  if (it == m_mapDeviceWindows.end()) return;
  it->second.erase(deviceNumber);
  if (it->second.empty()) m_mapDeviceWindows.erase(it);  // no empty inner map stays
}

IDeviceWindowDoc* CMainFrame::FindDeviceWindow(uint32_t deviceNumber) const {
  auto it = m_mapDeviceWindows.find(deviceNumber / 1000);
  if (it == m_mapDeviceWindows.end()) return nullptr;
  auto doc = it->second.find(deviceNumber);
  return doc == it->second.end() ? nullptr : doc->second;
}

uint16_t CMainFrame::GetOpenWindowCount() const {
  if (m_bClosing) return 0;
  size_t n = 0;
  for (const auto& category : m_mapDeviceWindows) n += category.second.size();
  return static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) { return fw::CMDIFrameWnd::PreTranslateMessage(msg); }

BOOL CMainFrame::OnEraseMDIClientBackground(HDC dc) {
  RECT rc;
  GetClientRect(&rc);
  fw::CBrush fill(kMdiBackground);
  ::FillRect(dc, &rc, fill);
  BITMAP bm{};
  if (m_hBackground && ::GetObjectW(m_hBackground, sizeof(bm), &bm)) {
    const core::BackgroundPoint at = core::BackgroundOrigin(rc.right - rc.left, rc.bottom - rc.top, bm.bmWidth, bm.bmHeight);
    HDC mem = ::CreateCompatibleDC(dc);
    if (mem) {
      HGDIOBJ old = ::SelectObject(mem, m_hBackground);
      ::BitBlt(dc, at.x, at.y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      ::SelectObject(mem, old);
      ::DeleteDC(mem);
    }
  }
  return TRUE;
}

void CMainFrame::OnClose() {
  if (m_bDropping) return;  // the drop handler still uses the frame
  m_bClosing = 1;
  m_pollTimer.Stop();
  m_serial.SetClosing(true);
  SetSerialDataTarget(nullptr);
  for (const auto& entry : m_serial.Router().ConnectedEquipment())
    if (HANDLE stop = g_evtPortStop.ForPort(entry.first)) ::SetEvent(stop);
  // The device windows close first, then the frame.
  for (HWND child : GetMDIChildren()) ::SendMessageW(child, WM_CLOSE, 0, 0);
  DestroyWindow();
}

void CMainFrame::DestroyFrameDialogs() {
  DestroyAndDelete(m_pDlgSetComm);
  DestroyAndDelete(m_pDlgLinkProc);
  DestroyAndDelete(m_pDlgShowAllStates);
  DestroyAndDelete(m_pDlgProgress);
  DestroyAndDelete(m_pTCPMngrClient);
  // Not a frame-level dialog of the shut-down list, but owned all the same.
  DestroyAndDelete(m_pFirmwareDlg);
}

void CMainFrame::OnDestroy() {
  KillTimer(kHandoverTimer);
  KillTimer(kServerConnectTimer);
  m_pollTimer.Stop();  // also when the window goes without WM_CLOSE
  SetSerialDataTarget(nullptr);
  for (int pane : {m_nEquipmentPane, m_nControlPane}) m_wndOutlookBar.SetPaneImages(pane, nullptr);
  for (HIMAGELIST* il : {&m_imlEquipment, &m_imlControl}) {
    if (*il) ImageList_Destroy(*il);
    *il = nullptr;
  }
  DestroyFrameDialogs();
  for (int pane : {m_nEquipmentPane, m_nControlPane}) m_wndOutlookBar.RemoveAllButtons(pane);
  {
    CPowerMngr power;
    power.Apply(0);
  }
  for (auto* list : {&m_lstEquipmentObj, &m_lstControlObj}) {
    for (CWorkspaceObj* obj : *list) delete obj;
    list->clear();
  }
  m_mapDeviceWindows.clear();
  // Readers that are still running (ports opened by dialogs) end here, and
  // what they posted is freed with them.
  StopAllSerialReaders();
  CSerialDispatcher::DiscardPending(m_hWnd);
  theApp.m_fontControl.Reset();
  theApp.m_fontPanel.Reset();
  if (fw::CWinApp* app = fw::CWinApp::GetApp(); app && app->m_pMainWnd == this) ::PostQuitMessage(0);
}

void CMainFrame::PostNcDestroy() {
  if (fw::CWinApp* app = fw::CWinApp::GetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  // The window may go from inside one of this object's own handlers
  // (WM_CLOSE): the object must outlive them.
  if (m_bCreated) DeleteLater();
}

void CMainFrame::OnDropFiles(HDROP drop) {
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  m_bDropping = 1;
  for (UINT i = 0; i < count; ++i) {
    if (!fw::CWinApp::GetApp() || m_bClosing || GetOpenWindowCount() >= kMaxOpenWindows) break;
    // A path that does not fit 260 characters would arrive cut short,
    // naming another file: such a file is skipped.
    const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0 || length >= MAX_PATH) continue;
    wchar_t path[MAX_PATH] = {};
    if (!::DragQueryFileW(drop, i, path, MAX_PATH)) continue;
    OpenDataFile(path, TRUE);
  }
  ::DragFinish(drop);
  m_bDropping = 0;
}

void CMainFrame::OnWindowPosChanged(const WINDOWPOS* wp) {
  if (!wp) return;
  // Windows parks a minimised frame at -32000, -32000; Wine puts it
  // elsewhere, so a minimised frame is taken to be there.
  const bool iconic = ::IsIconic(m_hWnd) != FALSE;
  if (!iconic && (wp->flags & SWP_NOMOVE)) return;
  const int x = iconic ? -32000 : wp->x, y = iconic ? -32000 : wp->y;
  if (x == m_nLastX) return;
  m_nLastX = x;
  if (y == m_nLastY) return;
  m_nLastY = y;
  if (IsMinimisedPosition())
    for (auto& category : m_mapDeviceWindows)
      for (auto& entry : category.second)
        if (entry.second) entry.second->HidePanels();
}

void CMainFrame::OnHandoverTimer() {
  KillTimer(kHandoverTimer);
  CHandoverFiles files;
  if (core::HandOverUpdater(files, m_strFolder) == core::HandoverResult::RetryLater)
    SetTimer(kHandoverTimer, kHandoverMs);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  switch (id) {
    case kHandoverTimer:
      OnHandoverTimer();
      break;
    case kServerConnectTimer:
      // The first data-server connection attempt goes here with the
      // data-server link.
      KillTimer(kServerConnectTimer);
      break;
  }
}

bool CMainFrame::IsOutlookBarShown() const {
  // Its own style, so the answer holds while the frame itself is hidden.
  return m_wndOutlookBar.IsWindow() && (::GetWindowLongPtrW(m_wndOutlookBar.m_hWnd, GWL_STYLE) & WS_VISIBLE);
}

void CMainFrame::OnResetWindowLayout() {
  RemoveBar(&m_wndToolBar);
  m_wndToolBar.DestroyWindow();
  bool ok = CreateToolBar();
  // Keep the toolbar first: it docks above everything else again.
  RemoveBar(&m_wndStatusBar);
  RemoveBar(&m_wndOutlookBar);
  if (ok) AddBar(&m_wndToolBar);
  AddBar(&m_wndStatusBar);
  AddBar(&m_wndOutlookBar);
  RecalcLayout();
  RequestIdleUpdate();
}

void CMainFrame::OnToolsOptions() {
  // The Options sheet is shown here modally once it exists; its pages call
  // UpdateAllEquipmentViews after saving.
}

void CMainFrame::ShowFirmwareDialog() {
  if (m_pFirmwareDlg && m_pFirmwareDlg->m_hWnd) {
    m_pFirmwareDlg->ShowWindow(SW_SHOW);
    ::SetFocus(m_pFirmwareDlg->m_hWnd);
  }
  // Otherwise the firmware dialog is made here (template 332, hidden) once
  // it exists, and the frame is disabled while it is open.
}

bool CMainFrame::OnCommand(UINT id) {
  switch (id) {
    case ID_FILE_OPEN: OpenDataFile(std::wstring(), FALSE); return true;
    case ID_APP_EXIT: PostMessage(WM_CLOSE); return true;
    case ID_APP_ABOUT: theApp.OnAppAbout(); return true;
    // Port > Connection / Disconnection and See all states come with the
    // device windows; the slots are here so the menu and toolbar stand.
    case ID_PORT_CONNECTION: case ID_PORT_DISCONNECTION: case ID_TOOLS_SEE_ALL_STATES: return true;
    case ID_TOOLS_OPTIONS: OnToolsOptions(); return true;
    case ID_TOOLS_BROWSE_FOLDER:
      ::ShellExecuteW(m_hWnd, L"open", m_strFolder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    case ID_TOOLS_FIRMWARE_UPGRADE: ShowFirmwareDialog(); return true;
    case ID_VIEW_OUTLOOKBAR:
      m_wndOutlookBar.ShowWindow(IsOutlookBarShown() ? SW_HIDE : SW_SHOW);
      RecalcLayout();
      return true;
    case ID_VIEW_RESET_LAYOUT: OnResetWindowLayout(); return true;
    case ID_VIEW_CUSTOMIZE: m_wndToolBar.Customize(); return true;
  }
  return false;
}

void CMainFrame::OnUpdateCmdUI(fw::CCmdUI& ui) {
  switch (ui.id) {
    case ID_FILE_OPEN: ui.Enable(m_pDlgProgress == nullptr); break;
    case ID_APP_EXIT: ui.Enable(!m_bDropping); break;
    case ID_PORT_CONNECTION: ui.Enable(GetOpenWindowCount() < kMaxOpenWindows); break;
    case ID_PORT_DISCONNECTION: ui.Enable(m_nActivePortOpen != 0); break;
    case ID_TOOLS_SEE_ALL_STATES: {
      const bool readers = IsAnySerialReaderActive();
      ui.Enable(!m_pDlgShowAllStates && readers);
      ui.SetCheck(m_pDlgShowAllStates && readers);
      break;
    }
    case ID_TOOLS_FIRMWARE_UPGRADE: ui.Enable(MDIGetActive() != nullptr); break;
    case ID_VIEW_OUTLOOKBAR:
      ui.Enable();
      ui.SetCheck(IsOutlookBarShown());
      break;
    case ID_TOOLS_OPTIONS: case ID_TOOLS_BROWSE_FOLDER: case ID_VIEW_RESET_LAYOUT: case ID_VIEW_CUSTOMIZE:
    case ID_APP_ABOUT:
      ui.Enable();
      break;
  }
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      if (fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
      return OnCreate();
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY: {
      const LRESULT r = fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam);
      OnDestroy();
      return r;
    }
    case WM_SIZE: {
      const LRESULT r = fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam);
      // Everything at once, so the background picture is centred again.
      ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_ALLCHILDREN);
      return r;
    }
    case WM_WINDOWPOSCHANGED: {
      const LRESULT r = fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam);
      OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
      return r;
    }
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_POWERBROADCAST:
      // Back from suspend: the look is drawn again from scratch.
      if (wParam == PBT_APMRESUMESUSPEND)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      return TRUE;
    case WM_POLL_TICK:
      m_pollFanout.FanOut(m_serial.Router());
      return 0;
    case WM_SERIAL_DATA:
      return m_serial.OnSerialData(wParam, lParam);
  }
  return fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam);
}
