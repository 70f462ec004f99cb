#include "BriskoApp.h"

#include <commctrl.h>
#include <objbase.h>
#include <winsock2.h>

#include <cwchar>

#include "BriskoDlg.h"
#include "ProgramRegistry.h"
#include "helpers/ProgramFolder.h"
#include "res/resource.h"
#include "skin/BtnSkin.h"

CBriskoApp theApp;
core::OSVersionInfo g_osVersion = ProbeOsVersion();

BOOL CBriskoApp::InitInstance() {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);

  WSADATA wsa;
  if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
    wchar_t text[256] = {};
    ::LoadStringW(m_hInstance, IDS_SOCKETS_INIT_FAILED, text, 256);
    ::MessageBoxW(nullptr, text, L"Brisko", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_bSocketsStarted = true;
  m_bComStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  m_hRichEdit = ::LoadLibraryW(L"riched20.dll");

  // The application's own settings live under this key.
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kAppStateKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) ==
      ERROR_SUCCESS)
    ::RegCloseKey(key);

  wchar_t mutexName[64];
  swprintf(mutexName, 64, L"%lsMutex", L"BRISKO");
  m_hMutex = ::CreateMutexW(nullptr, TRUE, mutexName);
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::MessageBoxW(nullptr, L"Brisko is already running.", L"ERROR", MB_OK | MB_ICONWARNING);
    if (HWND other = ::FindWindowW(L"#32770", L"Korvanta Starter")) ActivateExistingInstance(other);
    ::PostQuitMessage(0);
    return FALSE;
  }

  CBtnSkin::SetDefaultVariant(core::BtnVariant::Updater);
  CBriskoDlg::RegisterTemplate();
  CBriskoDlg dlg(LoadBriskoSettings());
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CBriskoApp::ExitInstance() {
  if (m_hMutex) {
    ::ReleaseMutex(m_hMutex);
    ::CloseHandle(m_hMutex);
    m_hMutex = nullptr;
  }
  if (m_hRichEdit) ::FreeLibrary(m_hRichEdit);
  m_hRichEdit = nullptr;
  if (m_bComStarted) ::CoUninitialize();
  m_bComStarted = false;
  if (m_bSocketsStarted) ::WSACleanup();
  m_bSocketsStarted = false;
  return fw::CWinApp::ExitInstance();
}
