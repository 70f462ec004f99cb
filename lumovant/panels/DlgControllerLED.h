// Stand-in for the LED-display controller panel of both generations, in its
// two kinds: 0 "Controller" (the main panel) and 1 "Timer". It shows the
// device number and the last set and process values in the user's
// temperature scale.
#pragma once

#include "panels/FacePanelDialog.h"

class CDlgControllerLED : public CFacePanelDialog {
public:
  // modelCode: the model code, or the old model index of an old-generation
  // device. Panel kind 1 closes with code 1004, any other with 1003.
  CDlgControllerLED(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind)
      : CFacePanelDialog(deviceNumber, modelCode, slaveAddress, panelKind) {}

  core::PanelClass GetPanelClass() const override { return core::PanelClass::LedController; }
};
