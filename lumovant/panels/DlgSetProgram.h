// Stand-in for the program (profile) editor and runner of the LED-display
// and shaker devices of both generations. It is given no model code.
#pragma once

#include "panels/PanelDialog.h"

class CDlgSetProgram : public CPanelDialog {
public:
  // Closes with code 1005.
  CDlgSetProgram(uint32_t deviceNumber, uint16_t slaveAddress);

  // OnStatus is one step of the program runner; the stand-in only shows
  // the values.
  core::PanelClass GetPanelClass() const override { return core::PanelClass::SetProgram; }

protected:
  BOOL OnInitDialog() override;
  std::wstring CaptionText() const override;
};
