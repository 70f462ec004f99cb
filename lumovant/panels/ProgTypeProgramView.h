// The program viewer (2330) over the Program page: the selected program's
// number, scheduler picture, step range and repeat settings, and its ten
// steps in a five-row list paged by two arrow keys; and the run-information
// page (2370) it opens over itself. The viewer shows the block the Program
// page held when it opened (core/panels/pt_program_view.h makes the rows).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "panels/ProgTypeSubPage.h"
#include "panels/pt_program_view.h"
#include "skin/ListCtrlEx.h"

class CWndProgTypeProgramView;

// The step list: report view, owner-drawn 20-pixel rows, no header or
// scroll bars, four centred columns.
class CListSetPTProgram : public CListCtrlEx {
public:
  explicit CListSetPTProgram(CWndProgTypeProgramView* viewer) : m_pViewer(viewer) {}
  bool CreateList(const RECT& rc, fw::CWnd* parent, UINT id, HFONT font);
  void InsertEmptyRows();
  std::wstring CellText(int row, int column) const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  CWndProgTypeProgramView* m_pViewer;  // not owned
  HIMAGELIST m_hRowImages = nullptr;
  int m_nMarkA = -1;
  int m_nMarkB = -1;
};

class CWndProgTypeProgramViewInfo;

class CWndProgTypeProgramView : public CProgTypeSubPage {
public:
  static constexpr UINT kListId = 2360;
  static constexpr UINT kInfoId = 2370;

  CWndProgTypeProgramView(CDlgProgTypeBase* owner, const CProgTypeProgramState* state);
  ~CWndProgTypeProgramView() override;

  // A run-information reply (kind 15), for the information page if open.
  void OnRunInfoReply(const uint8_t* data, uint32_t count);
  bool FirstHalfShown() const { return m_bFirstHalf; }
  CListSetPTProgram* List() const { return m_pList; }
  CWndProgTypeProgramViewInfo* Info() const { return m_pInfo; }

protected:
  void OnCreatePage() override;
  void OnKey(UINT id) override;
  void OnChildClosed(WPARAM wParam, LPARAM code) override;
  void OnPaintOver(HDC dc) override;
  void OnDestroyPage() override;

private:
  void FillRows();
  void ShowControls(bool show);

  const CProgTypeProgramState* m_pState;  // not owned
  core::ProgramBlock m_block;
  int m_nProgramNo = 0;
  bool m_bRepeat = false;
  bool m_bFirstHalf = true;
  bool m_bFahrenheit = false;
  std::vector<core::PtViewerRow> m_rows;
  CListSetPTProgram* m_pList = nullptr;            // owned
  CWndProgTypeProgramViewInfo* m_pInfo = nullptr;  // owned
};

// Run information: the program number and five run times in hours and
// minutes, read once when the page opens.
class CWndProgTypeProgramViewInfo : public CProgTypeSubPage {
public:
  CWndProgTypeProgramViewInfo(CDlgProgTypeBase* owner, int programNo);
  void OnReadReply(const uint8_t* data, uint32_t count);
  uint32_t RunTime(int i) const { return i >= 0 && i < core::kPtRunTimes ? m_nTimes[i] : 0; }

protected:
  void OnCreatePage() override;
  void OnKey(UINT id) override;

private:
  int m_nProgramNo;
  uint32_t m_nTimes[core::kPtRunTimes] = {};
};
