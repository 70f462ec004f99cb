#include "panels/ProgTypeProgram.h"

#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePanel.h"
#include "panels/ProgTypeProgramSet.h"
#include "panels/ProgTypeProgramView.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

using core::PtSeries;

struct KeyPlace {
  int x, y;
  int bitmap;
  bool common;
  bool shown;
};
// By key 2320 + i: viewer, number, settings, RUN, STOP, advance, HOLD, RESUME.
const KeyPlace kKeys[core::kPtProgramKeys] = {{1, 208, 107, false, true},   {80, 208, 108, false, true},
                                              {158, 208, 109, false, true}, {236, 208, 301, true, true},
                                              {236, 208, 302, true, false}, {206, 1, 111, false, false},
                                              {263, 1, 110, false, false},  {263, 1, 135, false, false}};

struct BoxPlace {
  RECT rc;
  POINT origin;
};

BoxPlace BoxPlaceOf(PtSeries s, int i) {
  switch (i) {
    case 0: return {{8, 24, 115, 45}, {101, 5}};
    case 1: return {{183, 29, 203, 40}, {19, 0}};
    case 2: return {{264, 29, 283, 40}, {19, 0}};
    case 3: return {{291, 29, 309, 40}, {19, 0}};
    case 4:
      if (s == PtSeries::kGroupA) return {{8, 47, 158, 79}, {141, 8}};
      if (s == PtSeries::kGroupB) return {{67, 52, 131, 74}, {59, 4}};
      return {{67, 52, 131, 74}, {19, 0}};
    case 5:
      if (s == PtSeries::kGroupA) return {{162, 47, 312, 79}, {97, 8}};
      if (s == PtSeries::kGroupB) return {{224, 52, 307, 74}, {81, 3}};
      return {{204, 52, 307, 74}, {19, 0}};
    case 6: return {{104, 91, 304, 134}, {193, 5}};
    case 7: return {{93, 148, 153, 161}, {61, 1}};
    default: return {{247, 148, 307, 161}, {61, 1}};
  }
}

POINT PictureAt(PtSeries s, int group, int index) {
  switch (group) {
    case 0: return POINT{251 + 18 * index, 171};
    case 1: return POINT{97 + 18 * index, 171};
    // The control state: between the two boxes of the second row, or where
    // group A's set value fills that row, between the program number and STEP.
    case 2: return s == PtSeries::kGroupA ? POINT{120, 29} : POINT{133, 52};
    case 3: return POINT{10 + 100 * index, 194};
    // The mode tags sit in the title bar left of where HOLD and NEXT show.
    case 4: return POINT{148, 5};
    default: return POINT{174, 5};
  }
}

void ApplyItem(fw::CWnd* w, bool shown, bool enabled) {
  if (!w || !w->m_hWnd) return;
  w->EnableWindow(enabled ? TRUE : FALSE);
  w->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

CWndProgTypeProgram::CWndProgTypeProgram(CDlgProgTypeBase* owner)
    : CProgTypePage(owner, 1), m_logic(owner && owner->m_hWnd ? owner->GetConstructedModelCode() : 0) {}

CWndProgTypeProgram::~CWndProgTypeProgram() {
  if (m_hWnd) DestroyWindow();
  DestroyChildren();
}

core::PtProgramHost CWndProgTypeProgram::Host() {
  core::PtProgramHost host;
  if (m_pOwner) host.notices = &m_pOwner->NoticeQueue();
  host.fahrenheit = CDlgProgTypeBase::Fahrenheit();
  host.programNo = &m_state.programNo;
  host.buffer = &m_state.buffer;
  return host;
}

void CWndProgTypeProgram::OnCreatePage() {
  if (!m_pOwner || !m_pOwner->m_hWnd) {
    ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
    return;
  }
  m_bCreated = true;
  m_logic.Create(Host());
  CreatePanels();
  CreateKeys();
  Apply();
}

void CWndProgTypeProgram::CreatePanels() {
  for (int i = 0; i < core::kPtProgramBoxes; ++i) {
    const BoxPlace p = BoxPlaceOf(m_logic.Series(), i);
    core::PtPanelEditor& editor = m_logic.Box(i);
    auto* panel = new CWndProgTypePanel(&editor, m_pOwner, p.origin.x, p.origin.y);
    if (!panel->Create(this, core::kPtProgramBoxFirst + i, p.rc)) {
      delete panel;
      continue;
    }
    if (!editor.Painted()) editor.ShowText("", false);
    m_panels[i] = panel;
  }
}

void CWndProgTypeProgram::CreateKeys() {
  HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr;
  for (int i = 0; i < core::kPtProgramKeys; ++i) {
    const KeyPlace& k = kKeys[i];
    fw::CBitmap strip = tbx_pictures::Load(k.common ? m_pOwner->CommonLibrary() : m_pOwner->PageLibrary(), k.bitmap);
    const UINT id = static_cast<UINT>(core::kPtProgramKeyFirst + i);
    auto* key = new CBtnSkin(id);
    if (!key->CreateStates(strip.Detach(), 4, WS_CHILD, this, id, k.x, k.y)) {
      delete key;
      continue;
    }
    if (font) key->SetFont(font, FALSE);
    m_keys[i] = key;
  }
}

void CWndProgTypeProgram::DestroyChildren() {
  fw::DestroyAndDelete(m_pViewer);
  fw::DestroyAndDelete(m_pSettings);
  for (CBtnSkin*& key : m_keys) fw::DestroyAndDelete(key);
  for (CWndProgTypePanel*& panel : m_panels) fw::DestroyAndDelete(panel);
}

void CWndProgTypeProgram::OpenViewer() {
  if (m_pViewer || !m_hWnd) return;
  RECT rc{};
  GetClientRect(&rc);
  auto* viewer = new CWndProgTypeProgramView(m_pOwner, &m_state);
  if (!viewer->Create(this, kViewerId, rc)) {
    delete viewer;
    return;
  }
  m_pViewer = viewer;
}

void CWndProgTypeProgram::OpenSettings() {
  if (m_pSettings || !m_hWnd) return;
  RECT rc{};
  GetClientRect(&rc);
  auto* settings = new CWndProgTypeProgramSet(m_pOwner, &m_state);
  if (!settings->Create(this, kSettingsId, rc)) {
    delete settings;
    return;
  }
  m_pSettings = settings;
}

void CWndProgTypeProgram::Apply() {
  if (!m_hWnd) return;
  core::PtProgramEffects fx = m_logic.TakeEffects();
  if (m_pOwner && m_pOwner->m_hWnd) {
    for (const core::PtRequest& r : fx.requests) m_pOwner->Request(r);
    for (const auto& t : fx.hostTimers) m_pOwner->SetTimer(t.first, t.second);
    for (uint16_t code : fx.pageRequests) m_pOwner->PostMessage(WM_PAGE_REQUEST, 0, code);
  }
  for (const auto& t : fx.timers) SetTimer(t.first, t.second);
  if (fx.closeViewer) fw::DestroyAndDelete(m_pViewer);
  if (fx.closeSettings) fw::DestroyAndDelete(m_pSettings);
  if (fx.openViewer) OpenViewer();
  if (fx.openSettings) OpenSettings();
  if (m_pSettings && fx.settingsShowNumber) m_pSettings->ShowProgramNo();
  if (m_pSettings && fx.settingsRefresh) m_pSettings->SetProgramData();
  for (int i = 0; i < core::kPtProgramKeys; ++i) {
    const core::PtProgramPage::Item& item = m_logic.KeyItem(i);
    if (m_keys[i]) m_keys[i]->m_bEnabled = item.enabled ? TRUE : FALSE;
    ApplyItem(m_keys[i], item.shown, item.enabled);
  }
  for (int i = 0; i < core::kPtProgramBoxes; ++i) {
    const core::PtProgramPage::Item& item = m_logic.BoxItem(i);
    ApplyItem(m_panels[i], item.shown, item.enabled);
    if (m_panels[i] && m_panels[i]->m_hWnd) m_panels[i]->Sync();
  }
  bool changed = false;
  for (int g = 0; g < 6; ++g)
    for (int i = 0; i < 3; ++i)
      if (m_nPictures[g][i] != m_logic.Picture(g, i)) changed = true;
  if (changed) Invalidate(FALSE);
}

void CWndProgTypeProgram::OnPaint(HDC dc) {
  CProgTypePage::OnPaint(dc);
  if (!m_bCreated || !m_pOwner) return;
  for (int g = 0; g < 6; ++g) {
    for (int i = 0; i < 3; ++i) {
      const int id = m_logic.Picture(g, i);
      m_nPictures[g][i] = id;
      if (id == 0) continue;
      fw::CBitmap bmp = tbx_pictures::Load(g == 3 ? m_pOwner->PageLibrary() : m_pOwner->CommonLibrary(), id);
      const POINT at = PictureAt(m_logic.Series(), g, i);
      tbx_pictures::Draw(dc, bmp, at.x, at.y);
    }
  }
}

void CWndProgTypeProgram::OnStatus(const core::StatusRecord& record) {
  if (!m_bCreated) return;
  m_logic.OnStatus(record, Host());
  Apply();
}

void CWndProgTypeProgram::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  if (!m_bCreated || m_logic.RunCommand() == core::PtProgramRun::kInactive) return;
  switch (core::PtProgramForwardOf(kind, function)) {
    case core::PtProgramForward::kTimeEvent:
      if (m_pSettings) m_pSettings->OnTimeEventReply(kind, data, count);
      return;
    case core::PtProgramForward::kRunInfo:
      if (m_pViewer) m_pViewer->OnRunInfoReply(data, count);
      return;
    case core::PtProgramForward::kNone: break;
  }
  core::PtProgramHost host = Host();
  // A block is the program's that its read asked for.
  host.blockProgram = m_pOwner ? m_pOwner->ReplyTag() : 0;
  m_logic.OnReadReply(kind, function, data, count, host);
  Apply();
}

void CWndProgTypeProgram::Refresh() {
  if (!m_bCreated) return;
  m_logic.RefreshValues(Host());
  Apply();
}

void CWndProgTypeProgram::SetRunCommand(uint16_t state) {
  if (state > 3) return;
  m_logic.SetRunCommand(static_cast<core::PtProgramRun>(state));
}

void CWndProgTypeProgram::OnTimer(UINT_PTR id) {
  KillTimer(id);
  m_logic.OnTimer(static_cast<uint32_t>(id), Host());
  Apply();
}

LRESULT CWndProgTypeProgram::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && id >= core::kPtProgramKeyFirst &&
          id <= core::kPtProgramKeyFirst + core::kPtProgramKeys) {
        m_logic.OnKey(id);
        Apply();
        return 0;
      }
      break;
    }
    case WM_VALUE_EDIT:
      m_logic.OnValueEdit(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam));
      Apply();
      return 0;
    case WM_VALUE_ENTERED:
      m_logic.OnValueEntered(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam));
      Apply();
      return 0;
    case WM_PAGE_REQUEST:
      m_logic.OnChildClosed(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
      Apply();
      return 0;
    case WM_DESTROY:
      m_logic.Destroy(Host());
      DestroyChildren();
      break;
  }
  return CProgTypePage::WindowProc(msg, wParam, lParam);
}
