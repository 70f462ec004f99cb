#include "shell/MainFrame.h"

#include <commctrl.h>
#include <shellapi.h>

#include <dbt.h>
#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>

#include "Dialog.h"
#include "Gdi.h"
#include "Portuna.h"
#include "ResString.h"
#include "app/AppHelpers.h"
#include "app/Globals.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "res/resource.h"
#include "catalogue/DeviceNumDetection.h"
#include "detect/detection.h"
#include "panels/DlgShowAllStates.h"
#include "logs/Cryptograph.h"
#include "logs/DataLogThreads.h"
#include "options/DlgOptions.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/DlgLinkProc.h"
#include "shell/DlgProgressBar.h"
#include "shell/DlgSetComm.h"
#include "shell/HandoverFiles.h"
#include "shell/PortGlobals.h"
#include "shell/PowerMngr.h"
#include "shell/ProfileIniStore.h"
#include "shell/SerialReaderThread.h"
#include "shell/WorkspaceObj.h"
#include "shell/comm_settings.h"
#include "shell/device_numbers.h"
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

}  // namespace

using fw::DestroyAndDelete;

bool COutlookBar::Create(fw::CWnd* parent, UINT id) {
  return fw::COutlookBar::Create(parent, id, kWidth, fw::LoadResString(IDS_OUTLOOKBAR));
}

CMainFrame::CMainFrame() : m_strFolder(GetProgramFolder()) {
  // The readers and their buffers start from nothing with every frame.
  ClearPortGlobals();
  SetDataFilesClosing(false);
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
  m_wndToolBar.AddButton(ID_VIEW_CUSTOMIZE, m_wndToolBar.GetImageCount() - 1, fw::LoadResString(IDS_TOOLBAR_CUSTOMIZE));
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
  m_nEquipmentPane = m_wndOutlookBar.AddPane(fw::LoadResString(IDS_EQUIPMENT_LIST), 0);
  m_nControlPane = m_wndOutlookBar.AddPane(fw::LoadResString(IDS_CONTROL_LIST), 1);
  if (m_nEquipmentPane < 0 || m_nControlPane < 0) return -1;
  LoadOutlookImages();
  AddBar(&m_wndOutlookBar);

  EnableWindowsDialog(ID_WINDOW_MANAGER, fw::LoadResString(IDS_WINDOWS_MANAGER));

  {
    CPowerMngr power;
    power.Apply(1);
  }
  // The pane button images (bitmaps 329 and 328) join with the device lists.
  m_hBackground = static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_MDI_BACKGROUND), IMAGE_BITMAP, 0, 0, 0));
  m_server.Start();  // the first data-server attempt, 100 ms from now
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
  if (::GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES)
    ::CreateDirectoryW((config + L"\\").c_str(), nullptr);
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

void CMainFrame::OpenDataFile(const std::wstring& path, BOOL givenPath) {
  if (m_bClosing || GetOpenWindowCount() >= kMaxOpenWindows) return;
  if (!givenPath) {
    if (m_pDlgProgress) return;  // one load at a time
  } else {
    // A dropped file waits for the load before it.
    while (m_pDlgProgress && !m_bClosing) fw::WaitWithMessagePump(100);
    if (m_bClosing) return;
  }
  m_pDlgProgress = CreateProgressDialog(1);
  if (!m_pDlgProgress) return;
  auto request = std::make_unique<LoadRequest>();
  request->frame = m_hWnd;
  request->givenPath = givenPath != FALSE;
  request->path = givenPath ? path : std::wstring();
  request->programFolder = m_strFolder;
  request->password = GetDataLogPassword();
  request->progress = m_pDlgProgress->GetChannel();
  if (m_bClosing || !StartLoadThread(std::move(request))) DestroyAndDelete(m_pDlgProgress);
}

bool CMainFrame::AddDeviceWindow(uint32_t deviceNumber, IDeviceWindowDoc* doc, core::ISerialSink* sink, HWND view) {
  const uint32_t category = deviceNumber / 1000;
  if (!doc || (category != 1 && category != 2)) return false;
  m_mapDeviceWindows[category][deviceNumber] = doc;
  if (sink) m_serial.Router().RegisterDevice(deviceNumber, sink);
  if (view) m_pollFanout.RegisterView(deviceNumber, view);
  return true;
}

void CMainFrame::RemoveDeviceWindow(uint32_t deviceNumber) {
  m_serial.Router().UnregisterDevice(deviceNumber);
  m_pollFanout.UnregisterView(deviceNumber);
  auto it = m_mapDeviceWindows.find(deviceNumber / 1000);
  if (it == m_mapDeviceWindows.end()) return;
  it->second.erase(deviceNumber);
  if (it->second.empty()) m_mapDeviceWindows.erase(it);  // no empty inner map stays
  RemoveEquipmentListItem(0, deviceNumber);
  // With no window left, no active device has an open port.
  if (m_mapDeviceWindows.empty()) m_nActivePortOpen = 0;
}

IDeviceWindowDoc* CMainFrame::FindDeviceWindow(uint32_t deviceNumber) const {
  auto it = m_mapDeviceWindows.find(deviceNumber / 1000);
  if (it == m_mapDeviceWindows.end()) return nullptr;
  auto doc = it->second.find(deviceNumber);
  return doc == it->second.end() ? nullptr : doc->second;
}

std::vector<IDeviceWindowDoc*> CMainFrame::DeviceWindows() const {
  std::vector<IDeviceWindowDoc*> docs;
  for (const auto& category : m_mapDeviceWindows)
    for (const auto& entry : category.second) docs.push_back(entry.second);
  return docs;
}

uint16_t CMainFrame::GetOpenWindowCount() const {
  if (m_bClosing) return 0;
  size_t n = 0;
  for (const auto& category : m_mapDeviceWindows) n += category.second.size();
  return static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
}

uint32_t CMainFrame::AllocDeviceNumber(uint32_t base) const {
  std::set<uint32_t> registered;
  auto it = m_mapDeviceWindows.find(base / 1000);
  if (it != m_mapDeviceWindows.end())
    for (const auto& entry : it->second) registered.insert(entry.first);
  return core::AllocDeviceNumber(base, registered);
}

uint32_t CMainFrame::GetModelCode(uint32_t deviceNumber) const {
  const IDeviceWindowDoc* doc = FindDeviceWindow(deviceNumber);
  return doc ? doc->GetModel() : 0;
}

void CMainFrame::SetGraphRange(uint32_t deviceNumber, uint32_t graph, int32_t minimum, int32_t maximum) {
  if (deviceNumber / 1000 != 1) return;
  if (IDeviceWindowDoc* doc = FindDeviceWindow(deviceNumber)) doc->SetGraphRange(graph, minimum, maximum);
}

void CMainFrame::SetDeviceRun(uint32_t deviceNumber, uint32_t run) {
  if (IDeviceWindowDoc* doc = FindDeviceWindow(deviceNumber)) doc->SetDeviceRun(run);
}

void CMainFrame::UpdateStatesTile(uint32_t port, const core::SampleRecord& sample) {
  if (!m_pDlgShowAllStates || port < 1 || port > 260) return;
  uint32_t deviceNumber = 0;
  if (!m_serial.Router().FindConnectedDevice(static_cast<int>(port), &deviceNumber)) return;
  m_pDlgShowAllStates->UpdateDevice(deviceNumber, sample);
}

void CMainFrame::AddConnectedEquipment(uint32_t deviceNumber, uint16_t port) {
  m_serial.Router().AddConnectedEquipment(deviceNumber, port);
}

void CMainFrame::RemoveConnectedEquipment(uint16_t port) {
  uint32_t deviceNumber = 0;
  const bool active = m_serial.Router().FindConnectedDevice(port, &deviceNumber) && deviceNumber == m_nActiveDevice;
  m_serial.Router().RemoveConnectedEquipment(port);
  if (active) m_nActivePortOpen = 0;
}

void CMainFrame::RemoveOverviewTile(uint32_t deviceNumber) {
  if (m_pDlgShowAllStates && m_pDlgShowAllStates->m_hWnd && m_pDlgShowAllStates->GetTileArea())
    m_pDlgShowAllStates->GetTileArea()->RemoveDevice(deviceNumber);
}

std::wstring CMainFrame::DisplayName(uint32_t category, uint32_t model) const {
  CDeviceNumDetection catalogue;
  return category == 2 ? catalogue.GetOldModelName(static_cast<int>(model))
                       : catalogue.GetModelName(static_cast<int>(model));
}

// ---- Detection and the device windows it opens -----------------------------------

void CMainFrame::ShowLinkProcDialog(uint16_t port, uint32_t fromArrival) {
  if (m_bClosing) return;
  if (m_pDlgLinkProc) {
    if (m_pDlgLinkProc->m_hWnd) {
      m_pDlgLinkProc->ShowWindow(SW_SHOW);
      ::SetFocus(m_pDlgLinkProc->m_hWnd);
    }
    return;
  }
  // The port is this detection's from now until its window has it, or the
  // user declined it, or nothing was found (OnDetectionResult): a repeated
  // arrival of it meanwhile starts no second detection.
  m_serial.Router().ClaimForDetection(port);
  m_pDlgLinkProc = CDlgLinkProc::StartDetection(
      this, m_serial.Router(), port,
      fromArrival ? core::DetectionMode::kPortArrival : core::DetectionMode::kConnectionDialog);
  if (!m_pDlgLinkProc) m_serial.Router().ReleaseDetectionClaim(port);
}

void CMainFrame::WaitLinkProcClosed() {
  // Each pass sleeps until a message arrives (or 50 ms), so the wait costs
  // no CPU while detection runs its timers.
  while (m_pDlgLinkProc && !m_bClosing) fw::WaitWithMessagePump(50);
}

void CMainFrame::OnDetectionResult(core::DetectionResult* result) {
  const auto* detection = dynamic_cast<const CDlgLinkProc*>(m_pDlgLinkProc);
  // Released when this returns: after the question and the window's opening.
  struct Claim {
    core::SerialRouter& router;
    int port;
    ~Claim() { router.ReleaseDetectionClaim(port); }
  } claim{m_serial.Router(), detection ? detection->GetStartPort() : 0};
  DestroyAndDelete(m_pDlgLinkProc);
  std::unique_ptr<core::DetectionResult> owned(result);
  if (!result) {
    if (m_mapDeviceWindows.empty()) DestroyAndDelete(m_pDlgShowAllStates);
    return;
  }
  if (m_bClosing) return;
  const uint16_t port = result->port;
  if (result->mode == static_cast<uint16_t>(core::DetectionMode::kPortArrival)) {
    wchar_t text[512];
    swprintf(text, 512, L"%ls Equipment found.\nWould you like to connect?",
             DisplayName(result->generation, result->model).c_str());
    const int answer = ::MessageBoxW(m_hWnd, text, L"Equipment found", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES || m_bClosing) {
      // The port detection left open for the window is closed again.
      if (port >= 1 && port <= 260) {
        StopReaderAndClosePort(port);
        RemoveConnectedEquipment(port);
      }
      return;
    }
  }
  OpenDetectedWindow(result->generation, result->model, port);
}

void CMainFrame::OpenDetectedWindow(uint16_t generation, uint32_t model, uint16_t port) {
  CDeviceNumDetection catalogue;
  uint32_t base = 0;
  if (generation == 1)
    base = static_cast<uint32_t>(catalogue.GetDeviceNumberBase(static_cast<int>(model)));
  else if (generation == 2 && model >= 1 && model <= 201)
    base = static_cast<uint32_t>(catalogue.GetOldDeviceNumberBase(static_cast<int>(model)));
  const uint32_t deviceNumber = AllocDeviceNumber(base);
  theApp.m_nPendingDeviceNumber = deviceNumber;
  theApp.m_nPendingModel = model;
  theApp.m_nPendingPort = port;
  theApp.OpenEquipmentWindow();
  if (!FindDeviceWindow(deviceNumber)) {
    // No window took the port: it is not left open with nobody reading it.
    StopReaderAndClosePort(port);
    RemoveConnectedEquipment(port);
    return;
  }
  if (m_pDlgShowAllStates && m_pDlgShowAllStates->m_hWnd) {
    m_pDlgShowAllStates->AddDevice(deviceNumber, DisplayName(deviceNumber / 1000, model));
    if (m_pDlgShowAllStates->GetTileArea()) m_pDlgShowAllStates->GetTileArea()->LayoutTiles();
  }
}

LRESULT CMainFrame::OnEquipmentEvent(WPARAM wParam, LPARAM code) {
  switch (code) {
    case kEventDetectionEnd: OnDetectionResult(reinterpret_cast<core::DetectionResult*>(wParam)); break;
    case kEventConnectionClosed: OnConnectionClosed(wParam); break;
    case kEventMainPanelClosed:
    case kEventTimerPanelClosed:
    case kEventProgramPanelClosed:
      if (IDeviceWindowDoc* doc = FindDeviceWindow(static_cast<uint32_t>(wParam)))
        doc->OnPanelClosed(static_cast<uint32_t>(code));
      break;
    case kEventLoadFinished: DestroyAndDelete(m_pDlgProgress); break;
    case kEventOverviewClosed: DestroyAndDelete(m_pDlgShowAllStates); break;
    case kEventFirmwareClosed:
      EnableWindow(TRUE);
      ::SetFocus(m_hWnd);
      m_firmware.OnClosed(wParam);
      break;
  }
  return 0;
}

LRESULT CMainFrame::OnOpenLoadedFile(WPARAM wParam, LPARAM lParam) {
  if (m_bClosing || GetOpenWindowCount() >= kMaxOpenWindows) return 0;
  const auto category = static_cast<int32_t>(static_cast<uint32_t>(wParam)) / 1000;
  const uint32_t model = static_cast<uint32_t>(lParam) & 0xFFFF;
  CDeviceNumDetection catalogue;
  uint32_t deviceNumber = 0;
  if (category == 1)
    deviceNumber = AllocDeviceNumber(static_cast<uint32_t>(catalogue.GetDeviceNumberBase(static_cast<int>(model))));
  else if (category == 2)
    deviceNumber = AllocDeviceNumber(
        model >= 1 && model <= 201 ? static_cast<uint32_t>(catalogue.GetOldDeviceNumberBase(static_cast<int>(model)))
                                   : 0);
  theApp.m_nPendingDeviceNumber = deviceNumber;
  theApp.m_nPendingModel = model;
  theApp.m_nPendingPort = 0;
  theApp.OpenEquipmentWindow();
  // The loading thread gets the new window's document, held for it until it
  // has fed the records; 0 when no window opened.
  IDeviceWindowDoc* doc = deviceNumber ? FindDeviceWindow(deviceNumber) : nullptr;
  if (doc) doc->AddWorker();
  return reinterpret_cast<LRESULT>(doc);
}

LRESULT CMainFrame::OnDeviceChange(WPARAM event, LPARAM header) {
  const auto* hdr = reinterpret_cast<const DEV_BROADCAST_HDR*>(header);
  if (!hdr || hdr->dbch_devicetype != DBT_DEVTYP_PORT) return TRUE;
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return TRUE;
  // The name is the port's ("COM7"); anything else, or a number outside
  // the ports this program serves, is not a port to detect on.
  const auto* portHeader = reinterpret_cast<const DEV_BROADCAST_PORT_W*>(hdr);
  const size_t maxChars = hdr->dbch_size > offsetof(DEV_BROADCAST_PORT_W, dbcp_name)
                              ? (hdr->dbch_size - offsetof(DEV_BROADCAST_PORT_W, dbcp_name)) / sizeof(wchar_t)
                              : 0;
  const std::wstring name(portHeader->dbcp_name, wcsnlen(portHeader->dbcp_name, maxChars));
  const int port = core::ParseRegistryPortName(name);
  if (port < 1) return TRUE;
  if (event == DBT_DEVICEARRIVAL) {
    if (m_bClosing || GetOpenWindowCount() >= kMaxOpenWindows) return TRUE;
    // A port that a device window or a detection already has has not
    // arrived: Windows repeats arrivals (a driver reloaded, a hub reset).
    // Detecting on it would query the open port under its detection or
    // window, and a second "Equipment found" would open a second window.
    if (m_serial.Router().IsPortTaken(port)) return TRUE;
    if (m_pDlgLinkProc) WaitLinkProcClosed();
    // The detection waited for may have opened a window on this very port,
    // or another one may be asking about it.
    if (m_bClosing || m_serial.Router().IsPortTaken(port)) return TRUE;
    ShowLinkProcDialog(static_cast<uint16_t>(port), 1);
  } else {
    uint32_t deviceNumber = 0;
    if (m_serial.Router().FindConnectedDevice(port, &deviceNumber))
      if (IDeviceWindowDoc* doc = FindDeviceWindow(deviceNumber)) doc->Disconnect();
  }
  return TRUE;
}

void CMainFrame::OnConnectionClosed(WPARAM port) {
  DestroyAndDelete(m_pDlgSetComm);
  EnableWindow(TRUE);
  if (port == 0 || port == kConnectionOpenFailed || port > 260) return;
  const auto com = static_cast<uint16_t>(port);
  // The dialog left the port open with its reader, and hides open ports from
  // then on: dropping the request would lose the port until the program
  // ends. It waits for a running detection, as a port arrival does.
  if (m_pDlgLinkProc) WaitLinkProcClosed();
  bool taken = false;
  if (!m_bClosing) {
    ShowLinkProcDialog(com, 0);
    const auto* detection = dynamic_cast<const CDlgLinkProc*>(m_pDlgLinkProc);
    taken = detection && detection->GetPort() == com;
  }
  // Closing, or no detection dialog could be made: nobody takes the port.
  if (!taken) StopReaderAndClosePort(com);
}

void CMainFrame::OnPortConnection() {
  EnableWindow(FALSE);
  if (m_pDlgSetComm) {
    if (m_pDlgSetComm->m_hWnd) {
      m_pDlgSetComm->ShowWindow(SW_SHOW);
      ::SetFocus(m_pDlgSetComm->m_hWnd);
    }
    return;
  }
  m_pDlgSetComm = ShowConnectionDialog(this);
  if (!m_pDlgSetComm) {
    EnableWindow(TRUE);
    return;
  }
  m_pDlgSetComm->EnableWindow(TRUE);
}

void CMainFrame::OnPortDisconnection() {
  const uint32_t device = m_nActiveDevice;
  IDeviceWindowDoc* doc = FindDeviceWindow(device);
  if (!doc) return;
  if (::MessageBoxW(m_hWnd, L"Was hanging up the connection to equipment?", L"Disconnection",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The device asked about, even if another became active meanwhile; and
  // its window may have closed while the question was up.
  if ((doc = FindDeviceWindow(device)) != nullptr) doc->Disconnect();
}

void CMainFrame::ShowAllStates() {
  if (m_pDlgShowAllStates || m_bClosing) return;
  m_pDlgShowAllStates = CDlgShowAllStates::CreateShown(this);
  if (!m_pDlgShowAllStates) return;
  for (const auto& entry : m_serial.Router().ConnectedEquipment()) {
    const IDeviceWindowDoc* doc = FindDeviceWindow(entry.second);
    if (!doc) continue;
    m_pDlgShowAllStates->AddDevice(entry.second, DisplayName(entry.second / 1000, doc->GetModel()));
  }
  if (m_pDlgShowAllStates->GetTileArea()) m_pDlgShowAllStates->GetTileArea()->LayoutTiles();
}

void CMainFrame::DiscardQueuedDetectionResults() {
  MSG msg;
  while (::PeekMessageW(&msg, m_hWnd, WM_EQUIPMENT_EVENT, WM_EQUIPMENT_EVENT, PM_REMOVE)) {
    if (msg.lParam == kEventDetectionEnd) delete reinterpret_cast<core::DetectionResult*>(msg.wParam);
  }
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) { return fw::CMDIFrameWnd::PreTranslateMessage(msg); }

BOOL CMainFrame::OnEraseMDIClientBackground(HDC dc) {
  RECT rc;
  GetClientRect(&rc);
  fw::CBrush fill(kMdiBackground);
  ::FillRect(dc, &rc, fill);
  BITMAP bm{};
  if (m_hBackground && ::GetObjectW(m_hBackground, sizeof(bm), &bm)) {
    const core::BackgroundPoint at =
        core::BackgroundOrigin(rc.right - rc.left, rc.bottom - rc.top, bm.bmWidth, bm.bmHeight);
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
  if (m_nDropping > 0) return;  // a drop handler still uses the frame
  // Closing the device windows may wait for their threads in a message loop;
  // a second close meanwhile must not destroy the frame under the first.
  if (m_bInClose) return;
  m_bInClose = true;
  m_bClosing = 1;
  SetDataFilesClosing(true);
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
  m_server.DestroyClient();  // closes every connection
  // Not a frame-level dialog of the shut-down list, but owned all the same.
  m_firmware.Destroy();
}

void CMainFrame::OnDestroy() {
  KillTimer(kHandoverTimer);
  m_pollTimer.Stop();  // also when the window goes without WM_CLOSE
  SetSerialDataTarget(nullptr);
  for (int pane : {m_nEquipmentPane, m_nControlPane}) m_wndOutlookBar.SetPaneImages(pane, nullptr);
  m_wndOutlookBar.SetTabImages(nullptr, nullptr);
  for (HIMAGELIST* il : {&m_imlEquipment, &m_imlControl, &m_imlTabs, &m_imlTabsSmall}) {
    if (*il) ImageList_Destroy(*il);
    *il = nullptr;
  }
  DestroyFrameDialogs();
  DiscardQueuedDetectionResults();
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
  // A count, not a flag: a drop can arrive while an earlier one waits for its
  // load, and its end must not let a close through under the earlier one.
  ++m_nDropping;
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
  --m_nDropping;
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
    case kHandoverTimer: OnHandoverTimer(); break;
    default: m_server.OnTimer(id); break;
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

void CMainFrame::OnToolsOptions() { RunOptionsSheet(this); }

void CMainFrame::ShowFirmwareDialog() {
  const IDeviceWindowDoc* doc = FindDeviceWindow(m_nActiveDevice);
  m_firmware.Open(this, m_serial.Router(), m_nActiveDevice, doc ? doc->GetPort() : 0);
}

bool CMainFrame::OnCommand(UINT id) {
  if (id >= kFirstEquipmentCommand && id <= kLastEquipmentCommand) {
    OnEquipmentList(id);
    return true;
  }
  if (id >= kFirstControlCommand && id <= kLastControlCommand) {
    OnControlList(static_cast<uint16_t>(id));
    return true;
  }
  switch (id) {
    case ID_OUTLOOK_LABELS: m_wndOutlookBar.EnableTextLabels(!m_wndOutlookBar.AreTextLabelsEnabled()); return true;
    case ID_OUTLOOK_ANIMATION: SetOutlookAnimation(!m_wndOutlookBar.IsAnimationEnabled()); return true;
    case ID_FILE_OPEN: OpenDataFile(std::wstring(), FALSE); return true;
    case ID_APP_EXIT: PostMessage(WM_CLOSE); return true;
    case ID_APP_ABOUT: theApp.OnAppAbout(); return true;
    case ID_PORT_CONNECTION:
      if (GetOpenWindowCount() < kMaxOpenWindows) OnPortConnection();
      return true;
    case ID_PORT_DISCONNECTION: OnPortDisconnection(); return true;
    case ID_TOOLS_SEE_ALL_STATES: ShowAllStates(); return true;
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
  if (UpdateListCommand(ui)) return;
  switch (ui.id) {
    case ID_FILE_OPEN: ui.Enable(m_pDlgProgress == nullptr); break;
    case ID_APP_EXIT: ui.Enable(m_nDropping == 0); break;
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
    case ID_TOOLS_OPTIONS:
    case ID_TOOLS_BROWSE_FOLDER:
    case ID_VIEW_RESET_LAYOUT:
    case ID_VIEW_CUSTOMIZE:
    case ID_APP_ABOUT: ui.Enable(); break;
  }
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      if (fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
      return OnCreate();
    case WM_CLOSE: OnClose(); return 0;
    case WM_COPYDATA: return m_server.OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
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
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_POWERBROADCAST:
      // Back from suspend: the look is drawn again from scratch.
      if (wParam == PBT_APMRESUMESUSPEND)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      return TRUE;
    case WM_POLL_TICK: m_pollFanout.FanOut(m_serial.Router(), [this] { m_serial.DispatchQueued(m_hWnd); }); return 0;
    case WM_SERIAL_DATA: return m_serial.OnSerialData(wParam, lParam);
    case WM_EQUIPMENT_EVENT: return OnEquipmentEvent(wParam, lParam);
    case WM_SET_ACTIVE_DEVICE:
      m_nActiveDevice = static_cast<uint32_t>(lParam);
      if (const IDeviceWindowDoc* doc = FindDeviceWindow(m_nActiveDevice)) {
        m_nActiveModel = doc->GetModel();
        m_nActivePortOpen = doc->GetPort() != 0;
      }
      RequestIdleUpdate();
      return 0;
    case WM_OPEN_LOADED_FILE: return OnOpenLoadedFile(wParam, lParam);
    case WM_DEVICECHANGE: return OnDeviceChange(wParam, lParam);
    case WM_CONTEXTMENU:
      OnOutlookContextMenu(reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
  }
  return fw::CMDIFrameWnd::WindowProc(msg, wParam, lParam);
}
