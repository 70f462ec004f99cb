#include "device/DeviceFrame.h"

#include "app/LumovaApp.h"
#include "logs/DataLogThreads.h"
#include "logs/log_files.h"
#include "res/resource.h"
#include "shell/DeviceWindowDoc.h"

bool CDeviceFrame::RegisterFrameClass() {
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  HICON icon = ::LoadIconW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME));
  return RegisterClass(kFrameClass, CS_DBLCLKS, icon ? icon : ::LoadIconW(nullptr, IDI_APPLICATION),
                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

void CDeviceFrame::LayoutView() {
  if (!m_pView || !m_pView->m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  ::MoveWindow(m_pView->m_hWnd, 0, 0, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CDeviceFrame::CloseDocument() {
  fw::CDocument* doc = m_pDocument;
  m_pDocument = nullptr;
  m_pView = nullptr;
  if (!doc) {
    MDIDestroy();
    return;
  }
  const fw::CDocTemplate* docTemplate = doc->GetDocTemplate();
  doc->OnCloseDocument();  // destroys this frame
  // Each window has a template of its own: it goes with its last document.
  theApp.ReleaseDocTemplate(docTemplate);
}

LRESULT CDeviceFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      // Closing may wait for a document's threads while messages run; a
      // second close meanwhile must not destroy the frame under the first.
      if (!m_bClosing) {
        m_bClosing = true;
        OnClose();
      }
      return 0;
    case WM_SIZE: {
      const LRESULT r = fw::CMDIChildWnd::WindowProc(msg, wParam, lParam);
      LayoutView();
      return r;
    }
    case WM_SETFOCUS:
      if (m_pView && m_pView->m_hWnd) {
        ::SetFocus(m_pView->m_hWnd);
        return 0;
      }
      break;
    case WM_GETMINMAXINFO: {
      // The graphs need room for their axes, labels and legend.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = kMinWidth;
      info->ptMinTrackSize.y = kMinHeight;
      break;
    }
  }
  return fw::CMDIChildWnd::WindowProc(msg, wParam, lParam);
}

void CDeviceFrame::PostNcDestroy() {
  m_pDocument = nullptr;
  m_pView = nullptr;
  DeleteLater();
}

bool CDeviceFrame::OnCmdMsg(UINT id) {
  if (id != ID_FILE_SAVE && id != ID_FILE_EXPORT) return false;
  auto* doc = dynamic_cast<IDeviceWindowDoc*>(m_pDocument);
  if (doc && m_pView)
    StartDocumentSave(doc, id == ID_FILE_SAVE ? core::kSaveModeLog : core::kSaveModeExport, m_pView->m_hWnd);
  return true;
}

void CDeviceFrame::OnUpdateCmdUI(fw::CCmdUI& ui) {
  if (ui.id != ID_FILE_SAVE && ui.id != ID_FILE_EXPORT) return;
  const auto* doc = dynamic_cast<const IDeviceWindowDoc*>(m_pDocument);
  // Also while a thread still holds the document (a save whose dialog a
  // disconnection closed, a load still feeding it).
  ui.Enable(doc && !doc->m_pDlgProgress && doc->WorkerCount() == 0 && !m_bClosing);
}
