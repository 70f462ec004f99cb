#include "options/ListSlave.h"

bool CListSlave::CreateList(const RECT& rc, fw::CWnd* parent, UINT id, HFONT font) {
  m_nRowHeight = 20;
  if (!Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, rc, parent,
              id, WS_EX_CLIENTEDGE))
    return false;
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  if (font) SetFont(font);
  // White rows, black text.
  m_crRowBack[0] = m_crRowBack[1] = RGB(255, 255, 255);
  m_crRowText[0] = m_crRowText[1] = RGB(0, 0, 0);
  m_hRowImages = ::ImageList_Create(1, 20, ILC_COLOR24, 1, 0);
  if (m_hRowImages) SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hRowImages));
  InitHeader(1);
  // The ID column takes what the others and the scroll bar leave.
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;
  const wchar_t* titles[] = {L"No.", L"ID", L"Control", L"Show"};
  const int widths[] = {50, width > 267 + 40 ? width - 267 : 40, 100, 100};
  for (int c = 0; c < 4; ++c) {
    InsertColumn(c, titles[c], LVCFMT_CENTER, widths[c]);
    SubclassHeader();
    m_header.InitCells(c);
    if (CHeadCtrl::CHeadCell* cell = m_header.Cell(0, c)) cell->strText = titles[c];
  }
  m_header.m_bAllowResize = FALSE;
  SetHeaderText(m_strTextFace);
  InsertEmptyRows();
  return true;
}

void CListSlave::InsertEmptyRows() {
  DeleteAllItems();
  DeleteAllRows();
  for (int r = 0; r < kRows; ++r) InsertItem(r, L"");
}

void CListSlave::FillRow(int row, const std::wstring& id, bool control, bool show) {
  if (row < 0 || row >= GetItemCount()) return;
  SetItemText(row, kColNumber, std::to_wstring(row + 1).c_str());
  SetItemText(row, kColId, id.c_str());
  SetItemText(row, kColControl, control ? L"Allowed" : L"Not allowed");
  SetItemText(row, kColShow, show ? L"SHOW" : L"HIDE");
}

std::wstring CListSlave::CellText(int row, int column) const {
  if (row < 0 || row >= GetItemCount()) return std::wstring();
  wchar_t text[261] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 261;
  SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int CListSlave::LastSelectedRow() const {
  int last = -1;
  for (int i = -1, guard = 0; guard <= kRows; ++guard) {
    i = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED));
    if (i < 0) break;
    last = i;
  }
  return last;
}

void CListSlave::ClearSelection() {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

LRESULT CListSlave::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    const LRESULT r = OnDestroy();
    if (m_hRowImages) ::ImageList_Destroy(m_hRowImages);
    m_hRowImages = nullptr;
    return r;
  }
  return CListCtrlEx::WindowProc(msg, wParam, lParam);
}
