// Page 0 of the PT dialog: fixed-value operation. Five keys (2120-2124),
// five value panels (2110-2114) and the lamps and pictures of seven groups
// over the page library's background. What they show and what the keys and
// entries write is core::PtBasicPage; this window owns the children, hands
// the logic what comes in and carries out its effects (requests, timers,
// page requests, the timer window).
#pragma once

#include <array>

#include "panels/ProgTypePage.h"
#include "panels/pt_basic.h"

class CBtnSkin;
class CWndProgTypePanel;
class CWndProgTypeBasicTimer;

class CWndProgTypeBasic : public CProgTypePage {
public:
  static constexpr int kTimerWindowId = 2200;

  explicit CWndProgTypeBasic(CDlgProgTypeBase* owner);
  ~CWndProgTypeBasic() override;

  void OnStatus(const core::StatusRecord& record) override;
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) override;
  void Refresh() override;
  void SetRunCommand(uint16_t state) override;

  const core::PtBasicPage& Logic() const { return m_logic; }
  CWndProgTypePanel* Panel(int i) const { return i >= 0 && i < 5 ? m_panels[i] : nullptr; }
  CBtnSkin* Key(int i) const { return i >= 0 && i < 5 ? m_keys[i] : nullptr; }
  CWndProgTypeBasicTimer* TimerWindow() const { return m_pTimerWindow; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnCreatePage() override;
  void OnPaint(HDC dc) override;

private:
  core::PtBasicHost Host() const;
  void CreatePanels();
  void CreateKeys();
  void OpenTimerWindow();
  void CloseTimerWindow();
  void DestroyChildren();
  // Carries out what the logic asked for and brings the children in line.
  void Apply();

  core::PtBasicPage m_logic;
  std::array<CBtnSkin*, 5> m_keys{};                 // owned
  std::array<CWndProgTypePanel*, 5> m_panels{};      // owned
  CWndProgTypeBasicTimer* m_pTimerWindow = nullptr;  // owned
  int m_nPictures[7][5] = {};                        // what was last painted
  bool m_bCreated = false;
};
