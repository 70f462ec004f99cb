#include "skin/XPGroupBox.h"

#include <windowsx.h>

#include "skin/control_layout.h"

CXPGroupBox::CXPGroupBox(fw::CWnd* pNotifyWnd)
    : m_pNotifyWnd(pNotifyWnd),
      m_crFill(::GetSysColor(COLOR_BTNFACE)),
      m_crFill2(::GetSysColor(COLOR_BTNFACE)),
      m_crCaption(::GetSysColor(COLOR_WINDOWTEXT)) {}

BOOL CXPGroupBox::Create(LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id) {
  // The icon style keeps the button from drawing a text of its own. The box
  // draws only its frame and caption; transparent, it lets a parent that
  // clips its children still paint the background inside it.
  if (!CreateControl(L"BUTTON", text ? text : L"", style | BS_ICON, rc, parent, id, WS_EX_TRANSPARENT)) return FALSE;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  ::GetObjectW(font, sizeof(m_logFont), &m_logFont);
  RemakeFont();
  return TRUE;
}

void CXPGroupBox::RemakeFont() { m_font.Reset(::CreateFontIndirectW(&m_logFont)); }

void CXPGroupBox::Refresh() {
  if (!m_hWnd) return;
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  RECT rc;
  ::GetWindowRect(m_hWnd, &rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  ::InvalidateRect(parent, &rc, TRUE);
  ::UpdateWindow(parent);
}

CXPGroupBox& CXPGroupBox::SetBorderColor(COLORREF crBorder) {
  m_crBorder = crBorder;
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetCaptionColor(COLORREF crCaption) {
  m_crCaption = crCaption;
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetBackgroundColor(COLORREF crFill, COLORREF crFill2) {
  m_crFill = crFill;
  m_crFill2 = crFill2;
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetBackgroundColor(COLORREF crFill) { return SetBackgroundColor(crFill, crFill); }

CXPGroupBox& CXPGroupBox::SetCaptionStyle(int nStyle) {
  m_nCaptionStyle = nStyle;
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetText(LPCWSTR text) {
  if (m_hWnd) {
    m_strCaption = L" " + std::wstring(text ? text : L"") + L" ";
    Refresh();
  }
  return *this;
}

CXPGroupBox& CXPGroupBox::SetFontBold(BOOL bBold) {
  m_logFont.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
  RemakeFont();
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetFontName(const std::wstring& face, BYTE charset) {
  // At most 31 characters and the terminating zero.
  lstrcpynW(m_logFont.lfFaceName, face.c_str(), LF_FACESIZE);
  m_logFont.lfCharSet = charset;
  RemakeFont();
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetFontUnderline(BYTE bUnderline) {
  m_logFont.lfUnderline = bUnderline;
  RemakeFont();
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetFontItalic(BYTE bItalic) {
  m_logFont.lfItalic = bItalic;
  RemakeFont();
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetFontSize(int nPoints) {
  fw::CFont point;
  LOGFONTW lf{};
  if (point.CreatePointFont(nPoints * 10, m_logFont.lfFaceName) && ::GetObjectW(point, sizeof(lf), &lf)) {
    m_logFont.lfHeight = lf.lfHeight;
    m_logFont.lfWidth = lf.lfWidth;
    RemakeFont();
  }
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetFont(LOGFONTW lf) {
  m_logFont = lf;
  RemakeFont();
  Refresh();
  return *this;
}

CXPGroupBox& CXPGroupBox::SetAlignment(int nAlign) {
  m_nAlign = core::ClampGroupAlign(nAlign);
  Refresh();
  return *this;
}

void CXPGroupBox::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  Draw(dc);
}

void CXPGroupBox::Draw(HDC dc) {
  const int saved = ::SaveDC(dc);
  DrawFrame(dc);
  ::RestoreDC(dc, saved);
}

void CXPGroupBox::DrawFrame(HDC dc) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const core::SkinRect box{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  HGDIOBJ font = m_font ? static_cast<HGDIOBJ>(m_font) : ::GetStockObject(SYSTEM_FONT);
  fw::CSelectObject selFont(dc, font);

  if (m_strCaption.empty()) {
    const int len = ::GetWindowTextLengthW(m_hWnd);
    if (len > 0) {
      std::wstring text(static_cast<size_t>(len) + 1, L'\0');
      text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, &text[0], len + 1)));
      if (!text.empty()) m_strCaption = L" " + text + L" ";
    }
  }
  SIZE ext{0, 0};
  if (!m_strCaption.empty())
    ::GetTextExtentPoint32W(dc, m_strCaption.c_str(), static_cast<int>(m_strCaption.size()), &ext);
  const core::GroupBoxLayout layout = core::PlanGroupBox(box, ext.cx, ext.cy, m_nAlign);

  {
    fw::CPen pen(PS_SOLID, 2, m_crBorder);
    fw::CSelectObject selPen(dc, pen);
    fw::CSelectObject selBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc, layout.frame.left, layout.frame.top, layout.frame.right, layout.frame.bottom, 10, 10);
  }
  if (m_strCaption.empty()) return;
  RECT cap{layout.caption.left, layout.caption.top, layout.caption.right, layout.caption.bottom};
  ::IntersectClipRect(dc, cap.left, cap.top, cap.right, cap.bottom);
  fw::CBrush fill(m_crFill);
  ::FillRect(dc, &cap, fill);  // cuts the frame line under the caption
  ::SetTextColor(dc, m_crCaption);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextW(dc, m_strCaption.c_str(), static_cast<int>(m_strCaption.size()), &cap,
              DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  ::SetBkMode(dc, oldMode);
}

LRESULT CXPGroupBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT:  // the same picture into the caller's DC
      if (wParam) Draw(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      // Passed on (in the box's client coordinates) so that a press on the
      // box acts as one on the window that asked for it; the button itself
      // is never pressed.
      if (m_pNotifyWnd && m_pNotifyWnd->m_hWnd) ::SendMessageW(m_pNotifyWnd->m_hWnd, WM_LBUTTONDOWN, wParam, lParam);
      return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
