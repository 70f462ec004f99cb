#include "graph/DlgFullScreen.h"

#include <windowsx.h>

#include "Dialog.h"
#include "WinApp.h"
#include "app/LumovaApp.h"
#include "graph/GraphWnd.h"
#include "graph/PageImage.h"
#include "res/resource.h"

namespace {

struct ButtonLook {
  UINT id;
  UINT strip;
  const wchar_t* caption;
};
// Strips 310 (close, 92 x 23), 312 (216 x 22) and 313 (332 x 22).
constexpr ButtonLook kButtonLooks[CDlgFullScreen::kButtons] = {
    {CDlgFullScreen::kIdClose, 310, nullptr},         {CDlgFullScreen::kIdPrevious, 312, L"\u25C0"},
    {CDlgFullScreen::kIdNext, 312, L"\u25B6"},        {CDlgFullScreen::kIdPrint, 312, L"Print"},
    {CDlgFullScreen::kIdPrintAll, 313, L"Print All"}, {CDlgFullScreen::kIdCancel, 312, L"Cancel"},
};

POINT ButtonPlace(UINT id, const RECT& client) {
  const int centre = 512;
  switch (id) {
    case CDlgFullScreen::kIdClose: return {client.right - 30, 5};
    case CDlgFullScreen::kIdPrevious: return {centre - 95, client.bottom - 68};
    case CDlgFullScreen::kIdNext: return {centre + 75, client.bottom - 68};
    case CDlgFullScreen::kIdPrint: return {centre - 81, client.bottom - 40};
    case CDlgFullScreen::kIdPrintAll: return {centre - 23, client.bottom - 40};
    default: return {centre + 64, client.bottom - 40};
  }
}

// The title string of the program, as the printed document's name.
std::wstring DocumentName() {
  wchar_t text[128] = {};
  if (::LoadStringW(::GetModuleHandleW(nullptr), IDS_APP_TITLE, text, 128) > 0) return text;
  return L"Lumovant";
}

}  // namespace

CDlgFullScreen::CDlgFullScreen(CGraphWnd* graph) : m_pGraph(graph), m_printer(std::make_shared<CDefaultPrinter>()) {
  PrintLock();  // ready before any preview can print
}

CDlgFullScreen::~CDlgFullScreen() {
  if (IsWindow()) DestroyWindow();
  StopPrinting();
  DestroyButtons();
}

bool CDlgFullScreen::CreateShown() {
  if (!m_pGraph || !Create(311, m_pGraph)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CDlgFullScreen::OnInitDialog() {
  SetTitle(L"Print Preview", 30, 5, 230, 24);
  SetWindowText(L"Print Preview");
  LoadSkin(kPreviewFill);
  m_nWidth = kWidth;
  m_nHeight = kHeight;
  m_nLastPage = core::LastPage(m_pGraph->SampleCount());
  m_nCurrentPage = 0;
  m_nPageSampleCount = m_pGraph->RenderPage(m_pPageDC, core::kPageHeight, 0, 0, &m_setup, &m_pageSamples);
  m_bPageReady = true;
  PlaceOverOwner();
  CreateButtons();
  EnableButtons();
  return TRUE;
}

void CDlgFullScreen::PlaceOverOwner() {
  RECT owner{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (HWND h = ::GetWindow(m_hWnd, GW_OWNER)) ::GetWindowRect(h, &owner);
  int x = owner.left + (owner.right - owner.left - m_nWidth) / 2;
  int y = owner.top + (owner.bottom - owner.top - m_nHeight) / 2;
  // Kept on the screen when the owner is smaller than the preview.
  x = std::max(0, std::min(x, ::GetSystemMetrics(SM_CXSCREEN) - m_nWidth));
  y = std::max(0, std::min(y, ::GetSystemMetrics(SM_CYSCREEN) - m_nHeight));
  ::SetWindowPos(m_hWnd, nullptr, x, y, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgFullScreen::CreateButtons() {
  RECT client;
  GetClientRect(&client);
  const HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl)
                                          : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  for (int i = 0; i < kButtons; ++i) {
    const ButtonLook& look = kButtonLooks[i];
    if (m_pButtons[i]) continue;
    auto* button = new CBtnSkin(look.id);
    const POINT at = ButtonPlace(look.id, client);
    if (!button->Create(look.strip, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, look.id, at.x, at.y)) {
      delete button;
      continue;
    }
    m_pButtons[i] = button;
    button->SetFont(font, FALSE);
    if (look.caption)
      button->SetCaption(look.caption, 0, 0, button->GetStateWidth(), button->GetStateHeight(), RGB(255, 255, 255), 9,
                         TRUE, FALSE, TRUE);
  }
}

void CDlgFullScreen::DestroyButtons() {
  for (CBtnSkin*& button : m_pButtons) {
    if (!button) continue;
    if (button->IsWindow()) button->DestroyWindow();
    delete button;
    button = nullptr;
  }
}

const CBtnSkin* CDlgFullScreen::Button(UINT id) const {
  return id >= kIdClose && id < kIdClose + kButtons ? m_pButtons[id - kIdClose] : nullptr;
}

void CDlgFullScreen::EnableButtons() {
  const core::PreviewButtons b = core::PreviewButtonsFor(m_run, m_nCurrentPage, m_nLastPage);
  const bool on[kButtons] = {b.close, b.previous, b.next, b.print, b.printAll, b.cancel};
  for (int i = 0; i < kButtons; ++i) {
    CBtnSkin* button = m_pButtons[i];
    if (!button) continue;
    button->m_bEnabled = on[i];
    button->EnableWindow(on[i]);
  }
}

void CDlgFullScreen::ShowPage() {
  m_pPageDC.reset();
  m_pGraph->RenderPage(m_pPageDC, core::kPageHeight, m_nCurrentPage, m_nPageSampleCount, &m_setup, &m_pageSamples);
  EnableButtons();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDlgFullScreen::OnButton(UINT id) {
  // A command for a button that is off (one posted from outside, say) is
  // not the user's: it changes nothing.
  const CBtnSkin* button = Button(id);
  if (!button || !::IsWindowEnabled(button->m_hWnd)) return;
  switch (id) {
    case kIdClose: ::PostMessageW(m_pGraph->m_hWnd, WM_KEY_STATE, 0, kClosedNotice); break;
    case kIdPrevious:
      if (m_nCurrentPage > 0) {
        --m_nCurrentPage;
        ShowPage();
      }
      break;
    case kIdNext:
      if (m_nCurrentPage < m_nLastPage) {
        ++m_nCurrentPage;
        ShowPage();
      }
      break;
    case kIdPrint: StartPrint(false); break;
    case kIdPrintAll: StartPrint(true); break;
    case kIdCancel:
      if (m_job) m_job->cancel = true;  // Print All stops before its next page
      break;
  }
}

void CDlgFullScreen::StartPrint(bool all) {
  if (m_hThread) return;
  // The job's snapshot, taken here on the UI thread: settings, kind, poll
  // period, title place, and a copy of each page's samples.
  auto job = std::make_shared<PrintJob>();
  job->sampleCount = m_nPageSampleCount;
  job->printer = m_printer;
  job->document = DocumentName();
  job->preview = m_hWnd;
  job->id = ++m_nJobs;
  if (all) {
    for (int32_t p = 0; p <= m_nLastPage; ++p) job->pages.push_back(p);
  } else {
    job->pages.push_back(m_nCurrentPage);
  }
  for (int32_t p : job->pages) job->samples.push_back(m_pGraph->CopyPageSamples(m_nPageSampleCount, p));
  job->setup = m_pGraph->PageSetupSnapshot();

  m_run = all ? core::PreviewRun::PrintingAll : core::PreviewRun::PrintingPage;
  EnableButtons();
  m_job = job;
  m_hThread = StartPrintThread(std::move(job));
  if (!m_hThread) {
    m_job.reset();
    m_run = core::PreviewRun::Idle;
    EnableButtons();
  }
}

void CDlgFullScreen::OnPrintError(PrintResult result) {
  // The print thread sent this and waits for the box to go.
  m_bThreadWaitsForBox = true;
  if (result == PrintResult::NoPrinter) {
    ShowMessageBox(PrintErrorText(result), L"ERROR", MB_OK | MB_ICONSTOP);
  } else {
    ShowMessageBox(PrintErrorText(result), DocumentName().c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  m_bThreadWaitsForBox = false;
}

void CDlgFullScreen::OnPrintDone(uint32_t id) {
  // A run already waited for (the close waits, then its notice comes).
  if (!m_hThread || !m_job || m_job->id != id) return;
  // The thread posts this as its last act: it ends at once.
  ::WaitForSingleObject(m_hThread, INFINITE);
  ::CloseHandle(m_hThread);
  m_hThread = nullptr;
  m_job.reset();
  m_run = core::PreviewRun::Idle;
  EnableButtons();
}

void CDlgFullScreen::StopPrinting() {
  if (!m_hThread) return;
  if (m_job) m_job->cancel = true;
  if (m_bThreadWaitsForBox) {
    // Closed from inside the box's loop: the thread cannot end before the
    // box has gone, which is after this returns. It holds nothing of the
    // preview's but its share of the job, and ends on its own.
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_job.reset();
    m_run = core::PreviewRun::Idle;
    return;
  }
  // The thread may be waiting on a box this window shows (a sent message):
  // messages are dispatched while it finishes its page.
  // Its end notice may be handled meanwhile, which closes the thread's handle.
  while (m_hThread && ::WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) fw::WaitWithMessagePump(20);
  if (m_job) OnPrintDone(m_job->id);
}

void CDlgFullScreen::ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags) {
  ::MessageBoxW(m_hWnd, text, caption, flags);
}

void CDlgFullScreen::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  // Nothing but the skin until the first page exists; never a wait here.
  if (!m_bPageReady || !m_pPageDC) return;
  const int w = core::kPreviewImageWidth;
  const int h = core::kPreviewImageHeight;
  fw::CMemDC mem(dc, w, h);
  if (!mem.IsValid()) return;
  RECT top{0, 0, w, 10};
  ::FillRect(mem, &top, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SetStretchBltMode(mem, COLORONCOLOR);
  // The value scale at nearly its own width, the plot squeezed beside it.
  ::StretchBlt(mem, 0, 10, 91, 722, *m_pPageDC, 0, 0, 91, core::kPageHeight, SRCCOPY);
  ::StretchBlt(mem, 91, 10, 922, 722, *m_pPageDC, 92, 0, 1800, core::kPageHeight, SRCCOPY);
  DrawPageMarks(mem, m_marksPainter, m_setup, m_pageSamples, m_nPageSampleCount, m_nCurrentPage, w,
                core::kPreviewMarksHeight, false);
  mem.BlitTo(dc, 6, 31);
}

void CDlgFullScreen::OnDestroy() {
  StopPrinting();
  CDlgSkin::OnDestroy();
  DestroyButtons();
}

LRESULT CDlgFullScreen::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) >= kIdClose && LOWORD(wParam) <= kIdLast) {
        OnButton(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDownDrag(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_PRINT_ERROR: OnPrintError(static_cast<PrintResult>(wParam)); return 0;
    case WM_PRINT_DONE: OnPrintDone(static_cast<uint32_t>(wParam)); return 0;
  }
  return CDlgSkin::WindowProc(msg, wParam, lParam);
}
