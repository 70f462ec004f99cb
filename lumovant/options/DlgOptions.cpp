#include "options/DlgOptions.h"

#include "app/AppHelpers.h"
#include "options/GeneralPage.h"
#include "options/GraphPage.h"
#include "options/OptionsControls.h"
#include "options/OptionsServerHooks.h"
#include "options/ServerSetPage.h"
#include "shell/MainFrame.h"

CDlgOptions::CDlgOptions(CMainFrame* frame)
    : CPropertySheetEx(L"Options", frame, 0), m_pFrame(frame), m_hooks(std::make_unique<COptionsServerHooks>(this)) {
  SetListLook(120);
  SetIconStrip(kIconStrip, 16, RGB(255, 0, 255));
  m_pGeneralPage = std::make_unique<CGeneralPage>(frame);
  m_pGeneralPage->SetTitle(L"General");
  m_pGraphPage = std::make_unique<CGraphPage>(frame);
  m_pGraphPage->SetTitle(L"Graph");
  AddPage(m_pGeneralPage.get());
  AddPage(m_pGraphPage.get());
  // Decided once: a link that comes or goes while the sheet is open
  // neither adds nor removes the page.
  if (frame && frame->Server().Link().Connected()) {
    m_pServerPage = std::make_unique<CServerSetPage>(frame, this);
    m_pServerPage->SetTitle(L"Server");
    AddPage(m_pServerPage.get());
    SetActivePage(m_pServerPage.get());
    m_bHasServerPage = true;
  }
  SetActivePage(m_pGraphPage.get());
  SetActivePage(m_pGeneralPage.get());
}

CDlgOptions::~CDlgOptions() {
  if (IsWindow()) DestroyWindow();
}

void CDlgOptions::ClearSlaveList() {
  if (m_pServerPage) m_pServerPage->ClearSlaveList();
}

void CDlgOptions::AddSlaveEntry(const std::wstring& id, int control, int show) {
  if (m_pServerPage) m_pServerPage->AddSlaveEntry(ToAnsi(id), control != 0, show != 0);
}

void CDlgOptions::SetServerStatus(const std::wstring& text) {
  if (m_pServerPage) m_pServerPage->SetStatusText(text);
}

std::wstring CDlgOptions::GetServerLoginID() const {
  return m_pServerPage ? m_pServerPage->GetIDText() : std::wstring();
}

void CDlgOptions::OnDestroy() {
  m_bClosing = true;
  RemovePage(m_pGeneralPage.get());
  RemovePage(m_pGraphPage.get());
  if (m_bHasServerPage) RemovePage(m_pServerPage.get());
}

LRESULT CDlgOptions::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    const LRESULT r = CPropertySheetEx::WindowProc(msg, wParam, lParam);
    OnDestroy();
    return r;
  }
  return CPropertySheetEx::WindowProc(msg, wParam, lParam);
}

INT_PTR RunOptionsSheet(CMainFrame* frame) {
  if (!frame || frame->m_pDlgOptions) return -1;
  CDlgOptions sheet(frame);
  core::ServerLink& link = frame->Server().Link();
  // Whatever the link held before (the test login's stand-in) returns.
  core::IServerSheet* before = link.Sheet();
  frame->m_pDlgOptions = &sheet;
  link.SetSheet(&sheet.ServerHooks());
  const HWND frameWnd = frame->m_hWnd;
  const INT_PTR r = sheet.DoModal();
  // The frame may have been closed from outside while the sheet ran (its
  // window destroyed, the object deleted with it, the sheet with it).
  if (!::IsWindow(frameWnd) || fw::CWnd::FromHandle(frameWnd) != frame) return r;
  link.SetSheet(before);
  frame->m_pDlgOptions = nullptr;
  return r;
}
