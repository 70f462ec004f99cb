#include "panels/ProgTypeProgramView.h"

#include <commctrl.h>

#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

constexpr LPARAM kViewerClosed = 1111;
constexpr LPARAM kInfoClosed = 1112;
constexpr UINT kFirstHalfKey = 2350, kSecondHalfKey = 2351, kInfoKey = 2352, kCloseKey = 2353;
constexpr COLORREF kRowBack = RGB(245, 245, 245);

HFONT ControlFont() { return theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr; }

}  // namespace

// ---- the list ------------------------------------------------------------

bool CListSetPTProgram::CreateList(const RECT& rc, fw::CWnd* parent, UINT id, HFONT font) {
  m_nRowHeight = 20;
  if (!Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_NOCOLUMNHEADER | LVS_NOSCROLL | LVS_SINGLESEL, rc, parent, id))
    return false;
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  if (font) SetFont(font);
  m_hRowImages = ::ImageList_Create(1, 20, ILC_COLOR24, 1, 0);
  if (m_hRowImages) SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hRowImages));
  InitHeader(1);
  InsertEmptyRows();
  const wchar_t* titles[4] = {L"Step No.", L"Temp.", L"Time", L"Time Evt"};
  const int widths[4] = {56, 69, 57, 57};
  for (int c = 0; c < 4; ++c) {
    InsertColumn(c, L"", LVCFMT_CENTER, widths[c]);
    SubclassHeader();
    m_header.InitCells(c);
    if (CHeadCtrl::CHeadCell* cell = m_header.Cell(0, c)) cell->strText = titles[c];
  }
  SetHeaderText(L"Microsoft Sans Serif");
  m_crRowBack[0] = m_crRowBack[1] = kRowBack;
  m_crRowText[0] = m_crRowText[1] = RGB(0, 0, 0);
  return true;
}

void CListSetPTProgram::InsertEmptyRows() {
  for (int r = 0; r < 5; ++r) InsertItem(GetItemCount(), L"");
}

std::wstring CListSetPTProgram::CellText(int row, int column) const {
  if (row < 0 || row >= GetItemCount()) return std::wstring();
  wchar_t text[64] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

LRESULT CListSetPTProgram::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    const LRESULT r = OnDestroy();
    if (m_hRowImages) ::ImageList_Destroy(m_hRowImages);
    m_hRowImages = nullptr;
    return r;
  }
  return CListCtrlEx::WindowProc(msg, wParam, lParam);
}

// ---- the viewer ----------------------------------------------------------

CWndProgTypeProgramView::CWndProgTypeProgramView(CDlgProgTypeBase* owner, const CProgTypeProgramState* state)
    : CProgTypeSubPage(owner, 102), m_pState(state) {
  // A Program page without a block yet gives a zero block: every row grey.
  if (state) {
    m_block = state->buffer.block;
    m_nProgramNo = state->programNo;
  }
  m_bRepeat = m_block.repeatCount != 0;
  SetBackground(m_bRepeat ? 103 : 102);
}

CWndProgTypeProgramView::~CWndProgTypeProgramView() {
  if (m_hWnd) DestroyWindow();
}

void CWndProgTypeProgramView::OnCreatePage() {
  m_bFahrenheit = CDlgProgTypeBase::Fahrenheit();
  const std::vector<core::PtViewerPanel> places = core::PtViewerPanels(m_bRepeat);
  const uint16_t values[6] = {static_cast<uint16_t>(m_nProgramNo),
                              m_block.firstStep,
                              m_block.lastStep,
                              m_block.repeatCount,
                              m_block.repeatFirstStep,
                              m_block.repeatLastStep};
  for (size_t i = 0; i < places.size(); ++i) {
    const core::PtViewerPanel& p = places[i];
    RECT rc{p.rect.left, p.rect.top, p.rect.right, p.rect.bottom};
    if (CWndProgTypePanel* panel = AddOwnPanel(p.id, 15, 0, rc, p.digitX, p.digitY))
      panel->Editor().SetValue(values[i]);
  }
  AddKey(kFirstHalfKey, 13, 111, 112, false, false);
  AddKey(kSecondHalfKey, 285, 111, 113, false);
  AddKey(kInfoKey, 12, 214, 114, false);
  AddKey(kCloseKey, 249, 214, 298, true);
  m_pList = new CListSetPTProgram(this);
  if (!m_pList->CreateList(RECT{39, 99, 279, 204}, this, kListId, ControlFont())) {
    delete m_pList;
    m_pList = nullptr;
  }
  m_rows = core::PtViewerRows(m_block, m_bFahrenheit);
  FillRows();
}

void CWndProgTypeProgramView::FillRows() {
  if (!m_pList) return;
  m_pList->DeleteAllItems();
  m_pList->DeleteAllRows();
  m_pList->InsertEmptyRows();
  const std::vector<core::PtViewerRowText> rows = core::PtViewerHalf(m_rows, m_bFirstHalf, m_bFahrenheit);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < 4; ++c) m_pList->SetItemText(static_cast<int>(r), c, rows[r].cells[c].c_str());
    m_pList->SetRowColor(static_cast<int>(r), rows[r].grey ? RGB(130, 130, 130) : RGB(0, 0, 0));
  }
}

void CWndProgTypeProgramView::OnPaintOver(HDC dc) {
  const int id = core::PtSchedulerPicture(m_block.schedulerCode);
  if (id == 0) return;
  fw::CBitmap bmp = tbx_pictures::Load(m_pOwner->CommonLibrary(), id);
  tbx_pictures::Draw(dc, bmp, 70, 74);  // clear of the boxes above and the list below (y 99)
}

void CWndProgTypeProgramView::ShowControls(bool show) {
  ShowKey(kFirstHalfKey, show && !m_bFirstHalf, show);
  ShowKey(kSecondHalfKey, show && m_bFirstHalf, show);
  ShowKey(kInfoKey, show, show);
  ShowKey(kCloseKey, show, show);
  for (UINT id = 2340; id <= 2345; ++id) {
    CWndProgTypePanel* panel = Panel(id);
    if (!panel) continue;
    panel->EnableWindow(show ? TRUE : FALSE);
    panel->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  }
  if (m_pList) m_pList->EnableWindow(show ? TRUE : FALSE);
}

void CWndProgTypeProgramView::OnKey(UINT id) {
  switch (id) {
    case kFirstHalfKey:
    case kSecondHalfKey:
      m_bFirstHalf = id == kFirstHalfKey;
      ShowKey(kFirstHalfKey, !m_bFirstHalf, true);
      ShowKey(kSecondHalfKey, m_bFirstHalf, true);
      FillRows();
      break;
    case kInfoKey: {
      ShowControls(false);
      if (m_pInfo) break;
      RECT rc{};
      GetClientRect(&rc);
      auto* info = new CWndProgTypeProgramViewInfo(m_pOwner, m_nProgramNo);
      if (!info->Create(this, kInfoId, rc)) {
        delete info;
        ShowControls(true);
        break;
      }
      m_pInfo = info;
      break;
    }
    case kCloseKey: PostClose(0, kViewerClosed); break;
  }
}

void CWndProgTypeProgramView::OnChildClosed(WPARAM, LPARAM code) {
  if (code != kInfoClosed) return;
  ShowControls(true);
  fw::DestroyAndDelete(m_pInfo);
}

void CWndProgTypeProgramView::OnRunInfoReply(const uint8_t* data, uint32_t count) {
  if (m_pInfo) m_pInfo->OnReadReply(data, count);
}

void CWndProgTypeProgramView::OnDestroyPage() {
  fw::DestroyAndDelete(m_pInfo);
  fw::DestroyAndDelete(m_pList);
}

// ---- run information -----------------------------------------------------

CWndProgTypeProgramViewInfo::CWndProgTypeProgramViewInfo(CDlgProgTypeBase* owner, int programNo)
    : CProgTypeSubPage(owner, 123), m_nProgramNo(programNo) {}

void CWndProgTypeProgramViewInfo::OnCreatePage() {
  if (CWndProgTypePanel* number = AddOwnPanel(2380, 9, 0, RECT{183, 33, 270, 52}, 60, 1))
    number->Editor().SetBounds(true, 1, core::kPtPrograms);
  for (int i = 0; i < core::kPtRunTimes; ++i) {
    const int top = 66 + 29 * i;
    AddOwnPanel(2381 + i, 16, 0, RECT{183, top, 270, top + 16}, 63, 2);
  }
  AddKey(2390, 249, 214, 298, true);
  core::PtRequest read;
  if (core::PtRunInfoRead(core::PtSeriesOf(m_pOwner->GetConstructedModelCode()), &read)) m_pOwner->Request(read);
}

void CWndProgTypeProgramViewInfo::OnReadReply(const uint8_t* data, uint32_t count) {
  // Only a reply of exactly five counters is run information.
  if (!core::ParsePtRunInfo(data, count, m_nTimes)) return;
  if (CWndProgTypePanel* number = Panel(2380)) number->Editor().SetValue(m_nProgramNo);
  for (int i = 0; i < core::kPtRunTimes; ++i)
    if (CWndProgTypePanel* p = Panel(2381 + i)) p->Editor().SetValue(static_cast<double>(m_nTimes[i]));
  SyncPanels();
}

void CWndProgTypeProgramViewInfo::OnKey(UINT id) {
  if (id == 2390 || id == 2391) PostClose(0, kInfoClosed);
}
