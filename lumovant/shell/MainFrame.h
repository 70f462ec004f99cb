// The program's one MDI frame (window class "Lumova"): menu, toolbar,
// status bar and the Outlook bar around the device windows; the frame-level
// dialogs; "Config\Setup.ini"; the poll clock; the serial dispatch; the
// updater hand-over; and the order in which all of it starts and ends.
// Reachable from every thread as g_pMainFrame once created.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "MdiFrame.h"
#include "OutlookBar.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "shell/FirmwareDialogHost.h"
#include "shell/MultimediaTimer.h"
#include "shell/PollFanout.h"
#include "shell/ServerLink.h"
#include "shell/SerialDispatcher.h"

class CDlgOptions;
class CDlgProgressBar;
class CDlgShowAllStates;
class CWorkspaceObj;
class IDeviceWindowDoc;

namespace core {
struct DetectionResult;
struct SampleRecord;
class ISerialSink;
}  // namespace core

namespace fw {
class CDialog;
}

// The bar with the Equipment List and the Control List; its name is string
// 133 "OutlookBar".
class COutlookBar : public fw::COutlookBar {
public:
  static constexpr int kWidth = 150;
  bool Create(fw::CWnd* parent, UINT id);
};

class CMainFrame : public fw::CMDIFrameWnd {
public:
  CMainFrame();
  ~CMainFrame() override;

  // Registers the class "Lumova" with icon 128 and creates the frame with
  // the menu, accelerators and title of resourceId. False when the window
  // could not be made; the caller then deletes the object. Once made, the
  // frame deletes itself when its window is destroyed.
  bool LoadFrame(UINT resourceId);

  // The folder "Config\" and "tmp\" are looked up in: the program folder,
  // unless set (before LoadFrame) to another one ending in '\'.
  void SetProgramFolder(const std::wstring& folder) { m_strFolder = folder; }
  const std::wstring& ProgramFolder() const { return m_strFolder; }

  // Reads "Config\Setup.ini", creating the folder and the file with the
  // defaults when missing: the poll period and g_nTempScale.
  void LoadSetup();
  // VERSION, TIME_SPAN, TEMP_SCALE with their defaults, in that order.
  static bool WriteDefaultSetup(const std::wstring& path);

  // The options pages saved: every device window takes the new settings.
  void UpdateAllEquipmentViews();

  // Null while closing; otherwise a new progress dialog of mode (0 saving,
  // 1 loading, 2 exporting), shown, owned by the caller.
  CDlgProgressBar* CreateProgressDialog(uint16_t mode);

  // Starts loading a data-log file on a thread (givenPath FALSE: File >
  // Open asks for one, refused while a load runs; TRUE: a dropped file,
  // which waits for the load before it). Returns once the load has started.
  virtual void OpenDataFile(const std::wstring& path, BOOL givenPath);

  // Device-window registry: category (device number / 1000) -> device
  // number -> document. An inner map exists only while it holds a window.
  // Registering also makes sink the serial sink of the device number and
  // view the receiver of its poll ticks (either may be null).
  bool AddDeviceWindow(uint32_t deviceNumber, IDeviceWindowDoc* doc, core::ISerialSink* sink = nullptr,
                       HWND view = nullptr);
  // A device window's frame closes: its registry entry, serial sink, poll
  // view and Equipment List button go.
  void RemoveDeviceWindow(uint32_t deviceNumber);
  IDeviceWindowDoc* FindDeviceWindow(uint32_t deviceNumber) const;
  // Every registered document, in registry order.
  std::vector<IDeviceWindowDoc*> DeviceWindows() const;
  // 0 while closing, else the number of registered device windows.
  uint16_t GetOpenWindowCount() const;
  // Device categories with at least one registered window.
  uint32_t GetDeviceCategoryCount() const { return static_cast<uint32_t>(m_mapDeviceWindows.size()); }
  // base + the smallest n in 1..260 not registered in category base / 1000.
  uint32_t AllocDeviceNumber(uint32_t base) const;
  // The model code (category 1) or old model index (category 2) of a
  // registered window; 0 when the number is not registered.
  uint32_t GetModelCode(uint32_t deviceNumber) const;
  // Graph 0 or 1 of a registered current-generation window.
  void SetGraphRange(uint32_t deviceNumber, uint32_t graph, int32_t minimum, int32_t maximum);
  // Starts (1) or stops (0) a registered device.
  void SetDeviceRun(uint32_t deviceNumber, uint32_t run);
  // A decoded sample for the overview's tile of the device on port.
  void UpdateStatesTile(uint32_t port, const core::SampleRecord& sample);

  // Connected-equipment map: port -> device number of the windows with an
  // open port.
  void AddConnectedEquipment(uint32_t deviceNumber, uint16_t port);
  void RemoveConnectedEquipment(uint16_t port);
  // A document disconnected: its tile leaves the overview.
  void RemoveOverviewTile(uint32_t deviceNumber);

  // Starts detection on a port (fromArrival non-zero: after a port arrival,
  // the user is asked). While a detection runs, it comes to the front and
  // the request is dropped.
  void ShowLinkProcDialog(uint16_t port, uint32_t fromArrival);
  // Runs the UI thread's messages until the detection dialog is gone.
  void WaitLinkProcClosed();
  // Tools > See all states.
  void ShowAllStates();
  // The Outlook bar's lists. Mode 0 adds the device's Equipment List button
  // and makes it the active device; mode 1 fills the Control List anew for
  // the device's category and model.
  void RebuildControlList(uint32_t model, uint32_t deviceNumber, uint32_t mode);
  // Mode 0: the device's button goes (and with the last one the active
  // device and the Control List); mode 1: the Control List is emptied.
  void RemoveEquipmentListItem(uint32_t mode, uint32_t deviceNumber);
  // An Equipment List button: the device becomes active, its window comes
  // forward.
  void OnEquipmentList(uint32_t deviceNumber);
  // A Control List entry (10000..10008) for the active device.
  void OnControlList(uint16_t id);
  void AddOutlookButton(int pane, const std::wstring& label, uint32_t commandId, int image, uint32_t resourceNo,
                        int list);
  uint32_t GetControlListModel() const { return m_nControlModel; }

  static constexpr uint32_t kFirstEquipmentCommand = 1000;
  static constexpr uint32_t kLastEquipmentCommand = 2256;
  static constexpr uint32_t kFirstControlCommand = 10000;
  static constexpr uint32_t kLastControlCommand = 10010;

  // The frame's last position was the minimised one.
  bool IsMinimisedPosition() const { return m_nLastX == -32000 && m_nLastY == -32000; }

  BOOL PreTranslateMessage(MSG* msg) override;

  // Bars and panes.
  fw::CToolBar m_wndToolBar;
  fw::CStatusBar m_wndStatusBar;
  COutlookBar m_wndOutlookBar;
  int m_nEquipmentPane = -1;
  int m_nControlPane = -1;
  HIMAGELIST m_imlEquipment = nullptr;  // pane button images
  HIMAGELIST m_imlControl = nullptr;
  std::vector<CWorkspaceObj*> m_lstEquipmentObj;  // owned
  std::vector<CWorkspaceObj*> m_lstControlObj;    // owned

  // Polling and the serial road.
  CMultimediaTimer m_pollTimer;
  uint16_t m_nPollPeriod = 1000;
  CSerialDispatcher m_serial;  // holds the connected-equipment map
  CPollFanout m_pollFanout;
  // The data-server link: its request queue, reports and commands.
  CServerLink& Server() { return m_server; }

  // Frame-level dialogs, each null while closed; destroyed and deleted by
  // the frame.
  fw::CDialog* m_pDlgSetComm = nullptr;              // Connection
  fw::CDialog* m_pDlgLinkProc = nullptr;             // detection
  CDlgShowAllStates* m_pDlgShowAllStates = nullptr;  // overview
  CDlgOptions* m_pDlgOptions = nullptr;              // Options sheet, while shown modally
  CFirmwareDialogHost m_firmware;
  CDlgProgressBar* m_pDlgProgress = nullptr;  // while a data-log file loads

  uint32_t m_nActiveDevice = 0;
  uint32_t m_nActiveModel = 0;
  uint32_t m_nActivePortOpen = 0;
  uint32_t m_nAlarm = 0;

  // Single 32-bit words other threads read without a lock.
  volatile LONG m_bClosing = 0;
  // WM_DROPFILES handlers running (one may run inside another's wait).
  volatile LONG m_nDropping = 0;
  // (The reader-active flag is IsAnySerialReaderActive().)

  static constexpr UINT_PTR kHandoverTimer = 1;
  static constexpr UINT kHandoverMs = 2000;
  static constexpr UINT kMaxOpenWindows = 250;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void PostNcDestroy() override;
  bool OnCommand(UINT id) override;
  void OnUpdateCmdUI(fw::CCmdUI& ui) override;
  BOOL OnEraseMDIClientBackground(HDC dc) override;

private:
  void RaisePanels(IDeviceWindowDoc* doc);
  int OnCreate();
  bool CreateToolBar();
  void OnClose();
  void OnDestroy();
  void OnDropFiles(HDROP drop);
  void OnWindowPosChanged(const WINDOWPOS* wp);
  void OnHandoverTimer();
  void OnResetWindowLayout();
  bool IsOutlookBarShown() const;
  void OnToolsOptions();
  void ShowFirmwareDialog();
  void DestroyFrameDialogs();
  void OnIdleUpdate() override;
  void LoadOutlookImages();
  bool UpdateListCommand(fw::CCmdUI& ui);
  void OnOutlookContextMenu(HWND from, POINT at);
  void SetOutlookAnimation(bool on);
  LRESULT OnEquipmentEvent(WPARAM wParam, LPARAM code);
  void OnDetectionResult(core::DetectionResult* result);
  LRESULT OnOpenLoadedFile(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceChange(WPARAM event, LPARAM header);
  void OnPortConnection();
  // Code 1001: the Connection dialog goes; its open port goes to detection.
  void OnConnectionClosed(WPARAM port);
  void OnPortDisconnection();
  void OpenDetectedWindow(uint16_t generation, uint32_t model, uint16_t port);
  std::wstring DisplayName(uint32_t category, uint32_t model) const;
  // Frees the detection results still queued to the frame.
  void DiscardQueuedDetectionResults();

  std::wstring m_strFolder;
  HBITMAP m_hBackground = nullptr;
  HIMAGELIST m_imlTabs = nullptr;       // bitmap 321, the tab strip
  HIMAGELIST m_imlTabsSmall = nullptr;  // bitmap 322, the caption
  uint32_t m_nControlModel = 0;         // the model the Control List was built for
  std::map<uint32_t, std::map<uint32_t, IDeviceWindowDoc*>> m_mapDeviceWindows;
  int m_nLastX = 0, m_nLastY = 0;
  bool m_bCreated = false;
  bool m_bInClose = false;     // OnClose is running
  CServerLink m_server{this};  // holds the network client window
};

extern CMainFrame* g_pMainFrame;
// The temperature scale: 0 Celsius, 1 Fahrenheit.
extern uint16_t g_nTempScale;
