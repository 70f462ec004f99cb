#include "panels/ProgTypeBasicTimer.h"

#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePage.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoProgTypeBasicTimer";
constexpr int kIndicatorX = 26, kIndicatorY = 136;

const RECT kPanelRects[2] = {{14, 34, 158, 122}, {161, 34, 305, 122}};
constexpr POINT kPanelOrigin = {97, 38};

struct KeyPlace {
  UINT id;
  int bitmap, x, y;
};
const KeyPlace kKeys[2] = {{core::kPtTimerSaveKey, 299, 187, 214}, {core::kPtTimerCloseKey, 300, 249, 214}};

}  // namespace

CWndProgTypeBasicTimer::CWndProgTypeBasicTimer(CDlgProgTypeBase* owner)
    : m_pOwner(owner), m_logic(owner && owner->m_hWnd ? owner->GetConstructedModelCode() : 0) {}

CWndProgTypeBasicTimer::~CWndProgTypeBasicTimer() {
  if (m_hWnd) DestroyWindow();
  DestroyChildren();
}

bool CWndProgTypeBasicTimer::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  return CreatePtChild(this, kClassName, parent, id, rc);
}

void CWndProgTypeBasicTimer::OnCreate() {
  if (!m_pOwner || !m_pOwner->m_hWnd) {
    ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
    return;
  }
  m_bCreated = true;
  for (int i = 0; i < 2; ++i) {
    auto* panel = new CWndProgTypePanel(&m_logic.Panel(i), m_pOwner, kPanelOrigin.x, kPanelOrigin.y);
    if (!panel->Create(this, i == 0 ? core::kPtTimerPanelOn : core::kPtTimerPanelOff, kPanelRects[i])) {
      delete panel;
      continue;
    }
    m_panels[i] = panel;
  }
  HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr;
  for (int i = 0; i < 2; ++i) {
    const KeyPlace& k = kKeys[i];
    auto* key = new CBtnSkin(k.id);
    fw::CBitmap strip = tbx_pictures::Load(m_pOwner->CommonLibrary(), k.bitmap);
    if (!key->CreateStates(strip.Detach(), 4, WS_CHILD | WS_VISIBLE, this, k.id, k.x, k.y)) {
      delete key;
      continue;
    }
    if (font) key->SetFont(font, FALSE);
    m_keys[i] = key;
  }
  Apply();
}

void CWndProgTypeBasicTimer::DestroyChildren() {
  for (CBtnSkin*& key : m_keys) fw::DestroyAndDelete(key);
  for (CWndProgTypePanel*& panel : m_panels) fw::DestroyAndDelete(panel);
}

void CWndProgTypeBasicTimer::Apply() {
  if (!m_hWnd) return;
  core::PtTimerWindow::Effects fx = m_logic.TakeEffects();
  if (m_pOwner && m_pOwner->m_hWnd)
    for (const core::PtRequest& r : fx.requests) m_pOwner->Request(r);
  for (const auto& t : fx.timers) SetTimer(t.first, t.second);
  for (CWndProgTypePanel* panel : m_panels)
    if (panel) panel->Sync();
  if (m_nIndicator != m_logic.Indicator()) {
    m_nIndicator = m_logic.Indicator();
    Invalidate(FALSE);
  }
  if (fx.closed && !m_bClosing) {
    m_bClosing = true;
    if (HWND parent = GetParent()) ::PostMessageW(parent, WM_PAGE_REQUEST, fx.switchBits, core::kPtTimerClosed);
  }
}

void CWndProgTypeBasicTimer::OnStatus(const core::StatusRecord& record) {
  if (!m_bCreated) return;
  m_logic.OnStatus(record);
  Apply();
}

void CWndProgTypeBasicTimer::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  if (!m_bCreated) return;
  m_logic.OnReadReply(kind, function, data, count);
  Apply();
}

void CWndProgTypeBasicTimer::OnTimer(UINT_PTR id) {
  KillTimer(id);
  if (m_bClosing) return;
  m_logic.OnTimer(static_cast<uint32_t>(id));
  Apply();
}

void CWndProgTypeBasicTimer::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc{};
  GetClientRect(&rc);
  fw::CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) return;
  fw::CBrush fill(CPanelDialog::kPanelFill);
  ::FillRect(mem, &rc, fill);
  if (m_bCreated && m_pOwner) {
    fw::CBitmap background = tbx_pictures::Load(m_pOwner->PageLibrary(), 103);
    tbx_pictures::Draw(mem, background, 0, 0);
    fw::CBitmap indicator = tbx_pictures::Load(m_pOwner->PageLibrary(), m_logic.Indicator());
    tbx_pictures::Draw(mem, indicator, kIndicatorX, kIndicatorY);
  }
  mem.BlitTo(dc, 0, 0);
}

LRESULT CWndProgTypeBasicTimer::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      OnCreate();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && id >= core::kPtTimerSaveKey && id <= core::kPtTimerSaveKey + 2) {
        if (!m_bClosing) m_logic.OnKey(id);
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
    case WM_DESTROY: DestroyChildren(); break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
