#include "MdiChild.h"

#include "MdiFrame.h"

namespace fw {

CMDIChildWnd::CMDIChildWnd() {
  // Default() and every unhandled message go to DefMDIChildProc.
  m_oldProc = &::DefMDIChildProcW;
}

bool CMDIChildWnd::Create(CMDIFrameWnd* frame, const std::wstring& title, DWORD style, LPCWSTR className, int x, int y,
                          int cx, int cy) {
  if (!frame || !frame->m_hWndMDIClient || m_hWnd) return false;
  if (!className) {
    className = kClassName;
    if (!RegisterClass(kClassName, CS_DBLCLKS, ::LoadIconW(nullptr, IDI_APPLICATION),
                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)))
      return false;
  }
  m_pFrame = frame;
  if (!CreateEx(WS_EX_MDICHILD, className, title.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y,
                cx, cy, frame->m_hWndMDIClient, nullptr)) {
    m_pFrame = nullptr;
    return false;
  }
  return true;
}

void CMDIChildWnd::MDIActivate() const {
  if (m_pFrame) m_pFrame->MDIActivate(m_hWnd);
}
void CMDIChildWnd::MDIMaximize() const {
  if (m_pFrame) ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIRestore() const {
  if (m_pFrame) ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIDestroy() const {
  if (m_pFrame && m_hWnd) ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

}  // namespace fw
