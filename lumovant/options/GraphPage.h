// The "Graph" page of the Options sheet: seven graph colours and the Y
// range of the temperature graphs, written into "Config\GraphSetup.ini"
// only where changed; every open device window then reads the file again.
#pragma once
#include <windows.h>

#include "Wnd.h"
#include "options/ColorPickButton.h"
#include "options/graph_colors.h"
#include "options/range_edits.h"
#include "skin/PropertySheetEx.h"

class CMainFrame;

class CGraphPage : public CPropertyPageEx, private core::RangeEditHost {
public:
  enum : UINT { kIdMin = 1900, kIdMax = 1901, kIdFirstColor = 1910 };
  static constexpr int kLabelCount = 13;

  explicit CGraphPage(CMainFrame* frame);
  ~CGraphPage() override;

  void OnColorChanged(UINT id);
  void OnRangeEditChange(UINT id);
  void SaveSettings();
  BOOL OnApply() override;
  void OnOK() override;

  const core::GraphColors& Colors() const { return m_colors; }
  const core::RangeEdits& Range() const { return m_range; }
  CColorPickButton& ColorButton(int entry) { return m_btnColor[entry]; }

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // "Integers can be entered." over the page; tests count it instead.
  virtual void ShowIntegersOnly() override;

private:
  void CreateLabels();
  void CreateRangeEdits();
  void CreateColorButtons();
  std::wstring SetupPath() const;
  // core::RangeEditHost
  std::wstring EditText(int id) const override;
  void SetEditText(int id, const std::wstring& text) override;
  void SetModified(bool modified) override { CPropertyPageEx::SetModified(modified ? TRUE : FALSE); }

  CMainFrame* m_pFrame;  // not owned
  bool m_bInitialised = false;
  CColorPickButton m_btnColor[core::kGraphColorCount];
  fw::CWnd m_lbl[kLabelCount];
  fw::CWnd m_edtMin, m_edtMax;
  core::GraphColors m_colors;
  core::RangeEdits m_range{*this};
};
