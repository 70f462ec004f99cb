// Page 0 of the UM dialog: the device's front display. The page logic
// (core::UmMainDisplay) turns each status record into its fields and lamps;
// this window draws them with the page library's background and lamps and
// the value displays it holds.
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "Wnd.h"
#include "panels/WndUMTypePanel.h"
#include "panels/um_main_display.h"

class CWndUMTypeMainDisp : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3100;

  explicit CWndUMTypeMainDisp(core::UmSeries series);
  ~CWndUMTypeMainDisp() override;

  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary);
  // Applies a record; returns what the dialog must do.
  core::UmMainDisplay::Effects OnStatus(const core::StatusRecord& record, core::UmMainDispHost& host);

  core::UmMainDisplay& Logic() { return m_logic; }
  // Null for the fields the series has not.
  CWndUMTypePanel* FieldWindow(int i) const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint(HDC dc);
  void ShowFields();

  core::UmMainDisplay m_logic;
  std::array<std::unique_ptr<CWndUMTypePanel>, core::UmMainDisplay::kFieldCount> m_fields;
  HMODULE m_hPage = nullptr;  // borrowed from the dialog
};
