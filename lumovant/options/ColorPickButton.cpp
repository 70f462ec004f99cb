#include "options/ColorPickButton.h"

#include <commdlg.h>

#include <vector>

namespace {

// The palette, row by row of the seven columns.
const COLORREF kPalette[] = {
    RGB(0, 0, 0),     RGB(128, 128, 128), RGB(128, 0, 0),     RGB(128, 128, 0),   RGB(0, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128), RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 0, 0),     RGB(255, 255, 0), RGB(0, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(30, 30, 30),    RGB(200, 200, 200), RGB(255, 128, 0), RGB(255, 50, 50),
    RGB(0, 255, 255), RGB(0, 128, 128),   RGB(128, 64, 0),
};
constexpr int kPaletteCount = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
constexpr UINT kCmdAutomatic = 1;
constexpr UINT kCmdOther = 2;
constexpr UINT kCmdPalette = 100;

HBITMAP Swatch(COLORREF color, int w, int h) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  RECT rc{0, 0, w, h};
  HBRUSH edge = ::CreateSolidBrush(RGB(90, 90, 90));
  ::FillRect(dc, &rc, edge);
  ::DeleteObject(edge);
  ::InflateRect(&rc, -1, -1);
  HBRUSH fill = ::CreateSolidBrush(color);
  ::FillRect(dc, &rc, fill);
  ::DeleteObject(fill);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return bmp;
}

}  // namespace

bool CColorPickButton::Create(const wchar_t* text, const RECT& rc, fw::CWnd* parent, UINT id) {
  if (IsWindow()) return true;
  return CreateControl(L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rc, parent, id);
}

void CColorPickButton::EnableAutomatic(const wchar_t* label, COLORREF defaultColor) {
  m_strAutomatic = label;
  m_default = defaultColor;
}

void CColorPickButton::SetColor(COLORREF color) {
  m_color = color;
  m_bAutomatic = color == m_default;
  if (IsWindow()) Invalidate(FALSE);
}

void CColorPickButton::Choose(COLORREF color, bool automatic) {
  m_color = automatic ? m_default : color;
  m_bAutomatic = automatic;
  if (IsWindow()) Invalidate(FALSE);
  const HWND parent = GetParent();
  if (parent)
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), kColorChanged),
                   reinterpret_cast<LPARAM>(m_hWnd));
}

void CColorPickButton::ShowChoices() {
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  std::vector<HBITMAP> swatches;
  swatches.push_back(Swatch(m_default, 14, 14));
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_STATE;
  item.wID = kCmdAutomatic;
  item.dwTypeData = &m_strAutomatic[0];
  item.hbmpItem = swatches.back();
  item.fState = m_bAutomatic ? MFS_CHECKED : 0;
  ::InsertMenuItemW(menu, 0, TRUE, &item);
  ::AppendMenuW(menu, MF_STRING, kCmdOther, m_strOther.c_str());
  // The palette: one menu column per palette column.
  const int rows = (kPaletteCount + m_nColumns - 1) / m_nColumns;
  for (int c = 0; c < m_nColumns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const int i = r * m_nColumns + c;
      if (i >= kPaletteCount) continue;
      swatches.push_back(Swatch(kPalette[i], 18, 14));
      const UINT flags =
          MF_BITMAP | (r == 0 ? MF_MENUBARBREAK : 0) | (!m_bAutomatic && kPalette[i] == m_color ? MF_CHECKED : 0);
      ::AppendMenuW(menu, flags, kCmdPalette + static_cast<UINT>(i), reinterpret_cast<LPCWSTR>(swatches.back()));
    }
  }
  RECT rc;
  GetWindowRect(&rc);
  const UINT cmd = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, rc.left, rc.bottom, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  for (HBITMAP b : swatches) ::DeleteObject(b);
  if (cmd == kCmdAutomatic)
    Choose(m_default, true);
  else if (cmd == kCmdOther)
    ChooseOther();
  else if (cmd >= kCmdPalette && cmd < kCmdPalette + kPaletteCount)
    Choose(kPalette[cmd - kCmdPalette], false);
}

void CColorPickButton::ChooseOther() {
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = m_hWnd;
  cc.rgbResult = m_color;
  cc.lpCustColors = m_custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (::ChooseColorW(&cc)) Choose(cc.rgbResult, false);
}

void CColorPickButton::Draw(const DRAWITEMSTRUCT& dis) const {
  RECT rc = dis.rcItem;
  const bool pressed = (dis.itemState & ODS_SELECTED) != 0;
  ::DrawFrameControl(dis.hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  RECT swatch{rc.left + 4, rc.top + 4, rc.left + 34, rc.bottom - 4};
  HBRUSH fill = ::CreateSolidBrush(m_color);
  ::FillRect(dis.hDC, &swatch, fill);
  ::DeleteObject(fill);
  ::FrameRect(dis.hDC, &swatch, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  RECT text{swatch.right + 6, rc.top, rc.right - 14, rc.bottom};
  const std::wstring label = m_bAutomatic ? m_strAutomatic : std::wstring();
  wchar_t own[64] = {};
  ::GetWindowTextW(m_hWnd, own, 64);
  ::SetBkMode(dis.hDC, TRANSPARENT);
  ::SetTextColor(dis.hDC, ::GetSysColor((dis.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  HGDIOBJ old = ::SelectObject(dis.hDC, reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  ::DrawTextW(dis.hDC, label.empty() ? own : label.c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SelectObject(dis.hDC, old);
  // The drop-down mark.
  POINT tri[3] = {{rc.right - 12, rc.top + 8}, {rc.right - 4, rc.top + 8}, {rc.right - 8, rc.top + 12}};
  HGDIOBJ oldBrush = ::SelectObject(dis.hDC, ::GetStockObject(BLACK_BRUSH));
  ::Polygon(dis.hDC, tri, 3);
  ::SelectObject(dis.hDC, oldBrush);
  if (dis.itemState & ODS_FOCUS) {
    RECT focus = rc;
    ::InflateRect(&focus, -2, -2);
    ::DrawFocusRect(dis.hDC, &focus);
  }
}

bool CColorPickButton::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    ShowChoices();
    *result = 0;
    return true;
  }
  return fw::CWnd::OnChildNotify(msg, wParam, lParam, result);
}

LRESULT CColorPickButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kMsgChoose) {
    Choose(static_cast<COLORREF>(wParam), lParam == 1);
    return 0;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
