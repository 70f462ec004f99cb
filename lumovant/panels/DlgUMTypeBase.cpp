#include "panels/DlgUMTypeBase.h"

#include "panels/WndUMTypeMainDisp.h"
#include "panels/um_registers.h"

namespace {

const wchar_t* const kPageNames[CDlgUMTypeBase::kPageCount] = {L"Main display", L"General settings",
                                                               L"System settings"};

}  // namespace

CDlgUMTypeBase::CDlgUMTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t page)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress), m_nPage(page) {}

CDlgUMTypeBase::~CDlgUMTypeBase() = default;

// Library order: the common one, then the page libraries of pages 0 to 2.
std::vector<std::wstring> CDlgUMTypeBase::ImageLibraryNames() const {
  return {L"FaceUmCommon.dll", L"FaceUmMainDisp.dll", L"FaceUmGenSet.dll", L"FaceUmSysSet.dll"};
}

BOOL CDlgUMTypeBase::OnInitDialog() {
  const BOOL result = CPanelHostDialog::OnInitDialog();
  CreatePageWindow();
  return result;
}

void CDlgUMTypeBase::CreatePageWindow() {
  m_pMainDisp.reset();
  if (!m_hWnd || m_nPage != 0) return;
  m_pMainDisp = std::make_unique<CWndUMTypeMainDisp>(core::UmSeriesOf(m_nModelCode));
  const RECT page{6, 32, 326, 272};
  if (!m_pMainDisp->Create(m_hWnd, page, ImageLibrary(0), ImageLibrary(1))) m_pMainDisp.reset();
}

void CDlgUMTypeBase::OnStatus(const core::StatusRecord& status) {
  CPanelHostDialog::OnStatus(status);
  if (!m_pMainDisp) return;
  core::UmMainDispHost host;
  host.rangeLoaded = m_bRangeLoaded;
  host.lockFlag = m_nLockFlag;
  host.settingsLockMarker = m_nSettingsLockMarker;
  host.notices = &m_lstNotice;
  m_pMainDisp->OnStatus(status, host);
  m_nLockFlag = host.lockFlag;
  m_nSettingsLockMarker = host.settingsLockMarker;
}

LRESULT CDlgUMTypeBase::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The page windows go before the dialog's window does.
  if (msg == WM_DESTROY) m_pMainDisp.reset();
  return CPanelHostDialog::WindowProc(msg, wParam, lParam);
}

uint32_t CDlgUMTypeBase::GetDeviceNumber(const CDlgUMTypeBase* dialog) {
  return dialog ? dialog->GetDeviceNumber() : 0;
}

bool CDlgUMTypeBase::RequestRangeData() {
  const core::RegisterSpan span = core::UmRangeRead(static_cast<int>(m_nModelCode));
  return QueueReadInputRegisters(span.startRegister, span.count, core::kRequestKindRange);
}

bool CDlgUMTypeBase::RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count) {
  return QueueReadInputRegisters(startRegister, count, kind);
}

bool CDlgUMTypeBase::RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  return QueueWriteRegister(reg, value, kind, KindRule::kAlways);
}

void CDlgUMTypeBase::SwitchPage(uint16_t page) {
  if (page >= kPageCount) return;
  m_nPage = page;
  CreatePageWindow();
  RefreshTexts();
}

std::wstring CDlgUMTypeBase::CaptionText() const {
  return ModelName() + L" - " + (m_nPage < kPageCount ? kPageNames[m_nPage] : L"UM");
}

std::wstring CDlgUMTypeBase::StateText() const { return L"Page " + std::to_wstring(m_nPage); }
