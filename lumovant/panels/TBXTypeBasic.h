// The only page of the TBX dialog: eleven keys, five digit panels, two bar
// gauges and four lamps over the background of the basic library. What
// they show and what the keys write is core::tbx::BasicPageLogic; the page
// owns the child windows, hands their models to the logic and carries out
// what the logic asks (BasicPageHost).
//
// Children are held and addressed by pointer, never looked up by id: key
// 3750 and gauge 3750 share one.
#pragma once

#include <array>

#include "Gdi.h"
#include "Wnd.h"
#include "panels/tbx_basic.h"

class CBtnSkin;
class CDlgTBXTypeBase;
class CWndTBXTypeGaze;
class CWndTBXTypePanel;

class CWndTBXTypeBasic : public fw::CWnd, private core::tbx::BasicPageHost {
public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 320;

  explicit CWndTBXTypeBasic(CDlgTBXTypeBase* owner);
  ~CWndTBXTypeBasic() override;

  bool Create(fw::CWnd* parent, UINT id, const RECT& rc);

  void SetGaugeRange(uint32_t lower, uint32_t upper, double torqueMax);
  void UpdateStatus(const core::StatusRecord& record);

  const core::tbx::BasicPageLogic& Logic() const { return m_logic; }
  CWndTBXTypePanel* Panel(int id) const;
  CBtnSkin* Key(int id) const;
  // The page's drawn labels ("PV", "TIMER", "TORQUE" or "POWER"): the
  // text and the page rectangle it takes in its font.
  static constexpr int kLabelCount = 3;
  const wchar_t* LabelText(int i) const;
  RECT LabelRect(int i) const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  int OnCreate();
  void OnPaint();
  void DrawLabels(HDC dc) const;
  HFONT LabelFont(int i) const;
  void OnDestroy();
  void CreatePanels();
  void CreateButtons();
  void CreateGauges();

  // BasicPageHost
  void ApplyKey(int id, bool shown, bool enabled) override;
  void ApplyLamp(int lamp, int state) override;
  void WriteRegister(uint16_t reg, uint16_t kind, uint16_t value) override;
  void StartTimer(unsigned id, unsigned milliseconds) override;
  bool WaitPumped(unsigned milliseconds) override;
  void Refresh() override;

  CDlgTBXTypeBase* m_pOwner;  // not owned
  core::tbx::BasicPageLogic m_logic;
  std::array<CBtnSkin*, core::tbx::kKeyCount> m_keys{};  // owned
  std::array<CWndTBXTypePanel*, 5> m_panels{};           // owned
  CWndTBXTypeGaze* m_pSetValueGauge = nullptr;           // owned
  CWndTBXTypeGaze* m_pTorqueGauge = nullptr;             // owned
  fw::CBitmap m_bmpBackground;
  fw::CFont m_timerLabelFont;  // "Microsoft Sans Serif" 8 pt
  std::array<fw::CBitmap, core::tbx::kLampCount> m_bmpLamps;
  bool m_bCreated = false;
};
