#include "panels/ProgTypeBasic.h"

#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypeBasicTimer.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

using core::PtSeries;

struct KeyPlace {
  int x, y;
  int bitmap;  // 0: none
  bool common;
};

// By key 2120 + i, for the layout with the set value left (group A, 0x21)
// and the other one (group B, 0x22, 0x23).
const KeyPlace kKeysLeft[5] = {
    {0, 208, 121, false}, {79, 208, 122, false}, {157, 208, 120, false}, {235, 208, 301, true}, {235, 208, 302, true}};
const KeyPlace kKeysRight[5] = {
    {0, 208, 119, false}, {119, 208, 123, false}, {0, 0, 0, false}, {235, 208, 301, true}, {235, 208, 302, true}};

struct PanelPlace {
  RECT rc;
  POINT origin;
};

PanelPlace PanelPlaceOf(uint32_t model, PtSeries s, int i) {
  const bool x2 = core::IsPtSeries2x(s);
  switch (i) {
    case 0:
      if (s == PtSeries::kGroupA) return {{8, 34, 158, 66}, {141, 8}};
      if (s == PtSeries::k21) return {{8, 37, 158, 69}, {131, 8}};
      if (s == PtSeries::kGroupB) return {{67, 39, 131, 61}, {59, 3}};
      return {{84, 42, 148, 64}, {59, 3}};
    case 1:
      if (core::IsPtSetValueLeft(s)) return {{162, x2 ? 37 : 34, 312, x2 ? 69 : 66}, {97, 8}};
      return {{162, x2 ? 37 : 34, 312, x2 ? 69 : 66}, {144, 8}};
    case 2:
      if (s == PtSeries::kGroupA) return {{104, 82, 304, 125}, {195, 8}};
      if (s == PtSeries::k21) return {{104, 89, 304, 132}, {195, 8}};
      if (s == PtSeries::kGroupB) return {{104, 82, 304, 125}, {178, 8}};
      if (model >= 0x2300) return {{104, 89, 287, 132}, {178, 8}};
      return {{104, 89, 304, 132}, {178, 8}};
    case 3: return {{93, x2 ? 163 : 142, 153, x2 ? 176 : 155}, {60, 1}};
    default: return {{248, x2 ? 163 : 142, 308, x2 ? 176 : 155}, {59, 1}};
  }
}

// Where each picture group draws, and from which library.
POINT PictureAt(PtSeries s, int group, int index) {
  const int lower = core::IsPtSeries2x(s) ? 21 : 0;
  switch (group) {
    case 0: return POINT{251 + 18 * index, 165};
    case 1: return POINT{97 + 18 * index, 165};
    case 2: return POINT{index == 0 ? 18 : 173, 139 + lower};
    case 3: return POINT{133, 39};
    case 4: return POINT{12 + 60 * index, 194};
    case 5: return POINT{272, 1};
    default: return POINT{294, 1};
  }
}

bool PictureFromPage(int group) { return group == 2 || group == 4; }

void ApplyKey(CBtnSkin* key, const core::PtBasicPage::Item& item) {
  if (!key || !key->m_hWnd) return;
  key->m_bEnabled = item.enabled ? TRUE : FALSE;
  key->EnableWindow(item.enabled ? TRUE : FALSE);
  key->ShowWindow(item.shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

CWndProgTypeBasic::CWndProgTypeBasic(CDlgProgTypeBase* owner)
    : CProgTypePage(owner, 0), m_logic(owner && owner->m_hWnd ? owner->GetConstructedModelCode() : 0) {}

CWndProgTypeBasic::~CWndProgTypeBasic() {
  if (m_hWnd) DestroyWindow();
  DestroyChildren();
}

core::PtBasicHost CWndProgTypeBasic::Host() const {
  core::PtBasicHost host;
  if (!m_pOwner) return host;
  host.notices = &m_pOwner->NoticeQueue();
  host.hasRange = m_pOwner->HasRangeData();
  host.rangeLow = m_pOwner->GetRangeLow();
  host.rangeHigh = m_pOwner->GetRangeHigh();
  host.fahrenheit = CDlgProgTypeBase::Fahrenheit();
  return host;
}

void CWndProgTypeBasic::OnCreatePage() {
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

void CWndProgTypeBasic::CreatePanels() {
  const PtSeries s = m_logic.Series();
  for (int i = 0; i < 5; ++i) {
    if (!m_logic.PanelItem(i).exists) continue;
    const PanelPlace p = PanelPlaceOf(m_pOwner->GetConstructedModelCode(), s, i);
    core::PtPanelEditor& editor = m_logic.Panel(i);
    auto* panel = new CWndProgTypePanel(&editor, m_pOwner, p.origin.x, p.origin.y);
    if (!panel->Create(this, core::kPtBasicPanelFirst + i, p.rc)) {
      delete panel;
      continue;
    }
    // Drawn empty until a value comes; the set-value panel already holds one.
    if (!editor.Painted()) editor.ShowText("", false);
    m_panels[i] = panel;
  }
}

void CWndProgTypeBasic::CreateKeys() {
  const PtSeries s = m_logic.Series();
  const KeyPlace* places = core::IsPtSetValueLeft(s) || s == PtSeries::kOther ? kKeysLeft : kKeysRight;
  HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr;
  for (int i = 0; i < 5; ++i) {
    if (!m_logic.Key(i).exists) continue;
    const KeyPlace& k = places[i];
    HMODULE lib = k.common ? m_pOwner->CommonLibrary() : m_pOwner->PageLibrary();
    // The other PT codes get keys without pictures.
    fw::CBitmap strip = s == PtSeries::kOther ? fw::CBitmap() : tbx_pictures::Load(lib, k.bitmap);
    auto* key = new CBtnSkin(static_cast<UINT>(core::kPtBasicKeyFirst + i));
    if (!key->CreateStates(strip.Detach(), 4, WS_CHILD, this, static_cast<UINT>(core::kPtBasicKeyFirst + i), k.x,
                           k.y)) {
      delete key;
      continue;
    }
    if (font) key->SetFont(font, FALSE);
    m_keys[i] = key;
  }
}

void CWndProgTypeBasic::DestroyChildren() {
  fw::DestroyAndDelete(m_pTimerWindow);
  for (CBtnSkin*& key : m_keys) fw::DestroyAndDelete(key);
  for (CWndProgTypePanel*& panel : m_panels) fw::DestroyAndDelete(panel);
}

void CWndProgTypeBasic::OpenTimerWindow() {
  if (m_pTimerWindow || !m_hWnd) return;
  RECT rc{};
  GetClientRect(&rc);
  auto* window = new CWndProgTypeBasicTimer(m_pOwner);
  if (!window->Create(this, kTimerWindowId, rc)) {
    delete window;
    return;
  }
  // It reads the times when the next record reaches it.
  m_pTimerWindow = window;
}

void CWndProgTypeBasic::CloseTimerWindow() { fw::DestroyAndDelete(m_pTimerWindow); }

void CWndProgTypeBasic::Apply() {
  if (!m_hWnd) return;
  core::PtBasicEffects fx = m_logic.TakeEffects();
  if (m_pOwner && m_pOwner->m_hWnd) {
    for (const core::PtRequest& r : fx.requests) m_pOwner->Request(r);
    for (const auto& t : fx.hostTimers) m_pOwner->SetTimer(t.first, t.second);
    for (uint16_t code : fx.pageRequests) m_pOwner->PostMessage(WM_PAGE_REQUEST, 0, code);
  }
  for (const auto& t : fx.timers) SetTimer(t.first, t.second);
  if (fx.closeTimerWindow) CloseTimerWindow();
  if (fx.openTimerWindow) OpenTimerWindow();
  for (int i = 0; i < 5; ++i) ApplyKey(m_keys[i], m_logic.Key(i));
  for (int i = 0; i < 5; ++i) {
    CWndProgTypePanel* panel = m_panels[i];
    if (!panel || !panel->m_hWnd) continue;
    const core::PtBasicPage::Item& item = m_logic.PanelItem(i);
    panel->EnableWindow(item.enabled ? TRUE : FALSE);
    panel->ShowWindow(item.shown ? SW_SHOWNA : SW_HIDE);
    panel->Sync();
  }
  bool changed = false;
  for (int g = 0; g < 7; ++g)
    for (int i = 0; i < 5; ++i)
      if (m_nPictures[g][i] != m_logic.Picture(g, i)) changed = true;
  if (changed) Invalidate(FALSE);
}

void CWndProgTypeBasic::OnPaint(HDC dc) {
  CProgTypePage::OnPaint(dc);
  if (!m_bCreated || !m_pOwner) return;
  const PtSeries s = m_logic.Series();
  if (core::IsPtSeries2x(s)) {
    fw::CBitmap background = tbx_pictures::Load(m_pOwner->PageLibrary(), 102);
    tbx_pictures::Draw(dc, background, 0, 0);
  }
  for (int g = 0; g < 7; ++g) {
    for (int i = 0; i < 5; ++i) {
      const int id = m_logic.Picture(g, i);
      m_nPictures[g][i] = id;
      if (id == 0 || (g == 3 && core::IsPtSeries2x(s))) continue;
      fw::CBitmap bmp =
          tbx_pictures::Load(PictureFromPage(g) ? m_pOwner->PageLibrary() : m_pOwner->CommonLibrary(), id);
      if (!bmp) continue;
      const POINT at = PictureAt(s, g, i);
      if (g == 3) {
        // Its rightmost two columns and bottom two rows stay under the frame.
        const SIZE size = tbx_pictures::SizeOf(bmp);
        HRGN clip = ::CreateRectRgn(at.x, at.y, at.x + size.cx - 2, at.y + size.cy - 2);
        ::SelectClipRgn(dc, clip);
        tbx_pictures::Draw(dc, bmp, at.x, at.y);
        ::SelectClipRgn(dc, nullptr);
        ::DeleteObject(clip);
        continue;
      }
      tbx_pictures::Draw(dc, bmp, at.x, at.y);
    }
  }
}

void CWndProgTypeBasic::OnStatus(const core::StatusRecord& record) {
  if (!m_bCreated) return;
  m_logic.OnStatus(record, Host());
  if (m_pTimerWindow && m_logic.RunCommand() != core::PtRunCommand::kInactive) m_pTimerWindow->OnStatus(record);
  Apply();
}

void CWndProgTypeBasic::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  if (!m_bCreated) return;
  const bool timerKind = kind >= core::pt_kind::kOnTimeWrite && kind <= core::pt_kind::kOffTimeRead;
  if (m_pTimerWindow && timerKind && m_logic.RunCommand() != core::PtRunCommand::kInactive)
    m_pTimerWindow->OnReadReply(kind, function, data, count);
  m_logic.OnReadReply(kind, function, data, count, Host());
  Apply();
}

void CWndProgTypeBasic::Refresh() {
  if (!m_bCreated) return;
  m_logic.Refresh(Host());
  Apply();
}

void CWndProgTypeBasic::SetRunCommand(uint16_t state) {
  if (state > 3) return;
  m_logic.SetRunCommand(static_cast<core::PtRunCommand>(state));
}

void CWndProgTypeBasic::OnTimer(UINT_PTR id) {
  KillTimer(id);
  m_logic.OnTimer(static_cast<uint32_t>(id), Host());
  Apply();
}

LRESULT CWndProgTypeBasic::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && id >= core::kPtBasicKeyFirst && id <= core::kPtBasicKeyFirst + 5) {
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
      m_logic.OnValueEntered(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam), Host());
      Apply();
      return 0;
    case WM_PAGE_REQUEST:
      if (lParam == core::kPtTimerClosed) {
        m_logic.OnTimerWindowClosed(static_cast<uint32_t>(wParam));
      } else if (lParam == CDlgProgTypeBase::kNotifyId) {
        m_logic.OnNoticeClosed();
      }
      Apply();
      return 0;
    case WM_DESTROY: DestroyChildren(); break;
  }
  return CProgTypePage::WindowProc(msg, wParam, lParam);
}
