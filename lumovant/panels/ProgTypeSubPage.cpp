#include "panels/ProgTypeSubPage.h"

#include "Gdi.h"
#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePage.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {
constexpr wchar_t kClassName[] = L"LumoProgTypeSubPage";
}

CProgTypeSubPage::~CProgTypeSubPage() {
  if (m_hWnd) DestroyWindow();
  DestroyChildren();
}

bool CProgTypeSubPage::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  return CreatePtChild(this, kClassName, parent, id, rc, WS_CLIPCHILDREN);
}

bool CProgTypeSubPage::OwnerReady() const { return m_pOwner && m_pOwner->m_hWnd; }

CBtnSkin* CProgTypeSubPage::AddKey(UINT id, int x, int y, int bitmap, bool common, bool shown) {
  if (!OwnerReady()) return nullptr;
  HMODULE lib = common ? m_pOwner->CommonLibrary() : m_pOwner->PageLibrary();
  fw::CBitmap strip = tbx_pictures::Load(lib, bitmap);
  auto* key = new CBtnSkin(id);
  if (!key->CreateStates(strip.Detach(), 4, WS_CHILD | (shown ? WS_VISIBLE : 0), this, id, x, y)) {
    delete key;
    return nullptr;
  }
  HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr;
  if (font) key->SetFont(font, FALSE);
  m_keys.push_back(key);
  return key;
}

CWndProgTypePanel* CProgTypeSubPage::AddPanel(UINT id, core::PtPanelEditor* editor, const RECT& rc, int originX,
                                              int originY) {
  if (!OwnerReady() || !editor) return nullptr;
  auto* panel = new CWndProgTypePanel(editor, m_pOwner, originX, originY);
  if (!panel->Create(this, id, rc)) {
    delete panel;
    return nullptr;
  }
  if (!editor->Painted()) editor->ShowText("", false);
  m_panels.push_back(panel);
  return panel;
}

CWndProgTypePanel* CProgTypeSubPage::AddOwnPanel(UINT id, uint16_t kind, uint16_t tag, const RECT& rc, int originX,
                                                 int originY) {
  if (!OwnerReady()) return nullptr;
  auto* panel = new CWndProgTypePanel(id, kind, tag, m_pOwner, originX, originY);
  if (!panel->Create(this, id, rc)) {
    delete panel;
    return nullptr;
  }
  panel->Editor().ShowText("", false);
  m_panels.push_back(panel);
  return panel;
}

CBtnSkin* CProgTypeSubPage::Key(UINT id) const {
  for (CBtnSkin* k : m_keys)
    if (k && k->m_hWnd && static_cast<UINT>(::GetDlgCtrlID(k->m_hWnd)) == id) return k;
  return nullptr;
}

CWndProgTypePanel* CProgTypeSubPage::Panel(UINT id) const {
  for (CWndProgTypePanel* p : m_panels)
    if (p && p->m_hWnd && static_cast<UINT>(::GetDlgCtrlID(p->m_hWnd)) == id) return p;
  return nullptr;
}

void CProgTypeSubPage::ShowKey(UINT id, bool shown, bool enabled) {
  CBtnSkin* key = Key(id);
  if (!key) return;
  key->m_bEnabled = enabled ? TRUE : FALSE;
  key->EnableWindow(enabled ? TRUE : FALSE);
  key->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

void CProgTypeSubPage::SyncPanels() {
  for (CWndProgTypePanel* p : m_panels)
    if (p && p->m_hWnd) p->Sync();
}

void CProgTypeSubPage::PostClose(WPARAM wParam, LPARAM code) const {
  if (m_hWnd) ::PostMessageW(GetParent(), kClosedMessage, wParam, code);
}

void CProgTypeSubPage::DestroyChildren() {
  for (CBtnSkin*& k : m_keys) fw::DestroyAndDelete(k);
  for (CWndProgTypePanel*& p : m_panels) fw::DestroyAndDelete(p);
  m_keys.clear();
  m_panels.clear();
}

LRESULT CProgTypeSubPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      if (!OwnerReady()) {
        ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
        return 0;
      }
      m_bCreated = true;
      OnCreatePage();
      SyncPanels();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) {
        fw::CBrush fill(CPanelDialog::kPanelFill);
        ::FillRect(dc, &rc, fill);
        if (!m_bCreated) return;
        fw::CBitmap background = tbx_pictures::Load(m_pOwner->PageLibrary(), m_nBackground);
        tbx_pictures::Draw(dc, background, 0, 0);
        OnPaintOver(dc);
      });
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && m_bCreated) {
        OnKey(LOWORD(wParam));
        SyncPanels();
        return 0;
      }
      break;
    case WM_VALUE_EDIT:
      if (m_bCreated) OnValueEdit(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam));
      SyncPanels();
      return 0;
    case WM_VALUE_ENTERED:
      if (m_bCreated) OnValueEntered(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam));
      SyncPanels();
      return 0;
    case kClosedMessage:
      OnChildClosed(wParam, lParam);
      SyncPanels();
      return 0;
    case WM_DESTROY:
      OnDestroyPage();
      DestroyChildren();
      break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
