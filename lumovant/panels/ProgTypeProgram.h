// Page 1 of the PT dialog: program operation. Eight keys (2320-2327), nine
// value boxes (2310-2318) and six groups of status pictures over the page
// library's background; the program viewer (2330) and the settings menu
// (2400) open over it. What they show and what keys, entries and replies
// do is core::PtProgramPage; this window owns the children, hands the logic
// what comes in, carries out its effects and keeps the program number and
// block the child pages share.
#pragma once

#include <array>

#include "panels/ProgTypePage.h"
#include "panels/ProgTypeSubPage.h"
#include "panels/pt_program_page.h"

class CBtnSkin;
class CWndProgTypePanel;
class CWndProgTypeProgramView;
class CWndProgTypeProgramSet;

class CWndProgTypeProgram : public CProgTypePage {
public:
  static constexpr UINT kViewerId = 2330;
  static constexpr UINT kSettingsId = 2400;

  explicit CWndProgTypeProgram(CDlgProgTypeBase* owner);
  ~CWndProgTypeProgram() override;

  void OnStatus(const core::StatusRecord& record) override;
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) override;
  void Refresh() override;
  void SetRunCommand(uint16_t state) override;

  const core::PtProgramPage& Logic() const { return m_logic; }
  const CProgTypeProgramState& State() const { return m_state; }
  CWndProgTypeProgramView* Viewer() const { return m_pViewer; }
  CWndProgTypeProgramSet* Settings() const { return m_pSettings; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnCreatePage() override;
  void OnPaint(HDC dc) override;

private:
  core::PtProgramHost Host();
  void CreatePanels();
  void CreateKeys();
  void OpenViewer();
  void OpenSettings();
  void DestroyChildren();
  void Apply();

  core::PtProgramPage m_logic;
  CProgTypeProgramState m_state;
  std::array<CBtnSkin*, core::kPtProgramKeys> m_keys{};              // owned
  std::array<CWndProgTypePanel*, core::kPtProgramBoxes> m_panels{};  // owned
  CWndProgTypeProgramView* m_pViewer = nullptr;                      // owned
  CWndProgTypeProgramSet* m_pSettings = nullptr;                     // owned
  int m_nPictures[6][3] = {};                                        // what was last painted
  bool m_bCreated = false;
};
