#include "panels/ProgTypeConfPage.h"

#include <cstdio>

#include "Gdi.h"
#include "app/LumovaApp.h"
#include "helpers/ProgramFolder.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePage.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoProgTypeConfPage";

}  // namespace

CProgTypeConfPage::~CProgTypeConfPage() {
  if (m_hWnd) DestroyWindow();
  DestroyChildren();
  if (m_hLibrary) ::FreeLibrary(m_hLibrary);
}

bool CProgTypeConfPage::Create(fw::CWnd* parent, UINT id, const RECT& rc, bool visible) {
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | (visible ? WS_VISIBLE : 0), rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

core::PtConfigHost CProgTypeConfPage::Host() const {
  core::PtConfigHost host;
  if (!m_pOwner || !m_pOwner->m_hWnd) return host;
  host.modelCode = m_pOwner->GetConstructedModelCode();
  host.hasWindow = true;
  host.rangeLow = m_pOwner->GetRangeLow();
  host.rangeHigh = m_pOwner->GetRangeHigh();
  host.fahrenheit = CDlgProgTypeBase::Fahrenheit();
  return host;
}

CBtnSkin* CProgTypeConfPage::MakeButton(UINT id, int bitmap, bool common, int states, int x, int y, bool visible) {
  if (!m_pOwner || !m_pOwner->m_hWnd) return nullptr;
  fw::CBitmap strip = tbx_pictures::Load(common ? m_pOwner->CommonLibrary() : m_hLibrary, bitmap);
  auto* button = new CBtnSkin(id);
  if (!button->CreateStates(strip.Detach(), states, WS_CHILD | (visible ? WS_VISIBLE : 0), this, id, x, y)) {
    delete button;
    return nullptr;
  }
  if (theApp.m_fontControl) button->SetFont(static_cast<HFONT>(theApp.m_fontControl), FALSE);
  m_buttons.push_back(button);
  return button;
}

CWndProgTypePanel* CProgTypeConfPage::MakePanel(const core::PtConfPanel& p, int originX, int originY,
                                                const core::PtRect& rc) {
  if (!p.exists) return nullptr;
  auto* panel = new CWndProgTypePanel(p.id, p.kind, p.tag, m_pOwner, originX, originY);
  if (!panel->Create(this, p.id, RECT{rc.left, rc.top, rc.right, rc.bottom})) {
    delete panel;
    return nullptr;
  }
  panel->Editor().SetEditable(true);
  panel->Editor().ShowText("", false);
  m_panels.push_back(panel);
  SyncPanel(panel, p);
  return panel;
}

void CProgTypeConfPage::SyncButton(CBtnSkin* button, const core::PtConfButton& state) {
  if (!button || !button->m_hWnd) return;
  button->m_bEnabled = state.enabled ? TRUE : FALSE;
  button->EnableWindow(state.enabled ? TRUE : FALSE);
  button->ShowWindow(state.shown ? SW_SHOWNA : SW_HIDE);
}

void CProgTypeConfPage::SyncPanel(CWndProgTypePanel* window, const core::PtConfPanel& p) {
  if (!window || !window->m_hWnd) return;
  core::PtPanelEditor& editor = window->Editor();
  if (p.boundsOn) editor.SetBounds(true, p.bounds.low, p.bounds.high);
  if (p.hasValue && (editor.DisplayText() != p.Text() || !editor.Painted())) editor.SetValue(p.value);
  window->ShowWindow(p.visible ? SW_SHOWNA : SW_HIDE);
  window->Sync();
}

void CProgTypeConfPage::PostClose(int32_t code) {
  HWND parent = GetParent();
  if (parent) ::PostMessageW(parent, WM_PAGE_REQUEST, 0, static_cast<LPARAM>(code));
}

void CProgTypeConfPage::EndOtherEntries(UINT id) {
  for (CWndProgTypePanel* panel : m_panels) {
    if (!panel->m_hWnd || panel->Editor().ControlId() == id || !panel->Editor().Editing()) continue;
    panel->Editor().SetEditMode(false);
    panel->Sync();
  }
}

void CProgTypeConfPage::DestroyChildren() {
  for (CBtnSkin*& button : m_buttons) fw::DestroyAndDelete(button);
  for (CWndProgTypePanel*& panel : m_panels) fw::DestroyAndDelete(panel);
  m_buttons.clear();
  m_panels.clear();
}

LRESULT CProgTypeConfPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      if (fw::CWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
      const std::wstring path = GetProgramFolder() + L"ResourceDLL\\FaceProgConfig.dll";
      m_hLibrary = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (!m_hLibrary) {
        wchar_t text[96];
        std::swprintf(text, 96, L"Can't Import Dll File : GetLastErrorCode : %d", static_cast<int>(::GetLastError()));
        ::MessageBoxW(m_hWnd, text, path.c_str(), MB_OK);
        return 0;  // the page stays, empty
      }
      OnCreatePage();
      Apply();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) {
        fw::CBrush fill(CPanelDialog::kPanelFill);
        ::FillRect(dc, &rc, fill);
        if (!m_hLibrary || m_nBackground == 0) return;
        fw::CBitmap background = tbx_pictures::Load(m_hLibrary, m_nBackground);
        tbx_pictures::Draw(dc, background, 0, 0);
      });
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        OnButton(LOWORD(wParam));
        Apply();
        return 0;
      }
      break;
    case WM_VALUE_EDIT:
      if (lParam == core::kPtEditStarted) EndOtherEntries(static_cast<UINT>(wParam));
      return 0;
    case WM_VALUE_ENTERED:
      OnValueEntered(static_cast<UINT>(wParam), static_cast<int32_t>(lParam));
      Apply();
      return 0;
    case WM_DESTROY: DestroyChildren(); break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
