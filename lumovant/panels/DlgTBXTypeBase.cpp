#include "panels/DlgTBXTypeBase.h"

CDlgTBXTypeBase::CDlgTBXTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress) {}

uint32_t CDlgTBXTypeBase::GetDeviceNumber(const CDlgTBXTypeBase* dialog) {
  return dialog ? dialog->GetDeviceNumber() : 0;
}

bool CDlgTBXTypeBase::RequestRangeData() {
  const core::RegisterSpan span = core::TbxRangeRead();
  return QueueReadInputRegisters(span.startRegister, span.count, core::kRequestKindRange);
}

bool CDlgTBXTypeBase::RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  return QueueWriteRegister(reg, value, kind, KindRule::kAlways);
}

void CDlgTBXTypeBase::CreateBasicPage() {
  if (!m_hWnd || m_bBasicPage) return;
  m_bBasicPage = true;
  RefreshTexts();
}

BOOL CDlgTBXTypeBase::OnInitDialog() {
  CPanelHostDialog::OnInitDialog();
  if (m_nPage == 0) CreateBasicPage();
  return TRUE;
}

std::wstring CDlgTBXTypeBase::CaptionText() const { return ModelName() + L" - Main panel"; }
