#include "UserLaunch.h"

#include <exdisp.h>
#include <objbase.h>
#include <oleauto.h>
#include <servprov.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <cstdio>

namespace {

// Releases a COM interface at the end of its scope.
template <typename T>
class CComRef {
public:
  CComRef() = default;
  ~CComRef() {
    if (m_p) m_p->Release();
  }
  CComRef(const CComRef&) = delete;
  CComRef& operator=(const CComRef&) = delete;
  T** Out() { return &m_p; }
  void** OutVoid() { return reinterpret_cast<void**>(&m_p); }
  T* operator->() const { return m_p; }
  T* Get() const { return m_p; }

private:
  T* m_p = nullptr;
};

// A BSTR freed at the end of its scope.
class CBstr {
public:
  explicit CBstr(const std::wstring& s) : m_b(::SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  ~CBstr() { ::SysFreeString(m_b); }
  CBstr(const CBstr&) = delete;
  CBstr& operator=(const CBstr&) = delete;
  BSTR Get() const { return m_b; }

private:
  BSTR m_b;
};

std::wstring Hex(HRESULT hr) {
  wchar_t buf[16];
  swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

}  // namespace

CUserLaunch::CUserLaunch() : CUserLaunch(&CUserLaunch::OpenThroughDesktopShell, &CUserLaunch::OpenDirectly) {}

CUserLaunch::CUserLaunch(ShellOpen shell, DirectOpen direct) : m_shell(std::move(shell)), m_direct(std::move(direct)) {}

LaunchOutcome CUserLaunch::Start(const std::wstring& path) const {
  LaunchOutcome out;
  std::wstring step;
  const HRESULT hr = m_shell(path, &step);
  if (SUCCEEDED(hr)) {
    out.throughShell = out.started = true;
    return out;
  }
  out.reason = step + L" (" + Hex(hr) + L")";
  out.started = m_direct(path);
  return out;
}

std::wstring CUserLaunch::FallbackText(const std::wstring& path, const std::wstring& reason) {
  return L"The desktop shell could not start\n" + path + L"\nwith your own rights: " + reason +
         L".\nIt is started by the updater instead, with the updater's administrator rights.";
}

HRESULT CUserLaunch::OpenThroughDesktopShell(const std::wstring& path, std::wstring* step) {
  // The calling thread's apartment: the updater's UI thread has one already;
  // a thread without one gets one for this call only.
  const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool uninit = SUCCEEDED(init);
  HRESULT hr = S_OK;
  do {
    *step = L"the list of shell windows is not available";
    CComRef<IShellWindows> windows;
    hr = ::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.OutVoid());
    if (FAILED(hr)) break;
    *step = L"the desktop has no shell window";
    VARIANT empty;
    ::VariantInit(&empty);
    long hwnd = 0;
    CComRef<IDispatch> desktop;
    hr = windows->FindWindowSW(&empty, &empty, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, desktop.Out());
    if (hr == S_FALSE || (SUCCEEDED(hr) && !desktop.Get())) hr = E_NOINTERFACE;
    if (FAILED(hr)) break;
    *step = L"the desktop window offers no shell browser";
    CComRef<IServiceProvider> services;
    hr = desktop->QueryInterface(IID_IServiceProvider, services.OutVoid());
    if (FAILED(hr)) break;
    CComRef<IShellBrowser> browser;
    hr = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid());
    if (FAILED(hr)) break;
    *step = L"the desktop shows no shell view";
    CComRef<IShellView> view;
    hr = browser->QueryActiveShellView(view.Out());
    if (SUCCEEDED(hr) && !view.Get()) hr = E_NOINTERFACE;
    if (FAILED(hr)) break;
    *step = L"the desktop's view offers no automation";
    CComRef<IDispatch> background;
    hr = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid());
    if (FAILED(hr)) break;
    CComRef<IShellFolderViewDual> folderView;
    hr = background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid());
    if (FAILED(hr)) break;
    *step = L"the desktop shell offers no way to start a program";
    CComRef<IDispatch> application;
    hr = folderView->get_Application(application.Out());
    if (SUCCEEDED(hr) && !application.Get()) hr = E_NOINTERFACE;
    if (FAILED(hr)) break;
    CComRef<IShellDispatch2> shell;
    hr = application->QueryInterface(IID_IShellDispatch2, shell.OutVoid());
    if (FAILED(hr)) break;
    *step = L"the desktop shell refused to start it";
    const CBstr file(path), verb(L"open");
    VARIANT none, operation, show;
    ::VariantInit(&none);  // no arguments, no working folder
    ::VariantInit(&operation);
    operation.vt = VT_BSTR;
    operation.bstrVal = verb.Get();
    ::VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    hr = shell->ShellExecute(file.Get(), none, none, operation, show);
  } while (false);
  if (uninit) ::CoUninitialize();
  return hr;
}

bool CUserLaunch::OpenDirectly(const std::wstring& path) {
  const HINSTANCE r = ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(r) > 32;
}
