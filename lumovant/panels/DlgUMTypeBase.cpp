#include "panels/DlgUMTypeBase.h"

namespace {

const wchar_t* const kPageNames[CDlgUMTypeBase::kPageCount] = {L"Main display", L"General settings",
                                                               L"System settings"};

}  // namespace

CDlgUMTypeBase::CDlgUMTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t page)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress), m_nPage(page) {}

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
  RefreshTexts();
}

std::wstring CDlgUMTypeBase::CaptionText() const {
  return ModelName() + L" - " + (m_nPage < kPageCount ? kPageNames[m_nPage] : L"UM");
}

std::wstring CDlgUMTypeBase::StateText() const { return L"Page " + std::to_wstring(m_nPage); }
