// The main program's application object: start and end order, the single
// instance, the two application fonts and the pending device-window fields.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"

#include "Gdi.h"
#include "WinApp.h"

class CLumovaApp : public fw::CWinApp {
public:
  CLumovaApp();
  ~CLumovaApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  void OnAppAbout();

  fw::CFont m_fontControl;  // "Microsoft Sans Serif" 10 pt: every window's controls
  fw::CFont m_fontPanel;    // "Microsoft Sans Serif" 9 pt: drawn by the front panels
  HMENU m_hSharedMenu = nullptr;
  HACCEL m_hSharedAccel = nullptr;

  // Opens the device window of the pending record below (UI thread only)
  // and clears the record.
  void OpenEquipmentWindow();
  // One template per open device window, freed with it (ReleaseDocTemplate);
  // those of windows that never closed themselves go at exit.
  std::vector<std::unique_ptr<fw::CDocTemplate>> m_docTemplates;
  // Frees the template once it holds no document any more; nothing for one
  // that still does, or that is not the application's.
  void ReleaseDocTemplate(const fw::CDocTemplate* docTemplate);

  // The next device window is built from these; cleared when it is open.
  uint32_t m_nPendingDeviceNumber = 0;
  uint32_t m_nPendingModel = 0;
  uint16_t m_nPendingPort = 0;

  // HKEY_CURRENT_USER\Software\Lumova\Lumovant: window and recent-file state.
  std::wstring m_strRegistryKey;
  int m_nMaxRecentFiles = 0;

  static constexpr wchar_t kMutexName[] = L"LUMOVAMutex";
  static constexpr wchar_t kFrameClass[] = L"Lumova";

private:
  HANDLE m_hMutex = nullptr;
  bool m_bSocketsStarted = false;
  bool m_bOleStarted = false;
  HMODULE m_hRichEdit = nullptr;
};

extern CLumovaApp theApp;
