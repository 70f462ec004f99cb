#include "panels/ProgTypeConfig.h"

#include <cstdio>

#include "Gdi.h"
#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypeConfDIO.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

namespace id = core::pt_config_id;

// The save and close keys of the General and Calibration pages.
constexpr int kSaveBitmap = 299;
constexpr int kCloseBitmap = 300;
constexpr int kSaveX = 187, kCloseX = 249, kKeysY = 214;

bool OwnerReady(CDlgProgTypeBase* owner, HWND page) {
  if (owner && owner->m_hWnd) return true;
  ::MessageBoxW(page, L"Resource dll load failed.", L"", MB_OK);
  return false;
}

void Send(CDlgProgTypeBase* owner, const std::vector<core::PtRequest>& requests) {
  if (!owner || !owner->m_hWnd) return;
  for (const core::PtRequest& r : requests) owner->Request(r);
}

}  // namespace

// ---- General -------------------------------------------------------------------

void CWndProgTypeConfGeneral::OnCreatePage() {
  m_logic = std::make_unique<core::PtConfGeneral>(Host());
  SetBackground(m_logic->Background());
  for (int i = 0; i < 2; ++i) {
    int x = 0, y = 0;
    m_logic->PanelOrigin(i, &x, &y);
    m_panels[i] = MakePanel(m_logic->Panel(i), x, y, m_logic->PanelRect(i));
  }
  if (!OwnerReady(m_pOwner, m_hWnd)) return;
  MakeButton(core::PtConfGeneral::kSave, kSaveBitmap, true, 4, kSaveX, kKeysY, true);
  MakeButton(core::PtConfGeneral::kClose, kCloseBitmap, true, 4, kCloseX, kKeysY, true);
}

void CWndProgTypeConfGeneral::OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count) {
  if (!m_logic) return;
  m_logic->OnReadReply(kind, data, count);
  Apply();
}

void CWndProgTypeConfGeneral::OnButton(UINT button) {
  if (!m_logic) return;
  if (button == core::PtConfGeneral::kSave) Send(m_pOwner, m_logic->Save(Host()));
  if (button >= core::PtConfGeneral::kSave && button <= core::PtConfGeneral::kSave + 2) PostClose(id::kGeneralClosed);
}

void CWndProgTypeConfGeneral::OnValueEntered(UINT panel, int32_t value) {
  if (m_logic) m_logic->OnValueEntered(panel, value);
}

void CWndProgTypeConfGeneral::Apply() {
  if (!m_logic) return;
  for (int i = 0; i < 2; ++i) SyncPanel(m_panels[i], m_logic->Panel(i));
}

// ---- Calibration ---------------------------------------------------------------

void CWndProgTypeConfCalibration::OnCreatePage() {
  m_logic = std::make_unique<core::PtConfCalibration>(Host());
  for (int i = 0; i < core::kPtCalibrationPanels; ++i)
    m_panels[i] = MakePanel(m_logic->Panel(i), 115, 26, core::PtConfCalibration::PanelRect(i));
  if (!OwnerReady(m_pOwner, m_hWnd)) return;
  MakeButton(core::PtConfCalibration::kSave, kSaveBitmap, true, 4, kSaveX, kKeysY, true);
  MakeButton(core::PtConfCalibration::kClose, kCloseBitmap, true, 4, kCloseX, kKeysY, true);
}

void CWndProgTypeConfCalibration::OnReadReply(int item, const uint8_t* data, uint32_t count) {
  if (!m_logic) return;
  m_logic->OnReadReply(item, data, count, Host());
  Apply();
}

void CWndProgTypeConfCalibration::RefreshValues() {
  if (!m_logic) return;
  m_logic->Refresh(Host());
  Apply();
}

void CWndProgTypeConfCalibration::OnButton(UINT button) {
  if (!m_logic) return;
  if (button == core::PtConfCalibration::kSave) Send(m_pOwner, m_logic->Save(Host()));
  if (button >= core::PtConfCalibration::kSave && button <= core::PtConfCalibration::kSave + 2)
    PostClose(id::kCalibrationClosed);
}

void CWndProgTypeConfCalibration::OnValueEntered(UINT panel, int32_t value) {
  if (m_logic) m_logic->OnValueEntered(panel, value, Host());
}

void CWndProgTypeConfCalibration::Apply() {
  if (!m_logic) return;
  for (int i = 0; i < core::kPtCalibrationPanels; ++i) SyncPanel(m_panels[i], m_logic->Panel(i));
}

// ---- The menu ------------------------------------------------------------------

CWndProgTypeConfig::~CWndProgTypeConfig() {
  if (m_hWnd) DestroyWindow();
  DestroyChildren();
}

void CWndProgTypeConfig::OnCreatePage() {
  if (!m_pOwner || !m_pOwner->m_hWnd || !m_pOwner->PageLibrary()) return;
  struct Place {
    UINT id;
    int bitmap;
    const char* at;
  };
  // Positions as the page's texts give them: "x, y".
  const Place places[3] = {
      {id::kGeneralButton, 104, "62, 38"}, {id::kCalibrationButton, 102, "62, 93"}, {id::kDioButton, 103, "62, 148"}};
  HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr;
  for (int i = 0; i < 3; ++i) {
    if (m_buttons[i]) continue;
    int x = 0, y = 0;
    if (std::sscanf(places[i].at, "%d , %d", &x, &y) != 2) continue;
    fw::CBitmap strip = tbx_pictures::Load(m_pOwner->PageLibrary(), places[i].bitmap);
    auto* button = new CBtnSkin(places[i].id);
    if (!button->CreateStates(strip.Detach(), 4, WS_CHILD | WS_VISIBLE, this, places[i].id, x, y)) {
      delete button;
      continue;
    }
    if (font) button->SetFont(font, FALSE);
    m_buttons[i] = button;
  }
}

void CWndProgTypeConfig::ShowMenuButtons(bool show) {
  for (CBtnSkin* button : m_buttons) {
    if (!button || !button->m_hWnd) continue;
    button->m_bEnabled = show ? TRUE : FALSE;
    button->EnableWindow(show ? TRUE : FALSE);
    button->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

template <class Page>
Page* CWndProgTypeConfig::OpenPage(Page*& slot, UINT pageId) {
  if (slot || !m_hWnd) return slot;
  RECT rc{};
  GetClientRect(&rc);
  auto* page = new Page(m_pOwner);
  if (!page->Create(this, pageId, rc)) {
    delete page;
    return nullptr;
  }
  ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, rc.right, rc.bottom, SWP_SHOWWINDOW);
  slot = page;
  return page;
}

void CWndProgTypeConfig::StartReads(core::PtReadSequence reads) {
  m_reads = std::move(reads);
  StepReads();
}

void CWndProgTypeConfig::StepReads() {
  core::PtRequest r;
  if (m_pOwner && m_pOwner->m_hWnd && m_reads.Next(&r)) m_pOwner->Request(r);
  if (m_reads.Pending())
    SetTimer(kReadTimer, core::kPtConfigReadStepMs);
  else
    KillTimer(kReadTimer);
}

void CWndProgTypeConfig::OnTimer(UINT_PTR timer) {
  if (timer != kReadTimer) return;
  StepReads();
}

void CWndProgTypeConfig::OnButton(UINT button) {
  const core::PtConfigGroup group = m_pOwner && m_pOwner->m_hWnd
                                        ? core::PtConfigGroupOf(m_pOwner->GetConstructedModelCode())
                                        : core::PtConfigGroup::kNone;
  switch (button) {
    case id::kGeneralButton:
      ShowMenuButtons(false);
      OpenPage(m_pGeneral, id::kGeneral);
      StartReads(core::PtGeneralReads(group));
      break;
    case id::kCalibrationButton:
      ShowMenuButtons(false);
      OpenPage(m_pCalibration, id::kCalibration);
      StartReads(core::PtCalibrationReads(group));
      break;
    case id::kDioButton:
      ShowMenuButtons(false);
      OpenPage(m_pDio, id::kDio);
      break;
    default: break;
  }
}

void CWndProgTypeConfig::OnChildClosed(LPARAM code) {
  if (code != id::kGeneralClosed && code != id::kCalibrationClosed && code != id::kDioClosed) return;
  // The reads of the page that closed are not sent any more.
  m_reads.Stop();
  KillTimer(kReadTimer);
  ShowMenuButtons(true);
  if (code == id::kGeneralClosed) fw::DestroyAndDelete(m_pGeneral);
  if (code == id::kCalibrationClosed) fw::DestroyAndDelete(m_pCalibration);
  if (code == id::kDioClosed) fw::DestroyAndDelete(m_pDio);
}

void CWndProgTypeConfig::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  // Write echoes carry no data for the pages.
  if (function != 4) return;
  switch (core::PtConfigRoute(kind)) {
    case core::PtConfigTarget::kGeneral:
      if (m_pGeneral && m_pGeneral->m_hWnd) m_pGeneral->OnReadReply(kind, data, count);
      break;
    case core::PtConfigTarget::kCalibration:
      if (m_pCalibration && m_pCalibration->m_hWnd) m_pCalibration->OnReadReply(kind - 20, data, count);
      break;
    case core::PtConfigTarget::kDio:
      if (m_pDio && m_pDio->m_hWnd) m_pDio->OnReadReply(kind, data, count);
      break;
    case core::PtConfigTarget::kNone: break;
  }
}

void CWndProgTypeConfig::Refresh() {
  if (m_pCalibration && m_pCalibration->m_hWnd) m_pCalibration->RefreshValues();
  if (m_pDio && m_pDio->m_hWnd) m_pDio->RefreshValues();
}

void CWndProgTypeConfig::DestroyChildren() {
  m_reads.Stop();
  fw::DestroyAndDelete(m_pGeneral);
  fw::DestroyAndDelete(m_pCalibration);
  fw::DestroyAndDelete(m_pDio);
  for (CBtnSkin*& button : m_buttons) fw::DestroyAndDelete(button);
}

LRESULT CWndProgTypeConfig::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= id::kGeneralButton &&
          LOWORD(wParam) <= id::kGeneralButton + 3) {
        OnButton(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_PAGE_REQUEST: OnChildClosed(lParam); return 0;
    case WM_DESTROY:
      KillTimer(kReadTimer);
      DestroyChildren();
      break;
  }
  return CProgTypePage::WindowProc(msg, wParam, lParam);
}
