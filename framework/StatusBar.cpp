#include "StatusBar.h"

#include <commctrl.h>

#include "Gdi.h"
#include "ResString.h"
#include "SilverTheme.h"

namespace fw {
namespace {

constexpr int kGripWidth = 16;

// The key of a lock-key indicator, or 0.
int LockKeyOf(UINT id) {
  switch (id) {
    case kIdIndicatorCaps: return VK_CAPITAL;
    case kIdIndicatorNum: return VK_NUMLOCK;
    case kIdIndicatorScrl: return VK_SCROLL;
  }
  return 0;
}

}  // namespace

bool CStatusBar::Create(CWnd* parent, UINT id) {
  if (!CreateControl(STATUSCLASSNAMEW, nullptr,
                     WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_BOTTOM,
                     RECT{0, 0, 100, 22}, parent, id))
    return false;
  m_dock = DockSide::Bottom;
  return true;
}

HFONT CStatusBar::Font() const {
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return f ? f : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

bool CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!m_hWnd || !ids || count <= 0 || count > 32) return false;
  m_ids.assign(ids, ids + count);
  m_widths.assign(static_cast<size_t>(count), 0);
  CClientDC dc(m_hWnd);
  CSelectObject font(dc, Font());
  for (int i = 0; i < count; ++i) {
    if (ids[i] == kIdSeparator) continue;
    const std::wstring text = LoadResString(ids[i]);
    SIZE sz{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
    m_widths[static_cast<size_t>(i)] = sz.cx + 16;
  }
  LayoutPanes();
  return true;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetPaneCount() ? m_ids[static_cast<size_t>(index)] : 0;
}

void CStatusBar::SetPaneText(int index, const std::wstring& text) {
  if (!m_hWnd || index < 0 || index >= GetPaneCount()) return;
  if (GetPaneText(index) == text) return;  // no repaint for nothing
  SendMessage(SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring CStatusBar::GetPaneText(int index) const {
  if (!m_hWnd || index < 0 || index >= GetPaneCount()) return std::wstring();
  const LRESULT r = SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(index));
  std::wstring text(LOWORD(r), L'\0');
  if (!text.empty()) SendMessage(SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
  return text;
}

void CStatusBar::LayoutPanes() {
  if (m_ids.empty()) return;
  RECT rc;
  GetClientRect(&rc);
  int fixed = kGripWidth;
  for (int w : m_widths) fixed += w;
  std::vector<int> edges(m_ids.size());
  int x = rc.right - fixed;
  bool first = true;
  for (size_t i = 0; i < m_ids.size(); ++i) {
    if (m_ids[i] == kIdSeparator && first) {
      edges[i] = x < 60 ? 60 : x;  // the message pane keeps a little room
      first = false;
    } else {
      x += m_widths[i];
      edges[i] = x;
    }
  }
  edges.back() = -1;  // the last pane runs to the edge, under the grip
  SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

int CStatusBar::CalcThickness(int) {
  HDC screen = ::GetDC(nullptr);
  TEXTMETRICW tm{};
  {
    CSelectObject font(screen, Font());
    ::GetTextMetricsW(screen, &tm);
  }
  ::ReleaseDC(nullptr, screen);
  return tm.tmHeight + 10;
}

void CStatusBar::UpdateCmdUI(ICmdUITarget& target) {
  for (int i = 0; i < GetPaneCount(); ++i) {
    const UINT id = m_ids[static_cast<size_t>(i)];
    if (id == kIdSeparator) continue;
    bool on;
    if (int key = LockKeyOf(id)) {
      on = (::GetKeyState(key) & 1) != 0;
    } else {
      CCmdUI ui;
      ui.id = id;
      target.UpdateCmdUI(ui);
      on = ui.handled && ui.enabled;
    }
    SetPaneText(i, on ? LoadResString(id) : std::wstring());
  }
}

void CStatusBar::Paint(HDC target) {
  RECT rc;
  GetClientRect(&rc);
  CMemDC dc(target, rc.right, rc.bottom);
  if (!dc.IsValid()) return;
  silver::FillGradient(dc, rc, silver::kBarTop, silver::kBarBottom);
  silver::HLine(dc, rc.left, rc.right, rc.top, silver::kBarBorder);
  CSelectObject font(dc, Font());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, silver::kText);
  for (int i = 0; i < GetPaneCount(); ++i) {
    RECT part{};
    if (!SendMessage(SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part))) continue;
    if (i > 0) {
      // A groove between panes.
      silver::VLine(dc, part.left - 1, rc.top + 4, rc.bottom - 3, silver::kBarBorder);
      silver::VLine(dc, part.left, rc.top + 4, rc.bottom - 3, silver::kBarLight);
    }
    const std::wstring text = GetPaneText(i);
    RECT tr = {part.left + 6, rc.top + 1, part.right - 4, rc.bottom};
    if (i == GetPaneCount() - 1) tr.right -= kGripWidth;
    const UINT align = m_ids[static_cast<size_t>(i)] == kIdSeparator ? DT_LEFT : DT_CENTER;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tr,
                align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  // The size grip: three diagonals of dots, unless the frame is maximised.
  HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
  if (!::IsZoomed(top)) {
    CBrush light(silver::kBarLight), dark(silver::kTextDim);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col <= row; ++col) {
        const int x = rc.right - 4 - (row - col) * 4 - 3, y = rc.bottom - 4 - col * 4 - 3;
        RECT l = {x + 1, y + 1, x + 3, y + 3}, d = {x, y, x + 2, y + 2};
        ::FillRect(dc, &l, light);
        ::FillRect(dc, &d, dark);
      }
  }
  dc.BlitTo(target);
}

LRESULT CStatusBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE: {
      const LRESULT r = CControlBar::WindowProc(msg, wParam, lParam);
      LayoutPanes();
      Invalidate(FALSE);
      return r;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      Paint(dc);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
  }
  return CControlBar::WindowProc(msg, wParam, lParam);
}

}  // namespace fw
