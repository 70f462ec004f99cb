// The common part of the PT configuration windows (the General and
// Calibration pages, the digital input and output page and its three
// sub-pages): a child window that takes its own reference of
// FaceProgConfig.dll, paints one background of it, makes its bitmap buttons
// and value panels, and turns their messages into calls of its logic. A
// page says what its logic wants shown in Apply(), which brings the
// children in line.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Wnd.h"
#include "panels/pt_config_pages.h"

class CBtnSkin;
class CDlgProgTypeBase;
class CWndProgTypePanel;

class CProgTypeConfPage : public fw::CWnd {
public:
  CProgTypeConfPage(CDlgProgTypeBase* owner, int background) : m_pOwner(owner), m_nBackground(background) {}
  ~CProgTypeConfPage() override;

  bool Create(fw::CWnd* parent, UINT id, const RECT& rc, bool visible = true);
  // What the dialog lends the logic now (model code 0 without a window).
  core::PtConfigHost Host() const;
  HMODULE Library() const { return m_hLibrary; }
  // Brings the children in line with the logic.
  virtual void Apply() {}

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // After the library is loaded (it may be null: the page stays empty).
  virtual void OnCreatePage() {}
  virtual void OnButton(UINT /*id*/) {}
  virtual void OnValueEntered(UINT /*id*/, int32_t /*value*/) {}
  void SetBackground(int id) { m_nBackground = id; }

  // A bitmap button of the page library (or of the dialog's common one),
  // owned by the page; null when the dialog has no window.
  CBtnSkin* MakeButton(UINT id, int bitmap, bool common, int states, int x, int y, bool visible);
  // A value panel for what the logic describes, owned by the page.
  CWndProgTypePanel* MakePanel(const core::PtConfPanel& panel, int originX, int originY, const core::PtRect& rc);
  static void SyncButton(CBtnSkin* button, const core::PtConfButton& state);
  static void SyncPanel(CWndProgTypePanel* window, const core::PtConfPanel& panel);
  // The closing code to the parent (WM_USER + 1, lParam code).
  void PostClose(int32_t code);

  CDlgProgTypeBase* m_pOwner;  // not owned

private:
  void EndOtherEntries(UINT id);
  void DestroyChildren();

  int m_nBackground;
  HMODULE m_hLibrary = nullptr;              // own reference
  std::vector<CBtnSkin*> m_buttons;          // owned
  std::vector<CWndProgTypePanel*> m_panels;  // owned
};
