// Page 0 of the UM dialog: the device's front display. The page logic
// (core::UmMainDisplay) turns each status record into its fields and lamps;
// this window draws them with the page library's background and lamps and
// the value displays it holds.
#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "Wnd.h"
#include "skin/BtnSkin.h"
#include "panels/WndUMTypePanel.h"
#include "panels/um_main_display.h"

class CWndUMTypeMainDisp : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3100;
  static constexpr UINT kKeyId = 3120;

  explicit CWndUMTypeMainDisp(core::UmSeries series);
  ~CWndUMTypeMainDisp() override;

  // owner: the dialog the value displays open the key pad through; onKey:
  // key 3120 was pressed (both borrowed or empty).
  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary, IUmPanelOwner* owner = nullptr,
              std::function<void()> onKey = {});
  // Applies a record; returns what the dialog must do.
  core::UmMainDisplay::Effects OnStatus(const core::StatusRecord& record, core::UmMainDispHost& host);

  // Which displays open the key pad, by the external start/stop key setting.
  void Refresh(uint8_t startStopKeySetting);

  core::UmMainDisplay& Logic() { return m_logic; }
  CBtnSkin* Key() const { return m_pKey.get(); }
  // Null for the fields the series has not.
  CWndUMTypePanel* FieldWindow(int i) const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint(HDC dc, const RECT& rc);
  void ShowFields();
  void ShowKey();
  void OnKey();

  core::UmMainDisplay m_logic;
  std::array<std::unique_ptr<CWndUMTypePanel>, core::UmMainDisplay::kFieldCount> m_fields;
  std::unique_ptr<CBtnSkin> m_pKey;
  std::function<void()> m_onKey;
  HMODULE m_hPage = nullptr;  // borrowed from the dialog
};
