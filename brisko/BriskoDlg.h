// The updater's one window: the installed programs, the update pass that
// runs by itself when the window opens (timers 0 to 3), the progress of the
// downloads and the start of the program the user picks.
#pragma once
#include <windows.h>

#include <map>
#include <string>

#include "Dialog.h"
#include "DownloadWorker.h"
#include "Gdi.h"
#include "ListProgram.h"
#include "ProgramRegistry.h"
#include "UserLaunch.h"
#include "skin/BtnSkin.h"
#include "skin/ColorStatic.h"
#include "update/download_progress.h"
#include "update/update_check.h"

class CBriskoDlg : public fw::CDialog {
public:
  enum : UINT {
    kIdList = 1000,
    kIdProgress = 1100,
    kIdClose = 1200,
    kIdMinimize = 1201,
    kIdStart = 1202,
    kIdStatus = 1300,
    kIdBytes = 1301,
    kIdDescription = 1400,
  };

  explicit CBriskoDlg(BriskoSettings settings);
  ~CBriskoDlg() override;

  // Registers the empty template 102 (captionless popup, system menu, task bar).
  static void RegisterTemplate();

  // The update pass.
  // Fetches "swinfo.xml" from the address of the server choice; a list over
  // the reader's bound is cut and reported as too large.
  FetchResult DownloadUpdateInfo(UINT serverChoice);
  bool FillInstalledPrograms(bool downloaded);
  void CheckProgramUpdates(const std::wstring& programName);
  void SetProgramStatus(const std::wstring& text);
  void FinishUpdate();
  void AppendDescriptionLine(int points, const std::wstring& text, COLORREF colour, const wchar_t* face);

  // State the tests read.
  const std::wstring& LaunchPath() const { return m_strLaunchPath; }
  std::wstring UpdateInfoPath() const { return m_strFolder + core::kUpdateInfoFileName; }

protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void CreateControls();
  void OnPaint();
  void OnSkinButton(UINT id);
  void OnProgramListClick(int row);
  void OnWorkerFile(size_t index);
  void OnWorkerProgress(uint32_t progress, uint32_t maximum);
  void OnWorkerDone();
  void StartDownloads();
  // After one program: the next one's check, or the end of the pass.
  void NextProgramOrFinish();
  void SetStatus(UINT id, const std::wstring& text);
  void ShowBar(int which, int pos);
  void CloseWindow(INT_PTR result);

  BriskoSettings m_settings;
  std::wstring m_strFolder;  // the updater's folder, with its backslash

  // The pass.
  std::map<int, std::wstring> m_programs;  // row -> program name, still to check
  core::UpdatePass m_pass;
  core::DownloadProgress m_progress;
  UINT m_nServerChoice = 0;
  std::wstring m_strProgram;        // the program being checked
  std::wstring m_strInstallFolder;  // its install folder
  std::wstring m_strLaunchPath;
  CDownloadWorker m_worker;
  CUserLaunch m_launch;          // starts the chosen program with the user's rights
  DownloadJob m_job;             // what the running worker was given
  std::wstring m_strCurrentUrl;  // URL of the worker's current file
  bool m_bClosing = false;       // the window is ending: worker messages are ignored

  // Window.
  HICON m_hIcon = nullptr;
  fw::CBitmap m_bmpBackground;
  bool m_bBackgroundLoaded = false;
  fw::CFont m_font;
  fw::CFont m_titleFont;
  CListProgram* m_pList = nullptr;
  CColorStatic* m_pStatus = nullptr;
  CColorStatic* m_pBytes = nullptr;
  HWND m_hDescription = nullptr;
  HWND m_hBars[2] = {};
  CBtnSkin* m_pClose = nullptr;
  CBtnSkin* m_pMinimize = nullptr;
  CBtnSkin* m_pStart = nullptr;
};
