// Stand-in for the shaker controller panel in its two kinds: 0 "Controller"
// and 1 "Timer"; it shows the device number and the last values.
#pragma once

#include "panels/FacePanelDialog.h"

class CDlgCtrlShaker : public CFacePanelDialog {
public:
  // Panel kind 1 closes with code 1004, any other with 1003.
  CDlgCtrlShaker(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind)
      : CFacePanelDialog(deviceNumber, modelCode, slaveAddress, panelKind) {}

  core::PanelClass GetPanelClass() const override { return core::PanelClass::Shaker; }
};
