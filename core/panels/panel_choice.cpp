#include "panels/panel_choice.h"

#include "device/status_models.h"

namespace core {
namespace {

using status_models::CodeRange;
using status_models::InRanges;

// Codes outside 0..0xFFFF belong to no range; they are not folded into
// 16 bits.
bool IsModelCode(int code) { return code >= 0 && code <= 0xFFFF; }
uint32_t Code(int code) { return static_cast<uint32_t>(code); }

// Every PT code with run register 1002: both model groups, the PT series
// 0x21 to 0x23 and the 0xF3 series.
bool IsPtRunModel(uint32_t code) {
  static constexpr CodeRange kF3[] = {{0xF301, 0xF303}, {0xF311, 0xF314}};
  return status_models::IsModelGroupA(code) || status_models::IsModelGroupB(code) ||
         status_models::IsPtSeries21(code) || status_models::IsPtSeries22Or23(code) || InRanges(code, kF3);
}

PanelChoice Make(PanelClass panelClass, uint16_t argument = 0) { return PanelChoice{panelClass, argument}; }

}  // namespace

bool IsShakerPanelModel(int modelCode) { return IsModelCode(modelCode) && status_models::IsShaker(Code(modelCode)); }

// 0x1605 is polled, decoded and answered as a UM device, and its replies are
// routed to the UM dialog's slot, so it gets the UM dialog like 0x1601-0x1604:
// a PT dialog would never receive them.
bool IsUmPanelModel(int modelCode) { return IsModelCode(modelCode) && status_models::IsUm(Code(modelCode)); }

bool IsUmSettingsModel(int modelCode) {
  return IsUmPanelModel(modelCode) && !status_models::IsUmSpeedOnly(Code(modelCode));
}

bool IsTbxPanelModel(int modelCode) {
  return modelCode == static_cast<int>(status_models::kTbxA120) ||
         modelCode == static_cast<int>(status_models::kTbxA220);
}

bool IsModelGroupAB(int modelCode) {
  return IsModelCode(modelCode) &&
         (status_models::IsModelGroupA(Code(modelCode)) || status_models::IsModelGroupB(Code(modelCode)));
}

PanelChoice ChoosePanel(PanelRole role, int modelCode) {
  switch (role) {
    case PanelRole::Controller:
    case PanelRole::Timer: {
      const uint16_t kind = role == PanelRole::Timer ? kPanelKindTimer : kPanelKindController;
      return Make(IsShakerPanelModel(modelCode) ? PanelClass::Shaker : PanelClass::LedController, kind);
    }
    case PanelRole::Main:
      if (IsUmPanelModel(modelCode)) return Make(PanelClass::UM, kUmPageMain);
      if (IsTbxPanelModel(modelCode)) return Make(PanelClass::TBX);
      return Make(PanelClass::PT, kPtPageBasic);
    case PanelRole::Program:
      if (IsModelGroupAB(modelCode)) return Make(PanelClass::PT, kPtPageProgram);
      return Make(PanelClass::SetProgram);
    case PanelRole::GeneralSetting:
      if (IsUmSettingsModel(modelCode)) return Make(PanelClass::UM, kUmPageGeneral);
      return Make(PanelClass::None);
    case PanelRole::Config:
      if (IsUmSettingsModel(modelCode)) return Make(PanelClass::UM, kUmPageSystem);
      return Make(PanelClass::PT, kPtPageConfig);
  }
  return Make(PanelClass::None);
}

uint16_t RunRegisterForModel(int modelCode) {
  if (!IsModelCode(modelCode)) return 5503;
  const uint32_t code = Code(modelCode);
  if (status_models::IsShaker(code)) return 44;
  if (IsPtRunModel(code)) return 1002;
  if (status_models::IsUmSpeedOnly(code)) return 45;
  if (IsTbxPanelModel(modelCode)) return 14;
  return 5503;
}

}  // namespace core
