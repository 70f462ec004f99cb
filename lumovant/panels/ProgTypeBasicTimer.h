// The Basic page's timer window (2200): the two wait times in hours and
// minutes (panels 2210, 2211 with their switches 2910/2911), the switch
// indicator (page bitmaps 111-114), save (2220) and close (2221). What it
// reads, shows and saves is core::PtTimerWindow; the save's pauses run on
// this window's timer, so a window closed meanwhile sends nothing more.
// On closing it posts WM_PAGE_REQUEST (switch bits, 1101) to the page.
#pragma once

#include <array>

#include "Wnd.h"
#include "device/records.h"
#include "panels/pt_timer_window.h"

class CBtnSkin;
class CDlgProgTypeBase;
class CWndProgTypePanel;

class CWndProgTypeBasicTimer : public fw::CWnd {
public:
  explicit CWndProgTypeBasicTimer(CDlgProgTypeBase* owner);
  ~CWndProgTypeBasicTimer() override;

  bool Create(fw::CWnd* parent, UINT id, const RECT& rc);

  void OnStatus(const core::StatusRecord& record);
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count);

  const core::PtTimerWindow& Logic() const { return m_logic; }
  CWndProgTypePanel* Panel(int i) const { return i >= 0 && i < 2 ? m_panels[i] : nullptr; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void OnCreate();
  void OnPaint();
  void DestroyChildren();
  void Apply();

  CDlgProgTypeBase* m_pOwner;  // not owned
  core::PtTimerWindow m_logic;
  std::array<CBtnSkin*, 2> m_keys{};             // owned: save, close
  std::array<CWndProgTypePanel*, 2> m_panels{};  // owned
  int m_nIndicator = 0;
  bool m_bCreated = false;
  bool m_bClosing = false;
};
