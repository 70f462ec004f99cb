// The digital input and output page of the PT configuration menu (2750)
// and its three sub-pages: the inputs (2800), one output at a time (2801)
// and the times and temperatures (2850). The page owns the logic with the
// five blocks (core::PtConfDio); each sub-page shows and edits its part of
// it. The page reads the blocks one every 500 ms on its own timer, which
// stops with the page.
#pragma once

#include <array>
#include <memory>

#include "panels/ProgTypeConfPage.h"
#include "panels/pt_config_dio.h"

class CWndProgTypeConfDIO_DI : public CProgTypeConfPage {
public:
  CWndProgTypeConfDIO_DI(CDlgProgTypeBase* owner, core::PtConfDioInputs* logic)
      : CProgTypeConfPage(owner, core::PtConfDioInputs::kBackground), m_pLogic(logic) {}
  void Apply() override;

protected:
  void OnCreatePage() override;
  void OnButton(UINT id) override;

private:
  core::PtConfDioInputs* m_pLogic;  // the page's, not owned
  std::array<CBtnSkin*, core::PtConfDioInputs::kButtons> m_buttons{};
};

class CWndProgTypeConfDIO_DO : public CProgTypeConfPage {
public:
  CWndProgTypeConfDIO_DO(CDlgProgTypeBase* owner, core::PtConfDioOutput* logic)
      : CProgTypeConfPage(owner, core::PtConfDioOutput::kBackground), m_pLogic(logic) {}
  void Apply() override;

protected:
  void OnCreatePage() override;
  void OnButton(UINT id) override;
  void OnValueEntered(UINT id, int32_t value) override;

private:
  core::PtConfDioOutput* m_pLogic;  // the page's, not owned
  std::array<CBtnSkin*, 2 * core::PtConfDioOutput::kFunctions + 2> m_buttons{};
  CWndProgTypePanel* m_pTemperature = nullptr;
  CWndProgTypePanel* m_pWhole = nullptr;
};

class CWndProgTypeConfDIO_Set : public CProgTypeConfPage {
public:
  CWndProgTypeConfDIO_Set(CDlgProgTypeBase* owner, core::PtConfDioSet* logic)
      : CProgTypeConfPage(owner, core::PtConfDioSet::kBackground), m_pLogic(logic) {}
  void Apply() override;

protected:
  void OnCreatePage() override;
  void OnButton(UINT id) override;
  void OnValueEntered(UINT id, int32_t value) override;

private:
  core::PtConfDioSet* m_pLogic;  // the page's, not owned
  std::array<CBtnSkin*, core::PtConfDioSet::kItems> m_items{};
  CWndProgTypePanel* m_pTime = nullptr;
  CWndProgTypePanel* m_pTemperature = nullptr;
};

class CWndProgTypeConfDIO : public CProgTypeConfPage {
public:
  static constexpr UINT_PTR kReadTimer = 10;

  explicit CWndProgTypeConfDIO(CDlgProgTypeBase* owner) : CProgTypeConfPage(owner, core::PtConfDio::kBackground) {}
  ~CWndProgTypeConfDIO() override;

  void OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count);
  // The scale or the range pair changed.
  void RefreshValues();
  void Apply() override;
  const core::PtConfDio* Logic() const { return m_logic.get(); }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnCreatePage() override;
  void OnButton(UINT id) override;
  void OnTimer(UINT_PTR id) override;

private:
  void StepReads();
  void DestroySubPages();

  std::unique_ptr<core::PtConfDio> m_logic;
  std::array<CBtnSkin*, core::PtConfDio::kTabs> m_tabs{};  // owned by the base
  CWndProgTypeConfDIO_DI* m_pInputs = nullptr;             // owned
  CWndProgTypeConfDIO_DO* m_pOutput = nullptr;             // owned
  CWndProgTypeConfDIO_Set* m_pSet = nullptr;               // owned
};
