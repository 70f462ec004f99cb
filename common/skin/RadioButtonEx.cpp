#include "skin/RadioButtonEx.h"

#include <windowsx.h>

#include <string>

#include "Gdi.h"
#include "skin/control_layout.h"

namespace {

core::SkinRect ToSkin(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const core::SkinRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

BOOL CRadioButtonEx::Create(LPCWSTR caption, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id) {
  // The low five bits hold the button type (and a reserved bit): the lamp is
  // always drawn by its owner.
  const DWORD drawn = (style & ~DWORD{0x1F}) | BS_OWNERDRAW;
  if (!CreateControl(L"BUTTON", caption ? caption : L"", drawn, rc, parent, id)) return FALSE;
  m_dwStyle = static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
  return TRUE;
}

BOOL CRadioButtonEx::SetIcons(HICON hOn, HICON hOff, HICON hDisabled) {
  m_hIconOn = hOn;
  m_hIconOff = hOff;
  m_hIconDisabled = hDisabled;
  m_nIconSize = 0;
  ICONINFO info{};
  if (!hOn || !::GetIconInfo(hOn, &info)) {
    m_hIconOn = m_hIconOff = m_hIconDisabled = nullptr;
    return FALSE;
  }
  m_nIconSize = static_cast<int>(info.xHotspot) * 2;
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

void CRadioButtonEx::SetCheckState(int nCheck) {
  m_nCheck = nCheck;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CRadioButtonEx::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_DRAWITEM || !lParam) return false;
  DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  return true;
}

void CRadioButtonEx::DrawItem(const DRAWITEMSTRUCT* dis) {
  HDC dc = dis->hDC;
  m_bPressed = (dis->itemState & ODS_SELECTED) ? TRUE : FALSE;
  m_bDisabled = (dis->itemState & ODS_DISABLED) ? TRUE : FALSE;
  const RECT item = dis->rcItem;
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  {
    fw::CBrush back(m_crBack);
    fw::CPen edge(PS_SOLID, 1, m_crBack);
    fw::CSelectObject b(dc, back), p(dc, edge);
    ::Rectangle(dc, item.left, item.top, item.right, item.bottom);
  }

  const bool icons = m_hIconOn && m_hIconOff;
  const int side = icons ? m_nIconSize : m_nIndicatorSize;
  const core::LampLayout layout =
      core::PlanLamp(ToSkin(item), side, (m_dwStyle & BS_LEFTTEXT) != 0, icons, m_bPressed != FALSE);
  const RECT lamp = ToRect(layout.lamp);
  if (icons) {
    HICON icon = m_bDisabled ? m_hIconDisabled : (m_nCheck ? m_hIconOn : m_hIconOff);
    if (icon)
      ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, lamp.left, lamp.top, side, side, DST_ICON);
  } else {
    fw::CBrush fill(m_bDisabled ? ::GetSysColor(COLOR_BTNSHADOW) : (m_nCheck ? m_crLampOn : m_crLampOff));
    fw::CPen outer(PS_SOLID, 1, RGB(0, 0, 0));
    fw::CPen inner(PS_SOLID, 1, m_crLampOff);
    fw::CSelectObject b(dc, fill);
    {
      fw::CSelectObject p(dc, outer);
      ::Ellipse(dc, lamp.left, lamp.top, lamp.right, lamp.bottom);
    }
    fw::CSelectObject p(dc, inner);
    ::Ellipse(dc, lamp.left + 1, lamp.top + 1, lamp.right - 1, lamp.bottom - 1);
  }
  DrawCaption(dc, ToRect(layout.caption));
  ::SetBkMode(dc, oldMode);
}

void CRadioButtonEx::DrawCaption(HDC dc, const RECT& area) const {
  const int len = ::GetWindowTextLengthW(m_hWnd);
  if (len <= 0) return;
  std::wstring text(static_cast<size_t>(len) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, &text[0], len + 1)));
  if (text.empty()) return;

  core::LampAlign align = core::LampAlign::kLeft;
  UINT format = DT_LEFT;
  if ((m_dwStyle & BS_CENTER) == BS_CENTER) {
    align = core::LampAlign::kCenter;
    format = DT_CENTER;
  } else if (m_dwStyle & BS_RIGHT) {
    align = core::LampAlign::kRight;
    format = DT_RIGHT;
  }
  format |= DT_VCENTER | DT_WORDBREAK;

  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  RECT measured = area;
  ::DrawTextW(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
  RECT r = ToRect(core::PlaceLampCaption(ToSkin(area), measured.right - measured.left, measured.bottom - measured.top,
                                         align, m_bPressed != FALSE));
  if (m_bDisabled) {
    // Embossed: a light copy 1 pixel down and right under the shadow text.
    RECT light = r;
    ::OffsetRect(&light, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
    ::DrawTextW(dc, text.c_str(), -1, &light, format);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW));
    ::DrawTextW(dc, text.c_str(), -1, &r, format);
  } else {
    ::SetTextColor(dc, (m_bHover || m_bPressed) ? m_crTextHot : (m_nCheck ? m_crTextOn : m_crText));
    ::SetBkColor(dc, m_crBack);
    ::DrawTextW(dc, text.c_str(), -1, &r, format);
  }
  if (oldFont) ::SelectObject(dc, oldFont);
}

void CRadioButtonEx::OnMouseMove(WPARAM flags, POINT pt) {
  if ((flags & MK_LBUTTON) && !m_bHover) return;
  POINT screen = pt;
  ::ClientToScreen(m_hWnd, &screen);
  if (::WindowFromPoint(screen) == m_hWnd) {
    if (!m_bHover) {
      m_bHover = TRUE;
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      TRACKMOUSEEVENT t{};
      t.cbSize = sizeof(t);
      t.dwFlags = TME_LEAVE;
      t.hwndTrack = m_hWnd;
      ::TrackMouseEvent(&t);
    }
  } else if (m_bHover) {
    m_bHover = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  Default();
}

LRESULT CRadioButtonEx::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:  // switched by the program only
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSELEAVE:
      m_bHover = FALSE;
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      return 0;
    case BM_SETCHECK:
      m_nCheck = core::LampCheckFromWParam(static_cast<unsigned long long>(wParam));
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return 1;
    case BM_GETCHECK: return m_nCheck;
    case WM_DESTROY: m_hIconOn = m_hIconOff = m_hIconDisabled = nullptr; return Default();
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
