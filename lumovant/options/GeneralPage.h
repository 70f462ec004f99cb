// The "General" page of the Options sheet: the poll period and the
// temperature scale, kept in "Config\Setup.ini". A scale saved applies to
// the open device windows at once; the period at the next start.
#pragma once
#include <windows.h>

#include "Wnd.h"
#include "options/general_settings.h"
#include "skin/PropertySheetEx.h"

class CMainFrame;

class CGeneralPage : public CPropertyPageEx {
public:
  enum : UINT { kIdTimeSpan = 1800, kIdTempScale = 1801 };

  explicit CGeneralPage(CMainFrame* frame);
  ~CGeneralPage() override;

  // CBN_SELCHANGE of id (the two boxes; other ids are ignored).
  void OnSelChange(UINT id);
  // Writes what changed; after a scale change the device windows show it.
  void SaveSettings();
  BOOL OnApply() override;
  void OnOK() override;

  const core::GeneralSettings& Settings() const { return m_settings; }
  bool IsInitialised() const { return m_bInitialised; }

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void CreateLabels();
  void CreateControls();
  std::wstring SetupPath() const;

  CMainFrame* m_pFrame;  // not owned
  bool m_bInitialised = false;
  fw::CWnd m_lblHeading, m_lblLine, m_lblTimeSpan, m_lblScale;
  fw::CWnd m_cmbTimeSpan, m_cmbScale;
  core::GeneralSettings m_settings;
};
