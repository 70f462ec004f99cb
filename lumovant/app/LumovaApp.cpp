#include "app/LumovaApp.h"

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>
#include <winsock2.h>

#include <algorithm>

#include "app/AboutDlg.h"
#include "app/AppHelpers.h"
#include "app/Globals.h"
#include "app/ModbusGlue.h"
#include "app/Trace.h"
#include "res/resource.h"
#include "shell/MainFrame.h"

// The global objects, built in this order before InitInstance and destroyed
// in reverse order at exit.
CLumovaApp theApp;
const std::array<std::wstring, 15> g_strBaudRate = {L"110",   L"300",   L"600",    L"1200",   L"2400",
                                                    L"4800",  L"9600",  L"14400",  L"19200",  L"38400",
                                                    L"56000", L"57600", L"115200", L"128000", L"256000"};
const std::array<std::wstring, 5> g_strParity = {L"Even", L"Mark", L"No parity", L"Odd", L"Space"};
const std::array<std::wstring, 3> g_strStopBits = {L"1", L"1.5", L"2"};
CPortStopEvents g_evtPortStop;
core::OSVersionInfo g_osVersion = ProbeOsVersion();

CPortStopEvents::CPortStopEvents() {
  for (HANDLE& h : m_events) h = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
}
CPortStopEvents::~CPortStopEvents() {
  for (HANDLE h : m_events)
    if (h) ::CloseHandle(h);
}
HANDLE CPortStopEvents::ForPort(int port) const {
  if (port < 1 || port > kMaxComPort) return nullptr;
  return m_events[static_cast<size_t>(port - 1)];
}

namespace {

std::wstring LoadResString(UINT id) {
  wchar_t buf[512];
  const int n = ::LoadStringW(::GetModuleHandleW(nullptr), id, buf, 512);
  return std::wstring(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

CLumovaApp::CLumovaApp() = default;
CLumovaApp::~CLumovaApp() = default;

BOOL CLumovaApp::InitInstance() {
  InstallModbusPacketMaker();

  INITCOMMONCONTROLSEX icc{sizeof(icc), 0xFF};
  ::InitCommonControlsEx(&icc);

  WSADATA wsa;
  if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
    ::MessageBoxW(nullptr, LoadResString(IDS_SOCKETS_INIT_FAILED).c_str(), L"Lumovant", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_bSocketsStarted = true;

  if (FAILED(::OleInitialize(nullptr))) {
    ::MessageBoxW(nullptr, LoadResString(IDS_OLE_INIT_FAILED).c_str(), L"Lumovant", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_bOleStarted = true;
  m_hRichEdit = ::LoadLibraryW(L"riched20.dll");

  // Window and recent-file state lives under this key.
  m_strRegistryKey = L"Software\\Lumova\\Lumovant";
  m_nMaxRecentFiles = 4;
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, m_strRegistryKey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
    ::RegCloseKey(key);
  trace::Start(m_strRegistryKey);

  wchar_t mutexName[64];
  swprintf(mutexName, 64, L"%lsMutex", L"LUMOVA");
  m_hMutex = ::CreateMutexW(nullptr, TRUE, mutexName);
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::MessageBoxW(nullptr, L"Program is already running.", L"ERROR", MB_OK | MB_ICONEXCLAMATION);
    if (HWND other = ::FindWindowW(L"LUMOVA", nullptr)) ActivateExistingInstance(other);
    ::PostQuitMessage(0);
    return FALSE;
  }

  m_fontControl.CreatePointFont(100, L"Microsoft Sans Serif");
  m_fontPanel.CreatePointFont(90, L"Microsoft Sans Serif");

  // Context-menu, keyboard and tooltip managers: the menus and tooltips of
  // this program are drawn by its own controls, so nothing is set up here.

  auto* frame = new CMainFrame;
  m_pMainWnd = frame;
  if (!frame->LoadFrame(IDR_MENU_MAIN)) {
    delete frame;
    m_pMainWnd = nullptr;
    return FALSE;
  }

  m_hSharedMenu = ::LoadMenuW(m_hInstance, MAKEINTRESOURCEW(IDR_MENU_MAIN));
  m_hSharedAccel = ::LoadAcceleratorsW(m_hInstance, MAKEINTRESOURCEW(IDR_MENU_MAIN));

  frame->ShowWindow(m_nCmdShow);
  ::UpdateWindow(frame->m_hWnd);
  ::DragAcceptFiles(frame->m_hWnd, TRUE);
  return TRUE;
}

int CLumovaApp::ExitInstance() {
  trace::Finish();
  // The frame deletes itself when its window is destroyed.
  m_pMainWnd = nullptr;
  if (m_hSharedMenu) ::DestroyMenu(m_hSharedMenu);
  m_hSharedMenu = nullptr;
  m_hSharedAccel = nullptr;  // freed with the module
  m_fontControl.Reset();
  m_fontPanel.Reset();
  if (m_hMutex) {
    ::ReleaseMutex(m_hMutex);
    ::CloseHandle(m_hMutex);
    m_hMutex = nullptr;
  }
  if (m_hRichEdit) ::FreeLibrary(m_hRichEdit);
  m_hRichEdit = nullptr;
  if (m_bOleStarted) ::OleUninitialize();
  m_bOleStarted = false;
  if (m_bSocketsStarted) ::WSACleanup();
  m_bSocketsStarted = false;
  return fw::CWinApp::ExitInstance();
}

void CLumovaApp::ReleaseDocTemplate(const fw::CDocTemplate* docTemplate) {
  auto it = std::find_if(m_docTemplates.begin(), m_docTemplates.end(),
                         [docTemplate](const std::unique_ptr<fw::CDocTemplate>& t) { return t.get() == docTemplate; });
  if (it != m_docTemplates.end() && (*it)->Documents().empty()) m_docTemplates.erase(it);
}

void CLumovaApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal(m_pMainWnd);
}
