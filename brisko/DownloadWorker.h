// The worker thread that fetches one program's queued files. It works on its
// own copy of what it needs and talks to the window only by posted messages,
// so the window's members are never touched from two threads; closing the
// window aborts the transfer in progress and waits for the thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "Callback.h"
#include "update/update_check.h"

// Posted to the window: a file's transfer begins (wParam its index in the job).
constexpr UINT WM_BRISKO_FILE = WM_APP + 10;
// A progress report: wParam progress, lParam maximum (both unsigned 32-bit).
constexpr UINT WM_BRISKO_PROGRESS = WM_APP + 11;
// The worker has ended: wParam the number of files put in place.
constexpr UINT WM_BRISKO_WORKER_DONE = WM_APP + 12;

struct DownloadJob {
  std::wstring address;      // the server address chosen for the pass
  std::wstring programName;  // as in the registry; upper-cased in the URL
  std::vector<core::QueuedFile> files;
};

class CDownloadWorker : public IDownloadProgressSink {
public:
  CDownloadWorker() = default;
  ~CDownloadWorker() override;
  CDownloadWorker(const CDownloadWorker&) = delete;
  CDownloadWorker& operator=(const CDownloadWorker&) = delete;

  // Starts the thread on job; its messages go to notify. False when a worker
  // still runs or the thread cannot be made.
  bool Start(DownloadJob job, HWND notify);
  bool IsRunning() const { return m_hThread != nullptr; }
  // Makes the transfer in progress fail at its next report and stops the
  // files after it.
  void Abort() { m_abort = true; }
  // Waits for the thread to end, dispatching the calling thread's messages
  // meanwhile; then the thread is released. Nothing when none runs.
  void Join();

  // What each file's fetch gave; read after Join.
  const std::vector<FetchResult>& Results() const { return m_results; }

  void OnDownloadProgress(const std::wstring& url, uint32_t progress, uint32_t maximum) override;

private:
  static DWORD WINAPI ThreadProc(LPVOID param);
  void Run();

  DownloadJob m_job;
  HWND m_hNotify = nullptr;
  HANDLE m_hThread = nullptr;
  std::atomic<bool> m_abort{false};
  bool m_bJoining = false;
  std::vector<FetchResult> m_results;  // written by the thread, read after Join
};
