#include "shell/WindowsSerialPort.h"

#include <cwchar>

WindowsSerialPort::WindowsSerialPort() : m_evtAbort(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

WindowsSerialPort::~WindowsSerialPort() {
  Close();
  if (m_evtAbort) ::CloseHandle(m_evtAbort);
}

int WindowsSerialPort::Open(int portNumber, void* window) {
  if (m_bOpen) return core::kYmPortError;
  if (portNumber < 1 || portNumber > 260) return core::kYmPortNotFound;
  wchar_t name[32];
  std::swprintf(name, 32, L"\\\\.\\com%d", portNumber);
  HANDLE file =
      ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return core::kYmPortNotFound;
    if (error == ERROR_ACCESS_DENIED) return core::kYmPortAccessDenied;
    return core::kYmPortError;
  }
  m_evtRead = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_evtWrite = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!m_evtRead || !m_evtWrite) {
    if (m_evtRead) ::CloseHandle(m_evtRead);
    if (m_evtWrite) ::CloseHandle(m_evtWrite);
    m_evtRead = m_evtWrite = nullptr;
    ::CloseHandle(file);
    return core::kYmPortError;
  }
  m_hFile = file;
  m_hWnd = static_cast<HWND>(window);
  m_bOpen = true;
  m_bConfigured = false;
  m_nReadWait = MAXDWORD - 1;
  return core::kYmOk;
}

int WindowsSerialPort::Initialise(uint32_t baud) {
  if (!m_bOpen) return core::kYmPortError;
  ::FlushFileBuffers(m_hFile);
  const DWORD purge = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
  if (!::PurgeComm(m_hFile, purge)) return core::kYmPortError;
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  if (!::GetCommState(m_hFile, &dcb)) return core::kYmPortError;
  dcb.BaudRate = baud;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  if (!::SetCommState(m_hFile, &dcb))
    return ::GetLastError() == ERROR_INVALID_PARAMETER ? core::kYmPortSettings : core::kYmPortError;
  if (!SetReadWait(0)) return core::kYmPortError;
  if (!::PurgeComm(m_hFile, purge)) return core::kYmPortError;
  m_bConfigured = true;
  return core::kYmOk;
}

bool WindowsSerialPort::SetReadWait(DWORD timeoutMs) {
  if (timeoutMs == m_nReadWait) return true;
  // A read takes what is waiting at once; with nothing waiting it returns
  // with the first byte that comes, or empty after timeoutMs. Writes have
  // no time-out of the driver's; Out bounds them itself.
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;
  t.ReadTotalTimeoutMultiplier = timeoutMs ? MAXDWORD : 0;
  t.ReadTotalTimeoutConstant = timeoutMs;
  if (!::SetCommTimeouts(m_hFile, &t)) return false;
  m_nReadWait = timeoutMs;
  return true;
}

int WindowsSerialPort::Finish(OVERLAPPED& ov, BOOL started, DWORD timeoutMs) {
  DWORD moved = 0;
  if (!started && ::GetLastError() != ERROR_IO_PENDING) return -1;
  if (!started) {
    HANDLE waits[2] = {ov.hEvent, m_evtAbort};
    const DWORD w = ::WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
    if (w != WAIT_OBJECT_0) {
      ::CancelIoEx(m_hFile, &ov);
      // The driver must be done with ov before it goes out of scope.
      const BOOL done = ::GetOverlappedResult(m_hFile, &ov, &moved, TRUE);
      if (w == WAIT_TIMEOUT) return done ? static_cast<int>(moved) : 0;
      return -1;
    }
  }
  if (!::GetOverlappedResult(m_hFile, &ov, &moved, FALSE)) return -1;
  return static_cast<int>(moved);
}

int WindowsSerialPort::Out(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) {
  if (!m_bOpen || ::WaitForSingleObject(m_evtAbort, 0) == WAIT_OBJECT_0) return core::kYmWriteError;
  if (length == 0) return 0;
  OVERLAPPED ov{};
  ov.hEvent = m_evtWrite;
  ::ResetEvent(m_evtWrite);
  const BOOL started = ::WriteFile(m_hFile, bytes, length, nullptr, &ov);
  const int moved = Finish(ov, started, timeoutMs);
  return moved < 0 ? core::kYmWriteError : moved;
}

int WindowsSerialPort::In(uint8_t* buffer, uint32_t length, uint32_t timeoutMs) {
  if (!m_bOpen || ::WaitForSingleObject(m_evtAbort, 0) == WAIT_OBJECT_0) return core::kYmReadError;
  if (length == 0) return 0;
  if (!SetReadWait(timeoutMs)) return core::kYmReadError;
  OVERLAPPED ov{};
  ov.hEvent = m_evtRead;
  ::ResetEvent(m_evtRead);
  const BOOL started = ::ReadFile(m_hFile, buffer, length, nullptr, &ov);
  // The driver ends the read by its time-out; ours is a margin over it.
  const int moved = Finish(ov, started, timeoutMs + 500);
  return moved < 0 ? core::kYmReadError : moved;
}

void WindowsSerialPort::Close() {
  if (!m_bOpen) return;
  ::CancelIoEx(m_hFile, nullptr);
  ::CloseHandle(m_hFile);
  ::CloseHandle(m_evtRead);
  ::CloseHandle(m_evtWrite);
  m_hFile = INVALID_HANDLE_VALUE;
  m_evtRead = m_evtWrite = nullptr;
  m_bOpen = false;
  m_bConfigured = false;
}

void WindowsSerialPort::Abort() {
  if (m_evtAbort) ::SetEvent(m_evtAbort);
}
