#include "ListProgram.h"

#include <commctrl.h>

bool CListProgram::CreateList(const RECT& rc, fw::CWnd* parent, UINT id, HFONT font) {
  m_nRowHeight = 25;
  if (!Create(
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | WS_DISABLED,
          rc, parent, id))
    return false;
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  if (font) SetFont(font);
  m_hRowImages = ::ImageList_Create(1, 25, ILC_COLOR24, 1, 0);
  if (m_hRowImages) SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hRowImages));
  InitHeader(1);
  const wchar_t* titles[] = {L"Name", L"Update status"};
  const int widths[] = {100, 150};
  for (int c = 0; c < 2; ++c) {
    InsertColumn(c, titles[c], LVCFMT_CENTER, widths[c]);
    SubclassHeader();
    m_header.InitCells(c);
    if (CHeadCtrl::CHeadCell* cell = m_header.Cell(0, c)) cell->strText = titles[c];
  }
  m_header.m_bAllowResize = FALSE;
  SetHeaderText(m_strTextFace);
  for (int r = 0; r < kRows; ++r) InsertItem(r, L"");
  return true;
}

std::wstring CListProgram::RowName(int row) const {
  if (row < 0 || row >= GetItemCount()) return std::wstring();
  wchar_t text[261] = {};
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = text;
  item.cchTextMax = 261;
  SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

void CListProgram::SelectRow(int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

LRESULT CListProgram::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    const LRESULT r = OnDestroy();
    if (m_hRowImages) ::ImageList_Destroy(m_hRowImages);
    m_hRowImages = nullptr;
    return r;
  }
  return CListCtrlEx::WindowProc(msg, wParam, lParam);
}
