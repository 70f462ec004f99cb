#include "panels/DlgCtrlShaker.h"

CDlgCtrlShaker::CDlgCtrlShaker(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind)
    : CPanelDialog(deviceNumber, modelCode, slaveAddress,
                   panelKind == core::kPanelKindTimer ? kTimerPanelClosed : kMainPanelClosed, PanelWrite::kAppendOnly),
      m_nPanelKind(panelKind) {}

std::wstring CDlgCtrlShaker::CaptionText() const {
  return ModelName() + (m_nPanelKind == core::kPanelKindTimer ? L" - Timer" : L" - Controller");
}
