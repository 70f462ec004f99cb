#include "panels/WndUMTypeGenSet.h"

namespace {

const wchar_t kClassName[] = L"LumoUmGenSet";

}  // namespace

std::unique_ptr<CBtnSkin> MakeUmKey(HMODULE library, int strip, fw::CWnd* parent, UINT id, int x, int y) {
  if (!library) return nullptr;
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(library, MAKEINTRESOURCEW(strip), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return nullptr;
  auto key = std::make_unique<CBtnSkin>(id);
  if (!key->CreateStates(bmp, 4, WS_CHILD | WS_VISIBLE, parent, id, x, y)) return nullptr;
  return key;
}

void ShowUmChoice(CBtnSkin* const* keys, int count, int current) {
  for (int i = 0; i < count; ++i) {
    CBtnSkin* key = keys[i];
    if (!key || !key->m_hWnd) continue;
    const BOOL enabled = i == current ? FALSE : TRUE;
    key->m_bEnabled = enabled;
    key->EnableWindow(enabled);
    key->Invalidate(FALSE);
  }
}

CWndUMTypeGenSet::~CWndUMTypeGenSet() {
  if (m_hWnd) DestroyWindow();
}

bool CWndUMTypeGenSet::Create(HWND parent, const RECT& rc, HMODULE pageLibrary) {
  m_hPage = pageLibrary;
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  if (!CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId))))
    return false;
  const POINT at[4] = {{129, 56}, {212, 56}, {129, 109}, {212, 109}};
  for (int i = 0; i < 4; ++i) m_keys[i] = MakeUmKey(pageLibrary, i % 2 ? 107 : 106, this, 3210 + i, at[i].x, at[i].y);
  return true;
}

void CWndUMTypeGenSet::Run(const core::um::Requests& requests) {
  for (const core::um::Request& r : requests)
    if (m_pOwner) m_pOwner->KeyPadRequest(r);
}

void CWndUMTypeGenSet::ShowKeys() {
  CBtnSkin* a[2] = {m_keys[0].get(), m_keys[1].get()};
  CBtnSkin* b[2] = {m_keys[2].get(), m_keys[3].get()};
  ShowUmChoice(a, 2, m_logic.SettingA());
  ShowUmChoice(b, 2, m_logic.SettingB());
}

void CWndUMTypeGenSet::OnReadReply(uint16_t kind, const core::um::Reply& reply) {
  const core::um::Requests next = m_logic.OnReply(kind, reply);
  ShowKeys();
  Run(next);
}

LRESULT CWndUMTypeGenSet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) {
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        DrawUmBitmap(dc, m_hPage, 101, 0, 0);
      });
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && m_pOwner) Run(m_logic.OnButton(LOWORD(wParam), m_pOwner->IsSettingsLocked()));
      return 0;
    case WM_USER + 1: return 0;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
