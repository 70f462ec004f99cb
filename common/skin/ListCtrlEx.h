// The table of the skinned windows: a report-view list whose rows are drawn
// by the list itself (fixed colours, a grid, a 9-point font, per-row text
// colours) under a CHeadCtrl header of one or more lines.
//
// Use by an owner, in this order: Create (or SubclassWindow a list made
// elsewhere); SetFont if the list is to use another font; InitHeader(lines);
// for each column: InsertColumn, SubclassHeader, m_header.InitCells(column),
// the title into m_header.Cell(0, column)->strText (and the spans and texts
// of the other lines); then SetHeaderText and the colour members.
//
// Rows are m_nRowHeight high, or as high as the small-image list the owner
// sets when that is taller.
//
// The parent must be an fw::CWnd: the list measures and draws its rows from
// the WM_MEASUREITEM and WM_DRAWITEM its parent reflects to it.
#pragma once
#include <windows.h>

#include <string>

#include "Gdi.h"
#include "Wnd.h"
#include "skin/HeadCtrl.h"
#include "skin/list_look.h"

class CListCtrlEx : public fw::CWnd {
public:
  // The updater builds the same list with its own default look.
  explicit CListCtrlEx(core::ListVariant variant = core::ListVariant::Main);
  ~CListCtrlEx() override;

  // Creates the list; report view and fixed-height owner-drawn rows are
  // always added to style. The header is attached and the rows measured.
  bool Create(DWORD style, const RECT& rc, fw::CWnd* parent, UINT id, DWORD exStyle = 0);

  // In report view: attaches m_header to the list's header window (once) and
  // returns TRUE; FALSE in any other view.
  BOOL SubclassHeader();
  // In report view: a header of nRows lines, each m_nRowHeight pixels, from
  // the list's current font; the list lays itself out again.
  void InitHeader(int nRows);
  // The rows' and the header cells' face, at 9 points.
  void SetHeaderText(const std::wstring& face);
  // Every cell text of row nRow in crText, selected or not; redraws the row.
  void SetRowColor(int nRow, COLORREF crText);
  // Forgets every row colour. The items stay: owners delete them first
  // (LVM_DELETEALLITEMS) when they clear the list.
  void DeleteAllRows();
  size_t RowColorCount() const { return m_rowColors.Size(); }

  // Thin wrappers over the list messages.
  int InsertColumn(int nCol, const wchar_t* heading, int format, int width);
  int InsertItem(int nItem, const wchar_t* text);
  BOOL SetItemText(int nItem, int nSubItem, const wchar_t* text);
  int GetItemCount() const;
  BOOL DeleteAllItems();

  virtual void DrawItem(const DRAWITEMSTRUCT* dis);

  COLORREF m_crSelBack;
  COLORREF m_crSelText;
  COLORREF m_crRowBack[2];
  COLORREF m_crRowText[2];
  COLORREF m_crGrid;  // the frame round every cell
  CHeadCtrl m_header;
  int m_nTextPoints10 = 90;
  std::wstring m_strTextFace;
  // Row height in pixels, also the height of one header line. Rows are
  // taller when the owner sets a taller small-image list. Set it before
  // Create (or call SetFont afterwards) for rows of another height.
  int m_nRowHeight = 20;
  // The height the rows are measured with.
  int RowHeight() const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // WM_DESTROY: default handling, then the row colours go and the header is
  // let go. Derived lists handling WM_DESTROY call it.
  LRESULT OnDestroy();

private:
  bool IsReportView() const;
  void OnEraseBkgnd(HDC dc);
  // Makes the list ask for its row height again (the list view measures
  // owner-drawn rows when its window position changes).
  void RemeasureRows();
  HFONT RowFont();

  core::RowColorTable m_rowColors;
  fw::CFont m_rowFont;
  int m_rowFontPoints = 0;
  std::wstring m_rowFontFace;
};
