#include "skin/BtnSkin.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>

namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr DWORD kFixedStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

UINT DrawTextFormat(core::CaptionFormat f) {
  switch (f) {
    case core::CaptionFormat::kCenteredLine: return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    case core::CaptionFormat::kLeftLine: return DT_VCENTER | DT_SINGLELINE;
    case core::CaptionFormat::kCenteredTopLines: return DT_CENTER;
  }
  return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

// A strip drawn at every paint is kept as a top-down 32-bit DIB section with
// the same pixels: putting a device-dependent bitmap into a DC makes the
// system check it against the display each time (under Wine several round
// trips to the window server), and such a DIB section can be copied from in
// place (fw::TransparentCopy). Takes ownership; keeps the strip as it is
// when no copy can be made.
HBITMAP AsPaintStrip(HBITMAP bmp) {
  if (!bmp) return bmp;
  BITMAP bm{};
  if (!::GetObjectW(bmp, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0) return bmp;
  const int w = bm.bmWidth, h = std::abs(bm.bmHeight);
  HBITMAP copy = fw::CreatePaintBitmap(nullptr, w, h);
  HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
  bool done = false;
  if (copy && from && to) {
    HGDIOBJ oldFrom = ::SelectObject(from, bmp), oldTo = ::SelectObject(to, copy);
    done = oldFrom && oldTo && ::BitBlt(to, 0, 0, w, h, from, 0, 0, SRCCOPY);
    if (oldFrom) ::SelectObject(from, oldFrom);
    if (oldTo) ::SelectObject(to, oldTo);
  }
  if (from) ::DeleteDC(from);
  if (to) ::DeleteDC(to);
  if (!done) {
    if (copy) ::DeleteObject(copy);
    return bmp;
  }
  ::DeleteObject(bmp);
  return copy;
}

}  // namespace

core::BtnVariant CBtnSkin::s_defaultVariant = core::BtnVariant::Main;

void CBtnSkin::SetDefaultVariant(core::BtnVariant variant) { s_defaultVariant = variant; }
core::BtnVariant CBtnSkin::GetDefaultVariant() { return s_defaultVariant; }

CBtnSkin::CBtnSkin(UINT nID) : m_nID(nID) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (COLORREF& c : m_crStateFill) c = face;
  SetVariant(s_defaultVariant);
}

CBtnSkin::~CBtnSkin() {
  // A shape the window never took over is still ours.
  if (m_hRgn) ::DeleteObject(m_hRgn);
}

void CBtnSkin::SetVariant(core::BtnVariant variant) {
  m_variant = variant;
  m_strFontFace = core::BtnSkinLookFor(variant).fontFace;
}

UINT CBtnSkin::GetNotifyId() const { return core::BtnSkinLookFor(m_variant).notifyWithZeroId ? 0 : m_nID; }

BOOL CBtnSkin::Create(UINT nBitmapID, DWORD dwStyle, fw::CWnd* pParentWnd, UINT nID, int x, int y) {
  m_nBitmapID = nBitmapID;
  m_nStates = 4;
  m_pParentWnd = pParentWnd;
  m_bClipToRegion = TRUE;
  fw::CBitmap strip(static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nBitmapID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  BuildShape(strip);
  return CreateButtonWindow(dwStyle, pParentWnd, nID, x, y);
}

BOOL CBtnSkin::CreateStates(HBITMAP hStrip, int nStates, DWORD dwStyle, fw::CWnd* pParentWnd, UINT nID, int x, int y) {
  m_bmpStrip.Reset(AsPaintStrip(hStrip));
  m_nBitmapID = 0;
  m_nStates = core::ClampBtnStates(nStates);
  m_pParentWnd = pParentWnd;
  m_bClipToRegion = TRUE;
  BuildShape(m_bmpStrip);
  return CreateButtonWindow(dwStyle, pParentWnd, nID, x, y);
}

void CBtnSkin::BuildShape(HBITMAP strip) {
  if (m_hRgn) ::DeleteObject(m_hRgn);
  m_hRgn = nullptr;
  m_rcRgnBox = RECT{};
  m_ptImage = POINT{};
  m_nStateWidth = m_nStateHeight = 0;
  BITMAP bm{};
  if (!strip || !::GetObjectW(strip, sizeof(bm), &bm)) return;
  const int w = bm.bmWidth;
  const int h = std::abs(bm.bmHeight);
  m_nStateWidth = core::BtnStateWidth(w, m_nStates);
  m_nStateHeight = h;
  HRGN all = CSkinCommon::BitmapToRegion(strip);
  if (!all) return;
  // Keep only the first image's opaque pixels.
  fw::CRgn rest(::CreateRectRgn(m_nStateWidth, 0, w + m_nStateWidth, h));
  int kind = rest ? ::CombineRgn(all, all, rest, RGN_DIFF) : ERROR;
  RECT box{};
  if (kind == ERROR || kind == NULLREGION || ::GetRgnBox(all, &box) == NULLREGION) {
    ::DeleteObject(all);
    return;
  }
  ::OffsetRgn(all, -box.left, -box.top);
  m_hRgn = all;
  m_rcRgnBox = RECT{0, 0, box.right - box.left, box.bottom - box.top};
  m_ptImage = POINT{-box.left, -box.top};
}

BOOL CBtnSkin::CreateButtonWindow(DWORD dwStyle, fw::CWnd* pParentWnd, UINT nID, int x, int y) {
  if (core::BtnSkinLookFor(m_variant).fixedStyle) dwStyle = kFixedStyle;
  RECT rc = m_rcRgnBox;
  ::OffsetRect(&rc, x, y);
  if (!CreateControl(L"BUTTON", L"", dwStyle | BS_OWNERDRAW, rc, pParentWnd, nID)) return FALSE;
  // The window owns its shape from here on; draws fetch a copy of it.
  if (m_hRgn && ::SetWindowRgn(m_hWnd, m_hRgn, TRUE)) m_hRgn = nullptr;
  return TRUE;
}

void CBtnSkin::SetCaption(const std::wstring& text, int left, int top, int right, int bottom, COLORREF crText,
                          int nPointSize, BOOL bBold, BOOL bTwoLines, BOOL bCenter) {
  m_strCaption = text.substr(0, core::kBtnCaptionMax);
  // Only the text up to a zero counts, as with any window text.
  m_strCaption.resize(wcsnlen(m_strCaption.c_str(), m_strCaption.size()));
  m_rcCaption = RECT{left, top, right, bottom};
  m_crCaption = crText;
  m_nCaptionPoints = nPointSize;
  m_bCaptionBold = bBold;
  m_bCaptionTwoLines = bTwoLines;
  m_bCaptionCenter = bCenter;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CBtnSkin::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_DRAWITEM || !lParam) return false;
  DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  return true;
}

void CBtnSkin::DrawItem(const DRAWITEMSTRUCT* dis) {
  const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  m_bEnabled = disabled ? FALSE : TRUE;
  const core::BtnState state = core::BtnStateFromItem(disabled, (dis->itemState & ODS_SELECTED) != 0, m_bHover);
  const int cx = m_rcRgnBox.right, cy = m_rcRgnBox.bottom;
  if (cx <= 0 || cy <= 0) return;  // no shape: nothing to draw

  fw::CMemDC mem(dis->hDC, cx, cy);
  if (!mem.IsValid()) return;
  fw::CRgn rgn(::CreateRectRgn(0, 0, 0, 0));
  const bool haveRgn = rgn && ::GetWindowRgn(m_hWnd, rgn) != ERROR;

  ::FillRect(mem, &m_rcRgnBox, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  {
    fw::CBrush fill(m_crStateFill[state]);
    if (haveRgn)
      ::FillRgn(mem, rgn, fill);
    else
      ::FillRect(mem, &m_rcRgnBox, fill);
  }

  fw::CBitmap reloaded;
  HBITMAP strip = m_bmpStrip;
  if (m_nBitmapID) {
    reloaded.Reset(static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nBitmapID),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    strip = reloaded;
  }
  if (strip && m_nStateWidth > 0 && m_nStateHeight > 0) {
    const core::SkinRect cell =
        core::BtnStripCell(core::BtnStripImage(m_nStates, state, m_variant), m_nStateWidth, m_nStateHeight);
    // A transparent copy leaves the strip untouched, so every draw sees the
    // key colour again.
    const RECT from{cell.left, cell.top, cell.left + m_nStateWidth, cell.top + m_nStateHeight};
    HDC src = fw::TransparentCopy(mem.Bitmap(), m_ptImage.x, m_ptImage.y, strip, from, kKeyColour)
                  ? nullptr
                  : ::CreateCompatibleDC(mem);
    if (src) {
      {
        fw::CSelectObject sel(src, strip);
        ::GdiTransparentBlt(mem, m_ptImage.x, m_ptImage.y, m_nStateWidth, m_nStateHeight, src, cell.left, cell.top,
                            m_nStateWidth, m_nStateHeight, kKeyColour);
      }
      ::DeleteDC(src);
    }
  }
  m_nLastState = state;

  DrawCaption(mem);

  const int saved = ::SaveDC(dis->hDC);
  if (m_bClipToRegion && haveRgn) ::SelectClipRgn(dis->hDC, rgn);
  ::BitBlt(dis->hDC, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
  ::RestoreDC(dis->hDC, saved);
}

void CBtnSkin::DrawCaption(HDC dc) const {
  const core::SkinRect rc{m_rcCaption.left, m_rcCaption.top, m_rcCaption.right, m_rcCaption.bottom};
  const auto pieces = core::PlanBtnCaption(m_strCaption, rc, m_bCaptionTwoLines != FALSE, m_bCaptionCenter != FALSE);
  if (pieces.empty()) return;
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lstrcpynW(lf.lfFaceName, m_strFontFace.c_str(), LF_FACESIZE);
  lf.lfHeight = -::MulDiv(m_nCaptionPoints, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
  if (m_bCaptionBold) lf.lfWeight = FW_BOLD;
  fw::CFont font;
  font.Reset(::CreateFontIndirectW(&lf));
  if (!font) return;
  fw::CSelectObject sel(dc, font);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, m_crCaption);
  for (const core::CaptionPiece& p : pieces) {
    RECT r{p.rect.left, p.rect.top, p.rect.right, p.rect.bottom};
    ::DrawTextW(dc, m_strCaption.c_str() + p.begin, static_cast<int>(p.length), &r, DrawTextFormat(p.format));
  }
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
}

void CBtnSkin::Notify(UINT msg, WPARAM wParam) const {
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (parent) ::PostMessageW(parent, msg, wParam, static_cast<LPARAM>(GetNotifyId()));
}

void CBtnSkin::StartHoverTracking() {
  if (!::IsWindowEnabled(m_hWnd)) {
    m_bHover = false;
    return;
  }
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof(t);
  t.dwFlags = TME_HOVER | TME_LEAVE;
  t.hwndTrack = m_hWnd;
  t.dwHoverTime = 10;
  ::TrackMouseEvent(&t);
}

void CBtnSkin::RedrawNow() { ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CBtnSkin::OnLButtonDown() {
  HWND self = m_hWnd;
  Default();  // captures the mouse and shows the button pressed
  if (FromHandle(self) != this) return;
  m_bLeaveReleased = FALSE;
  m_bPressed = true;
  Notify(WM_KEY_STATE, 1);
}

void CBtnSkin::OnLButtonUp() {
  HWND self = m_hWnd;
  Default();  // sends BN_CLICKED when released over the button
  // The parent may have destroyed the button while handling the click.
  if (FromHandle(self) != this) return;
  m_bLeaveReleased = FALSE;
  m_bPressed = false;
  Notify(WM_KEY_STATE, 0);
  StartHoverTracking();
}

void CBtnSkin::OnMouseMove(UINT, POINT pt) {
  if (!m_bPressed) {
    StartHoverTracking();
  } else if (!m_bLeaveReleased) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The right and bottom edges still count as on the button.
    const bool outside = pt.x < rc.left || pt.y < rc.top || pt.x > rc.right || pt.y > rc.bottom;
    if (outside) {
      Notify(WM_KEY_STATE, 0);
      m_bLeaveReleased = TRUE;
    }
  }
  HWND self = m_hWnd;
  Default();
  if (FromHandle(self) == this) Notify(WM_SKINBTN_MOVE, 0);
}

LRESULT CBtnSkin::OnMouseHover() {
  if (!m_bHoverArmed) return 1;
  m_bHoverArmed = FALSE;
  if (!m_bHover) {
    m_bHover = true;
    RedrawNow();
  }
  return 0;
}

void CBtnSkin::OnMouseLeave() {
  m_bHoverArmed = TRUE;
  m_bHover = false;
  RedrawNow();
  Notify(WM_SKINBTN_LEAVE, 0);
}

LRESULT CBtnSkin::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:  // the draw covers the whole shape
      return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(); return 0;
    case WM_LBUTTONDBLCLK:
      // The second click of a double click presses the button like a single
      // one; it is no press of ours, so no WM_KEY_STATE 1 for it.
      return DefaultProc(WM_LBUTTONDOWN, wParam, lParam);
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEHOVER: return OnMouseHover();
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
