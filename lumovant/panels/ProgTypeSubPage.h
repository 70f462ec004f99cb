// A window over a PT page that the Program page opens: the program viewer,
// the run-information page, the settings menu and its settings pages. Each
// has a background of the page library, skinned keys and value panels, and
// tells its parent that it closed by posting WM_USER + 1 (wParam, code);
// the parent destroys it then. This base owns the keys and panels, paints
// the background, and hands keys, entries and child closes to the page.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Wnd.h"
#include "panels/pt_panel.h"
#include "panels/pt_program_block.h"

class CBtnSkin;
class CDlgProgTypeBase;
class CWndProgTypePanel;

// What the Program page shares with the windows it opens: the selected
// program number and the last block received with the program it belongs
// to. It lives as long as the Program page, which empties it when it goes.
struct CProgTypeProgramState {
  uint16_t programNo = 0;
  core::PtProgramBuffer buffer;
};

class CProgTypeSubPage : public fw::CWnd {
public:
  static constexpr UINT kClosedMessage = WM_USER + 1;

  CProgTypeSubPage(CDlgProgTypeBase* owner, int background) : m_pOwner(owner), m_nBackground(background) {}
  ~CProgTypeSubPage() override;

  // A visible child of parent with id over rc.
  bool Create(fw::CWnd* parent, UINT id, const RECT& rc);
  CBtnSkin* Key(UINT id) const;
  CWndProgTypePanel* Panel(UINT id) const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // After the background is chosen at WM_CREATE, with the owner's window.
  virtual void OnCreatePage() {}
  virtual void OnKey(UINT /*id*/) {}
  virtual void OnValueEdit(uint32_t /*wParam*/, int32_t /*code*/) {}
  virtual void OnValueEntered(uint32_t /*id*/, int32_t /*value*/) {}
  virtual void OnChildClosed(WPARAM /*wParam*/, LPARAM /*code*/) {}
  // Paints over the background (pictures).
  virtual void OnPaintOver(HDC /*dc*/) {}
  virtual void OnDestroyPage() {}

  bool OwnerReady() const;
  // A four-state key from the page library (or the common one).
  CBtnSkin* AddKey(UINT id, int x, int y, int bitmap, bool common, bool shown = true);
  // A panel drawing editor (owned by the page's logic), shown empty.
  CWndProgTypePanel* AddPanel(UINT id, core::PtPanelEditor* editor, const RECT& rc, int originX, int originY);
  // A panel with an editor of its own.
  CWndProgTypePanel* AddOwnPanel(UINT id, uint16_t kind, uint16_t tag, const RECT& rc, int originX, int originY);
  void ShowKey(UINT id, bool shown, bool enabled);
  // Brings every panel in line with its editor.
  void SyncPanels();
  void PostClose(WPARAM wParam, LPARAM code) const;
  void SetBackground(int id) { m_nBackground = id; }

  CDlgProgTypeBase* m_pOwner;  // not owned
  bool m_bCreated = false;

private:
  void DestroyChildren();

  int m_nBackground;
  std::vector<CBtnSkin*> m_keys;             // owned
  std::vector<CWndProgTypePanel*> m_panels;  // owned
};
