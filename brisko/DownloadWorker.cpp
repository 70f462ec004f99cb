#include "DownloadWorker.h"

#include <objbase.h>

#include <ctime>

CDownloadWorker::~CDownloadWorker() {
  Abort();
  Join();
}

bool CDownloadWorker::Start(DownloadJob job, HWND notify) {
  if (m_hThread) return false;
  m_job = std::move(job);
  m_hNotify = notify;
  m_abort = false;
  m_results.clear();
  m_hThread = ::CreateThread(nullptr, 0, &CDownloadWorker::ThreadProc, this, 0, nullptr);
  return m_hThread != nullptr;
}

void CDownloadWorker::Join() {
  // A message handled inside the wait may ask again: the outer wait finishes.
  if (!m_hThread || m_bJoining) return;
  m_bJoining = true;
  // A quit seen meanwhile is posted again only after the wait: posted at
  // once, it would wake the wait again and again without a pause.
  bool quit = false;
  int quitCode = 0;
  for (;;) {
    const DWORD r = ::MsgWaitForMultipleObjects(1, &m_hThread, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_FAILED) {
      ::WaitForSingleObject(m_hThread, INFINITE);  // the thread still uses this object
      break;
    }
    if (r != WAIT_OBJECT_0 + 1) break;  // the thread ended
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  if (quit) ::PostQuitMessage(quitCode);  // for the outer loop
  ::CloseHandle(m_hThread);
  m_hThread = nullptr;
  m_bJoining = false;
}

DWORD WINAPI CDownloadWorker::ThreadProc(LPVOID param) {
  static_cast<CDownloadWorker*>(param)->Run();
  return 0;
}

void CDownloadWorker::OnDownloadProgress(const std::wstring&, uint32_t progress, uint32_t maximum) {
  // The window knows which file runs from WM_BRISKO_FILE; messages from one
  // thread arrive in the order they were posted.
  ::PostMessageW(m_hNotify, WM_BRISKO_PROGRESS, static_cast<WPARAM>(progress),
                 static_cast<LPARAM>(static_cast<ULONG_PTR>(maximum)));
}

void CDownloadWorker::Run() {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  WPARAM replaced = 0;
  for (size_t i = 0; i < m_job.files.size() && !m_abort; ++i) {
    const core::QueuedFile& file = m_job.files[i];
    ::PostMessageW(m_hNotify, WM_BRISKO_FILE, static_cast<WPARAM>(i), 0);
    // Every missing level of the file's folder, for queued files only.
    for (const std::wstring& folder : file.path.folders) ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring url = core::UpdateFileUrl(m_job.address, m_job.programName, file.path);
    CCallback callback(url, static_cast<int64_t>(time(nullptr)) + kDownloadDeadlineSeconds);
    callback.SetSink(this);
    callback.SetAbortFlag(&m_abort);
    const FetchResult r = FetchVerified(url, file.path.temp, file.path.target, file.digest, callback);
    m_results.push_back(r);
    if (r.ok) ++replaced;
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  ::PostMessageW(m_hNotify, WM_BRISKO_WORKER_DONE, replaced, 0);
}
