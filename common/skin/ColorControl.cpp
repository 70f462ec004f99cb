#include "skin/ColorControl.h"

CColorControl::CColorControl()
    : m_crText(RGB(0, 0, 0)), m_crBack(RGB(255, 255, 255)), m_backBrush(RGB(255, 255, 255)) {}

CColorControl::~CColorControl() = default;

void CColorControl::SetColors(COLORREF crText, COLORREF crBack) {
  m_crText = crText;
  m_crBack = crBack;
  m_backBrush.Reset(::CreateSolidBrush(crBack));
}

HBRUSH CColorControl::CtlColor(HDC dc) const {
  ::SetTextColor(dc, m_crText);
  ::SetBkColor(dc, m_crBack);
  return m_backBrush;
}
