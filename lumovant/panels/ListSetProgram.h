// The step table of the program editor: "No.", "Min." and "Temp", at least
// 20 rows so the grid always looks full. The cells are the editor's working
// copy of the steps; the owner writes and reads them. A double-clicked cell
// opens a CViewEdit over it; ending the edit clamps the value, writes it
// back and sends WM_STEP_EDITED to the owner once per commit.
#pragma once
#include <windows.h>

#include <string>

#include "Gdi.h"
#include "skin/ListCtrlEx.h"

// Sent (not posted) to the owner after every committed edit; wParam and
// lParam 0. The owner's handler runs before EndEdit returns.
constexpr UINT WM_STEP_EDITED = WM_USER + 5;

class CViewEdit;

class CListSetProgram : public CListCtrlEx {
public:
  static constexpr int kMinRows = 20;
  static constexpr UINT kEditorId = 1234;
  enum Column { kColumnNumber = 0, kColumnMinutes = 1, kColumnTemp = 2 };

  explicit CListSetProgram(fw::CWnd* owner) : m_pOwner(owner) {}
  ~CListSetProgram() override;

  // Creates the list with its columns, its editor and 20 empty rows.
  bool CreateList(DWORD style, const RECT& rc, UINT id);

  // Rows first .. end-1, each empty; nothing when first is not below end.
  void InsertEmptyRows(int first, int end);
  std::wstring GetItemText(int row, int column) const;

  // Opens the editor over the cell (row, column).
  void BeginEdit(int row, int column);
  // Closes an open editor and commits its text: 1 when no editor was open,
  // 0 after a commit.
  int EndEdit();

  bool IsEditing() const { return m_bEditing; }
  CViewEdit* Editor() const { return m_pEditor; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void InitColumns();
  void CreateCellEditor();
  void OnListDestroy();

  fw::CWnd* m_pOwner;              // the editor dialog, borrowed
  fw::CFont m_editFont;            // 10-point "Microsoft Sans Serif" of the editor
  CViewEdit* m_pEditor = nullptr;  // deletes itself when its window goes
  bool m_bEditing = false;
  int m_nEditRow = -1;
  int m_nEditColumn = -1;
};
