#include "skin/HeadCtrl.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int kMaxRows = 255;  // a row span field holds at most 255

bool ExactlyOneButton(WPARAM keys) {
  const WPARAM buttons = keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2);
  return buttons == MK_LBUTTON || buttons == MK_RBUTTON || buttons == MK_MBUTTON;
}

}  // namespace

CHeadCtrl::CHeadCtrl(core::ListVariant variant) {
  const core::HeadLook look = core::HeadLookFor(variant);
  m_crCellBack = look.cellBack;
  m_crCellFrame = look.cellFrame;
  m_crCellText = look.cellText;
  m_crSortMark = look.sortMark;
  m_strTextFace = look.face;
  m_cells.resize(1);
}

CHeadCtrl::~CHeadCtrl() = default;

void CHeadCtrl::SetFont(int nRows, HFONT font, int nRowHeight) {
  m_nRows = std::clamp(nRows, 1, kMaxRows);
  LOGFONTW lf{};
  if (!font || ::GetObjectW(font, sizeof(lf), &lf) == 0)
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // A positive height is the cell height: one font line as tall as all the
  // header lines together.
  lf.lfHeight = m_nRows * std::clamp(nRowHeight, 1, 1000);
  lf.lfWidth = 0;
  m_font.Reset(::CreateFontIndirectW(&lf));
  if (m_hWnd && m_font) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), TRUE);
  m_cells.resize(static_cast<size_t>(m_nRows));
}

void CHeadCtrl::InitCells(int nColumn) {
  if (nColumn < 0 || nColumn > 4096) return;  // a column index, not a count from outside
  const size_t col = static_cast<size_t>(nColumn);
  for (auto& row : m_cells) {
    if (row.size() < col + 1) row.resize(col + 1);
    row[col] = CHeadCell{};
  }
}

void CHeadCtrl::SetTextFont(int nPoints10, const std::wstring& face) {
  m_nTextPoints10 = nPoints10;
  m_strTextFace = face;
  if (m_hWnd) Invalidate(TRUE);
}

CHeadCtrl::CHeadCell* CHeadCtrl::Cell(int row, int column) {
  if (row < 0 || static_cast<size_t>(row) >= m_cells.size()) return nullptr;
  auto& line = m_cells[static_cast<size_t>(row)];
  if (column < 0 || static_cast<size_t>(column) >= line.size()) return nullptr;
  return &line[static_cast<size_t>(column)];
}

HFONT CHeadCtrl::CellFont() {
  if (!m_cellFont || m_cellFontPoints != m_nTextPoints10 || m_cellFontFace != m_strTextFace) {
    m_cellFont.CreatePointFont(m_nTextPoints10, m_strTextFace.c_str());
    m_cellFontPoints = m_nTextPoints10;
    m_cellFontFace = m_strTextFace;
  }
  return m_cellFont;
}

core::HeadLayout CHeadCtrl::PlanCells() const {
  std::vector<core::HeadItemSpan> items;
  int height = 0;
  const int count = m_hWnd ? static_cast<int>(SendMessage(HDM_GETITEMCOUNT)) : 0;
  for (int i = 0; i < count && i < 4096; ++i) {
    RECT rc{};
    if (!SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc))) break;
    items.push_back({rc.left, rc.right});
    height = std::max<int>(height, rc.bottom - rc.top);
  }
  if (items.empty() && m_hWnd) {
    RECT client{};
    GetClientRect(&client);
    height = client.bottom;
  }
  // The list scrolls its header sideways with it: the visible part is the
  // list's scroll position plus its client width.
  int scrollX = 0;
  int visibleWidth = 0;
  HWND list = m_hWnd ? GetParent() : nullptr;
  if (list) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    if (::GetScrollInfo(list, SB_HORZ, &si)) scrollX = si.nPos;
    RECT lc{};
    ::GetClientRect(list, &lc);
    visibleWidth = lc.right;
  } else if (m_hWnd) {
    RECT client{};
    GetClientRect(&client);
    visibleWidth = client.right;
  }
  std::vector<std::vector<uint32_t>> flags(m_cells.size());
  for (size_t r = 0; r < m_cells.size(); ++r)
    for (const CHeadCell& c : m_cells[r]) flags[r].push_back(c.dwFlags);
  return core::PlanHeaderCells(items, height, m_nRows, flags, scrollX, visibleWidth);
}

void CHeadCtrl::DrawCells(HDC target) {
  RECT client{};
  GetClientRect(&client);
  fw::CMemDC dc(target, client.right, client.bottom);
  if (!dc.IsValid()) return;
  ::SetBkMode(dc, TRANSPARENT);
  fw::CSelectObject font(dc, CellFont());
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);

  const core::HeadLayout layout = PlanCells();
  fw::CBrush frame(m_crCellFrame);
  fw::CBrush back(m_crCellBack);
  // Whatever no cell covers (a covered cell whose coverer scrolled out, a
  // header without items) shows as empty header.
  ::FillRect(dc, &client, frame);
  ::SetTextColor(dc, m_crCellText);
  for (const core::HeadCellPlace& cell : layout.cells) {
    RECT rc{cell.rect.left, cell.rect.top, cell.rect.right, cell.rect.bottom};
    ::FrameRect(dc, &rc, frame);
    // The fill leaves the left edge and the bottom edge of the frame (and
    // the top edge on the first line): neighbours share one grid line.
    RECT inside{rc.left + 1, cell.row == 0 ? rc.top + 1 : rc.top, rc.right, rc.bottom - 1};
    ::FillRect(dc, &inside, back);
    const CHeadCell* c = Cell(cell.row, cell.column);
    if (!c || c->strText.empty()) continue;
    const core::HeadTextLayout t = core::PlanHeaderText(c->strText, rc.top, rc.bottom, static_cast<int>(tm.tmHeight));
    RECT textRc = rc;
    textRc.top = t.top;
    UINT format = DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
    if (t.singleLine) format |= DT_SINGLELINE;
    ::DrawTextW(dc, c->strText.c_str(), static_cast<int>(c->strText.size()), &textRc, format);
  }
  // The area right of the last column: frame colour inside a back-colour line.
  RECT rest{layout.fillLeft, client.top, client.right, client.bottom};
  if (rest.left < rest.right) {
    ::FillRect(dc, &rest, frame);
    ::FrameRect(dc, &rest, back);
  }
  dc.BlitTo(target);
}

LRESULT CHeadCtrl::OnLayout(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = DefaultProc(HDM_LAYOUT, wParam, lParam);
  int total = 0;
  const int count = static_cast<int>(SendMessage(HDM_GETITEMCOUNT));
  for (int i = 0; i < count && i < 4096; ++i) {
    RECT rc{};
    if (SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)))
      total += rc.right - rc.left;
  }
  if (total != m_nLastTotalWidth) {
    m_nLastTotalWidth = total;
    Invalidate(TRUE);
  }
  return r;
}

LRESULT CHeadCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      fw::CPaintDC dc(m_hWnd);
      DrawCells(dc);
      return 0;
    }
    case WM_PRINTCLIENT: DrawCells(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return TRUE;  // the paint covers every pixel
    case HDM_LAYOUT: return OnLayout(wParam, lParam);
    case WM_SETCURSOR:
      if (!m_bAllowResize) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (!m_bAllowResize && ExactlyOneButton(wParam)) return 0;
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

bool CHeadCtrl::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_NOTIFY || !lParam) return false;
  const auto* nm = reinterpret_cast<const NMHEADERW*>(lParam);
  if (nm->hdr.code != HDN_ITEMCHANGINGW && nm->hdr.code != HDN_ITEMCHANGINGA) return false;
  // Columns keep the width they were inserted with: refuse every width change.
  if (nm->pitem && (nm->pitem->mask & HDI_WIDTH)) {
    *result = TRUE;
    return true;
  }
  return false;
}
