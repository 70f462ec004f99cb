#include "panels/DlgSetProgram.h"

CDlgSetProgram::CDlgSetProgram(uint32_t deviceNumber, uint16_t slaveAddress)
    : CPanelDialog(deviceNumber, 0, slaveAddress, kProgramPanelClosed) {}

BOOL CDlgSetProgram::OnInitDialog() {
  CPanelDialog::OnInitDialog();
  RefreshFromDocument();
  return TRUE;
}

std::wstring CDlgSetProgram::CaptionText() const { return L"Program - " + std::to_wstring(m_nDeviceNumber % 1000); }
