// Stand-in for the shaker controller panel, the twin of CDlgControllerLED:
// kinds 0 "Controller" (main panel) and 1 "Timer", the device number and
// the last set and process values.
#pragma once

#include "panels/PanelDialog.h"

class CDlgCtrlShaker : public CPanelDialog {
public:
  // Panel kind 1 closes with code 1004, any other with 1003.
  CDlgCtrlShaker(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind);

  core::PanelClass GetPanelClass() const override { return core::PanelClass::Shaker; }
  uint16_t GetPanelKind() const { return m_nPanelKind; }

protected:
  std::wstring CaptionText() const override;

private:
  const uint16_t m_nPanelKind;
};
