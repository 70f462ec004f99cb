// Page 2 of the PT dialog: the configuration menu (General, Calibration,
// Digital I/O). A button hides the menu and opens its page over the whole
// page area; the page's close code brings the menu back. The menu makes the
// reads of the General and Calibration pages, one every 500 ms on its own
// timer (stopped when the page closes), and hands the replies of kinds
// 18-31 to the open page.
#pragma once

#include <array>
#include <memory>

#include "panels/ProgTypeConfPage.h"
#include "panels/ProgTypePage.h"
#include "panels/pt_config_map.h"
#include "panels/pt_config_pages.h"

class CBtnSkin;
class CWndProgTypePanel;
class CWndProgTypeConfDIO;

// Registers 3 and 4 (2650).
class CWndProgTypeConfGeneral : public CProgTypeConfPage {
public:
  explicit CWndProgTypeConfGeneral(CDlgProgTypeBase* owner) : CProgTypeConfPage(owner, 0) {}
  void OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count);
  void Apply() override;
  const core::PtConfGeneral* Logic() const { return m_logic.get(); }

protected:
  void OnCreatePage() override;
  void OnButton(UINT id) override;
  void OnValueEntered(UINT id, int32_t value) override;

private:
  std::unique_ptr<core::PtConfGeneral> m_logic;
  std::array<CWndProgTypePanel*, 2> m_panels{};  // owned by the base
};

// The six calibration temperatures (2700).
class CWndProgTypeConfCalibration : public CProgTypeConfPage {
public:
  explicit CWndProgTypeConfCalibration(CDlgProgTypeBase* owner)
      : CProgTypeConfPage(owner, core::PtConfCalibration::kBackground) {}
  void OnReadReply(int item, const uint8_t* data, uint32_t count);
  void RefreshValues();
  void Apply() override;
  const core::PtConfCalibration* Logic() const { return m_logic.get(); }

protected:
  void OnCreatePage() override;
  void OnButton(UINT id) override;
  void OnValueEntered(UINT id, int32_t value) override;

private:
  std::unique_ptr<core::PtConfCalibration> m_logic;
  std::array<CWndProgTypePanel*, core::kPtCalibrationPanels> m_panels{};  // owned by the base
};

class CWndProgTypeConfig : public CProgTypePage {
public:
  static constexpr UINT_PTR kReadTimer = 1;

  explicit CWndProgTypeConfig(CDlgProgTypeBase* owner) : CProgTypePage(owner, 2) {}
  ~CWndProgTypeConfig() override;

  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) override;
  void Refresh() override;

  CWndProgTypeConfGeneral* General() const { return m_pGeneral; }
  CWndProgTypeConfCalibration* Calibration() const { return m_pCalibration; }
  CWndProgTypeConfDIO* Dio() const { return m_pDio; }
  CBtnSkin* MenuButton(int i) const { return m_buttons[i]; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnCreatePage() override;
  void OnTimer(UINT_PTR id) override;

private:
  void OnButton(UINT id);
  void OnChildClosed(LPARAM code);
  void ShowMenuButtons(bool show);
  template <class Page>
  Page* OpenPage(Page*& slot, UINT id);
  void StartReads(core::PtReadSequence reads);
  void StepReads();
  void DestroyChildren();

  std::array<CBtnSkin*, 3> m_buttons{};           // owned
  CWndProgTypeConfGeneral* m_pGeneral = nullptr;  // owned
  CWndProgTypeConfCalibration* m_pCalibration = nullptr;
  CWndProgTypeConfDIO* m_pDio = nullptr;
  core::PtReadSequence m_reads;
};
