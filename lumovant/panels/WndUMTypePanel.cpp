#include "panels/WndUMTypePanel.h"

#include "Gdi.h"

namespace {

const wchar_t kClassName[] = L"LumoUmValue";

}  // namespace

int DrawUmBitmap(HDC dc, HMODULE lib, int id, int x, int y) {
  if (!lib || id <= 0) return 0;
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(lib, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return 0;
  BITMAP info{};
  ::GetObjectW(bmp, sizeof info, &info);
  HDC mem = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(dc, x, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::DeleteObject(bmp);
  return info.bmWidth;
}

CWndUMTypePanel::CWndUMTypePanel(uint16_t type, uint16_t style, int rightEdge, int top)
    : m_field(type, style), m_nRightEdge(rightEdge), m_nTop(top) {}

bool CWndUMTypePanel::Create(HWND parent, const RECT& rc, UINT id, HMODULE commonLibrary, IUmPanelOwner* owner) {
  m_hCommon = commonLibrary;
  m_pOwner = owner;
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  if (!CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))))
    return false;
  m_field.SetText(false, std::string());
  return true;
}

void CWndUMTypePanel::SetValue(double value) {
  m_field.SetValue(value);
  if (m_hWnd) Invalidate(FALSE);
}

void CWndUMTypePanel::SetText(bool active, const std::string& text) {
  m_field.SetText(active, text);
  if (m_hWnd) Invalidate(FALSE);
}

void CWndUMTypePanel::Paint(HDC dc, const RECT& rc) {
  const int backId = m_field.BackgroundId();
  if (!DrawUmBitmap(dc, m_hCommon, backId, 0, 0)) {
    const uint32_t c = m_field.FillColor();
    HBRUSH fill = ::CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    ::FillRect(dc, &rc, fill);
    ::DeleteObject(fill);
  }
  int right = m_nRightEdge > 0 ? m_nRightEdge : rc.right;
  const auto& ids = m_field.PlaceIds();
  // Right to left, each character at its own width; blanks take no room.
  for (int p = m_field.Places() - 1; p >= 0; --p) {
    if (ids[p] <= 0 || !m_hCommon) continue;
    HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(m_hCommon, MAKEINTRESOURCEW(ids[p]), IMAGE_BITMAP, 0, 0, 0));
    if (!bmp) continue;
    BITMAP info{};
    ::GetObjectW(bmp, sizeof info, &info);
    ::DeleteObject(bmp);
    right -= info.bmWidth;
    DrawUmBitmap(dc, m_hCommon, ids[p], right, m_nTop);
  }
}

void CWndUMTypePanel::OnClick() {
  if (!m_pOwner || !m_field.clickable || m_pOwner->IsSettingsLocked()) return;
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
  switch (m_field.ClickAction()) {
    case core::UmClick::kKeyPadMode0: m_pOwner->OpenKeyPad(0); break;
    case core::UmClick::kKeyPadMode1: m_pOwner->OpenKeyPad(1); break;
    case core::UmClick::kKeyPadMode2: m_pOwner->OpenKeyPad(2); break;
    case core::UmClick::kKeyPadForValue: m_pOwner->OpenKeyPadForValue(id, m_field.Value()); break;
    case core::UmClick::kValueBox:
      if (HWND owner = m_pOwner->OwnerWindow()) ::PostMessageW(owner, WM_USER + 24, 0, static_cast<LPARAM>(id));
      break;
    case core::UmClick::kNone: break;
  }
}

LRESULT CWndUMTypePanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) { Paint(dc, rc); }); return 0;
    case WM_LBUTTONDOWN:
      if (m_pOwner && m_pOwner->IsSettingsLocked()) return 0;
      break;
    case WM_LBUTTONUP: OnClick(); return 0;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
