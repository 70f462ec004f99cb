// The watcher of one URL download: progress to an optional sink, the
// 50-minute deadline, an abort flag the owner may raise, and the HTTP status
// of the answer (through IHttpNegotiate), since the download function itself
// reports success for an error page.
#pragma once
#include <windows.h>
#include <urlmon.h>

#include <atomic>
#include <cstdint>
#include <string>

// Receives progress reports, on the downloading thread.
class IDownloadProgressSink {
public:
  virtual ~IDownloadProgressSink() = default;
  virtual void OnDownloadProgress(const std::wstring& url, uint32_t progress, uint32_t maximum) = 0;
};

class CCallback : public IBindStatusCallback, public IHttpNegotiate {
public:
  // deadline: seconds (time(nullptr) scale) after which a progress report aborts.
  CCallback(const std::wstring& url, int64_t deadline);
  virtual ~CCallback() = default;
  CCallback(const CCallback&) = delete;
  CCallback& operator=(const CCallback&) = delete;

  void SetSink(IDownloadProgressSink* sink) { m_pSink = sink; }  // not owned
  void SetAbortFlag(const std::atomic<bool>* abort) { m_pAbort = abort; }
  // A transfer larger than bytes is cut as soon as its size or its progress
  // says so (0: no cap).
  void SetSizeCap(uint64_t bytes) { m_sizeCap = bytes; }
  uint64_t SizeCap() const { return m_sizeCap; }
  // The transfer was cut because it went over the cap.
  bool WasTooLarge() const { return m_bTooLarge; }
  void MarkTooLarge() { m_bTooLarge = true; }
  // The HTTP status of the answer; 0 until one arrived.
  DWORD Status() const { return m_status; }

  // IUnknown: the object lives on its owner's stack, so nothing is counted.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 0; }
  STDMETHODIMP_(ULONG) Release() override { return 0; }

  // IBindStatusCallback
  STDMETHODIMP OnStartBinding(DWORD, IBinding*) override { return E_NOTIMPL; }
  STDMETHODIMP GetPriority(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP OnLowResource(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override;
  STDMETHODIMP OnStopBinding(HRESULT, LPCWSTR) override { return E_NOTIMPL; }
  STDMETHODIMP GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

  // IHttpNegotiate
  STDMETHODIMP BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override;
  STDMETHODIMP OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override;

private:
  IDownloadProgressSink* m_pSink = nullptr;  // not owned
  const std::atomic<bool>* m_pAbort = nullptr;
  bool m_bDeadlineCheck = true;
  int64_t m_deadline;
  std::wstring m_strUrl;
  DWORD m_status = 0;
  uint64_t m_sizeCap = 0;
  bool m_bTooLarge = false;
};

// Seconds from now to a download's deadline (50 minutes).
constexpr int64_t kDownloadDeadlineSeconds = 3000;

struct FetchResult {
  HRESULT hr = E_FAIL;
  DWORD status = 0;       // HTTP status, 0 when none arrived
  bool ok = false;        // a 2xx answer whose digest matched, now in place
  bool tooLarge = false;  // over the callback's size cap: cut, nothing kept
};

// Fetches url into temp (a file beside target), checks the HTTP status and,
// when digest is not empty, the file's SHA-1, and the callback's size cap;
// only then the file replaces target in one move. Anything else leaves target as it was and temp gone.
FetchResult FetchVerified(const std::wstring& url, const std::wstring& temp, const std::wstring& target,
                          const std::wstring& digest, CCallback& callback);
