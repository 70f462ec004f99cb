#include "panels/PanelFactory.h"

#include <memory>

#include "panels/DlgControllerLED.h"
#include "panels/DlgCtrlShaker.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/DlgSetProgram.h"
#include "panels/DlgTBXTypeBase.h"
#include "panels/DlgUMTypeBase.h"
#include "shell/MainFrame.h"

namespace {

std::unique_ptr<CPanelDialog> Construct(const core::PanelChoice& choice, uint32_t deviceNumber, int modelCode,
                                        uint16_t slaveAddress) {
  const uint32_t code = static_cast<uint32_t>(modelCode);
  switch (choice.panelClass) {
    case core::PanelClass::LedController:
      return std::make_unique<CDlgControllerLED>(deviceNumber, code, slaveAddress, choice.argument);
    case core::PanelClass::Shaker:
      return std::make_unique<CDlgCtrlShaker>(deviceNumber, code, slaveAddress, choice.argument);
    case core::PanelClass::UM:
      return std::make_unique<CDlgUMTypeBase>(deviceNumber, code, slaveAddress, choice.argument);
    case core::PanelClass::TBX: return std::make_unique<CDlgTBXTypeBase>(deviceNumber, code, slaveAddress);
    case core::PanelClass::PT:
      return std::make_unique<CDlgProgTypeBase>(deviceNumber, code, slaveAddress, choice.argument);
    case core::PanelClass::SetProgram: return std::make_unique<CDlgSetProgram>(deviceNumber, slaveAddress);
    case core::PanelClass::None: break;
  }
  return nullptr;
}

CPanelDialog* CreatePanel(core::PanelRole role, uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  std::unique_ptr<CPanelDialog> panel =
      Construct(core::ChoosePanel(role, modelCode), deviceNumber, modelCode, slaveAddress);
  if (!panel || !panel->Create(CPanelDialog::kTemplateId, g_pMainFrame)) return nullptr;
  panel->ShowWindow(SW_SHOW);
  return panel.release();
}

}  // namespace

CPanelDialog* CreateControllerPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  return CreatePanel(core::PanelRole::Controller, deviceNumber, modelCode, slaveAddress);
}

CPanelDialog* CreateTimerPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  return CreatePanel(core::PanelRole::Timer, deviceNumber, modelCode, slaveAddress);
}

CPanelDialog* CreateMainPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  return CreatePanel(core::PanelRole::Main, deviceNumber, modelCode, slaveAddress);
}

CPanelDialog* CreateProgramPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  return CreatePanel(core::PanelRole::Program, deviceNumber, modelCode, slaveAddress);
}

CPanelDialog* CreateGeneralSettingPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  return CreatePanel(core::PanelRole::GeneralSetting, deviceNumber, modelCode, slaveAddress);
}

CPanelDialog* CreateConfigPanel(uint32_t deviceNumber, int modelCode, uint16_t slaveAddress) {
  return CreatePanel(core::PanelRole::Config, deviceNumber, modelCode, slaveAddress);
}
