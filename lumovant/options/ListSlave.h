// The Server page's slave list: the skinned report list with white rows 20
// pixels high, four centred columns ("No.", "ID", "Control", "Show") and
// always 20 rows, the filled ones first.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "skin/ListCtrlEx.h"

class CListSlave : public CListCtrlEx {
public:
  static constexpr int kRows = 20;
  enum Column { kColNumber, kColId, kColControl, kColShow };

  bool CreateList(const RECT& rc, fw::CWnd* parent, UINT id, HFONT font);
  // All items go, then the 20 empty rows come back.
  void InsertEmptyRows();
  // Row (from 0) shows number row + 1, the ID and the two permissions.
  void FillRow(int row, const std::wstring& id, bool control, bool show);
  std::wstring CellText(int row, int column) const;
  // The last selected row, -1 when none.
  int LastSelectedRow() const;
  void ClearSelection();

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  HIMAGELIST m_hRowImages = nullptr;  // 1 x 20: the row height
};
