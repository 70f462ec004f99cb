#include "panels/DlgTBXTypeBase.h"

#include <cstdio>

#include "helpers/ProgramFolder.h"
#include "panels/TBXTypeBasic.h"
#include "shell/MainFrame.h"

CDlgTBXTypeBase::CDlgTBXTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress) {}

CDlgTBXTypeBase::~CDlgTBXTypeBase() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  DestroyBasicPage();
  FreeBasicLibrary();
}

uint32_t CDlgTBXTypeBase::GetDeviceNumber(const CDlgTBXTypeBase* dialog) {
  return dialog ? dialog->GetDeviceNumber() : 0;
}

bool CDlgTBXTypeBase::RequestRangeData() {
  return QueueReadInputRegisters(core::tbx::kRangeStart, core::tbx::kRangeCount, core::tbx::kKindRange);
}

bool CDlgTBXTypeBase::RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  return QueueWriteRegister(reg, value, kind, KindRule::kAlways);
}

void CDlgTBXTypeBase::LoadBasicResourceDll() {
  FreeBasicLibrary();
  const std::wstring path = GetProgramFolder() + L"ResourceDLL\\FaceTbxBasic.dll";
  m_hBasicLibrary = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m_hBasicLibrary) {
    wchar_t text[96];
    std::swprintf(text, 96, L"Can't Import Dll File : GetLastErrorCode : %d", static_cast<int>(::GetLastError()));
    ::MessageBoxW(m_hWnd, text, path.c_str(), MB_OK);
  }
}

void CDlgTBXTypeBase::FreeBasicLibrary() {
  if (m_hBasicLibrary) ::FreeLibrary(m_hBasicLibrary);
  m_hBasicLibrary = nullptr;
}

void CDlgTBXTypeBase::CreateBasicPage() {
  if (!m_hWnd || m_pBasicPage) return;
  auto* page = new CWndTBXTypeBasic(this);
  if (!page->Create(this, kBasicPageId, RECT{6, 32, 246, 352})) {
    delete page;
    return;
  }
  m_pBasicPage = page;
  if (m_bRangeData) page->SetGaugeRange(m_range.lower, m_range.upper, m_range.torqueMax);
  if (HasStatus()) page->UpdateStatus(GetLastStatus());
}

void CDlgTBXTypeBase::DestroyBasicPage() {
  // A page whose handler is still on the stack goes when the loop turns.
  fw::DestroyAndDelete(m_pBasicPage);
}

BOOL CDlgTBXTypeBase::OnInitDialog() {
  CPanelHostDialog::OnInitDialog();
  RefreshFromDocument();
  if (m_nPage == 0) CreateBasicPage();
  return TRUE;
}

std::wstring CDlgTBXTypeBase::CaptionText() const { return ModelName() + L" - Main panel"; }

void CDlgTBXTypeBase::OnStatus(const core::StatusRecord& status) {
  CPanelHostDialog::OnStatus(status);
  if (m_nPage == 0 && m_pBasicPage) m_pBasicPage->UpdateStatus(status);
}

uint32_t CDlgTBXTypeBase::RequiredReplyBytes(uint16_t kind, uint8_t function) const {
  return kind == core::tbx::kKindRange && function == 4 ? static_cast<uint32_t>(core::tbx::kRangeBytes) : 0;
}

void CDlgTBXTypeBase::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  // Writes are not confirmed: only the range read carries something back.
  if (kind != core::tbx::kKindRange || function != 4) return;
  core::tbx::RangeData range;
  if (core::tbx::ParseRangeReply(data, count, &range) != core::tbx::RangeResult::kApplied) return;
  m_range = range;
  if (m_pBasicPage) m_pBasicPage->SetGaugeRange(range.lower, range.upper, range.torqueMax);
  if (g_pMainFrame) {
    const core::tbx::GraphSpan g0 = core::tbx::SetValueGraphSpan(range);
    const core::tbx::GraphSpan g1 = core::tbx::SecondGraphSpan(m_nModelCode, range);
    g_pMainFrame->SetGraphRange(m_nDeviceNumber, 0, static_cast<int32_t>(g0.minimum), static_cast<int32_t>(g0.maximum));
    g_pMainFrame->SetGraphRange(m_nDeviceNumber, 1, static_cast<int32_t>(g1.minimum), static_cast<int32_t>(g1.maximum));
  }
  m_bRangeData = true;
}

BOOL CDlgTBXTypeBase::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && m_nPage == 0 && m_pBasicPage && m_pBasicPage->PreTranslateMessage(msg)) return TRUE;
  return CPanelHostDialog::PreTranslateMessage(msg);
}

LRESULT CDlgTBXTypeBase::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      DestroyBasicPage();
      FreeBasicLibrary();
      break;  // the panel base frees the panel library
    case WM_USER + 1: return 0;
  }
  return CPanelHostDialog::WindowProc(msg, wParam, lParam);
}
