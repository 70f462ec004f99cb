// The list of installed programs: the skinned report list in the updater's
// look, two centred columns ("Name", "Update status") and four fixed rows.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "skin/ListCtrlEx.h"

class CListProgram : public CListCtrlEx {
public:
  static constexpr int kRows = 4;

  CListProgram() : CListCtrlEx(core::ListVariant::Updater) {}

  // Creates the list at rc with its columns, header cells and empty rows.
  bool CreateList(const RECT& rc, fw::CWnd* parent, UINT id, HFONT font);
  // Column 0 of row (empty when there is no such row).
  std::wstring RowName(int row) const;
  // Selects and focuses the row.
  void SelectRow(int row);

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  HIMAGELIST m_hRowImages = nullptr;  // 1 x 25: gives the rows their height
};
