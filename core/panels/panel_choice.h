// Which front panel a device gets, by model code: the one mapping from model
// code to front-panel family, as plain range tests (the catalogue is not
// asked). The panel factories create what this chooses; the run register is
// what starting and stopping a device writes.
//
// Old-generation devices reach only the controller, timer and program roles,
// with their old model index (1..201) in place of the model code; no such
// index falls in a current-generation range, so they get the LED-display
// panels and the program editor.
#pragma once

#include <cstdint>

namespace core {

// The factory that asks.
enum class PanelRole : uint8_t {
  Controller,      // CreateControllerPanel
  Timer,           // CreateTimerPanel
  Main,            // CreateMainPanel
  Program,         // CreateProgramPanel
  GeneralSetting,  // CreateGeneralSettingPanel
  Config,          // CreateConfigPanel
};

// The dialog class to build.
enum class PanelClass : uint8_t {
  None,           // nothing is created
  LedController,  // CDlgControllerLED
  Shaker,         // CDlgCtrlShaker
  UM,             // CDlgUMTypeBase
  TBX,            // CDlgTBXTypeBase
  PT,             // CDlgProgTypeBase
  SetProgram,     // CDlgSetProgram
};

// The LED-display and shaker panels' own kind (not the catalogue's).
constexpr uint16_t kPanelKindController = 0;
constexpr uint16_t kPanelKindTimer = 1;
// UM pages.
constexpr uint16_t kUmPageMain = 0;
constexpr uint16_t kUmPageGeneral = 1;
constexpr uint16_t kUmPageSystem = 2;
// PT first pages.
constexpr uint16_t kPtPageBasic = 0;
constexpr uint16_t kPtPageProgram = 1;
constexpr uint16_t kPtPageConfig = 2;

struct PanelChoice {
  PanelClass panelClass = PanelClass::None;
  // The one argument besides device number, model code and slave address:
  // the panel kind (LED-display, shaker), the page (UM) or the first page
  // (PT); 0 for the classes that take none (TBX, program editor, none).
  uint16_t argument = 0;

  bool operator==(const PanelChoice& o) const { return panelClass == o.panelClass && argument == o.argument; }
  bool operator!=(const PanelChoice& o) const { return !(*this == o); }
};

PanelChoice ChoosePanel(PanelRole role, int modelCode);

// 0x0601-0x0604, 0x0611-0x0613.
bool IsShakerPanelModel(int modelCode);
// The codes whose main panel is the UM dialog: 0x1601-0x1605, 0x1611-0x1614,
// 0x1621-0x1624, 0x2701-0x2705.
bool IsUmPanelModel(int modelCode);
// The UM codes that also have general and system settings pages (all but
// the speed-only 0x27 series).
bool IsUmSettingsModel(int modelCode);
// 0xA120, 0xA220.
bool IsTbxPanelModel(int modelCode);
// ModelGroupA or ModelGroupB: the PT models whose program panel is the PT
// dialog's program page rather than the program editor.
bool IsModelGroupAB(int modelCode);

// The holding register that starts (1) and stops (0) a current-generation
// device: 44 shaker, 1002 PT, 45 for 0x2701-0x2705, 14 TBX, 5503 for every
// other code.
uint16_t RunRegisterForModel(int modelCode);

}  // namespace core
