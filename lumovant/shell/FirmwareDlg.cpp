#include "shell/FirmwareDlg.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>
#include <vector>

#include "Portuna.h"
#include "app/Globals.h"
#include "app/Messages.h"
#include "device/GraphDoc.h"
#include "device/GraphFormView.h"
#include "device/poll_machine.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/PtRegistrySettings.h"
#include "shell/InFile.h"
#include "shell/MainFrame.h"
#include "shell/WindowsSerialPort.h"

namespace {

const wchar_t kFontFace[] = L"\uB9D1\uC740 \uACE0\uB515";  // the Korean UI face
const wchar_t kFileFilter[] = L"BIN(*.bin)|*.bin| \uBAA8\uB4E0\uD30C\uC77C(*.*)|*.*||";
constexpr int kFontPoints = 8;
constexpr UINT kDeviceReplyTimeoutMs = 3000;
constexpr uint32_t kFinishWriteTimeoutMs = 100;

class TickClock : public core::YModemClock {
public:
  uint64_t NowMs() override { return ::GetTickCount64(); }
};

std::string ToAnsi(const std::wstring& s) {
  if (s.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, s.c_str(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
  return out;
}

CGraphDoc* FindGraphDoc(uint32_t deviceNumber) {
  if (!g_pMainFrame) return nullptr;
  return dynamic_cast<CGraphDoc*>(g_pMainFrame->FindDeviceWindow(deviceNumber));
}

}  // namespace

CFirmwareDlg::CFirmwareDlg(core::SerialRouter& router, uint32_t deviceNumber, int port)
    : fw::CDialog(kTemplateId),
      m_router(router),
      m_nDeviceNumber(deviceNumber),
      m_nComPort(port),
      m_earlierSettings(GetPortLineSettings(port)),
      m_rx(port) {}

CFirmwareDlg::~CFirmwareDlg() {
  // Destroy while still a CFirmwareDlg, so OnDestroy runs for an owner that
  // deletes without destroying.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  StopTransfer();
  StopProgressThread();
  delete m_pSerial;
  if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CFirmwareDlg::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  SetWindowText(L"Firmware Update Launcher");
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT rc{}, area{};
  GetWindowRect(&rc);
  HWND owner = GetParent();
  if (owner && ::IsWindowVisible(owner)) {
    ::GetWindowRect(owner, &area);
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - kWidth) / 2,
                 area.top + (area.bottom - area.top - kHeight) / 2, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  m_bDialogRunning = 1;
  CreateControls();
  m_router.SetFirmwareSink(this);
  // Only a PT device with its dialog open can be asked to enter update
  // mode; for others nothing is written and the dialog stays hidden.
  if (CGraphDoc* doc = FindGraphDoc(m_nDeviceNumber)) {
    CDlgProgTypeBase* pt = doc->GetPTDialog();
    if (pt && pt->m_hWnd) pt->RequestWriteRegister(core::kRegFwUpdateMode, 0, GetPtSettings().firmwareGuard);
  }
  return TRUE;
}

void CFirmwareDlg::CreateControls() {
  HDC screen = ::GetDC(nullptr);
  const int height = -::MulDiv(kFontPoints, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  m_hFont = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
  // W and H: the right and bottom edge of the window rectangle in client
  // coordinates, so the controls keep their place inside the caption and frame.
  RECT win{};
  GetWindowRect(&win);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&win), 2);
  const int W = win.right, H = win.bottom;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  auto make = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int l, int t, int r, int b,
                  UINT id) {
    HWND h = ::CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, l, t, r - l, b - t, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (h && m_hFont) ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    return h;
  };
  m_hProgress = make(0, PROGRESS_CLASSW, L"", PBS_SMOOTH, W - 377, H - 55, W - 17, H - 35, 0);
  m_hStatus = make(0, L"STATIC", L"Firmware Update Mode.", SS_LEFT, W - 377, H - 30, W - 10, H - 10, IDC_FW_STATUS);
  m_hPath =
      make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_AUTOHSCROLL | WS_BORDER, W - 307, H - 85, W - 87, H - 65, IDC_FW_PATH);
  m_hOpen = make(0, L"BUTTON", L"FileOpen", BS_PUSHBUTTON | WS_TABSTOP, W - 377, H - 85, W - 317, H - 65, IDC_FW_OPEN);
  m_hDownload =
      make(0, L"BUTTON", L"Download", BS_PUSHBUTTON | WS_TABSTOP, W - 77, H - 85, W - 17, H - 65, IDC_FW_DOWNLOAD);
}

BOOL CFirmwareDlg::PreTranslateMessage(MSG* msg) {
  // Enter and Escape would close or press a button of a dialog that must
  // not end by accident mid-update.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return fw::CDialog::PreTranslateMessage(msg);
}

LRESULT CFirmwareDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Cancel (the close box's, or sent) ends the dialog as its close does.
      if (LOWORD(wParam) == IDCANCEL) {
        OnClose();
        return 0;
      }
      if (lParam && HIWORD(wParam) == BN_CLICKED) {
        OnCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); break;
    case WM_FW_TRANSFER_DONE: OnTransferDone(static_cast<int>(static_cast<INT_PTR>(wParam))); return 0;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}

void CFirmwareDlg::ShowAndDisableOwner() {
  ShowWindow(SW_SHOW);
  EnableWindow(TRUE);
  // Disabled only now that there is a window to end the update from.
  if (HWND owner = GetParent()) ::EnableWindow(owner, FALSE);
  ::SetFocus(m_hWnd);
}

void CFirmwareDlg::SetStatus(const wchar_t* text) {
  if (m_hStatus) ::SetWindowTextW(m_hStatus, text);
}

void CFirmwareDlg::EnableButtons(bool enable) {
  if (m_hOpen) ::EnableWindow(m_hOpen, enable);
  if (m_hDownload) ::EnableWindow(m_hDownload, enable);
}

void CFirmwareDlg::OpenPort(int baud) {
  if (Portuna_IsOpened(m_nComPort)) return;
  OpenPortWithReader(m_nComPort, baud, 8, PORTUNA_PARITY_NONE, PORTUNA_STOP_ONE);
}

void CFirmwareDlg::ClosePort() {
  if (Portuna_IsOpened(m_nComPort)) StopReaderAndClosePort(m_nComPort);
}

void CFirmwareDlg::ReopenAtEarlierSettings() {
  ClosePort();
  // A device window that disconnected meanwhile has given its port up.
  const CGraphDoc* doc = FindGraphDoc(m_nDeviceNumber);
  if (!doc || doc->GetPort() != m_nComPort) return;
  const PortLineSettings& s = m_earlierSettings;
  OpenPortWithReader(m_nComPort, s.baud, s.byteSize, s.parity, s.stopBits);
}

void CFirmwareDlg::KillDeviceReplyTimer() {
  CGraphDoc* doc = FindGraphDoc(m_nDeviceNumber);
  if (doc && doc->GetFormView() && doc->GetFormView()->m_hWnd)
    ::KillTimer(doc->GetFormView()->m_hWnd, static_cast<UINT_PTR>(core::kReplyTimerId));
}

void CFirmwareDlg::RestartDeviceReplyTimer() {
  CGraphDoc* doc = FindGraphDoc(m_nDeviceNumber);
  if (doc && doc->GetFormView() && doc->GetFormView()->m_hWnd)
    ::SetTimer(doc->GetFormView()->m_hWnd, static_cast<UINT_PTR>(core::kReplyTimerId), kDeviceReplyTimeoutMs, nullptr);
}

void CFirmwareDlg::OnSerialData(int port, const uint8_t* bytes, uint32_t count) {
  for (core::LauncherEvent event : m_rx.OnSerialData(port, bytes, count)) {
    switch (event) {
      case core::LauncherEvent::kEchoAccepted: OnEchoAccepted(); break;
      case core::LauncherEvent::kAck:
      case core::LauncherEvent::kNak: OnLauncherReply(event); break;
      case core::LauncherEvent::kStartTransfer:
        // The boot loader sends its requests in a burst: let it finish
        // before the port changes hands.
        SetTimer(kTransferDelayTimer, kTransferDelayMs);
        break;
    }
  }
}

void CFirmwareDlg::OnEchoAccepted() {
  KillDeviceReplyTimer();
  ClosePort();
  OpenPort(static_cast<int>(kLauncherBaud));
  SetTimer(kQueryTimer, kQueryIntervalMs);
}

void CFirmwareDlg::OnLauncherReply(core::LauncherEvent event) {
  if (event == core::LauncherEvent::kAck) {
    KillTimer(kQueryTimer);
    ShowAndDisableOwner();
  } else {
    ::MessageBoxW(m_hWnd, L"Report : NAK", L"Lumovant", MB_OK);
  }
}

void CFirmwareDlg::OnTimer(UINT_PTR id) {
  if (id == kQueryTimer) {
    KillTimer(kQueryTimer);
    Portuna_WriteChar(m_nComPort, core::FW_CMD_QUERY, 4);
    SetTimer(kQueryTimer, kQueryIntervalMs);
  } else if (id == kTransferDelayTimer) {
    KillTimer(kTransferDelayTimer);
    TakeOverPort();
  }
}

void CFirmwareDlg::OnCommand(UINT id) {
  if (id == IDC_FW_OPEN) OnFileOpen();
  if (id == IDC_FW_DOWNLOAD) OnDownload();
}

void CFirmwareDlg::SetFile(const std::wstring& path) {
  m_strFilePath = path;
  const size_t slash = path.find_last_of(L"\\/");
  m_strFileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (m_hPath) {
    ::SetWindowTextW(m_hPath, path.c_str());
    const int end = ::GetWindowTextLengthW(m_hPath);
    ::SendMessageW(m_hPath, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  }
  m_strPathA = ToAnsi(m_strFilePath);
  m_strNameA = ToAnsi(m_strFileName);
}

void CFirmwareDlg::OnFileOpen() {
  std::wstring filter = kFileFilter;
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  std::vector<wchar_t> name(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (::GetOpenFileNameW(&ofn)) SetFile(name.data());
}

void CFirmwareDlg::OnDownload() {
  // The edit may have been typed into: what it shows is the file.
  if (m_hPath) {
    const int n = ::GetWindowTextLengthW(m_hPath);
    std::wstring shown(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(m_hPath, &shown[0], n + 1);
    shown.resize(static_cast<size_t>(n));
    if (shown != m_strFilePath) SetFile(shown);
  }
  const std::wstring question = L"Filename : " + m_strFileName + L"\nDo you want to run the download command?";
  const int answer = ::MessageBoxW(m_hWnd, question.c_str(), L"Lumovant", MB_YESNO | MB_ICONQUESTION);
  // The dialog closed while the question was up: nothing more to say.
  if (!m_hWnd) return;
  if (answer != IDYES) {
    ::MessageBoxW(m_hWnd, L"Cancle", L"Lumovant", MB_OK);
    return;
  }
  if (m_strFilePath.empty()) {
    ::MessageBoxW(m_hWnd, L"The file has not been selected.", L"Lumovant", MB_OK);
    return;
  }
  Portuna_WriteChar(m_nComPort, core::FW_CMD_DOWNLOAD, 4);
  EnableButtons(false);
  SetStatus(L"Firmware Update Ready.");
}

void CFirmwareDlg::TakeOverPort() {
  Portuna_ClearReceiveBuff(m_nComPort);
  ClosePort();
  if (!m_pSerial) m_pSerial = new WindowsSerialPort;
  const char* failure = nullptr;
  if (m_pSerial->Open(m_nComPort, m_hWnd) != core::kYmOk) {
    failure = "Can't open port";
  } else if (m_pSerial->Initialise(kLauncherBaud) != core::kYmOk) {
    failure = "Can't initialise port";
    m_pSerial->Close();
  }
  if (failure) {
    // Still in launcher mode: the port is read again so a later request of
    // the boot loader is heard.
    OpenPort(static_cast<int>(kLauncherBaud));
    m_rx.TransferEnded();
    EnableButtons(true);
    ::MessageBoxA(m_hWnd, failure, "Lumovant", MB_OK);
    return;
  }
  m_bTransferRunning = 1;
  RunTransfer();
}

void CFirmwareDlg::RunTransfer() {
  if (m_strPathA.empty()) {
    m_bTransferRunning = 0;
    m_pSerial->Close();
    OpenPort(static_cast<int>(kLauncherBaud));
    m_rx.TransferEnded();
    EnableButtons(true);
    ::MessageBoxW(m_hWnd, L"There is no path to the file.", L"Lumovant", MB_OK);
    return;
  }
  // Opened by its wide path: the ANSI one may not name it.
  m_pFile.reset(new InFile(_wfopen(m_strFilePath.c_str(), L"rb")));
  const int opened = m_pFile->Open();
  m_nBlocksSent = 0;
  m_bDialogRunning = 1;
  SetStatus(L"This is currently being updated. Please don't do other work.");
  m_nUnits = opened == core::kYmOk ? m_pFile->Size() / 1024 : 0;
  if (m_hProgress) {
    ::SendMessageW(m_hProgress, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_nUnits));
    ::SendMessageW(m_hProgress, PBM_SETPOS, 0, 0);
  }
  if (opened != core::kYmOk) {
    // Nothing goes out for a file that cannot be read whole.
    m_nResult = opened;
    PostMessage(WM_FW_TRANSFER_DONE, static_cast<WPARAM>(static_cast<INT_PTR>(opened)), 0);
    return;
  }
  m_hProgressThread = ::CreateThread(nullptr, 0, &CFirmwareDlg::ProgressThread, this, 0, nullptr);
  m_hTransfer = ::CreateThread(nullptr, 0, &CFirmwareDlg::TransferThread, this, 0, nullptr);
  if (!m_hTransfer) PostMessage(WM_FW_TRANSFER_DONE, static_cast<WPARAM>(static_cast<INT_PTR>(core::kYmPortError)), 0);
}

DWORD WINAPI CFirmwareDlg::TransferThread(LPVOID param) {
  auto* dlg = static_cast<CFirmwareDlg*>(param);
  TickClock clock;
  core::YModemTx tx(*dlg->m_pSerial, clock, &dlg->m_nBlocksSent);
  const int result = tx.SendFile(*dlg->m_pFile, dlg->m_strNameA.c_str(), kStartTimeoutMs);
  if (result == core::kYmOk) {
    dlg->m_pSerial->Out(core::FW_CMD_FINISH, 4, kFinishWriteTimeoutMs);
    dlg->m_pSerial->Out(core::FW_CMD_FINISH, 4, kFinishWriteTimeoutMs);
  }
  dlg->m_pSerial->Close();
  dlg->m_pFile->CloseFile();
  dlg->m_nResult = result;
  // A dialog gone meanwhile waited for this thread; the post then finds no
  // window and is dropped.
  ::PostMessageW(dlg->m_hWnd, WM_FW_TRANSFER_DONE, static_cast<WPARAM>(static_cast<INT_PTR>(result)), 0);
  return 0;
}

DWORD WINAPI CFirmwareDlg::ProgressThread(LPVOID param) {
  auto* dlg = static_cast<CFirmwareDlg*>(param);
  while (dlg->m_bDialogRunning.load() && dlg->m_bTransferRunning.load()) {
    const uint32_t sent = dlg->m_nBlocksSent.load();
    if (sent < dlg->m_nUnits && dlg->m_hProgress)
      ::PostMessageW(dlg->m_hProgress, PBM_SETPOS, static_cast<WPARAM>(sent), 0);
    ::Sleep(kProgressLookMs);
  }
  return 0;
}

void CFirmwareDlg::StopTransfer() {
  if (!m_hTransfer) return;
  if (m_pSerial) m_pSerial->Abort();
  ::WaitForSingleObject(m_hTransfer, INFINITE);
  ::CloseHandle(m_hTransfer);
  m_hTransfer = nullptr;
}

void CFirmwareDlg::StopProgressThread() {
  m_bTransferRunning = 0;
  if (!m_hProgressThread) return;
  ::WaitForSingleObject(m_hProgressThread, INFINITE);
  ::CloseHandle(m_hProgressThread);
  m_hProgressThread = nullptr;
}

void CFirmwareDlg::OnTransferDone(int result) {
  if (m_hTransfer) {
    ::WaitForSingleObject(m_hTransfer, INFINITE);
    ::CloseHandle(m_hTransfer);
    m_hTransfer = nullptr;
  }
  StopProgressThread();
  m_bDialogRunning = 0;
  m_pFile.reset();
  if (m_pSerial) m_pSerial->Close();
  // The device has left its boot loader: its port as it was, read again.
  ReopenAtEarlierSettings();
  m_rx.TransferEnded();
  EnableButtons(true);
  if (result == core::kYmOk) {
    if (m_hProgress) ::SendMessageW(m_hProgress, PBM_SETPOS, 0, 0);
    SetStatus(L"Update has been completed.");
  } else {
    SetStatus(L"Update has been failed.");
    ::MessageBoxW(m_hWnd, L"F/W Update Failed.", L"Lumovant", MB_OK);
  }
}

void CFirmwareDlg::OnClose() {
  if (HWND owner = GetParent())
    ::PostMessageW(owner, WM_EQUIPMENT_EVENT, static_cast<WPARAM>(m_nComPort), kEventFirmwareClosed);
  ShowWindow(SW_HIDE);
}

void CFirmwareDlg::OnDestroy() {
  KillTimer(kQueryTimer);
  KillTimer(kTransferDelayTimer);
  m_router.SetFirmwareSink(nullptr);
  StopTransfer();
  StopProgressThread();
  m_bDialogRunning = 0;
  m_pFile.reset();
  if (m_pSerial) m_pSerial->Close();
  // However far the update went, the device's port is left open at its own
  // settings with one reader, and its window polls again.
  ReopenAtEarlierSettings();
  RestartDeviceReplyTimer();
  m_hStatus = m_hPath = m_hOpen = m_hDownload = m_hProgress = nullptr;
}
