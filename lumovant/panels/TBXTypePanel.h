// The number and time display of the TBX basic page, drawn from the digit
// pictures of the dialog's panel library. Two of them are entry fields; the
// entry and what each position shows live in core::tbx::PanelModel, and
// this window draws, takes the keys while it has the focus, runs the blink
// timer and posts the model's notices to its parent:
//   WM_TBX_PANEL_VALUE (wParam id, lParam a typed or entered value),
//   WM_TBX_PANEL_EDIT  (wParam id, or id + 10000 for a cancelled time entry;
//                       lParam 3661 an edit began, 3760 it ended).
// Both are posted, so they arrive in the order the panel sent them.
#pragma once

#include <array>
#include <string>

#include "Gdi.h"
#include "Wnd.h"
#include "panels/tbx_panel.h"

class CDlgTBXTypeBase;

constexpr UINT WM_TBX_PANEL_VALUE = WM_USER + 22;
constexpr UINT WM_TBX_PANEL_EDIT = WM_USER + 26;

class CWndTBXTypePanel : public fw::CWnd {
public:
  CWndTBXTypePanel(int id, uint16_t kind, CDlgTBXTypeBase* owner, int width, int top, uint16_t layout);

  bool Create(fw::CWnd* parent, const RECT& rc);

  void SetValue(double value);
  void SetDisplayText(const std::string& text);
  std::string GetText() const { return m_model.GetText(); }
  void SetTimeFormat(uint16_t layout);
  void ResetTime();
  void SetEditMode(bool on);

  core::tbx::PanelModel& Model() { return m_model; }
  const core::tbx::PanelModel& Model() const { return m_model; }
  // Carries out what the model asked for: notices, the blink timer, the
  // focus, a redraw.
  void Sync();

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  static constexpr int kFirstPicture = 101;
  static constexpr int kPictureCount = 26;

  void OnPaint();
  void LoadPictures();
  HBITMAP Picture(uint16_t id) const;

  CDlgTBXTypeBase* m_pOwner;  // not owned
  const int m_nWidth;
  const int m_nTop;
  core::tbx::PanelModel m_model;
  std::array<fw::CBitmap, kPictureCount> m_pictures;
};
