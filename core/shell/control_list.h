// The two panes of the main frame's Outlook bar as pure tables: which
// Control List entries a device offers, how its Equipment List button is
// labelled and pictured, and what a click on a Control List entry does to
// the active device's panels. The frame carries the actions out; nothing
// here touches a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Control List command ids (10000..10010 reach the frame; these are used).
constexpr uint16_t kControlController = 10000;
constexpr uint16_t kControlTimer = 10001;
constexpr uint16_t kControlProgram = 10002;         // the program editor
constexpr uint16_t kControlBasic = 10003;           // PT basic page
constexpr uint16_t kControlPtProgram = 10004;       // PT program page
constexpr uint16_t kControlConfig = 10005;          // PT config page
constexpr uint16_t kControlDisplay = 10006;         // UM display page, TBX basic page
constexpr uint16_t kControlGeneralSetting = 10007;  // UM general settings page
constexpr uint16_t kControlSystemSetting = 10008;   // UM system settings page
constexpr uint16_t kControlFirst = kControlController;
constexpr uint16_t kControlLast = kControlSystemSetting;

// The panels' close codes, as the documents take them.
constexpr uint16_t kCloseMainPanel = 1003;  // old generation: the controller panel
constexpr uint16_t kCloseTimerPanel = 1004;
constexpr uint16_t kCloseProgramPanel = 1005;

constexpr wchar_t kReportModeMessage[] = L"Running in report mode.";

struct ControlEntry {
  uint16_t id;
  const wchar_t* label;  // static text
  int image;             // index into the Control List images (0..8)
};

// The entries of a device of category 1 (model code) or 2 (old model index),
// in the order they are listed. Codes without entries, and any other
// category, give none.
std::vector<ControlEntry> ControlListEntries(uint32_t category, uint32_t modelCode);

// The Equipment List button of a device window: the catalogue name and
// " - n", n being the device number within its category; the picture is the
// catalogue's panel kind (0..11). Another category than 1 or 2 has no
// button: an empty label and image 0.
std::wstring EquipmentButtonLabel(uint32_t deviceNumber, uint32_t model);
int EquipmentButtonImage(uint32_t deviceNumber, uint32_t model);

// The family dialog that the active device has open, if any.
enum class FamilyDialog : uint8_t { None, PT, UM, TBX };

// What the frame knows of the active device when an entry is clicked.
struct ControlPanelState {
  uint32_t category = 0;         // 1 current, 2 old generation
  uint32_t modelCode = 0;        // model code, or the old model index
  bool portOpen = false;         // a port number and the open flag
  bool mainPanel = false;        // the family's main panel (old: the controller panel) exists
  bool mainPanelWindow = false;  // ... and has a window
  bool timerPanel = false;
  bool timerPanelWindow = false;
  bool programPanel = false;
  bool programPanelWindow = false;
  FamilyDialog dialog = FamilyDialog::None;
  uint16_t page = 0;  // the PT or UM dialog's page, 0..2
  bool tbxOnBasicPage = false;
  bool tbxBasicPageWindow = false;
  bool umLocked = false;  // read only while the UM dialog is open
  bool alarm = false;     // the frame's alarm flag (the UM panel forces its display)
};

enum class ControlActionKind : uint8_t {
  ClosePanel,  // argument: kCloseMainPanel, kCloseTimerPanel or kCloseProgramPanel
  OpenMainPanel,
  OpenTimerPanel,
  OpenProgramPanel,
  OpenConfigPanel,
  OpenGeneralSettingPanel,
  SwitchPtPage,           // argument: the page
  SwitchUmPage,           // argument: the page
  SetTbxBasicPage,        // argument 1: also create the basic page window
  ShowReportModeMessage,  // kReportModeMessage, a plain OK box
};

struct ControlAction {
  ControlActionKind kind;
  uint16_t argument = 0;

  bool operator==(const ControlAction& o) const { return kind == o.kind && argument == o.argument; }
  bool operator!=(const ControlAction& o) const { return !(*this == o); }
};

// What a click on entry id does, in order; nothing when its conditions are
// not met, for an unused id or for another category.
std::vector<ControlAction> ControlListActions(uint16_t id, const ControlPanelState& state);

// The radio mark of entry id: its panel exists with a window (the page
// entries: its dialog is on the entry's page). An unused id has none.
bool IsControlEntryChecked(uint16_t id, const ControlPanelState& state);

// The models served by the page entries: PT codes are those that get BASIC,
// UM codes those that get DISPLAY but are not TBX.
bool IsControlListPtModel(uint32_t modelCode);
bool IsControlListUmModel(uint32_t modelCode);

}  // namespace core
