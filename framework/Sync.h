// Locks, events and heap payloads handed to the UI thread.
#pragma once
#include <windows.h>

#include <memory>

namespace fw {

class CCriticalSection {
public:
  CCriticalSection() { ::InitializeCriticalSection(&m_cs); }
  ~CCriticalSection() { ::DeleteCriticalSection(&m_cs); }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  void Lock() { ::EnterCriticalSection(&m_cs); }
  void Unlock() { ::LeaveCriticalSection(&m_cs); }
  bool TryLock() { return ::TryEnterCriticalSection(&m_cs) != 0; }

private:
  CRITICAL_SECTION m_cs;
};

class CSingleLock {
public:
  explicit CSingleLock(CCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
  ~CSingleLock() { m_cs.Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

private:
  CCriticalSection& m_cs;
};

// An owned kernel handle, closed on destruction.
class CHandle {
public:
  CHandle() = default;
  explicit CHandle(HANDLE h) : m_h(h) {}
  ~CHandle() { Close(); }
  CHandle(const CHandle&) = delete;
  CHandle& operator=(const CHandle&) = delete;
  void Close() {
    if (m_h && m_h != INVALID_HANDLE_VALUE) ::CloseHandle(m_h);
    m_h = nullptr;
  }
  void Reset(HANDLE h) {
    Close();
    m_h = h;
  }
  HANDLE Get() const { return m_h; }
  operator HANDLE() const { return m_h; }
  bool IsValid() const { return m_h && m_h != INVALID_HANDLE_VALUE; }

private:
  HANDLE m_h = nullptr;
};

class CEvent {
public:
  explicit CEvent(bool manualReset = false, bool initial = false)
      : m_h(::CreateEventW(nullptr, manualReset, initial, nullptr)) {}
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  void Set() { ::SetEvent(m_h); }
  void Reset() { ::ResetEvent(m_h); }
  bool Wait(DWORD ms) { return ::WaitForSingleObject(m_h, ms) == WAIT_OBJECT_0; }
  HANDLE Get() const { return m_h; }

private:
  CHandle m_h;
};

// Posts msg with a heap payload in lParam. The receiver takes ownership with
// TakePayload; when the post fails the payload is freed here.
template <class T>
bool PostPayload(HWND hwnd, UINT msg, WPARAM wParam, std::unique_ptr<T> payload) {
  if (!hwnd || !payload) return false;
  T* raw = payload.release();
  if (::PostMessageW(hwnd, msg, wParam, reinterpret_cast<LPARAM>(raw))) return true;
  delete raw;
  return false;
}

template <class T>
std::unique_ptr<T> TakePayload(LPARAM lParam) {
  return std::unique_ptr<T>(reinterpret_cast<T*>(lParam));
}

}  // namespace fw
