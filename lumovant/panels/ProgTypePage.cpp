#include "panels/ProgTypePage.h"

#include "Gdi.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypeBasic.h"
#include "panels/ProgTypeConfig.h"
#include "panels/ProgTypeProgram.h"
#include "panels/TBXPictures.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoProgTypePage";

}  // namespace

CProgTypePage* MakeProgTypePage(uint16_t page, CDlgProgTypeBase* owner) {
  switch (page) {
    case 0: return new CWndProgTypeBasic(owner);
    case 1: return new CWndProgTypeProgram(owner);
    case 2: return new CWndProgTypeConfig(owner);
    default: return nullptr;
  }
}

bool CreatePtChild(fw::CWnd* window, const wchar_t* className, fw::CWnd* parent, UINT id, const RECT& rc,
                   DWORD extraStyle) {
  if (!window || !fw::CWnd::RegisterClass(className, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW)))
    return false;
  return window->CreateEx(0, className, L"", WS_CHILD | WS_VISIBLE | extraStyle, rc.left, rc.top, rc.right - rc.left,
                          rc.bottom - rc.top, parent ? parent->m_hWnd : nullptr,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

bool CProgTypePage::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  return CreatePtChild(this, kClassName, parent, id, rc);
}

void CProgTypePage::OnPaint(HDC dc) {
  RECT rc{};
  GetClientRect(&rc);
  fw::CBrush fill(CPanelDialog::kPanelFill);
  ::FillRect(dc, &rc, fill);
  if (!m_pOwner) return;
  fw::CBitmap background = tbx_pictures::Load(m_pOwner->PageLibrary(), 101);
  tbx_pictures::Draw(dc, background, 0, 0);
}

LRESULT CProgTypePage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->LoadPageResourceDll(m_nPage);
      OnCreatePage();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT&) { OnPaint(dc); }); return 0;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
