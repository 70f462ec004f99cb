// Stand-in for the LED-display controller panel of both generations, in its
// two kinds: 0 "Controller" (the main panel) and 1 "Timer". It shows the
// device number and the last set and process values in the user's
// temperature scale.
#pragma once

#include "panels/PanelDialog.h"

class CDlgControllerLED : public CPanelDialog {
public:
  // modelCode: the model code, or the old model index of an old-generation
  // device. Panel kind 1 closes with code 1004, any other with 1003.
  CDlgControllerLED(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind);

  core::PanelClass GetPanelClass() const override { return core::PanelClass::LedController; }
  uint16_t GetPanelKind() const { return m_nPanelKind; }

protected:
  std::wstring CaptionText() const override;
  // Set and process value (f64 degrees Celsius at 0 and 8), shown in
  // Fahrenheit (F = C x 1.8 + 32) while g_nTempScale is not 0.
  std::wstring ValuesText(const core::StatusRecord& status) const override;

private:
  const uint16_t m_nPanelKind;
};
