#include "shell/control_list.h"

#include <initializer_list>

#include "catalogue/DeviceNumDetection.h"
#include "device/status_models.h"

namespace core {
namespace {

using status_models::CodeRange;
using status_models::InRanges;

// By id - kControlFirst; the image of each entry is its place here. The
// misspelt "SYETEM" is the label the users know.
constexpr ControlEntry kEntries[] = {
    {kControlController, L"CONTROLLER", 0},
    {kControlTimer, L"TIMER", 1},
    {kControlProgram, L"PROGRAM", 2},
    {kControlBasic, L"BASIC", 3},
    {kControlPtProgram, L"PROGRAM", 4},
    {kControlConfig, L"CONFIG", 5},
    {kControlDisplay, L"DISPLAY", 6},
    {kControlGeneralSetting, L"GENERAL SETTING", 7},
    {kControlSystemSetting, L"SYETEM SETTING", 8},
};

const ControlEntry& Entry(uint16_t id) { return kEntries[id - kControlFirst]; }

// LED-display devices with the timer; 0x0336-0x0339 are known but get none.
constexpr CodeRange kLedWithTimer[] = {{0x0100, 0x010A}, {0x0110, 0x0112}, {0x0120, 0x0121},
                                       {0x0301, 0x0303}, {0x0311, 0x0313}, {0x0321, 0x0324},
                                       {0x0331, 0x0335}, {0x0601, 0x0604}, {0x0611, 0x0613}};
constexpr CodeRange kLedNoTimer[] = {{0x0401, 0x040A}, {0x0410, 0x0423}};
constexpr CodeRange kControllerOnly[] = {{0x0500, 0x050A}};
constexpr CodeRange kPtOtherSeries[] = {{0x2101, 0x2108}, {0x2111, 0x2114}, {0x2201, 0x2203}, {0x2211, 0x2214},
                                        {0x2301, 0x2306}, {0x2311, 0x2313}, {0x2321, 0x2329}, {0x2331, 0x2336}};
// 0x1605 is a UM model too, but it offers no entries.
constexpr CodeRange kUmSettings[] = {{0x1601, 0x1604}, {0x1611, 0x1614}, {0x1621, 0x1624}};
constexpr CodeRange kUmDisplayOnly[] = {{0x2701, 0x2705}};

bool IsTbx(uint32_t code) { return code == status_models::kTbxA120 || code == status_models::kTbxA220; }
bool IsGroupAB(uint32_t code) { return status_models::IsModelGroupA(code) || status_models::IsModelGroupB(code); }
bool IsUmSettings(uint32_t code) { return InRanges(code, kUmSettings); }

std::vector<ControlEntry> Entries(std::initializer_list<uint16_t> ids) {
  std::vector<ControlEntry> out;
  for (uint16_t id : ids) out.push_back(Entry(id));
  return out;
}

std::vector<ControlEntry> CurrentEntries(uint32_t code) {
  if (InRanges(code, kLedWithTimer)) return Entries({kControlController, kControlTimer, kControlProgram});
  if (InRanges(code, kLedNoTimer)) return Entries({kControlController, kControlProgram});
  if (InRanges(code, kControllerOnly)) return Entries({kControlController});
  if (IsGroupAB(code)) return Entries({kControlBasic, kControlPtProgram, kControlConfig});
  if (InRanges(code, kPtOtherSeries)) return Entries({kControlBasic});
  if (IsUmSettings(code)) return Entries({kControlDisplay, kControlGeneralSetting, kControlSystemSetting});
  if (InRanges(code, kUmDisplayOnly) || IsTbx(code)) return Entries({kControlDisplay});
  return {};
}

bool OldIndexKnown(uint32_t index) {
  return index <= 0xFFFF && CDeviceNumDetection().IsKnownOldModel(static_cast<int>(index));
}

void Add(std::vector<ControlAction>& out, ControlActionKind kind, uint16_t argument = 0) {
  out.push_back(ControlAction{kind, argument});
}

// A close counts only for a panel that is there; the main panel is closed
// only when it has a window, where the row says so.
void CloseMainWithWindow(std::vector<ControlAction>& out, const ControlPanelState& s) {
  if (s.mainPanel && s.mainPanelWindow) Add(out, ControlActionKind::ClosePanel, kCloseMainPanel);
}
void CloseTimer(std::vector<ControlAction>& out, const ControlPanelState& s) {
  if (s.timerPanel) Add(out, ControlActionKind::ClosePanel, kCloseTimerPanel);
}
void CloseProgram(std::vector<ControlAction>& out, const ControlPanelState& s) {
  if (s.programPanel) Add(out, ControlActionKind::ClosePanel, kCloseProgramPanel);
}

// The controller, timer and program entries, both generations alike except
// that the old program entry closes the controller panel whether or not it
// has a window.
std::vector<ControlAction> PanelEntryActions(uint16_t id, const ControlPanelState& s) {
  std::vector<ControlAction> out;
  switch (id) {
    case kControlController:
      CloseProgram(out, s);
      CloseTimer(out, s);
      if (!s.mainPanel && s.portOpen) Add(out, ControlActionKind::OpenMainPanel);
      break;
    case kControlTimer:
      CloseMainWithWindow(out, s);
      CloseProgram(out, s);
      if (!s.timerPanel && s.portOpen) Add(out, ControlActionKind::OpenTimerPanel);
      break;
    case kControlProgram:
      if (s.programPanel || !s.portOpen) break;
      if (s.category == 2) {
        if (s.mainPanel) Add(out, ControlActionKind::ClosePanel, kCloseMainPanel);
      } else {
        CloseMainWithWindow(out, s);
      }
      CloseTimer(out, s);
      Add(out, ControlActionKind::OpenProgramPanel);
      break;
    default: break;
  }
  return out;
}

// One page entry of a family dialog: open the dialog when the device has no
// main panel (and the model is served), else bring the open dialog to the
// page. The switch looks at the dialog as it was before the click, so a
// dialog just opened keeps the page it was opened on.
void OpenOrSwitch(std::vector<ControlAction>& out, const ControlPanelState& s, bool served, ControlActionKind open,
                  FamilyDialog dialog, ControlActionKind switchKind, uint16_t page) {
  if (!s.mainPanel && s.portOpen && served) Add(out, open);
  if (s.dialog == dialog && s.page != page) Add(out, switchKind, page);
}

std::vector<ControlAction> PageEntryActions(uint16_t id, const ControlPanelState& s) {
  std::vector<ControlAction> out;
  const uint32_t code = s.modelCode;
  switch (id) {
    case kControlBasic:
      OpenOrSwitch(out, s, IsControlListPtModel(code), ControlActionKind::OpenMainPanel, FamilyDialog::PT,
                   ControlActionKind::SwitchPtPage, 0);
      break;
    case kControlPtProgram:
      OpenOrSwitch(out, s, IsGroupAB(code), ControlActionKind::OpenProgramPanel, FamilyDialog::PT,
                   ControlActionKind::SwitchPtPage, 1);
      break;
    case kControlConfig:
      OpenOrSwitch(out, s, IsGroupAB(code), ControlActionKind::OpenConfigPanel, FamilyDialog::PT,
                   ControlActionKind::SwitchPtPage, 2);
      break;
    case kControlDisplay:
      if (!s.mainPanel && s.portOpen && (IsControlListUmModel(code) || IsTbx(code)))
        Add(out, ControlActionKind::OpenMainPanel);
      if (s.dialog == FamilyDialog::TBX && !s.tbxOnBasicPage)
        Add(out, ControlActionKind::SetTbxBasicPage, s.tbxBasicPageWindow ? 0 : 1);
      if (s.dialog == FamilyDialog::UM && s.page != 0) Add(out, ControlActionKind::SwitchUmPage, 0);
      break;
    case kControlGeneralSetting:
    case kControlSystemSetting: {
      // While the UM panel forces its display page these do nothing. The
      // locked state belongs to the UM dialog's device: with no UM
      // dialog there is no state to test.
      if (s.alarm) break;
      if (s.dialog == FamilyDialog::UM && s.umLocked) {
        Add(out, ControlActionKind::ShowReportModeMessage);
        break;
      }
      const bool general = id == kControlGeneralSetting;
      OpenOrSwitch(out, s, IsUmSettings(code),
                   general ? ControlActionKind::OpenGeneralSettingPanel : ControlActionKind::OpenConfigPanel,
                   FamilyDialog::UM, ControlActionKind::SwitchUmPage, general ? 1 : 2);
      break;
    }
    default: break;
  }
  return out;
}

}  // namespace

bool IsControlEntryChecked(uint16_t id, const ControlPanelState& s) {
  switch (id) {
    case kControlController: return s.mainPanelWindow && s.dialog == FamilyDialog::None;
    // A panel object whose window could not be made, or is gone, is not
    // shown as the selected entry.
    case kControlTimer: return s.timerPanelWindow;
    case kControlProgram: return s.programPanelWindow;
    case kControlBasic: return s.dialog == FamilyDialog::PT && s.page == 0;
    case kControlPtProgram: return s.dialog == FamilyDialog::PT && s.page == 1;
    case kControlConfig: return s.dialog == FamilyDialog::PT && s.page == 2;
    case kControlDisplay:
      return (s.dialog == FamilyDialog::UM && s.page == 0) || (s.dialog == FamilyDialog::TBX && s.tbxOnBasicPage);
    case kControlGeneralSetting: return s.dialog == FamilyDialog::UM && s.page == 1;
    case kControlSystemSetting: return s.dialog == FamilyDialog::UM && s.page == 2;
  }
  return false;
}

bool IsControlListPtModel(uint32_t modelCode) { return IsGroupAB(modelCode) || InRanges(modelCode, kPtOtherSeries); }

bool IsControlListUmModel(uint32_t modelCode) { return IsUmSettings(modelCode) || InRanges(modelCode, kUmDisplayOnly); }

std::vector<ControlEntry> ControlListEntries(uint32_t category, uint32_t modelCode) {
  if (category == 1) return CurrentEntries(modelCode);
  if (category == 2 && OldIndexKnown(modelCode)) return Entries({kControlController, kControlTimer, kControlProgram});
  return {};
}

std::wstring EquipmentButtonLabel(uint32_t deviceNumber, uint32_t model) {
  const uint32_t category = deviceNumber / 1000;
  if (category != 1 && category != 2) return {};
  const CDeviceNumDetection catalogue;
  // Keys past 16 bits are unknown to both tables; they are not folded.
  const int key = model <= 0xFFFF ? static_cast<int>(model) : -1;
  const std::wstring name = category == 1 ? catalogue.GetModelName(key) : catalogue.GetOldModelName(key);
  return name + L" - " + std::to_wstring(deviceNumber - category * 1000);
}

int EquipmentButtonImage(uint32_t deviceNumber, uint32_t model) {
  const uint32_t category = deviceNumber / 1000;
  const CDeviceNumDetection catalogue;
  const int key = model <= 0xFFFF ? static_cast<int>(model) : -1;
  if (category == 1) return catalogue.GetPanelKind(key);
  if (category == 2) return catalogue.GetOldPanelKind(key);
  return 0;
}

std::vector<ControlAction> ControlListActions(uint16_t id, const ControlPanelState& state) {
  if (id < kControlFirst || id > kControlLast) return {};
  if (state.category == 2) return PanelEntryActions(id, state);
  if (state.category != 1) return {};
  if (id <= kControlProgram) return PanelEntryActions(id, state);
  return PageEntryActions(id, state);
}

}  // namespace core
