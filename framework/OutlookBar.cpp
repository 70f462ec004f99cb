#include "OutlookBar.h"

#include <windowsx.h>

#include <algorithm>

#include "Gdi.h"
#include "SilverTheme.h"

namespace fw {
namespace {

constexpr int kCaptionHeight = 26;
constexpr int kTabHeight = 30;
constexpr int kImageSize = 32;
constexpr int kItemGap = 4;

HFONT BoldOf(HFONT font) {
  LOGFONTW lf{};
  if (!::GetObjectW(font ? font : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf)) return nullptr;
  lf.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&lf);
}

}  // namespace

bool COutlookBar::Create(CWnd* parent, UINT id, int width, const std::wstring& name) {
  if (!parent || width <= 0) return false;
  if (!RegisterClass(kClassName, CS_DBLCLKS)) return false;
  m_name = name;
  m_width = width;
  m_dock = DockSide::Left;
  return CreateEx(0, kClassName, name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, 100,
                  parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int COutlookBar::AddPane(const std::wstring& title, int tabImage) {
  if (m_panes.size() >= 16) return -1;
  m_panes.push_back(Pane{title, tabImage, nullptr, {}, 0});
  if (m_active < 0) m_active = 0;
  Invalidate(FALSE);
  return GetPaneCount() - 1;
}

std::wstring COutlookBar::GetPaneTitle(int pane) const {
  return pane >= 0 && pane < GetPaneCount() ? m_panes[static_cast<size_t>(pane)].title : std::wstring();
}

void COutlookBar::SetActivePane(int pane) {
  if (pane < 0 || pane >= GetPaneCount() || pane == m_active) return;
  m_active = pane;
  m_hot = m_pressed = Hit{};
  Invalidate(FALSE);
}

void COutlookBar::SetPaneImages(int pane, HIMAGELIST images) {
  if (pane < 0 || pane >= GetPaneCount()) return;
  m_panes[static_cast<size_t>(pane)].images = images;
  Invalidate(FALSE);
}

bool COutlookBar::AddButton(int pane, const std::wstring& label, UINT command, int image) {
  if (pane < 0 || pane >= GetPaneCount() || command == 0) return false;
  auto& buttons = m_panes[static_cast<size_t>(pane)].buttons;
  for (const Button& b : buttons)
    if (b.command == command) return false;
  buttons.push_back(Button{label, command, image, false});
  Invalidate(FALSE);
  return true;
}

bool COutlookBar::RemoveButton(int pane, UINT command) {
  if (pane < 0 || pane >= GetPaneCount()) return false;
  auto& buttons = m_panes[static_cast<size_t>(pane)].buttons;
  auto it = std::find_if(buttons.begin(), buttons.end(), [command](const Button& b) { return b.command == command; });
  if (it == buttons.end()) return false;
  buttons.erase(it);
  m_hot = m_pressed = Hit{};
  ScrollBy(0);  // keep the scroll position inside the shorter list
  Invalidate(FALSE);
  return true;
}

void COutlookBar::RemoveAllButtons(int pane) {
  if (pane < 0 || pane >= GetPaneCount()) return;
  m_panes[static_cast<size_t>(pane)].buttons.clear();
  m_panes[static_cast<size_t>(pane)].scroll = 0;
  m_hot = m_pressed = Hit{};
  Invalidate(FALSE);
}

int COutlookBar::GetButtonCount(int pane) const {
  return pane >= 0 && pane < GetPaneCount() ? static_cast<int>(m_panes[static_cast<size_t>(pane)].buttons.size()) : 0;
}

UINT COutlookBar::GetButtonCommand(int pane, int index) const {
  if (index < 0 || index >= GetButtonCount(pane)) return 0;
  return m_panes[static_cast<size_t>(pane)].buttons[static_cast<size_t>(index)].command;
}

bool COutlookBar::IsButtonChecked(int pane, UINT command) const {
  if (pane < 0 || pane >= GetPaneCount()) return false;
  for (const Button& b : m_panes[static_cast<size_t>(pane)].buttons)
    if (b.command == command) return b.checked;
  return false;
}

void COutlookBar::EnableTextLabels(bool on) {
  m_bLabels = on;
  ScrollBy(0);
  Invalidate(FALSE);
}

int COutlookBar::CalcThickness(int) { return m_width; }

void COutlookBar::UpdateCmdUI(ICmdUITarget& target) {
  bool changed = false;
  for (Pane& pane : m_panes)
    for (Button& b : pane.buttons) {
      CCmdUI ui;
      ui.id = b.command;
      target.UpdateCmdUI(ui);
      if (b.checked != ui.checked) {
        b.checked = ui.checked;
        changed = true;
      }
    }
  if (changed) Invalidate(FALSE);
}

RECT COutlookBar::CaptionRect() const {
  RECT rc;
  GetClientRect(&rc);
  return RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 1 + kCaptionHeight};
}

RECT COutlookBar::TabRect(int pane) const {
  RECT rc;
  GetClientRect(&rc);
  const int bottom = rc.bottom - 1 - (GetPaneCount() - 1 - pane) * kTabHeight;
  return RECT{rc.left + 1, bottom - kTabHeight, rc.right - 1, bottom};
}

RECT COutlookBar::ListRect() const {
  RECT rc;
  GetClientRect(&rc);
  const int top = CaptionRect().bottom;
  const int bottom = std::max(top, static_cast<int>(rc.bottom) - 1 - GetPaneCount() * kTabHeight);
  return RECT{rc.left + 1, top, rc.right - 1, bottom};
}

int COutlookBar::ItemHeight() const {
  if (!m_bLabels) return kImageSize + 12;
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!f) f = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HDC screen = ::GetDC(nullptr);
  TEXTMETRICW tm{};
  {
    CSelectObject font(screen, f);
    ::GetTextMetricsW(screen, &tm);
  }
  ::ReleaseDC(nullptr, screen);
  return kImageSize + 14 + tm.tmHeight;
}

RECT COutlookBar::ItemRect(int index) const {
  const RECT list = ListRect();
  const int scroll = m_active >= 0 ? m_panes[static_cast<size_t>(m_active)].scroll : 0;
  const int h = ItemHeight();
  const int top = list.top + kItemGap + index * (h + kItemGap) - scroll;
  return RECT{list.left + 6, top, list.right - 6, top + h};
}

COutlookBar::Hit COutlookBar::HitTest(POINT pt) const {
  Hit hit;
  for (int i = 0; i < GetPaneCount(); ++i) {
    const RECT r = TabRect(i);
    if (::PtInRect(&r, pt)) {
      hit.kind = Hit::Tab;
      hit.index = i;
      return hit;
    }
  }
  const RECT list = ListRect();
  if (m_active < 0 || !::PtInRect(&list, pt)) return hit;
  for (int i = 0; i < GetButtonCount(m_active); ++i) {
    const RECT r = ItemRect(i);
    if (::PtInRect(&r, pt)) {
      hit.kind = Hit::Item;
      hit.index = i;
      return hit;
    }
  }
  return hit;
}

void COutlookBar::ScrollBy(int delta) {
  if (m_active < 0) return;
  Pane& pane = m_panes[static_cast<size_t>(m_active)];
  const RECT list = ListRect();
  const int content = kItemGap + static_cast<int>(pane.buttons.size()) * (ItemHeight() + kItemGap);
  const int maxScroll = std::max(0, content - static_cast<int>(list.bottom - list.top));
  const int next = std::min(std::max(pane.scroll + delta, 0), maxScroll);
  if (next != pane.scroll) {
    pane.scroll = next;
    Invalidate(FALSE);
  }
}

void COutlookBar::PaintItem(HDC dc, const Pane& pane, int index, const RECT& rc) {
  const Button& b = pane.buttons[static_cast<size_t>(index)];
  const bool hot = m_hot.kind == Hit::Item && m_hot.index == index;
  const bool pressed = m_pressed.kind == Hit::Item && m_pressed.index == index && hot;
  if (b.checked || hot || pressed) silver::DrawHighlight(dc, rc, b.checked || pressed);
  const int ix = (rc.left + rc.right - kImageSize) / 2, iy = rc.top + 5;
  if (pane.images && b.image >= 0 && b.image < ImageList_GetImageCount(pane.images))
    ImageList_Draw(pane.images, b.image, dc, ix, iy, ILD_TRANSPARENT);
  if (!m_bLabels) return;
  RECT tr = {rc.left + 2, iy + kImageSize + 3, rc.right - 2, rc.bottom - 2};
  ::SetTextColor(dc, silver::kText);
  ::DrawTextW(dc, b.label.c_str(), static_cast<int>(b.label.size()), &tr,
              DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void COutlookBar::Paint(HDC target) {
  RECT rc;
  GetClientRect(&rc);
  CMemDC dc(target, std::max(1L, rc.right), std::max(1L, rc.bottom));
  if (!dc.IsValid()) return;
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  CFont bold;
  bold.Reset(BoldOf(font));
  ::SetBkMode(dc, TRANSPARENT);

  CBrush face(silver::kPaneFace);
  ::FillRect(dc, &rc, face);
  silver::FrameRect(dc, rc, silver::kBarBorder);

  // Caption: the active pane's title.
  const RECT cap = CaptionRect();
  silver::FillGradient(dc, cap, silver::kCaptionTop, silver::kCaptionBottom);
  silver::HLine(dc, cap.left, cap.right, cap.bottom - 1, silver::kBarBorder);
  if (m_active >= 0) {
    CSelectObject sel(dc, bold ? static_cast<HGDIOBJ>(bold) : font);
    const Pane& pane = m_panes[static_cast<size_t>(m_active)];
    const int x = PaintPanePicture(dc, m_captionImages, pane, cap.left + 6, cap.top, cap.bottom);
    RECT tr = {x + 2, cap.top, cap.right - 4, cap.bottom};
    const std::wstring& title = pane.title;
    ::SetTextColor(dc, silver::kText);
    ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &tr,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }

  // The active pane's buttons, clipped to the list.
  const RECT list = ListRect();
  if (m_active >= 0 && list.bottom > list.top) {
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, list.left, list.top, list.right, list.bottom);
    silver::FillGradient(dc, list, RGB(248, 249, 251), silver::kPaneFace);
    CSelectObject sel(dc, font);
    const Pane& pane = m_panes[static_cast<size_t>(m_active)];
    for (int i = 0; i < static_cast<int>(pane.buttons.size()); ++i) {
      const RECT r = ItemRect(i);
      if (r.bottom < list.top || r.top > list.bottom) continue;
      PaintItem(dc, pane, i, r);
    }
    ::RestoreDC(dc, saved);
  }

  // Tabs, one per pane, the active one marked.
  CSelectObject sel(dc, bold ? static_cast<HGDIOBJ>(bold) : font);
  for (int i = 0; i < GetPaneCount(); ++i) {
    const RECT r = TabRect(i);
    const bool active = i == m_active;
    const bool hot = m_hot.kind == Hit::Tab && m_hot.index == i;
    if (active)
      silver::FillGradient(dc, r, silver::kSelTop, silver::kSelBottom);
    else if (hot)
      silver::FillGradient(dc, r, silver::kHotTop, silver::kHotBottom);
    else
      silver::FillGradient(dc, r, silver::kCaptionTop, silver::kCaptionBottom);
    silver::HLine(dc, r.left, r.right, r.top, silver::kBarBorder);
    silver::HLine(dc, r.left, r.right, r.top + 1, silver::kBarLight);
    const Pane& pane = m_panes[static_cast<size_t>(i)];
    const int x = PaintPanePicture(dc, m_tabImages, pane, r.left + 6, r.top, r.bottom);
    RECT tr = {x, r.top, r.right - 4, r.bottom};
    ::SetTextColor(dc, silver::kText);
    ::DrawTextW(dc, pane.title.c_str(), static_cast<int>(pane.title.size()), &tr,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  dc.BlitTo(target);
}

int COutlookBar::PaintPanePicture(HDC dc, HIMAGELIST images, const Pane& pane, int x, int top, int bottom) {
  if (!images || pane.tabImage < 0 || pane.tabImage >= ImageList_GetImageCount(images)) return x;
  int iw = 0, ih = 0;
  ImageList_GetIconSize(images, &iw, &ih);
  ImageList_Draw(images, pane.tabImage, dc, x, (top + bottom - ih) / 2, ILD_TRANSPARENT);
  return x + iw + 4;
}

void COutlookBar::OnLButtonUp(POINT pt) {
  const Hit pressed = m_pressed;
  m_pressed = Hit{};
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate(FALSE);
  if (pressed.kind == Hit::None || HitTest(pt) != pressed) return;
  if (pressed.kind == Hit::Tab) {
    SetActivePane(pressed.index);
    return;
  }
  const UINT command = GetButtonCommand(m_active, pressed.index);
  if (command)
    ::SendMessageW(GetParent(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT COutlookBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      // A plain window keeps no font of its own: remember it for WM_GETFONT.
      ::SetPropW(m_hWnd, L"fw.OutlookBar.Font", reinterpret_cast<HANDLE>(wParam));
      if (LOWORD(lParam)) Invalidate(FALSE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(::GetPropW(m_hWnd, L"fw.OutlookBar.Font"));
    case WM_NCDESTROY: ::RemovePropW(m_hWnd, L"fw.OutlookBar.Font"); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      Paint(dc);
      return 0;
    }
    case WM_SIZE:
      ScrollBy(0);
      Invalidate(FALSE);
      return 0;
    case WM_MOUSEMOVE: {
      const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const Hit hit = HitTest(pt);
      if (hit != m_hot) {
        m_hot = hit;
        Invalidate(FALSE);
      }
      if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      m_bTracking = false;
      if (m_hot.kind != Hit::None) {
        m_hot = Hit{};
        Invalidate(FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      m_pressed = HitTest(pt);
      if (m_pressed.kind != Hit::None) ::SetCapture(m_hWnd);
      Invalidate(FALSE);
      return 0;
    }
    case WM_LBUTTONUP: OnLButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
      if (m_pressed.kind != Hit::None) {
        m_pressed = Hit{};
        Invalidate(FALSE);
      }
      return 0;
    case WM_MOUSEWHEEL: ScrollBy(-GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * (ItemHeight() + kItemGap)); return 0;
  }
  return CControlBar::WindowProc(msg, wParam, lParam);
}

}  // namespace fw
