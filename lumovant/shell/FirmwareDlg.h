// "Firmware Update Launcher": puts the active PT controller into its boot
// loader, shows itself once the boot loader answers, and sends the chosen
// ".bin" by YModem at 115200 baud.
//
// Threads: everything here runs on the UI thread except the transfer, which
// runs on a thread of its own that owns the YModem port while it runs, and
// the progress thread, which only posts the bar's position. The device's
// bytes come from the frame's dispatcher (this is its firmware sink) and
// only those of the device's own port are taken. The other ports are never
// stopped.
//
// The frame owns the dialog (CFirmwareDialogHost); the dialog posts code
// 1008 to it on close and the frame destroys and deletes it. Destroying it
// mid-transfer stops the transfer and waits for its thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Dialog.h"
#include "serial/SerialRouter.h"
#include "shell/SerialReaderThread.h"
#include "ymodem/launcher_rx.h"

class WindowsSerialPort;
class InFile;

// The transfer thread's result, posted to the dialog: wParam the YModem
// code (0 success).
constexpr UINT WM_FW_TRANSFER_DONE = WM_APP + 0x141;

class CFirmwareDlg : public fw::CDialog, public core::ISerialSink {
public:
  static constexpr UINT kTemplateId = 332;
  static constexpr int kWidth = 400, kHeight = 130;
  static constexpr UINT IDC_FW_STATUS = 3850, IDC_FW_PATH = 3860, IDC_FW_OPEN = 3870, IDC_FW_DOWNLOAD = 3871;
  static constexpr UINT_PTR kQueryTimer = 1, kTransferDelayTimer = 2;
  static constexpr UINT kQueryIntervalMs = 1000, kTransferDelayMs = 1000;
  static constexpr uint32_t kLauncherBaud = 115200;
  static constexpr uint32_t kStartTimeoutMs = 30000;
  static constexpr DWORD kProgressLookMs = 50;

  // The device whose window was active; its port (1..260) is the one this
  // dialog talks to. router is the frame's, which outlives the dialog.
  CFirmwareDlg(core::SerialRouter& router, uint32_t deviceNumber, int port);
  ~CFirmwareDlg() override;

  // Shows the dialog, enables it and disables its owner, the frame.
  void ShowAndDisableOwner();

  // core::ISerialSink: a read of a device's port (others are ignored).
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override;

  int GetPort() const { return m_nComPort; }
  bool IsTransferRunning() const { return m_hTransfer != nullptr; }
  const core::LauncherRx& Receiver() const { return m_rx; }
  // Sets the file as FileOpen would (for the dialog's callers and tests).
  void SetFile(const std::wstring& path);

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void CreateControls();
  void OpenPort(int baud);
  void ClosePort();
  void ReopenAtEarlierSettings();
  void OnEchoAccepted();
  void OnLauncherReply(core::LauncherEvent event);
  void OnCommand(UINT id);
  void OnFileOpen();
  void OnDownload();
  void TakeOverPort();
  void RunTransfer();
  void OnTransferDone(int result);
  void StopTransfer();
  void StopProgressThread();
  void OnClose();
  void OnDestroy();
  void EnableButtons(bool enable);
  void SetStatus(const wchar_t* text);
  void KillDeviceReplyTimer();
  void RestartDeviceReplyTimer();
  static DWORD WINAPI ProgressThread(LPVOID dialog);
  static DWORD WINAPI TransferThread(LPVOID dialog);

  core::SerialRouter& m_router;
  const uint32_t m_nDeviceNumber;
  WindowsSerialPort* m_pSerial = nullptr;  // owned; the transfer thread uses it while it runs
  const int m_nComPort;
  // The line settings the device's port had before the launcher took it.
  PortLineSettings m_earlierSettings;
  std::wstring m_strFilePath, m_strFileName;
  std::string m_strPathA, m_strNameA;
  uint32_t m_nUnits = 0;                   // progress range: whole KiB of the image
  std::atomic<uint32_t> m_nBlocksSent{0};  // raised by the sender
  HWND m_hStatus = nullptr, m_hPath = nullptr, m_hOpen = nullptr, m_hDownload = nullptr, m_hProgress = nullptr;
  HFONT m_hFont = nullptr;
  std::atomic<int> m_bTransferRunning{0};
  std::atomic<int> m_bDialogRunning{0};
  core::LauncherRx m_rx;
  std::unique_ptr<InFile> m_pFile;  // the image while it is sent
  HANDLE m_hTransfer = nullptr;
  HANDLE m_hProgressThread = nullptr;
  int m_nResult = 0;  // the transfer thread's code, read after it ended
};
