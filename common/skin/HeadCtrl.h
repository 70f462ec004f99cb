// The header of the skinned report list: it paints itself from a grid of
// cells (several lines, cells spanning columns and lines) in its own colours,
// and keeps every column at the width it was inserted with.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Gdi.h"
#include "Wnd.h"
#include "skin/header_cells.h"
#include "skin/list_look.h"

class CHeadCtrl : public fw::CWnd {
public:
  // dwFlags: bits 0-7 further columns covered, 8-15 further lines covered,
  // 16-23 kind (2: covered by another cell, not drawn); see core::MakeHeadFlags.
  struct CHeadCell {
    DWORD dwFlags = 0;
    std::wstring strText;
  };

  // The updater's header is the same class with its own default look.
  explicit CHeadCtrl(core::ListVariant variant = core::ListVariant::Main);
  ~CHeadCtrl() override;

  // nRows header lines of nRowHeight pixels: gives the header a font of
  // nRows x nRowHeight (taken from font, or the GUI font when it is null) so
  // the header's own layout makes it that tall; the cell grid gets nRows rows.
  void SetFont(int nRows, HFONT font, int nRowHeight);
  // Makes cell nColumn exist, empty and unspanned, on every line. Called once
  // per column after the column is inserted.
  void InitCells(int nColumn);
  // The cells' text font (tenths of a point, face); redraws.
  void SetTextFont(int nPoints10, const std::wstring& face);
  // The cell at (row, column), or null outside the grid.
  CHeadCell* Cell(int row, int column);

  // Paints the whole header into dc (client coordinates).
  virtual void DrawCells(HDC dc);
  // Where the cells lie now, in header client coordinates.
  core::HeadLayout PlanCells() const;

  // Colours, text and flags: owners write them after InitCells.
  COLORREF m_crCellBack;
  COLORREF m_crCellFrame;
  COLORREF m_crCellText;
  COLORREF m_crSortMark;  // kept for owners; no list marks a cell
  fw::CFont m_font;       // the layout font given to the header window
  int m_nRows = 1;
  std::vector<std::vector<CHeadCell>> m_cells;
  int m_nTextPoints10 = 90;
  std::wstring m_strTextFace;
  // TRUE: dividers show the sizing cursor and take drags as usual (the width
  // still never changes); FALSE: arrow cursor only and no dragging.
  BOOL m_bAllowResize = TRUE;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
  HFONT CellFont();

  fw::CFont m_cellFont;  // made from m_nTextPoints10 / m_strTextFace when they change
  int m_cellFontPoints = 0;
  std::wstring m_cellFontFace;
  // Total item width at the last layout: a change repaints the whole header,
  // since spanning cells and the empty area depend on every item.
  int m_nLastTotalWidth = -1;
};
