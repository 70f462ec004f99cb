#include "options/OptionsServerHooks.h"

#include "options/DlgOptions.h"
#include "options/OptionsControls.h"
#include "options/ServerSetPage.h"

void COptionsServerHooks::SetServerStatus(const std::wstring& text) { m_pSheet->SetServerStatus(text); }

void COptionsServerHooks::ClearSlaveList() { m_pSheet->ClearSlaveList(); }

void COptionsServerHooks::AddSlaveEntry(const std::string& id, bool control, bool show) {
  if (CServerSetPage* page = m_pSheet->ServerPage()) page->AddSlaveEntry(id, control, show);
}

std::wstring COptionsServerHooks::GetServerLoginID() { return m_pSheet->GetServerLoginID(); }

bool COptionsServerHooks::IsSaveIdChecked() {
  const CServerSetPage* page = m_pSheet->ServerPage();
  return page && page->IsSaveIdChecked();
}

void COptionsServerHooks::SetViewMode(int mode) {
  if (CServerSetPage* page = m_pSheet->ServerPage()) page->SetViewMode(static_cast<uint16_t>(mode));
}

void COptionsServerHooks::EnableSheet() {
  if (m_pSheet->IsWindow()) m_pSheet->EnableWindow(TRUE);
}

void COptionsServerHooks::ShowMessage(const std::wstring& text) {
  ::MessageBoxW(m_pSheet->IsWindow() ? m_pSheet->m_hWnd : nullptr, text.c_str(), options::kAppTitle, MB_OK);
}

void COptionsServerHooks::RequestAnswered(uint8_t command, uint8_t result, uint8_t detail) {
  if (CServerSetPage* page = m_pSheet->ServerPage()) page->OnRequestAnswered(command, result, detail);
}

void COptionsServerHooks::RequestTimedOut(uint8_t command) {
  if (CServerSetPage* page = m_pSheet->ServerPage()) page->OnRequestTimedOut(command);
}
