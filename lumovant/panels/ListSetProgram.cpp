#include "panels/ListSetProgram.h"

#include <commctrl.h>

#include <vector>

#include "panels/ViewEdit.h"
#include "panels/step_cells.h"

CListSetProgram::~CListSetProgram() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CListSetProgram::CreateList(DWORD style, const RECT& rc, UINT id) {
  if (!Create(style, rc, m_pOwner, id)) return false;
  SubclassHeader();
  InsertEmptyRows(0, kMinRows);
  InitColumns();
  if (!m_editFont) m_editFont.CreatePointFont(100, L"Microsoft Sans Serif");
  if (!m_pEditor) CreateCellEditor();
  return true;
}

void CListSetProgram::InitColumns() {
  InitHeader(1);
  const wchar_t* titles[] = {L"No.", L"Min.", L"Temp"};
  const int widths[] = {70, 116, 116};
  for (int c = 0; c < 3; ++c) {
    InsertColumn(c, titles[c], LVCFMT_CENTER, widths[c]);
    SubclassHeader();
    m_header.InitCells(c);
    if (CHeadCtrl::CHeadCell* cell = m_header.Cell(0, c)) cell->strText = titles[c];
  }
  SetHeaderText(m_strTextFace);
}

void CListSetProgram::CreateCellEditor() {
  auto* editor = new CViewEdit(this);
  if (!editor->Create(kEditorId)) {
    delete editor;
    return;
  }
  m_pEditor = editor;
  m_pEditor->SetFont(m_editFont, TRUE);
  m_pEditor->ShowWindow(SW_HIDE);
}

void CListSetProgram::InsertEmptyRows(int first, int end) {
  for (int row = first; row < end; ++row) InsertItem(row, L"");
}

std::wstring CListSetProgram::GetItemText(int row, int column) const {
  if (!m_hWnd || row < 0 || row >= GetItemCount()) return std::wstring();
  std::vector<wchar_t> text(261, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text.data();
}

void CListSetProgram::BeginEdit(int row, int column) {
  if (!m_pEditor || !m_pEditor->m_hWnd) return;
  RECT rc{};
  rc.top = column;
  rc.left = LVIR_BOUNDS;
  if (!SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc))) return;
  rc.top += 3;
  m_nEditRow = row;
  m_nEditColumn = column;
  m_pEditor->ShowWindow(SW_SHOW);
  ::MoveWindow(m_pEditor->m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  m_pEditor->SetWindowText(GetItemText(row, column).c_str());
  ::SetFocus(m_pEditor->m_hWnd);
  m_bEditing = true;
}

int CListSetProgram::EndEdit() {
  if (!m_bEditing || !m_pEditor || !m_pEditor->m_hWnd || !m_hWnd) return 1;
  // Cleared first: hiding the editor moves the focus, and the focus loss
  // comes back here.
  m_bEditing = false;
  const int length = ::GetWindowTextLengthW(m_pEditor->m_hWnd);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
  ::GetWindowTextW(m_pEditor->m_hWnd, buffer.data(), length + 1);
  std::wstring text = buffer.data();
  if (m_nEditColumn == kColumnMinutes) text = core::CommitMinutesText(text);
  if (m_nEditColumn == kColumnTemp) text = core::CommitTempText(text);
  SetItemText(m_nEditRow, m_nEditColumn, text.c_str());
  m_pEditor->ShowWindow(SW_HIDE);
  if (m_pOwner && m_pOwner->m_hWnd) ::SendMessageW(m_pOwner->m_hWnd, WM_STEP_EDITED, 0, 0);
  return 0;
}

void CListSetProgram::OnListDestroy() {
  // The editor losing the focus while the list goes must commit nothing.
  m_bEditing = false;
  if (m_pEditor) {
    m_pEditor->Detach();
    if (m_pEditor->m_hWnd) ::DestroyWindow(m_pEditor->m_hWnd);
    m_pEditor = nullptr;
  }
  m_editFont.Reset();
}

LRESULT CListSetProgram::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    OnListDestroy();
    return OnDestroy();
  }
  return CListCtrlEx::WindowProc(msg, wParam, lParam);
}
