#include "skin/ListCtrlEx.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int kMaxColumns = 256;
constexpr int kTextChars = 260;
constexpr int kTextInset = 2;

}  // namespace

CListCtrlEx::CListCtrlEx(core::ListVariant variant) : m_header(variant) {
  const core::ListLook look = core::ListLookFor(variant);
  m_crSelBack = look.selBack;
  m_crSelText = look.selText;
  m_crRowBack[0] = look.rowBack[0];
  m_crRowBack[1] = look.rowBack[1];
  m_crRowText[0] = look.rowText[0];
  m_crRowText[1] = look.rowText[1];
  m_crGrid = look.gridFrame;
  m_strTextFace = look.face;
}

CListCtrlEx::~CListCtrlEx() {
  // The header window belongs to the list window: let it go before either.
  m_header.UnsubclassWindow();
}

bool CListCtrlEx::Create(DWORD style, const RECT& rc, fw::CWnd* parent, UINT id, DWORD exStyle) {
  const DWORD s = (style & ~static_cast<DWORD>(LVS_TYPEMASK)) | LVS_REPORT | LVS_OWNERDRAWFIXED;
  if (!CreateControl(WC_LISTVIEWW, L"", s, rc, parent, id, exStyle)) return false;
  // The list measured its rows while it was being created, before this
  // object saw its parent's messages.
  SubclassHeader();
  RemeasureRows();
  return true;
}

bool CListCtrlEx::IsReportView() const {
  return m_hWnd && (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT;
}

BOOL CListCtrlEx::SubclassHeader() {
  if (!IsReportView()) return FALSE;
  if (!m_header.m_hWnd) {
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header) m_header.SubclassWindow(header);
  }
  return TRUE;
}

void CListCtrlEx::InitHeader(int nRows) {
  if (!IsReportView()) return;
  SubclassHeader();
  m_header.SetFont(nRows, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), m_nRowHeight);
  // The list places its header only when it lays itself out.
  RemeasureRows();
  SendMessage(LVM_UPDATE, 0);
  Invalidate(TRUE);
}

void CListCtrlEx::SetHeaderText(const std::wstring& face) {
  m_nTextPoints10 = 90;
  m_strTextFace = face;
  m_header.SetTextFont(90, face);
  if (m_hWnd) Invalidate(TRUE);
}

void CListCtrlEx::SetRowColor(int nRow, COLORREF crText) {
  m_rowColors.Set(nRow, crText);
  if (m_hWnd) SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nRow), nRow);
}

void CListCtrlEx::DeleteAllRows() { m_rowColors.Clear(); }

int CListCtrlEx::InsertColumn(int nCol, const wchar_t* heading, int format, int width) {
  LVCOLUMNW c{};
  c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<wchar_t*>(heading ? heading : L"");
  c.iSubItem = nCol;
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrlEx::InsertItem(int nItem, const wchar_t* text) {
  LVITEMW it{};
  it.mask = LVIF_TEXT;
  it.iItem = nItem;
  it.pszText = const_cast<wchar_t*>(text ? text : L"");
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrlEx::SetItemText(int nItem, int nSubItem, const wchar_t* text) {
  LVITEMW it{};
  it.iSubItem = nSubItem;
  it.pszText = const_cast<wchar_t*>(text ? text : L"");
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

int CListCtrlEx::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

BOOL CListCtrlEx::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

void CListCtrlEx::RemeasureRows() {
  if (!m_hWnd) return;
  RECT rc{};
  GetWindowRect(&rc);
  WINDOWPOS wp{};
  wp.hwnd = m_hWnd;
  wp.cx = rc.right - rc.left;
  wp.cy = rc.bottom - rc.top;
  wp.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

int CListCtrlEx::RowHeight() const {
  // Owners that want taller rows set a small-image list of that height (a
  // 1 x 25 list gives 25-pixel rows); a shorter one leaves m_nRowHeight.
  int image = 0;
  if (m_hWnd) {
    HIMAGELIST il = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
    int cx = 0, cy = 0;
    if (il && ::ImageList_GetIconSize(il, &cx, &cy)) image = cy;
  }
  return std::clamp(std::max(m_nRowHeight, image), 1, 1000);
}

HFONT CListCtrlEx::RowFont() {
  if (!m_rowFont || m_rowFontPoints != m_nTextPoints10 || m_rowFontFace != m_strTextFace) {
    m_rowFont.CreatePointFont(m_nTextPoints10, m_strTextFace.c_str());
    m_rowFontPoints = m_nTextPoints10;
    m_rowFontFace = m_strTextFace;
  }
  return m_rowFont;
}

void CListCtrlEx::DrawItem(const DRAWITEMSTRUCT* dis) {
  const int item = static_cast<int>(dis->itemID);
  LVITEMW state{};
  state.mask = LVIF_STATE;
  state.iItem = item;
  state.stateMask = 0xFFFF;
  SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&state));
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&bounds))) bounds = dis->rcItem;
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;

  // The row is drawn whole in memory and copied in one piece.
  fw::CMemDC dc(dis->hDC, width, height);
  if (!dc.IsValid()) return;
  fw::CSelectObject font(dc, RowFont());

  core::ListLook colours;
  colours.selBack = m_crSelBack;
  colours.selText = m_crSelText;
  colours.rowBack[0] = m_crRowBack[0];
  colours.rowBack[1] = m_crRowBack[1];
  colours.rowText[0] = m_crRowText[0];
  colours.rowText[1] = m_crRowText[1];
  const bool selected = (state.state & (LVIS_SELECTED | LVIS_FOCUSED)) != 0;
  const core::RowPaint paint = core::ChooseRowPaint(colours, selected, item);
  RECT row{0, 0, width, height};
  {
    fw::CBrush back(paint.back);
    ::FillRect(dc, &row, back);
  }
  ::SetTextColor(dc, paint.text);
  ::SetBkColor(dc, paint.back);
  ::SetBkMode(dc, TRANSPARENT);

  fw::CBrush grid(m_crGrid);
  uint32_t text = paint.text;
  int x = 0;
  for (int col = 0; col < kMaxColumns; ++col) {
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_WIDTH;
    if (!SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c))) break;
    RECT cell{x, 0, x + c.cx, height};
    x += c.cx;
    wchar_t buf[kTextChars] = {};
    LVITEMW sub{};
    sub.iSubItem = col;
    sub.pszText = buf;
    sub.cchTextMax = kTextChars;
    const int len =
        static_cast<int>(SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&sub)));
    // A row colour takes over from its column on, selected or not.
    const uint32_t next = m_rowColors.CellText(item, col, text);
    if (next != text) {
      text = next;
      ::SetTextColor(dc, text);
    }
    RECT framed{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
    ::FrameRect(dc, &framed, grid);
    const UINT align = (c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT : DT_CENTER;
    // Two pixels off the grid lines, so flush-right text does not run into
    // the next cell's text.
    RECT textRc{cell.left + kTextInset, cell.top, cell.right - kTextInset, cell.bottom};
    ::DrawTextW(dc, buf, std::clamp(len, 0, kTextChars - 1), &textRc,
                align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  dc.BlitTo(dis->hDC, bounds.left, bounds.top);
}

void CListCtrlEx::OnEraseBkgnd(HDC dc) {
  // Rows paint all of themselves and are never erased; only the area no row
  // covers (below the last row, right of the last column) gets the list's
  // background, or it would show whatever was on screen before.
  if (!dc) return;
  RECT client{};
  GetClientRect(&client);
  const int saved = ::SaveDC(dc);
  if (m_header.m_hWnd && ::IsWindowVisible(m_header.m_hWnd)) {
    RECT hr{};
    ::GetWindowRect(m_header.m_hWnd, &hr);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&hr), 2);
    ::ExcludeClipRect(dc, hr.left, hr.top, hr.right, hr.bottom);
  }
  const int count = GetItemCount();
  if (count > 0) {
    RECT first{}, last{};
    first.left = last.left = LVIR_BOUNDS;
    const int top = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
    const int perPage = static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE));
    const int lastVisible = std::min(count - 1, std::max(top, 0) + std::max(perPage, 0));
    if (SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(std::max(top, 0)), reinterpret_cast<LPARAM>(&first)) &&
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(lastVisible), reinterpret_cast<LPARAM>(&last)))
      ::ExcludeClipRect(dc, first.left, first.top, first.right, last.bottom);
  }
  COLORREF bk = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
  if (bk == CLR_NONE) bk = ::GetSysColor(COLOR_WINDOW);
  fw::CBrush brush(bk);
  ::FillRect(dc, &client, brush);
  ::RestoreDC(dc, saved);
}

LRESULT CListCtrlEx::OnDestroy() {
  const LRESULT r = Default();
  m_rowColors.Clear();
  m_header.UnsubclassWindow();
  return r;
}

LRESULT CListCtrlEx::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY: return OnDestroy();
    case WM_ERASEBKGND: OnEraseBkgnd(reinterpret_cast<HDC>(wParam)); return TRUE;
    case WM_SETFONT:
    case LVM_SETIMAGELIST: {
      const LRESULT r = Default();
      RemeasureRows();
      return r;
    }
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

bool CListCtrlEx::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mis->itemHeight = static_cast<UINT>(RowHeight());
      *result = TRUE;
      return true;
    }
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      *result = TRUE;
      return true;
  }
  return false;
}
