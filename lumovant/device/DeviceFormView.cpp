#include "device/DeviceFormView.h"

#include "Gdi.h"
#include "app/Messages.h"
#include "shell/MainFrame.h"
#include "shell/MultimediaTimer.h"

bool CDeviceFormView::Create(fw::CWnd* parent) {
  if (!parent || !parent->m_hWnd) return false;
  static const HBRUSH background = ::CreateSolidBrush(kBackground);  // the class keeps it for the run
  if (!RegisterClass(kClassName, CS_DBLCLKS, nullptr, background)) return false;
  RECT rc;
  parent->GetClientRect(&rc);
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                  rc.right - rc.left, rc.bottom - rc.top, parent->m_hWnd,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kViewId)));
}

void CDeviceFormView::SetGraphRange(uint32_t graph, int32_t /*minimum*/, int32_t /*maximum*/) {
  if (graph >= m_nGraphCount) return;
  InvalidateGraphs();
}

void CDeviceFormView::ReloadGraphSetup() { InvalidateGraphs(); }

void CDeviceFormView::InvalidateGraphs() {
  if (m_hWnd) Invalidate(TRUE);
}

LRESULT CDeviceFormView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (g_pMainFrame && g_pMainFrame->m_hWnd)
        ::SendMessageW(g_pMainFrame->m_hWnd, WM_SET_ACTIVE_DEVICE, 0, static_cast<LPARAM>(m_nDeviceNumber));
      return r;
    }
    case WM_MOUSEACTIVATE:
      // A click in the view gives it the focus, and so makes it the active device.
      ::SetFocus(m_hWnd);
      break;
    case WM_POLL_TICK:
      OnPollTick();
      return 0;
    case WM_DESTROY:
      for (UINT_PTR id : {1, 2}) ::KillTimer(m_hWnd, id);
      break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
