// The six panel factories: each chooses the front-panel dialog of a device
// by its model code (core::ChoosePanel), constructs it, creates its window
// from template 311 with the main frame (g_pMainFrame) as parent, so it is
// a popup owned by the frame, shows it and returns it.
//
// The caller (the device's document) owns the result and downcasts it by
// its slot or by GetPanelClass(). Null where the model has no such panel,
// or when the window could not be made (nothing is left behind then).
//
// deviceNumber: the device window's number; modelCode: the u16 model code
// widened to int (the old model index for an old-generation device, which
// calls only the controller, timer and program factories); slaveAddress:
// the first byte of every request (the COM port number for an old
// generation device).
#pragma once

#include <cstdint>

#include "panels/PanelDialog.h"

// Shaker codes: CDlgCtrlShaker, kind 0; every other: CDlgControllerLED,
// kind 0.
CPanelDialog* CreateControllerPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress);
// The same choice with kind 1.
CPanelDialog* CreateTimerPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress);
// UM codes: CDlgUMTypeBase page 0; 0xA120, 0xA220: CDlgTBXTypeBase; every
// other: CDlgProgTypeBase, first page 0.
CPanelDialog* CreateMainPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress);
// ModelGroupA and B: CDlgProgTypeBase, first page 1; every other:
// CDlgSetProgram.
CPanelDialog* CreateProgramPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress);
// UM codes outside 0x2701-0x2705: CDlgUMTypeBase page 1; every other: null.
CPanelDialog* CreateGeneralSettingPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress);
// UM codes outside 0x2701-0x2705: CDlgUMTypeBase page 2; every other:
// CDlgProgTypeBase, first page 2.
CPanelDialog* CreateConfigPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress);
