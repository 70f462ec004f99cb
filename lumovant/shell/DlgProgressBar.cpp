#include "shell/DlgProgressBar.h"

#include <commctrl.h>

#include "shell/progress_text.h"

namespace {

constexpr int kTextPointSize10 = 90;

// Top-left corner that centres a cx x cy window over owner (or over the work
// area when owner is missing, hidden or minimised), kept inside the work area.
POINT CentredOrigin(HWND owner, int cx, int cy) {
  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT over = area;
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &over);
  POINT p{over.left + ((over.right - over.left) - cx) / 2, over.top + ((over.bottom - over.top) - cy) / 2};
  if (p.x + cx > area.right) p.x = area.right - cx;
  if (p.y + cy > area.bottom) p.y = area.bottom - cy;
  if (p.x < area.left) p.x = area.left;
  if (p.y < area.top) p.y = area.top;
  return p;
}

}  // namespace

CDlgProgressBar::CDlgProgressBar(uint16_t mode) : CBannerDialog(kBitmapId, kTextPointSize10), m_nMode(mode) {}

CDlgProgressBar::~CDlgProgressBar() {
  m_channel->Detach();
  // Destroy here, while this is still a CDlgProgressBar, so that its own
  // WM_DESTROY handling runs for an owner that deletes without destroying.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

CDlgProgressBar* CDlgProgressBar::CreateShown(uint16_t mode, fw::CWnd* parent) {
  auto* dlg = new CDlgProgressBar(mode);
  if (!dlg->Create(kTemplateId, parent)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

void CDlgProgressBar::SetRange(uint32_t upper) { m_channel->SetRange(upper); }
void CDlgProgressBar::SetPos(uint32_t position) { m_channel->SetPos(position); }

BOOL CDlgProgressBar::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  LoadBanner();
  if (CreateProgressBar(PBS_SMOOTH)) m_channel->Attach(m_hWnd);

  m_strText = core::ProgressBaseText(m_nMode);
  PlaceAndShow();
  SetTimer(kDotTimer, kDotIntervalMs);
  return TRUE;
}

void CDlgProgressBar::PlaceAndShow() {
  // No taskbar button. Set before the window is first shown: a shown
  // window keeps the button it already has.
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  const POINT at = CentredOrigin(::GetWindow(m_hWnd, GW_OWNER), kWidth, kHeight);
  ::SetWindowPos(m_hWnd, HWND_TOP, at.x, at.y, kWidth, kHeight, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
}

LRESULT CDlgProgressBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY:
      Default();
      OnDestroy();
      return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(lParam); return Default();
    case CProgressChannel::kUpdateMessage: OnProgressUpdate(); return 0;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}

void CDlgProgressBar::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  if (!PaintBanner(dc)) return;
  if (m_strText.empty()) return;
  fw::CSelectObject font(dc, TextFont());
  ::SetTextColor(dc, kTextColour);
  ::SetBkColor(dc, kBandColour);
  RECT rc = kTextRect;
  ::DrawTextW(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &rc, DT_LEFT | DT_TOP);
}

void CDlgProgressBar::OnTimer(UINT_PTR id) {
  if (id != kDotTimer) return;
  KillTimer(kDotTimer);
  int position = 0, upper = 0;
  if (HWND bar = GetProgressBar()) {
    position = static_cast<int>(::SendMessageW(bar, PBM_GETPOS, 0, 0));
    upper = static_cast<int>(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  }
  const core::DotStep step = core::NextDotStep(m_nMode, m_nDotPhase, position, upper);
  m_strText = step.text;
  m_nDotPhase = step.nextPhase;
  ::InvalidateRect(m_hWnd, &kTextRect, TRUE);
  if (step.again) SetTimer(kDotTimer, kDotIntervalMs);
}

void CDlgProgressBar::OnProgressUpdate() {
  const CProgressChannel::Values v = m_channel->Take();
  HWND bar = GetProgressBar();
  if (!bar) return;
  // Range before position, so a position reported with its range is not
  // cut to the old range.
  if (v.hasRange) ::SendMessageW(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(static_cast<int>(v.upper)));
  if (v.hasPos) ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(v.pos)), 0);
}

void CDlgProgressBar::OnLButtonDown(LPARAM point) {
  // A press anywhere on the body drags the window, as if on a caption.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point);
}

void CDlgProgressBar::OnDestroy() {
  m_channel->Detach();
  KillTimer(kDotTimer);
  FreeBanner();
}
