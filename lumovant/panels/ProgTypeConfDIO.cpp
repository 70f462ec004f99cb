#include "panels/ProgTypeConfDIO.h"

#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePanel.h"
#include "skin/BtnSkin.h"

namespace {

namespace id = core::pt_config_id;

// Where the three sub-pages lie on the page.
constexpr RECT kSubPageRect{7, 57, 313, 205};

void EndEntry(CWndProgTypePanel* panel) {
  if (!panel || !panel->m_hWnd || !panel->Editor().Editing()) return;
  panel->Editor().SetEditMode(false);
  panel->Sync();
}

}  // namespace

// ---- inputs --------------------------------------------------------------------

void CWndProgTypeConfDIO_DI::OnCreatePage() {
  for (int i = 0; i < core::PtConfDioInputs::kButtons; ++i) {
    int x = 0, y = 0;
    core::PtConfDioInputs::ButtonPosition(i, &x, &y);
    m_buttons[i] = MakeButton(core::PtConfDioInputs::kFirstButton + i, core::PtConfDioInputs::ButtonBitmap(i), false, 4,
                              x, y, m_pLogic->Button(i).shown);
  }
}

void CWndProgTypeConfDIO_DI::OnButton(UINT button) { m_pLogic->OnButton(button); }

void CWndProgTypeConfDIO_DI::Apply() {
  for (int i = 0; i < core::PtConfDioInputs::kButtons; ++i) SyncButton(m_buttons[i], m_pLogic->Button(i));
}

// ---- one output ----------------------------------------------------------------

void CWndProgTypeConfDIO_DO::OnCreatePage() {
  const core::PtConfigGroup group = Host().Group();
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    int x = 0, y = 0;
    const int index = static_cast<int>(i);
    core::PtConfDioOutput::ButtonPosition(index, &x, &y);
    m_buttons[i] =
        MakeButton(core::PtConfDioOutput::kFirstButton + static_cast<UINT>(i),
                   core::PtConfDioOutput::ButtonBitmap(index, group), false, 1, x, y, m_pLogic->Button(index).shown);
  }
  // Beside the value toggle (11, 112), level with it, its caption under it.
  const core::PtRect rc{77, 112, 156, 133};
  m_pTemperature = MakePanel(m_pLogic->Temperature(), 78, 2, rc);
  m_pWhole = MakePanel(m_pLogic->Whole(), 53, 2, rc);
}

void CWndProgTypeConfDIO_DO::OnButton(UINT button) {
  EndEntry(m_pTemperature);
  EndEntry(m_pWhole);
  m_pLogic->OnButton(button, Host());
}

void CWndProgTypeConfDIO_DO::OnValueEntered(UINT panel, int32_t value) {
  m_pLogic->OnValueEntered(panel, value, Host());
}

void CWndProgTypeConfDIO_DO::Apply() {
  for (size_t i = 0; i < m_buttons.size(); ++i) SyncButton(m_buttons[i], m_pLogic->Button(static_cast<int>(i)));
  SyncPanel(m_pTemperature, m_pLogic->Temperature());
  SyncPanel(m_pWhole, m_pLogic->Whole());
}

// ---- times and temperatures ----------------------------------------------------

void CWndProgTypeConfDIO_Set::OnCreatePage() {
  for (int i = 0; i < core::PtConfDioSet::kItems; ++i) {
    int x = 0, y = 0;
    core::PtConfDioSet::ItemPosition(i, &x, &y);
    m_items[i] =
        MakeButton(core::PtConfDioSet::kFirstItem + i, core::PtConfDioSet::ItemBitmap(i), false, 4, x, y, true);
  }
  m_pTime = MakePanel(m_pLogic->Time(), 199, 8, core::PtRect{18, 60, 292, 93});
  m_pTemperature = MakePanel(m_pLogic->Temperature(), 245, 8, core::PtRect{18, 100, 292, 133});
}

void CWndProgTypeConfDIO_Set::OnButton(UINT button) { m_pLogic->OnButton(button, Host()); }

void CWndProgTypeConfDIO_Set::OnValueEntered(UINT panel, int32_t value) {
  m_pLogic->OnValueEntered(panel, value, Host());
}

void CWndProgTypeConfDIO_Set::Apply() {
  for (int i = 0; i < core::PtConfDioSet::kItems; ++i) SyncButton(m_items[i], m_pLogic->Item(i));
  SyncPanel(m_pTime, m_pLogic->Time());
  SyncPanel(m_pTemperature, m_pLogic->Temperature());
}

// ---- the page ------------------------------------------------------------------

CWndProgTypeConfDIO::~CWndProgTypeConfDIO() {
  if (m_hWnd) DestroyWindow();
  DestroySubPages();
}

void CWndProgTypeConfDIO::OnCreatePage() {
  m_logic = std::make_unique<core::PtConfDio>(Host());
  static constexpr int kTabX[core::PtConfDio::kTabs] = {5, 67, 129, 191, 253};
  for (int i = 0; i < core::PtConfDio::kTabs; ++i)
    m_tabs[i] = MakeButton(core::PtConfDio::kFirstTab + i, 105 + i, false, 4, kTabX[i], 25, true);
  MakeButton(core::PtConfDio::kSave, 299, true, 4, 187, 214, true);
  MakeButton(core::PtConfDio::kClose, 300, true, 4, 249, 214, true);

  auto make = [this](auto* page, UINT pageId, bool visible) {
    if (!page->Create(this, pageId, kSubPageRect, visible)) {
      delete page;
      return decltype(page)(nullptr);
    }
    return page;
  };
  // The output and set pages lie under the inputs page, which shows first.
  m_pOutput = make(new CWndProgTypeConfDIO_DO(m_pOwner, &m_logic->Output()), id::kDioOutput, false);
  m_pSet = make(new CWndProgTypeConfDIO_Set(m_pOwner, &m_logic->Set()), id::kDioSet, false);
  m_pInputs = make(new CWndProgTypeConfDIO_DI(m_pOwner, &m_logic->Inputs()), id::kDioInputs, true);
  StepReads();
}

void CWndProgTypeConfDIO::StepReads() {
  core::PtRequest r;
  if (m_logic && m_pOwner && m_pOwner->m_hWnd && m_logic->Reads().Next(&r)) m_pOwner->Request(r);
  if (m_logic && m_logic->Reads().Pending())
    SetTimer(kReadTimer, core::kPtConfigReadStepMs);
  else
    KillTimer(kReadTimer);
}

void CWndProgTypeConfDIO::OnTimer(UINT_PTR timer) {
  if (timer == kReadTimer) StepReads();
}

void CWndProgTypeConfDIO::OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count) {
  if (!m_logic) return;
  m_logic->OnReadReply(kind, data, count, Host());
  Apply();
}

void CWndProgTypeConfDIO::RefreshValues() {
  if (!m_logic) return;
  m_logic->Refresh(Host());
  Apply();
}

void CWndProgTypeConfDIO::OnButton(UINT button) {
  if (!m_logic) return;
  if (button >= core::PtConfDio::kFirstTab && button < core::PtConfDio::kFirstTab + core::PtConfDio::kTabs) {
    m_logic->OnTab(button, Host());
  } else if (button == core::PtConfDio::kSave) {
    if (m_pOwner && m_pOwner->m_hWnd)
      for (const core::PtRequest& r : m_logic->Save(Host())) m_pOwner->Request(r);
    PostClose(id::kDioClosed);
  } else if (button == core::PtConfDio::kClose) {
    PostClose(id::kDioClosed);
  }
}

void CWndProgTypeConfDIO::Apply() {
  if (!m_logic) return;
  for (int i = 0; i < core::PtConfDio::kTabs; ++i) SyncButton(m_tabs[i], m_logic->Tab(i));
  const core::PtConfDio::SubPage front = m_logic->Front();
  CProgTypeConfPage* pages[3] = {m_pInputs, m_pOutput, m_pSet};
  for (int i = 0; i < 3; ++i) {
    if (!pages[i] || !pages[i]->m_hWnd) continue;
    pages[i]->Apply();
    pages[i]->ShowWindow(static_cast<int>(front) == i ? SW_SHOW : SW_HIDE);
  }
}

void CWndProgTypeConfDIO::DestroySubPages() {
  fw::DestroyAndDelete(m_pInputs);
  fw::DestroyAndDelete(m_pOutput);
  fw::DestroyAndDelete(m_pSet);
}

LRESULT CWndProgTypeConfDIO::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    // A closed page sends no more reads; the sub-pages go before the blocks they edit.
    KillTimer(kReadTimer);
    if (m_logic) m_logic->Reads().Stop();
    DestroySubPages();
  }
  return CProgTypeConfPage::WindowProc(msg, wParam, lParam);
}
