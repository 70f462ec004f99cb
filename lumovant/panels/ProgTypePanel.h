// The value display and entry field of every PT page: one value drawn as a
// row of character bitmaps of the dialog's common library over its caption
// bitmap. What it shows and what its keys do is core::PtPanelEditor (owned
// by the page's logic, or by the panel itself); this window draws it, takes
// the keys while it has the focus, runs the blink timer and the two toggle
// buttons of the wait-time panels, and posts the editor's messages to its
// parent:
//   WM_VALUE_EDIT    wParam control id, lParam 2921: editing started;
//                    wParam tag, lParam 2920: editing ended;
//   WM_VALUE_ENTERED wParam control id, lParam the entered value (i32).
// The codes have their own message, so an entry of 292.0 F or 48:40 is a
// value like any other.
#pragma once

#include <memory>
#include <string>

#include "Gdi.h"
#include "Wnd.h"
#include "panels/pt_panel.h"

class CBtnSkin;
class CDlgProgTypeBase;

constexpr UINT WM_VALUE_ENTERED = WM_USER + 20;
constexpr UINT WM_VALUE_EDIT = WM_USER + 25;

class CWndProgTypePanel : public fw::CWnd {
public:
  // A panel that draws editor (borrowed: the page's logic owns it).
  CWndProgTypePanel(core::PtPanelEditor* editor, CDlgProgTypeBase* owner, int originX, int originY);
  // A panel with an editor of its own.
  CWndProgTypePanel(uint32_t controlId, uint16_t kind, uint16_t tag, CDlgProgTypeBase* owner, int originX, int originY);
  ~CWndProgTypePanel() override;

  bool Create(fw::CWnd* parent, UINT id, const RECT& rc);

  core::PtPanelEditor& Editor() { return *m_pEditor; }
  // Carries out what the editor asked for (messages, blink timer, focus,
  // repaint) and shows the toggle states.
  void Sync();
  void SetAltDigits(bool on) { m_bAltDigits = on; }

  CBtnSkin* ToggleButton(int i) const { return i == 0 ? m_pToggleOn : m_pToggleOff; }

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void OnCreate();
  void CreateToggleButtons();
  void OnPaint();
  HMODULE Library() const;

  std::unique_ptr<core::PtPanelEditor> m_ownEditor;
  core::PtPanelEditor* m_pEditor;  // m_ownEditor or borrowed
  CDlgProgTypeBase* m_pOwner;      // not owned
  const int m_nOriginX;
  const int m_nOriginY;
  bool m_bAltDigits = false;
  std::string m_strWindowText;
  CBtnSkin* m_pToggleOn = nullptr;   // owned, 2910
  CBtnSkin* m_pToggleOff = nullptr;  // owned, 2911
};

// The entry key of a virtual-key code.
core::PtKey PtKeyOf(WPARAM vk);
