#include "Callback.h"

#include <wininet.h>

#include <ctime>

#include "update/file_sha1.h"

CCallback::CCallback(const std::wstring& url, int64_t deadline) : m_deadline(deadline), m_strUrl(url) {}

STDMETHODIMP CCallback::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBindStatusCallback)) {
    *ppv = static_cast<IBindStatusCallback*>(this);
    return S_OK;
  }
  if (IsEqualIID(riid, IID_IHttpNegotiate)) {
    *ppv = static_cast<IHttpNegotiate*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CCallback::OnProgress(ULONG progress, ULONG maximum, ULONG, LPCWSTR) {
  if (m_pAbort && m_pAbort->load()) return E_ABORT;
  if (m_bDeadlineCheck && static_cast<int64_t>(time(nullptr)) > m_deadline) return E_ABORT;
  if (m_sizeCap != 0 && (progress > m_sizeCap || maximum > m_sizeCap)) {
    m_bTooLarge = true;
    return E_ABORT;
  }
  if (m_pSink) m_pSink->OnDownloadProgress(m_strUrl, progress, maximum);
  return S_OK;
}

STDMETHODIMP CCallback::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) {
  if (additionalHeaders) *additionalHeaders = nullptr;
  return m_pAbort && m_pAbort->load() ? E_ABORT : S_OK;
}

STDMETHODIMP CCallback::OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) {
  if (additionalHeaders) *additionalHeaders = nullptr;
  m_status = responseCode;
  return S_OK;
}

FetchResult FetchVerified(const std::wstring& url, const std::wstring& temp, const std::wstring& target,
                          const std::wstring& digest, CCallback& callback) {
  FetchResult r;
  ::DeleteUrlCacheEntryW(url.c_str());
  ::DeleteFileW(temp.c_str());
  r.hr = ::URLDownloadToFileW(nullptr, url.c_str(), temp.c_str(), 0, &callback);
  r.status = callback.Status();
  r.ok = r.hr == S_OK && r.status >= 200 && r.status < 300;
  // The size on disk as well: a transfer may give no size and end before a
  // progress report shows it over the cap.
  WIN32_FILE_ATTRIBUTE_DATA attr{};
  if (r.ok && callback.SizeCap() != 0 && ::GetFileAttributesExW(temp.c_str(), GetFileExInfoStandard, &attr) &&
      ((static_cast<uint64_t>(attr.nFileSizeHigh) << 32) | attr.nFileSizeLow) > callback.SizeCap())
    callback.MarkTooLarge();
  if (callback.WasTooLarge()) r.ok = false;
  r.tooLarge = callback.WasTooLarge();
  if (r.ok && !digest.empty()) r.ok = core::ComputeFileSha1(temp) == digest;
  if (r.ok) r.ok = ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!r.ok) ::DeleteFileW(temp.c_str());
  return r;
}
