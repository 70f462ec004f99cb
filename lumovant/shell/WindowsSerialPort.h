// The firmware transfer's own serial port: "\\.\comN" opened directly, with
// overlapped reads and writes that end as soon as a byte arrives (or is
// taken), when their time-out runs out, or when Abort is called.
//
// One thread uses the port (the transfer's); Abort alone may come from any
// other thread, for a dialog closing mid-transfer. After Abort every call
// returns its error at once, so the transfer ends quickly; the aborting
// thread then waits for the transfer's thread before it deletes the port.
#pragma once
#include <windows.h>

#include <atomic>

#include "ymodem/ymodem.h"

class WindowsSerialPort : public core::SerialPort {
public:
  WindowsSerialPort();
  ~WindowsSerialPort() override;
  WindowsSerialPort(const WindowsSerialPort&) = delete;
  WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;

  // -101 no such port, -102 in use, -100 any other failure; 0 when open.
  int Open(int portNumber, void* window) override;
  // 8 data bits, no parity, one stop bit at baud; both directions purged.
  // -103 for settings refused as invalid, -100 for other failures.
  int Initialise(uint32_t baud) override;
  int Out(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override;
  int In(uint8_t* buffer, uint32_t length, uint32_t timeoutMs) override;
  void Close() override;

  // Any thread: the calls in flight and all later ones fail at once.
  void Abort();
  bool IsOpen() const { return m_bOpen; }

private:
  // Waits for an overlapped call to end, the abort, or timeoutMs. Returns
  // the bytes moved, 0 on time-out (the call cancelled), -1 on failure or
  // abort.
  int Finish(OVERLAPPED& ov, BOOL started, DWORD timeoutMs);
  bool SetReadWait(DWORD timeoutMs);

  bool m_bConfigured = false;
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  HWND m_hWnd = nullptr;
  HANDLE m_evtRead = nullptr;   // manual-reset, for the overlapped read
  HANDLE m_evtWrite = nullptr;  // manual-reset, for the overlapped write
  bool m_bOpen = false;
  HANDLE m_evtAbort;  // manual-reset, set by Abort; lives with the object
  DWORD m_nReadWait = MAXDWORD - 1;
};
