#include "skin/DlgSkin.h"

#include <vector>

#include "helpers/ProgramFolder.h"
#include "skin/skin_layout.h"

namespace {

core::SkinRect ToSkin(const RECT& r) { return core::SkinRect{r.left, r.top, r.right, r.bottom}; }

bool IsTrackbar(HWND ctl) {
  wchar_t name[32] = {};
  return ctl && ::GetClassNameW(ctl, name, 32) > 0 && ::lstrcmpiW(name, L"msctls_trackbar32") == 0;
}

}  // namespace

CDlgSkin::CDlgSkin() : fw::CDialog(311) {
  LOGFONTW lf{};
  lf.lfHeight = 17;
  lf.lfWeight = 400;
  ::lstrcpynW(lf.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE);
  m_pTitleFont = new fw::CFont;
  m_pTitleFont->Reset(::CreateFontIndirectW(&lf));
}

CDlgSkin::~CDlgSkin() { FreeSkin(); }

void CDlgSkin::FreeSkin() {
  m_dibBack.Free();
  delete m_pTitleFont;
  m_pTitleFont = nullptr;
  if (m_hbrFill) ::DeleteObject(m_hbrFill);
  m_hbrFill = nullptr;
  m_hbrCtl = nullptr;
}

void CDlgSkin::SetTitle(LPCWSTR text, int left, int top, int right, int bottom) {
  m_strTitle = text ? text : L"";
  // The caption is drawn by the skin; the window text still names the
  // window for the task list and window searches.
  if (m_hWnd) ::SetWindowTextW(m_hWnd, m_strTitle.c_str());
  m_rcTitle = RECT{left, top, right, bottom};
  m_crTitle = kCaptionColour;
}

void CDlgSkin::SetFrameSourceRects() {
  m_bitmapMap.m_rcTop = RECT{72, 0, 155, 33};
  m_bitmapMap.m_rcBottom = RECT{72, 340, 155, 347};
  m_bitmapMap.m_rcLeft = RECT{0, 55, 7, 155};
  m_bitmapMap.m_rcRight = RECT{279, 55, 287, 280};
  m_bitmapMap.m_rcTopLeft = RECT{0, 0, 22, 33};
  m_bitmapMap.m_rcTopRight = RECT{279, 0, 287, 33};
  m_bitmapMap.m_rcBottomLeft = RECT{0, 321, 20, 347};
  m_bitmapMap.m_rcBottomRight = RECT{266, 321, 287, 347};
}

bool CDlgSkin::LoadSkin(COLORREF fill) {
  const std::wstring path = GetProgramFolder() + L"Image\\" + L"IDB_POPUP_BG.bmp";
  SetFrameSourceRects();
  m_crBkFill = fill;
  m_nBkStyle = core::kBkFrame;
  m_bSkinLoaded = m_dibBack.LoadPicture(path.c_str()) > 0;
  // Left-aligned statics draw no background of their own: the erase must
  // paint under them, which a window clipping its children never does.
  if (m_bSkinLoaded && m_hWnd) {
    const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    if (style & WS_CLIPCHILDREN) ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~WS_CLIPCHILDREN);
  }
  return m_bSkinLoaded;
}

BOOL CDlgSkin::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && (msg->wParam == 13 || msg->wParam == 27)) return TRUE;
  return fw::CDialog::PreTranslateMessage(msg);
}

LRESULT CDlgSkin::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case WM_PALETTECHANGED: OnPaletteChanged(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(
          OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), msg - WM_CTLCOLORMSGBOX));
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_DESTROY: OnDestroy(); return 0;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}

// ---- background ------------------------------------------------------------

BOOL CDlgSkin::OnEraseBkgnd(HDC dc) {
  if (!SkinShown()) return static_cast<BOOL>(Default());
  RECT client{};
  GetClientRect(&client);
  core::FrameSlices s;
  s.top = ToSkin(m_bitmapMap.m_rcTop);
  s.bottom = ToSkin(m_bitmapMap.m_rcBottom);
  s.left = ToSkin(m_bitmapMap.m_rcLeft);
  s.right = ToSkin(m_bitmapMap.m_rcRight);
  s.topLeft = ToSkin(m_bitmapMap.m_rcTopLeft);
  s.topRight = ToSkin(m_bitmapMap.m_rcTopRight);
  s.bottomLeft = ToSkin(m_bitmapMap.m_rcBottomLeft);
  s.bottomRight = ToSkin(m_bitmapMap.m_rcBottomRight);
  const std::vector<core::SkinDraw> draws =
      core::PlanBackground(m_nBkStyle, client.right - client.left, client.bottom - client.top, m_dibBack.Width(),
                           m_dibBack.Height(), s, m_crBkFill != 0);
  for (const core::SkinDraw& d : draws) {
    switch (d.op) {
      case core::SkinOp::kDefaultErase: Default(); break;
      case core::SkinOp::kFill: {
        fw::CBrush brush(m_crBkFill);
        RECT rc{d.x, d.y, d.x + d.cx, d.y + d.cy};
        ::FillRect(dc, &rc, brush);
        break;
      }
      case core::SkinOp::kPicture: m_dibBack.Draw(dc, d.x, d.y); break;
      case core::SkinOp::kStretch: m_dibBack.StretchDraw(dc, d.x, d.y, d.cx, d.cy); break;
      case core::SkinOp::kSlice: {
        const RECT src{d.src.left, d.src.top, d.src.right, d.src.bottom};
        m_dibBack.DrawTransparent(dc, d.x, d.y, &src);
        break;
      }
      case core::SkinOp::kCaption: DrawTitle(dc); break;
    }
  }
  return TRUE;
}

void CDlgSkin::DrawTitle(HDC dc) {
  if (m_strTitle.empty()) return;
  const UINT format = core::CaptionIsMultiLine(m_strTitle) ? 0 : (DT_SINGLELINE | DT_VCENTER);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, m_crTitle);
  HGDIOBJ oldFont = m_pTitleFont && m_pTitleFont->Get() ? ::SelectObject(dc, m_pTitleFont->Get()) : nullptr;
  RECT rc = m_rcTitle;
  ::DrawTextW(dc, m_strTitle.c_str(), static_cast<int>(m_strTitle.size()), &rc, format);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
}

// ---- control colours -------------------------------------------------------

HBRUSH CDlgSkin::DefaultCtlColor(HDC, HWND, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

HBRUSH CDlgSkin::FillBrush() {
  if (m_hbrFill && m_crFillBrush != m_crBkFill) {
    ::DeleteObject(m_hbrFill);
    m_hbrFill = nullptr;
  }
  if (!m_hbrFill) {
    m_hbrFill = ::CreateSolidBrush(m_crBkFill);
    m_crFillBrush = m_crBkFill;
  }
  return m_hbrFill;
}

HBRUSH CDlgSkin::OnCtlColor(HDC dc, HWND ctl, UINT ctlType) {
  m_hbrCtl = DefaultCtlColor(dc, ctl, ctlType);
  if (!SkinShown()) return m_hbrCtl;
  switch (ctlType) {
    case CTLCOLOR_DLG:
      // The erase handler alone paints the background.
      m_hbrCtl = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
      return m_hbrCtl;
    case CTLCOLOR_STATIC: {
      if (IsTrackbar(ctl)) return m_hbrCtl;
      ::SetBkMode(dc, TRANSPARENT);
      const LONG_PTR style = ctl ? ::GetWindowLongPtrW(ctl, GWL_STYLE) : 0;
      if ((style & 0x7) == 0) {  // left-aligned text: no background of its own
        m_hbrCtl = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        return m_hbrCtl;
      }
      if (!m_hbrCtl) m_hbrCtl = FillBrush();
      return m_hbrCtl;
    }
    default: return m_hbrCtl;
  }
}

// ---- palette ---------------------------------------------------------------

BOOL CDlgSkin::OnQueryNewPalette() {
  HPALETTE palette = m_dibBack.GetPalette();
  if (!palette || !IsWindow()) return static_cast<BOOL>(Default());
  fw::CClientDC dc(m_hWnd);
  HPALETTE old = ::SelectPalette(dc, palette, FALSE);
  const UINT changed = ::RealizePalette(dc);
  ::SelectPalette(dc, old, FALSE);
  if (changed == 0 || changed == GDI_ERROR) return FALSE;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

void CDlgSkin::OnPaletteChanged(HWND changing) {
  HPALETTE palette = m_dibBack.GetPalette();
  if (!palette || !IsWindow() || changing == m_hWnd || ::IsChild(m_hWnd, changing)) {
    Default();
    return;
  }
  fw::CClientDC dc(m_hWnd);
  HPALETTE old = ::SelectPalette(dc, palette, TRUE);
  const UINT changed = ::RealizePalette(dc);
  ::SelectPalette(dc, old, TRUE);
  if (changed != 0 && changed != GDI_ERROR) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---- lifetime and input ----------------------------------------------------

void CDlgSkin::OnDestroy() {
  if (m_hWnd) Default();
  FreeSkin();
  m_bSkinLoaded = false;
}

void CDlgSkin::OnLButtonDownDrag(UINT, POINT point) {
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  Default();
}
