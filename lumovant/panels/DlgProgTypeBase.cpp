#include "panels/DlgProgTypeBase.h"

namespace {

const wchar_t* const kPageNames[CDlgProgTypeBase::kPageCount] = {L"Basic", L"Program", L"Config"};

}  // namespace

CDlgProgTypeBase::CDlgProgTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t firstPage)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress), m_nPage(firstPage) {}

uint32_t CDlgProgTypeBase::GetDeviceNumber(const CDlgProgTypeBase* dialog) {
  return dialog ? dialog->GetDeviceNumber() : 0;
}

bool CDlgProgTypeBase::RequestRangeData() {
  core::RegisterSpan span;
  if (!core::PtRangeRead(static_cast<int>(m_nModelCode), &span)) return false;
  return QueueReadInputRegisters(span.startRegister, span.count, core::kRequestKindRange);
}

bool CDlgProgTypeBase::RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count) {
  return QueueReadInputRegisters(startRegister, count, kind);
}

bool CDlgProgTypeBase::RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  return QueueWriteRegister(reg, value, kind, KindRule::kUnlessNone);
}

void CDlgProgTypeBase::SwitchPage(uint16_t page) {
  if (page >= kPageCount) return;
  m_nPage = page;
  RefreshTexts();
}

std::wstring CDlgProgTypeBase::CaptionText() const {
  return ModelName() + L" - " + (m_nPage < kPageCount ? kPageNames[m_nPage] : L"PT");
}

std::wstring CDlgProgTypeBase::StateText() const { return L"Page " + std::to_wstring(m_nPage); }
