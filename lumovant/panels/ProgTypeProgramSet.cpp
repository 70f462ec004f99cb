#include "panels/ProgTypeProgramSet.h"

#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePanel.h"

namespace {

constexpr UINT kNumberBox = 2410;
constexpr UINT kFirstKey = 2420, kLastPageKey = 2424, kCloseKey = 2425;
constexpr LPARAM kMenuClosed = 1113;
constexpr WPARAM kOpenViewer = 1000;

}  // namespace

// ---- the settings pages' base --------------------------------------------

void CProgTypeSettingsPage::AddPanels(const PanelPlace* places, int n,
                                      const std::function<core::PtPanelEditor*(int)>& editor) {
  for (int i = 0; i < n; ++i) {
    core::PtPanelEditor* e = editor(i);
    if (e) AddPanel(places[i].id, e, places[i].rc, places[i].originX, places[i].originY);
  }
}

core::PtEditHost CProgTypeSettingsPage::EditHost() const {
  core::PtEditHost host;
  host.fahrenheit = CDlgProgTypeBase::Fahrenheit();
  if (m_pOwner) {
    host.rangeLow = m_pOwner->GetRangeLow();
    host.rangeHigh = m_pOwner->GetRangeHigh();
  }
  return host;
}

void CProgTypeSettingsPage::Send(const core::PtRequest& r) const {
  if (OwnerReady()) m_pOwner->Request(r);
}

void CProgTypeSettingsPage::AddOkCancel(UINT ok, UINT cancel) {
  AddKey(ok, 187, 214, 299, true);
  AddKey(cancel, 249, 214, 300, true);
}

// ---- the menu ------------------------------------------------------------

CWndProgTypeProgramSet::CWndProgTypeProgramSet(CDlgProgTypeBase* owner, const CProgTypeProgramState* state)
    : CProgTypeSubPage(owner, 105), m_pState(state) {}

CWndProgTypeProgramSet::~CWndProgTypeProgramSet() {
  if (m_hWnd) DestroyWindow();
  delete m_pPage;
}

void CWndProgTypeProgramSet::OnCreatePage() {
  if (CWndProgTypePanel* box = AddOwnPanel(kNumberBox, 9, 18, RECT{26, 38, 295, 70}, 232, 8)) {
    box->Editor().SetEditable(true);
    box->Editor().SetBounds(true, 1, core::kPtPrograms);
  }
  ShowProgramNo();
  const struct {
    UINT id;
    int x, y, bitmap;
    bool common;
  } keys[6] = {{2420, 26, 94, 119, false},   {2421, 162, 94, 122, false}, {2422, 26, 143, 121, false},
               {2423, 162, 143, 120, false}, {2424, 12, 214, 118, false}, {kCloseKey, 249, 214, 298, true}};
  for (const auto& k : keys) AddKey(k.id, k.x, k.y, k.bitmap, k.common);
}

void CWndProgTypeProgramSet::ShowProgramNo() {
  CWndProgTypePanel* box = Panel(kNumberBox);
  if (box && m_pState && m_pState->programNo != 0) {
    box->Editor().SetValue(m_pState->programNo);
    box->Sync();
  }
}

void CWndProgTypeProgramSet::SetProgramData() {
  ShowProgramNo();
  if (m_pPage) m_pPage->SetProgramData();
}

void CWndProgTypeProgramSet::OnTimeEventReply(uint16_t kind, const uint8_t* data, uint32_t count) {
  if (m_pPage) m_pPage->OnTimeEventReply(kind, data, count);
}

void CWndProgTypeProgramSet::ShowMenu(bool show) {
  for (UINT id = kFirstKey; id <= kCloseKey; ++id) ShowKey(id, show, show);
  if (CWndProgTypePanel* box = Panel(kNumberBox)) {
    if (!show && box->Editor().Editing()) box->Editor().SetEditMode(false);
    box->EnableWindow(show ? TRUE : FALSE);
    box->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  }
}

void CWndProgTypeProgramSet::OnKey(UINT id) {
  if (id == kCloseKey) {
    PostClose(0, kMenuClosed);
    return;
  }
  if (id < kFirstKey || id > kLastPageKey || m_pPage) return;
  CProgTypeSettingsPage* page = MakeProgramSettingsPage(id, m_pOwner, m_pState);
  if (!page) return;
  ShowMenu(false);
  RECT rc{};
  GetClientRect(&rc);
  static const UINT kPageIds[5] = {2430, 2460, 2490, 2520, 2540};
  const UINT pageId = kPageIds[id - kFirstKey];
  if (!page->Create(this, pageId, rc)) {
    delete page;
    ShowMenu(true);
    return;
  }
  ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_pPage = page;
  m_nPageId = pageId;
}

void CWndProgTypeProgramSet::OnValueEdit(uint32_t wParam, int32_t code) {
  CWndProgTypePanel* box = Panel(kNumberBox);
  if (code == core::kPtEditStarted && wParam != kNumberBox && box && box->Editor().Editing())
    box->Editor().SetEditMode(false);
}

void CWndProgTypeProgramSet::OnValueEntered(uint32_t id, int32_t value) {
  if (id != kNumberBox || !OwnerReady()) return;
  // The box keeps the old number until the status reports the new one.
  core::PtRequest r;
  if (core::PtProgramNumberWrite(core::PtSeriesOf(m_pOwner->GetConstructedModelCode()), value, &r))
    m_pOwner->Request(r);
  ShowProgramNo();
}

void CWndProgTypeProgramSet::OnChildClosed(WPARAM wParam, LPARAM lParam) {
  if (lParam < 0 || lParam > 0xFFFF) return;
  const uint32_t code = static_cast<uint32_t>(lParam);
  if (code < core::kPtParaClosed || code > core::kPtTimeEventClosed) return;
  fw::DestroyAndDelete(m_pPage);
  m_nPageId = 0;
  const bool viewer = (code == core::kPtStepsClosed || code == core::kPtSchedulerClosed) && wParam == kOpenViewer;
  const bool back = code == core::kPtResetClosed && wParam != 0;
  if (viewer)
    PostClose(kOpenViewer, kMenuClosed);
  else if (back)
    PostClose(0, kMenuClosed);
  else
    ShowMenu(true);
}

void CWndProgTypeProgramSet::OnDestroyPage() { fw::DestroyAndDelete(m_pPage); }
