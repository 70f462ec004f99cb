// The Outlook bar's tables: the Control List entries by model, the
// Equipment List buttons, and what each Control List click does to the
// active device's panels.
#include "shell/control_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/DeviceNumDetection.h"

namespace {

using core::ControlAction;
using core::ControlActionKind;
using core::ControlListActions;
using core::ControlListEntries;
using core::ControlPanelState;
using core::FamilyDialog;

std::vector<uint16_t> Ids(const std::vector<core::ControlEntry>& entries) {
  std::vector<uint16_t> ids;
  for (const auto& e : entries) ids.push_back(e.id);
  return ids;
}

const std::vector<uint16_t> kLedFull = {10000, 10001, 10002};
const std::vector<uint16_t> kPtGroup = {10003, 10004, 10005};
const std::vector<uint16_t> kUmFull = {10006, 10007, 10008};
const std::vector<uint16_t> kNone = {};

TEST(ControlList, EntriesFollowTheModelCode) {
  struct Row {
    uint32_t category, code;
    std::vector<uint16_t> ids;
  };
  const Row rows[] = {
      {1, 0x0100, kLedFull},
      {1, 0x0121, kLedFull},
      {1, 0x0122, kNone},
      {1, 0x0335, kLedFull},
      {1, 0x0336, kNone},
      {1, 0x0339, kNone},
      {1, 0x0401, {10000, 10002}},
      {1, 0x0423, {10000, 10002}},
      {1, 0x0500, {10000}},
      {1, 0x050A, {10000}},
      {1, 0x0601, kLedFull},
      {1, 0x0613, kLedFull},
      {1, 0x1101, kPtGroup},
      {1, 0x1134, kPtGroup},
      {1, 0x1336, kPtGroup},
      {1, 0x2101, {10003}},
      {1, 0x2336, {10003}},
      {1, 0x1601, kUmFull},
      {1, 0x1624, kUmFull},
      {1, 0x1605, kNone},
      {1, 0x2701, {10006}},
      {1, 0x2705, {10006}},
      {1, 0xA120, {10006}},
      {1, 0xA220, {10006}},
      {1, 0xA121, kNone},
      {1, 0x10100, kNone},  // not folded into 16 bits
      // Old generation: every known index, and only those.
      {2, 1, kLedFull},
      {2, 148, kLedFull},
      {2, 201, kLedFull},
      {2, 0, kNone},
      {2, 4, kNone},
      {2, 202, kNone},
      // A current code under the old category, and another category.
      {2, 0x0100, kNone},
      {3, 0x0100, kNone},
      {0, 0x0100, kNone},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Ids(ControlListEntries(r.category, r.code)), r.ids) << r.category << " 0x" << std::hex << r.code;
  }
}

TEST(ControlList, EntriesCarryTheirOwnLabelsAndImages) {
  const auto pt = ControlListEntries(1, 0x1101);
  const auto um = ControlListEntries(1, 0x1611);
  const auto led = ControlListEntries(1, 0x0101);
  ASSERT_EQ(pt.size(), 3u);
  ASSERT_EQ(um.size(), 3u);
  ASSERT_EQ(led.size(), 3u);
  const core::ControlEntry want[] = {
      {10000, L"CONTROLLER", 0}, {10001, L"TIMER", 1},           {10002, L"PROGRAM", 2},
      {10003, L"BASIC", 3},      {10004, L"PROGRAM", 4},         {10005, L"CONFIG", 5},
      {10006, L"DISPLAY", 6},    {10007, L"GENERAL SETTING", 7}, {10008, L"SYETEM SETTING", 8},
  };
  const core::ControlEntry* got[] = {&led[0], &led[1], &led[2], &pt[0], &pt[1], &pt[2], &um[0], &um[1], &um[2]};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(got[i]->id, want[i].id);
    EXPECT_EQ(std::wstring(got[i]->label), std::wstring(want[i].label)) << want[i].id;
    EXPECT_EQ(got[i]->image, want[i].image) << want[i].id;
  }
}

// Over the whole 16-bit range: only known models have entries, and every
// known model but 0x0336-0x0339 and 0x1605 has some.
TEST(ControlList, EveryKnownModelButFiveHasEntries) {
  const CDeviceNumDetection catalogue;
  int withEntries = 0;
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const bool none = (code >= 0x0336 && code <= 0x0339) || code == 0x1605;
    const bool want = catalogue.IsKnownModel(static_cast<int>(code)) && !none;
    const bool got = !ControlListEntries(1, code).empty();
    EXPECT_EQ(got, want) << std::hex << code;
    withEntries += got;
  }
  EXPECT_EQ(withEntries, 188 - 5);
}

TEST(ControlList, EquipmentButtonNamesTheDeviceAndShowsItsPanelKind) {
  struct Row {
    uint32_t deviceNumber, model;
    std::wstring label;
    int image;
  };
  const Row rows[] = {
      {1001, 0x0100, L"Lumo 100 - 1", 1},
      {1003, 0x0100, L"Lumo 100 - 3", 1},
      {1012, 0xA120, L"Torva A120 - 12", 7},
      {1002, 0x1605, L"Umet 1605 - 2", 5},
      {2001, 1, L"Dalv 1(o) - 1", 3},
      {2005, 148, L"Lumo 148(o) - 5", 1},
      {1001, 0x7777, L"Unknown - 1", 0},
      // An old index is looked up in the old table only, and a model code
      // in the current one.
      {2001, 0x0100, L"Unknown - 1", 0},
      {1001, 148, L"Unknown - 1", 0},
      // No button for another category.
      {3001, 0x0100, L"", 0},
      {999, 0x0100, L"", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.deviceNumber);
    EXPECT_EQ(core::EquipmentButtonLabel(r.deviceNumber, r.model), r.label);
    EXPECT_EQ(core::EquipmentButtonImage(r.deviceNumber, r.model), r.image);
  }
}

// ---- Control List clicks ----

ControlAction Close(uint16_t code) { return {ControlActionKind::ClosePanel, code}; }
const ControlAction kOpenMain{ControlActionKind::OpenMainPanel, 0};
const ControlAction kOpenTimer{ControlActionKind::OpenTimerPanel, 0};
const ControlAction kOpenProgram{ControlActionKind::OpenProgramPanel, 0};
const ControlAction kOpenConfig{ControlActionKind::OpenConfigPanel, 0};
const ControlAction kOpenGeneral{ControlActionKind::OpenGeneralSettingPanel, 0};
const ControlAction kMessage{ControlActionKind::ShowReportModeMessage, 0};
ControlAction PtPage(uint16_t p) { return {ControlActionKind::SwitchPtPage, p}; }
ControlAction UmPage(uint16_t p) { return {ControlActionKind::SwitchUmPage, p}; }
ControlAction TbxBasic(bool create) { return {ControlActionKind::SetTbxBasicPage, static_cast<uint16_t>(create)}; }

// A device with its port open and no panel; each case changes what it needs.
ControlPanelState Device(uint32_t category, uint32_t code) {
  ControlPanelState s;
  s.category = category;
  s.modelCode = code;
  s.portOpen = true;
  return s;
}
ControlPanelState WithMain(ControlPanelState s, bool window = true) {
  s.mainPanel = true;
  s.mainPanelWindow = window;
  return s;
}
ControlPanelState WithTimer(ControlPanelState s, bool window = true) {
  s.timerPanel = true;
  s.timerPanelWindow = window;
  return s;
}
ControlPanelState WithProgram(ControlPanelState s, bool window = true) {
  s.programPanel = true;
  s.programPanelWindow = window;
  return s;
}
ControlPanelState PortClosed(ControlPanelState s) {
  s.portOpen = false;
  return s;
}
// The family dialog open (it is the device's main panel) on a page.
ControlPanelState OnPage(ControlPanelState s, FamilyDialog dialog, uint16_t page) {
  s = WithMain(s);
  s.dialog = dialog;
  s.page = page;
  return s;
}
ControlPanelState Locked(ControlPanelState s) {
  s.umLocked = true;
  return s;
}
ControlPanelState Alarm(ControlPanelState s) {
  s.alarm = true;
  return s;
}
ControlPanelState Tbx(bool onBasic, bool basicWindow) {
  ControlPanelState s = OnPage(Device(1, 0xA120), FamilyDialog::TBX, 0);
  s.tbxOnBasicPage = onBasic;
  s.tbxBasicPageWindow = basicWindow;
  return s;
}

std::string Describe(const std::vector<ControlAction>& actions) {
  static const char* const kNames[] = {"Close",       "OpenMain", "OpenTimer", "OpenProgram", "OpenConfig",
                                       "OpenGeneral", "PtPage",   "UmPage",    "TbxBasic",    "Message"};
  std::string out;
  for (const auto& a : actions) {
    out += kNames[static_cast<int>(a.kind)];
    out += "(" + std::to_string(a.argument) + ") ";
  }
  return out.empty() ? "nothing" : out;
}

struct Click {
  const char* what;
  uint16_t id;
  ControlPanelState state;
  std::vector<ControlAction> actions;
};

void ExpectClicks(const std::vector<Click>& clicks) {
  for (const Click& c : clicks) {
    const auto got = ControlListActions(c.id, c.state);
    EXPECT_EQ(got, c.actions) << c.what << ": got " << Describe(got) << ", want " << Describe(c.actions);
  }
}

TEST(ControlListClick, ControllerTimerAndProgramSwapThePanels) {
  const ControlPanelState led = Device(1, 0x0100), old = Device(2, 148);
  ExpectClicks({
      {"controller opens", 10000, led, {kOpenMain}},
      {"controller closes the others first", 10000, WithTimer(WithProgram(led)), {Close(1005), Close(1004), kOpenMain}},
      {"controller, port closed: closes, opens nothing",
       10000,
       PortClosed(WithTimer(WithProgram(led))),
       {Close(1005), Close(1004)}},
      {"controller already open", 10000, WithMain(led), {}},
      {"timer closes main and program", 10001, WithProgram(WithMain(led)), {Close(1003), Close(1005), kOpenTimer}},
      {"timer: a main panel without window stays", 10001, WithMain(led, false), {kOpenTimer}},
      {"timer already open", 10001, WithTimer(led), {}},
      {"program closes main and timer", 10002, WithTimer(WithMain(led)), {Close(1003), Close(1004), kOpenProgram}},
      {"program already open: nothing closes", 10002, WithProgram(WithTimer(WithMain(led))), {}},
      {"program, port closed: nothing closes", 10002, PortClosed(WithTimer(WithMain(led))), {}},
      {"program: a main panel without window stays", 10002, WithMain(led, false), {kOpenProgram}},
      // The old generation: the same, but the program entry closes the
      // controller panel even without a window.
      {"old controller, port closed", 10000, PortClosed(WithTimer(WithProgram(old))), {Close(1005), Close(1004)}},
      {"old timer", 10001, WithMain(old), {Close(1003), kOpenTimer}},
      {"old program", 10002, WithTimer(WithMain(old, false)), {Close(1003), Close(1004), kOpenProgram}},
      {"old has no page entries", 10003, old, {}},
      {"old display", 10006, old, {}},
      {"unused id", 10009, led, {}},
      {"below the range", 9999, led, {}},
      {"no category", 10000, Device(0, 0x0100), {}},
  });
}

TEST(ControlListClick, PtEntriesOpenTheDialogOrSwitchItsPage) {
  const ControlPanelState groupA = Device(1, 0x1101), series21 = Device(1, 0x2101);
  ExpectClicks({
      {"basic opens a PT device", 10003, series21, {kOpenMain}},
      {"basic, port closed", 10003, PortClosed(series21), {}},
      {"basic on a LED device", 10003, Device(1, 0x0100), {}},
      {"basic switches to page 0", 10003, OnPage(groupA, FamilyDialog::PT, 2), {PtPage(0)}},
      {"basic already on page 0", 10003, OnPage(groupA, FamilyDialog::PT, 0), {}},
      {"basic switches even with the port closed", 10003, PortClosed(OnPage(groupA, FamilyDialog::PT, 1)), {PtPage(0)}},
      {"PT program opens group A", 10004, groupA, {kOpenProgram}},
      {"PT program opens group B", 10004, Device(1, 0x1336), {kOpenProgram}},
      {"PT program not for 0x21", 10004, series21, {}},
      {"PT program switches to page 1", 10004, OnPage(groupA, FamilyDialog::PT, 0), {PtPage(1)}},
      {"config opens group B", 10005, Device(1, 0x1301), {kOpenConfig}},
      {"config switches to page 2", 10005, OnPage(groupA, FamilyDialog::PT, 1), {PtPage(2)}},
      {"config already on page 2", 10005, OnPage(groupA, FamilyDialog::PT, 2), {}},
  });
}

TEST(ControlListClick, DisplayAndSettingsServeTheUmAndTbxDialogs) {
  const ControlPanelState um = Device(1, 0x1611), speed = Device(1, 0x2701), unlisted = Device(1, 0x1605);
  ExpectClicks({
      {"display opens UM", 10006, um, {kOpenMain}},
      {"display opens the speed-only UM", 10006, speed, {kOpenMain}},
      {"display opens TBX", 10006, Device(1, 0xA220), {kOpenMain}},
      {"display does not open 0x1605", 10006, unlisted, {}},
      {"display switches UM to page 0", 10006, OnPage(um, FamilyDialog::UM, 2), {UmPage(0)}},
      // The UM panel's alarm calls display for 0x1605 too.
      {"display switches 0x1605 to page 0", 10006, Alarm(OnPage(unlisted, FamilyDialog::UM, 1)), {UmPage(0)}},
      {"display on UM page 0", 10006, OnPage(um, FamilyDialog::UM, 0), {}},
      {"TBX to its basic page, window made", 10006, Tbx(false, false), {TbxBasic(true)}},
      {"TBX to its basic page, window kept", 10006, Tbx(false, true), {TbxBasic(false)}},
      {"TBX already on its basic page", 10006, Tbx(true, true), {}},
      {"general opens", 10007, um, {kOpenGeneral}},
      {"general switches to page 1", 10007, OnPage(um, FamilyDialog::UM, 0), {UmPage(1)}},
      {"general while locked", 10007, Locked(OnPage(um, FamilyDialog::UM, 0)), {kMessage}},
      {"general while locked on page 1", 10007, Locked(OnPage(um, FamilyDialog::UM, 1)), {kMessage}},
      {"general while the alarm is set", 10007, Alarm(Locked(OnPage(um, FamilyDialog::UM, 0))), {}},
      {"general with the alarm, no dialog", 10007, Alarm(um), {}},
      // A locked flag without a UM dialog belongs to no device: not tested.
      {"general, stale lock, no dialog", 10007, Locked(um), {kOpenGeneral}},
      {"general not for the speed-only UM", 10007, speed, {}},
      {"general not for 0x1605", 10007, unlisted, {}},
      {"general, port closed", 10007, PortClosed(um), {}},
      {"system opens", 10008, Device(1, 0x1624), {kOpenConfig}},
      {"system switches to page 2", 10008, OnPage(um, FamilyDialog::UM, 1), {UmPage(2)}},
      {"system while locked", 10008, Locked(OnPage(um, FamilyDialog::UM, 2)), {kMessage}},
      {"system while the alarm is set", 10008, Alarm(um), {}},
  });
}

TEST(ControlListMark, EachEntryIsMarkedWhileItsPanelHasAWindow) {
  const ControlPanelState led = Device(1, 0x0100), um = Device(1, 0x1611);
  struct Mark {
    const char* what;
    uint16_t id;
    ControlPanelState state;
    bool checked;
  };
  const Mark marks[] = {
      {"controller with its window", 10000, WithMain(led), true},
      {"controller without a window", 10000, WithMain(led, false), false},
      {"timer with its window", 10001, WithTimer(led), true},
      {"timer without a window", 10001, WithTimer(led, false), false},
      {"no timer", 10001, led, false},
      {"program with its window", 10002, WithProgram(led), true},
      {"program without a window", 10002, WithProgram(led, false), false},
      {"old-generation timer without a window", 10001, WithTimer(Device(2, 148), false), false},
      {"old-generation program", 10002, WithProgram(Device(2, 148)), true},
      {"controller entry for a family dialog", 10000, OnPage(um, FamilyDialog::UM, 0), false},
      {"basic on page 0", 10003, OnPage(Device(1, 0x1101), FamilyDialog::PT, 0), true},
      {"PT program on page 0", 10004, OnPage(Device(1, 0x1101), FamilyDialog::PT, 0), false},
      {"config on page 2", 10005, OnPage(Device(1, 0x1101), FamilyDialog::PT, 2), true},
      {"display on UM page 0", 10006, OnPage(um, FamilyDialog::UM, 0), true},
      {"display on the TBX basic page", 10006, Tbx(true, true), true},
      {"general on UM page 1", 10007, OnPage(um, FamilyDialog::UM, 1), true},
      {"system on UM page 1", 10008, OnPage(um, FamilyDialog::UM, 1), false},
      {"unused id", 10009, WithTimer(led), false},
  };
  for (const Mark& m : marks) EXPECT_EQ(core::IsControlEntryChecked(m.id, m.state), m.checked) << m.what;
}

}  // namespace
