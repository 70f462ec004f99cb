// The panel factories and the stand-in panels under Wine: which dialog each
// factory makes, that it is a popup owned by the main frame, the close codes
// a panel posts without going away, the host dialogs' request kinds and
// frames, and the all-states overview's tiles and end code.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WinApp.h"
#include "catalogue/DeviceNumDetection.h"
#include "modbus/ModbusMngr.h"
#include "panels/DlgControllerLED.h"
#include "panels/DlgCtrlShaker.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/DlgSetProgram.h"
#include "panels/DlgShowAllListBG.h"
#include "panels/DlgShowAllStates.h"
#include "panels/DlgTBXTypeBase.h"
#include "panels/TBXTypeBasic.h"
#include "panels/TBXTypePanel.h"
#include "skin/BtnSkin.h"
#include "panels/DlgUMTypeBase.h"
#include "panels/PanelFactory.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "panel_fixture.h"
#include "win_test_files.h"
#include "window_picture.h"

namespace {

using panel_test::Event;
using panel_test::g_captured;
using panel_test::PanelTest;

std::wstring TextOf(HWND h) {
  wchar_t text[256] = {};
  GetWindowTextW(h, text, 256);
  return text;
}

using Factory = CPanelDialog* (*)(uint32_t, int, uint16_t);

// The argument each class was given: panel kind or page; 0 for the others.
int ArgumentOf(CPanelDialog* p) {
  if (auto* led = dynamic_cast<CDlgControllerLED*>(p)) return led->GetPanelKind();
  if (auto* shaker = dynamic_cast<CDlgCtrlShaker*>(p)) return shaker->GetPanelKind();
  if (auto* um = dynamic_cast<CDlgUMTypeBase*>(p)) return um->GetPage();
  if (auto* pt = dynamic_cast<CDlgProgTypeBase*>(p)) return pt->GetPage();
  return 0;
}

bool IsClass(CPanelDialog* p, core::PanelClass c) {
  switch (c) {
    case core::PanelClass::LedController: return dynamic_cast<CDlgControllerLED*>(p) != nullptr;
    case core::PanelClass::Shaker: return dynamic_cast<CDlgCtrlShaker*>(p) != nullptr;
    case core::PanelClass::UM: return dynamic_cast<CDlgUMTypeBase*>(p) != nullptr;
    case core::PanelClass::TBX: return dynamic_cast<CDlgTBXTypeBase*>(p) != nullptr;
    case core::PanelClass::PT: return dynamic_cast<CDlgProgTypeBase*>(p) != nullptr;
    case core::PanelClass::SetProgram: return dynamic_cast<CDlgSetProgram*>(p) != nullptr;
    case core::PanelClass::None: return false;
  }
  return false;
}

TEST_F(PanelTest, FactoriesMakeTheChosenDialogAsAShownPopupOwnedByTheFrame) {
  const struct {
    const char* what;
    Factory factory;
    int code;
    core::PanelClass cls;
    int argument;
    uint32_t modelSeen;  // GetModelCode: none is passed to the program editor
  } cases[] = {
      {"controller 0x0604", &CreateControllerPanel, 0x0604, core::PanelClass::Shaker, 0, 0x0604},
      {"timer 0x0604", &CreateTimerPanel, 0x0604, core::PanelClass::Shaker, 1, 0x0604},
      {"controller 0x0301", &CreateControllerPanel, 0x0301, core::PanelClass::LedController, 0, 0x0301},
      {"timer 0x0301", &CreateTimerPanel, 0x0301, core::PanelClass::LedController, 1, 0x0301},
      {"main 0x2701", &CreateMainPanel, 0x2701, core::PanelClass::UM, 0, 0x2701},
      {"config 0x2701", &CreateConfigPanel, 0x2701, core::PanelClass::PT, 2, 0x2701},
      {"main 0x1101", &CreateMainPanel, 0x1101, core::PanelClass::PT, 0, 0x1101},
      {"program 0x1121", &CreateProgramPanel, 0x1121, core::PanelClass::PT, 1, 0x1121},
      {"program 0x2101", &CreateProgramPanel, 0x2101, core::PanelClass::SetProgram, 0, 0},
      {"main 0xA220", &CreateMainPanel, 0xA220, core::PanelClass::TBX, 0, 0xA220},
      {"main 0x1605", &CreateMainPanel, 0x1605, core::PanelClass::UM, 0, 0x1605},
      {"general 0x1605", &CreateGeneralSettingPanel, 0x1605, core::PanelClass::UM, 1, 0x1605},
      {"config 0x1605", &CreateConfigPanel, 0x1605, core::PanelClass::UM, 2, 0x1605},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CPanelDialog> panel(c.factory(1003, c.code, 7));
    ASSERT_NE(panel, nullptr) << c.what;
    EXPECT_EQ(panel->GetPanelClass(), c.cls) << c.what;
    EXPECT_TRUE(IsClass(panel.get(), c.cls)) << c.what;
    EXPECT_EQ(ArgumentOf(panel.get()), c.argument) << c.what;
    EXPECT_EQ(panel->GetDeviceNumber(), 1003u) << c.what;
    EXPECT_EQ(panel->GetModelCode(), c.modelSeen) << c.what;
    EXPECT_EQ(panel->GetSlaveAddress(), 7) << c.what;
    ASSERT_TRUE(panel->IsWindow()) << c.what;
    const LONG_PTR style = GetWindowLongPtrW(panel->m_hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP) << c.what;
    EXPECT_FALSE(style & WS_CHILD) << c.what;
    EXPECT_EQ(GetWindow(panel->m_hWnd, GW_OWNER), m_frame->m_hWnd) << c.what;
    EXPECT_TRUE(panel->IsWindowVisible()) << c.what;
  }

  // No general-settings page for the speed-only UM codes or other families.
  EXPECT_EQ(CreateGeneralSettingPanel(1003, 0x2701, 7), nullptr);
  EXPECT_EQ(CreateGeneralSettingPanel(1003, 0x1101, 7), nullptr);

  // Captions name the model; an old-generation device its old model.
  CDeviceNumDetection catalogue;
  std::unique_ptr<CPanelDialog> led(CreateControllerPanel(1004, 0x0301, 7));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(TextOf(led->m_hWnd), catalogue.GetModelName(0x0301) + L" - Controller");
  std::unique_ptr<CPanelDialog> old(CreateTimerPanel(2001, 148, 4));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetPanelClass(), core::PanelClass::LedController);
  EXPECT_EQ(TextOf(old->m_hWnd), catalogue.GetOldModelName(148) + L" - Timer");
  EXPECT_TRUE(Events().empty());
}

// A panel behind another window of the program comes to the front, without
// the focus; a hidden one stays hidden.
TEST_F(PanelTest, PanelOnShowComesToTheFront) {
  std::unique_ptr<CPanelDialog> um(CreateMainPanel(1001, 0x1601, 1));
  std::unique_ptr<CPanelDialog> other(CreateControllerPanel(1002, 0x0101, 1));
  ASSERT_NE(um, nullptr);
  ASSERT_NE(other, nullptr);
  // Whether a comes before b in the order of the top-level windows.
  auto above = [](HWND a, HWND b) {
    for (HWND w = ::GetWindow(a, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
      if (w == b) return true;
    return false;
  };
  ::SetWindowPos(other->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(above(other->m_hWnd, um->m_hWnd));
  const HWND focus = ::GetActiveWindow();
  ASSERT_TRUE(um->IsWindowVisible());
  CPanelDialog::BringToFront(um.get());
  EXPECT_TRUE(above(um->m_hWnd, other->m_hWnd));
  EXPECT_EQ(::GetActiveWindow(), focus);
  other->ShowWindow(SW_HIDE);
  CPanelDialog::BringToFront(other.get());
  EXPECT_FALSE(other->IsWindowVisible());
}

// A child's rectangle in the coordinates of the window it stands in.
static RECT RectIn(HWND child, HWND parent) {
  RECT rc{};
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// The basic page's labels stand clear of its value panels and keys, in
// the fonts the program draws them with (the TIMER label was covered by
// the timer panel).
TEST_F(PanelTest, TbxLabelsStandClearOfThePanelsAndKeys) {
  if (!theApp.m_fontControl) theApp.m_fontControl.CreatePointFont(100, L"Microsoft Sans Serif");
  if (!theApp.m_fontPanel) theApp.m_fontPanel.CreatePointFont(90, L"Microsoft Sans Serif");
  for (int model : {0xA120, 0xA220}) {
    std::unique_ptr<CPanelDialog> panel(CreateMainPanel(1001, model, 1));
    auto* tbx = dynamic_cast<CDlgTBXTypeBase*>(panel.get());
    CWndTBXTypeBasic* page = tbx ? tbx->GetBasicPage() : nullptr;
    ASSERT_NE(page, nullptr) << std::hex << model;
    std::vector<RECT> children;
    for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (::IsWindowVisible(child)) children.push_back(RectIn(child, page->m_hWnd));
    }
    ASSERT_GE(children.size(), 5u);
    SaveWindowPicture(TakeWindowPicture(panel->m_hWnd), model == 0xA120 ? "tbx-a120-basic.bmp" : "tbx-a220-basic.bmp");
    for (int i = 0; i < CWndTBXTypeBasic::kLabelCount; ++i) {
      const RECT label = page->LabelRect(i);
      EXPECT_GT(label.right - label.left, 0) << i;
      EXPECT_GE(label.left, 4) << i;  // inside the row's frame
      for (const RECT& c : children) {
        RECT meet{};
        EXPECT_FALSE(::IntersectRect(&meet, &label, &c))
            << std::hex << model << std::dec << " label " << i << " meets a child at " << c.left << "," << c.top;
      }
    }
  }
}

// Read back from the screen: each key's caption ink stays inside the key,
// clear of its band and rim ("RESET" lost its T); each digit panel stands
// inside its white frame with room to spare (the timer's last digit met
// the frame); and the running timer's six places are all drawn, the
// unused ones unlit (the seconds alone showed without the places before
// the colon).
TEST_F(PanelTest, TbxCaptionsAndDigitsStayInsideTheirFields) {
  if (!theApp.m_fontControl) theApp.m_fontControl.CreatePointFont(100, L"Microsoft Sans Serif");
  const auto ink = [](uint32_t px) { return ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) < 250; };
  for (int model : {0xA120, 0xA220}) {
    std::unique_ptr<CPanelDialog> panel(CreateMainPanel(1001, model, 1));
    auto* tbx = dynamic_cast<CDlgTBXTypeBase*>(panel.get());
    CWndTBXTypeBasic* page = tbx ? tbx->GetBasicPage() : nullptr;
    ASSERT_NE(page, nullptr) << std::hex << model;
    // Running for two seconds: the timer shows its seconds alone.
    core::StatusRecord running;
    running.SetU8(52, 0x01);
    running.SetU8(46, 2);
    tbx->OnStatus(running);

    // Keys one at a time: RUN, STOP and RESET share a place.
    for (int id = core::tbx::kFirstKey; id < core::tbx::kFirstKey + core::tbx::kKeyCount; ++id)
      if (CBtnSkin* key = page->Key(id)) key->ShowWindow(SW_HIDE);
    for (int id = core::tbx::kFirstKey; id < core::tbx::kFirstKey + core::tbx::kKeyCount; ++id) {
      CBtnSkin* key = page->Key(id);
      if (!key || id == core::tbx::kKeyBlank) continue;
      key->ShowWindow(SW_SHOWNA);
      const WindowPicture p = TakeWindowPicture(key->m_hWnd);
      key->ShowWindow(SW_HIDE);
      int inked = 0;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          if (!ink(p.At(x, y))) continue;
          ++inked;
          EXPECT_TRUE(x >= 9 && x < p.width - 3 && y >= 2 && y < p.height - 2)
              << std::hex << model << std::dec << " key " << id << " has caption ink at " << x << "," << y;
        }
      EXPECT_GT(inked, 10) << "key " << id << " shows its caption";
    }

    const WindowPicture shot = TakeWindowPicture(page->m_hWnd);
    SaveWindowPicture(shot, model == 0xA120 ? "tbx-a120-running-seconds.bmp" : "tbx-a220-running-seconds.bmp");
    for (int id = core::tbx::kPanelSetValue; id <= core::tbx::kPanelTime; ++id) {
      CWndTBXTypePanel* digits = page->Panel(id);
      if (!digits) continue;
      const RECT rc = RectIn(digits->m_hWnd, page->m_hWnd);
      const int mid = (rc.top + rc.bottom) / 2;
      for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(shot.At(rc.left - d, mid), 0xFFFFFFu) << "panel " << id << " meets its frame on the left";
        EXPECT_EQ(shot.At(rc.right - 1 + d, mid), 0xFFFFFFu) << "panel " << id << " meets its frame on the right";
      }
    }
    CWndTBXTypePanel* timer = page->Panel(core::tbx::kPanelTime);
    ASSERT_NE(timer, nullptr);
    const RECT rc = RectIn(timer->m_hWnd, page->m_hWnd);
    // Six places from the right: two digits, the colon, three digits.
    const int widths[6] = {16, 16, 8, 16, 16, 16};
    int right = rc.right;
    for (int place = 5; place >= 0; --place) {
      const int left = right - widths[5 - place];
      bool drawn = false;
      for (int x = left; x < right && !drawn; ++x)
        for (int y = rc.top; y < rc.bottom && !drawn; ++y) drawn = shot.At(x, y) != 0xFFFFFFu;
      EXPECT_TRUE(drawn) << std::hex << model << std::dec << " timer place " << place << " is not drawn";
      right = left;
    }
  }
}

TEST_F(PanelTest, ClosingHidesThePanelAndPostsItsCodeButLeavesItAlive) {
  const struct {
    const char* what;
    Factory factory;
    int code;
    uint32_t device;
    LPARAM closeCode;
  } cases[] = {
      {"LED controller", &CreateControllerPanel, 0x0301, 1001, 1003},
      {"shaker timer", &CreateTimerPanel, 0x0604, 1002, 1004},
      {"LED timer", &CreateTimerPanel, 0x0301, 2003, 1004},
      {"program editor", &CreateProgramPanel, 0x2101, 1004, 1005},
      {"UM", &CreateMainPanel, 0x1601, 1005, 1003},
      {"TBX", &CreateMainPanel, 0xA120, 1006, 1003},
      {"PT", &CreateConfigPanel, 0x1101, 1007, 1003},
  };
  const std::vector<std::pair<const char*, std::function<void(CPanelDialog&)>>> closers = {
      {"WM_CLOSE", [](CPanelDialog& p) { p.SendMessage(WM_CLOSE); }},
      {"close box", [](CPanelDialog& p) { p.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
      {"close key", [](CPanelDialog& p) { p.SendMessage(WM_COMMAND, CPanelDialog::kCloseKeyId); }},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CPanelDialog> panel(c.factory(c.device, c.code, 3));
    ASSERT_NE(panel, nullptr) << c.what;
    for (const auto& closer : closers) {
      panel->ShowWindow(SW_SHOW);
      closer.second(*panel);
      EXPECT_TRUE(panel->IsWindow()) << c.what << ", " << closer.first;
      EXPECT_FALSE(panel->IsWindowVisible()) << c.what << ", " << closer.first;
      const std::vector<Event> events = Events();
      ASSERT_EQ(events.size(), 1u) << c.what << ", " << closer.first;
      EXPECT_EQ(events[0].wParam, c.device) << c.what << ", " << closer.first;
      EXPECT_EQ(events[0].code, c.closeCode) << c.what << ", " << closer.first;
    }
    // Enter and Escape are swallowed: they close nothing.
    panel->ShowWindow(SW_SHOW);
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
      MSG msg{panel->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
      EXPECT_TRUE(panel->PreTranslateMessage(&msg)) << c.what;
      panel->SendMessage(WM_COMMAND, IDCANCEL);
    }
    EXPECT_TRUE(panel->IsWindowVisible()) << c.what;
    EXPECT_TRUE(Events().empty()) << c.what;
  }
}

TEST_F(PanelTest, LedPanelShowsStatusesInTheUsersScale) {
  std::unique_ptr<CPanelDialog> panel(CreateControllerPanel(1001, 0x0401, 3));
  ASSERT_NE(panel, nullptr);
  auto& led = static_cast<CDlgControllerLED&>(*panel);
  core::StatusRecord status;
  status.SetF64(0, 25.0);
  status.SetF64(8, -40.0);
  panel->OnStatus(status);
  EXPECT_TRUE(panel->HasStatus());
  EXPECT_EQ(panel->GetLastStatus().GetF64(0), 25.0);
  EXPECT_DOUBLE_EQ(led.Display(1)->GetShownValue(), 25.0);
  EXPECT_DOUBLE_EQ(led.Display(0)->GetShownValue(), -40.0);
  g_nTempScale = 1;
  panel->OnStatus(status);
  EXPECT_DOUBLE_EQ(led.Display(1)->GetShownValue(), 77.0);
  EXPECT_DOUBLE_EQ(led.Display(0)->GetShownValue(), -40.0);
  ASSERT_NE(led.Display(0)->Picture(44), nullptr);
  EXPECT_TRUE(::IsWindowVisible(led.Display(0)->Picture(44)->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(led.Display(0)->Picture(43)->m_hWnd));
}

// The request bytes (slave to the last data byte) the panel framed last.
std::vector<uint8_t> LastRequest() { return g_captured.empty() ? std::vector<uint8_t>{} : g_captured.back().request; }

TEST_F(PanelTest, LedPanelKeysWriteTheirRegisters) {
  std::unique_ptr<CPanelDialog> panel(CreateControllerPanel(1001, 0x0101, 1));
  ASSERT_NE(panel, nullptr);
  auto& led = static_cast<CDlgControllerLED&>(*panel);
  ASSERT_NE(led.Key(CDlgControllerLED::kIdHold), nullptr);
  core::StatusRecord status;
  status.SetF64(0, 20.0);
  status.SetU8(41, 0x01);  // running
  led.OnStatus(status);
  EXPECT_TRUE(::IsWindowVisible(led.Key(CDlgControllerLED::kIdStop)->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(led.Key(CDlgControllerLED::kIdRun)->m_hWnd));
  // Stopped with the level alarm: RUN shows but cannot be pressed.
  status.SetU8(40, 0x01);
  status.SetU8(41, 0x00);
  led.OnStatus(status);
  EXPECT_TRUE(::IsWindowVisible(led.Key(CDlgControllerLED::kIdRun)->m_hWnd));
  EXPECT_FALSE(::IsWindowEnabled(led.Key(CDlgControllerLED::kIdRun)->m_hWnd));
  EXPECT_EQ(led.Lamp(1)->GetCheckState(), 1);
  status.SetU8(40, 0x00);
  led.OnStatus(status);
  EXPECT_TRUE(::IsWindowEnabled(led.Key(CDlgControllerLED::kIdRun)->m_hWnd));

  led.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdRun, BN_CLICKED));
  EXPECT_EQ(LastRequest(), (std::vector<uint8_t>{0x01, 0x06, 0x15, 0x7F, 0x00, 0x01}));

  // Set mode, a short press of Up, then Set: 20.1 goes to 5999 as a double.
  led.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdSetMode, BN_CLICKED));
  EXPECT_TRUE(led.InSetMode());
  led.SendMessage(WM_KEY_STATE, 1, CDlgControllerLED::kIdUp);
  led.SendMessage(WM_KEY_STATE, 0, CDlgControllerLED::kIdUp);
  fw::WaitWithMessagePump(400);
  EXPECT_NEAR(led.EditValue(), 20.1, 1e-9);
  // A click whose command is handled before its press still applies.
  led.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdSet, BN_CLICKED));
  EXPECT_TRUE(led.InSetMode());
  led.SendMessage(WM_KEY_STATE, 1, CDlgControllerLED::kIdSet);
  EXPECT_FALSE(led.InSetMode());
  const std::vector<uint8_t> set = CMODBusMngr::BuildWriteValueRequest(5999, 1, false, 20.1);
  EXPECT_EQ(LastRequest(), std::vector<uint8_t>(set.begin(), set.end()));
}

// Keys the panel took away come back when the device does not do what they
// asked: set mode after a hold that ended with a stop, RUN or STOP when the
// reply time-out passes without the change of the run bit.
TEST_F(PanelTest, LedPanelKeysComeBackWhenTheDeviceDoesNotFollow) {
  std::unique_ptr<CPanelDialog> panel(CreateControllerPanel(1001, 0x0101, 1));
  ASSERT_NE(panel, nullptr);
  auto& led = static_cast<CDlgControllerLED&>(*panel);
  auto visible = [&](UINT id) { return ::IsWindowVisible(led.Key(id)->m_hWnd) != FALSE; };
  auto enabled = [&](UINT id) { return ::IsWindowEnabled(led.Key(id)->m_hWnd) != FALSE; };
  core::StatusRecord status;
  status.SetU8(41, 0x01);  // running
  led.OnStatus(status);
  status.SetU8(41, 0x03);  // held
  led.OnStatus(status);
  EXPECT_FALSE(enabled(CDlgControllerLED::kIdSetMode));
  status.SetU8(41, 0x00);  // stopped while held
  led.OnStatus(status);
  EXPECT_TRUE(enabled(CDlgControllerLED::kIdSetMode));

  // RUN that the device refuses: the reply time-out gives RUN back.
  led.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdRun, BN_CLICKED));
  EXPECT_FALSE(visible(CDlgControllerLED::kIdRun));
  led.OnStatus(status);  // still stopped
  ASSERT_TRUE(::KillTimer(led.m_hWnd, CDlgControllerLED::kRunStateWait));
  led.SendMessage(WM_TIMER, CDlgControllerLED::kRunStateWait);
  EXPECT_TRUE(visible(CDlgControllerLED::kIdRun) && enabled(CDlgControllerLED::kIdRun));
  EXPECT_FALSE(visible(CDlgControllerLED::kIdStop));
  // ... but not past a level alarm that keeps the stopped device from RUN.
  status.SetU8(40, 0x01);
  led.OnStatus(status);
  led.SendMessage(WM_TIMER, CDlgControllerLED::kRunStateWait);
  EXPECT_TRUE(visible(CDlgControllerLED::kIdRun));
  EXPECT_FALSE(enabled(CDlgControllerLED::kIdRun));
  status.SetU8(40, 0x00);
  led.OnStatus(status);

  // A RUN the device follows ends the wait; a STOP it does not follow
  // comes back as STOP.
  led.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdRun, BN_CLICKED));
  status.SetU8(41, 0x01);
  led.OnStatus(status);
  EXPECT_FALSE(::KillTimer(led.m_hWnd, CDlgControllerLED::kRunStateWait));
  led.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdStop, BN_CLICKED));
  EXPECT_FALSE(visible(CDlgControllerLED::kIdStop));
  led.SendMessage(WM_TIMER, CDlgControllerLED::kRunStateWait);
  EXPECT_TRUE(visible(CDlgControllerLED::kIdStop) && enabled(CDlgControllerLED::kIdStop));
  EXPECT_FALSE(visible(CDlgControllerLED::kIdRun));
}

TEST_F(PanelTest, LedTimerPanelAppliesOnlyTheTimesThatAreSet) {
  std::unique_ptr<CPanelDialog> panel(CreateTimerPanel(1001, 0x0101, 1));
  ASSERT_NE(panel, nullptr);
  ::SetWindowTextW(panel->GetDlgItem(CDlgControllerLED::kIdOffHours), L"1");
  ::SetWindowTextW(panel->GetDlgItem(CDlgControllerLED::kIdOffMinutes), L"30");
  g_captured.clear();
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgControllerLED::kIdApply, BN_CLICKED));
  ASSERT_EQ(g_captured.size(), 2u);
  EXPECT_EQ(g_captured[0].request, CMODBusMngr::BuildWriteValueRequest(6017, 1, false, 5400));
  EXPECT_EQ(g_captured[1].request, (std::vector<uint8_t>{0x01, 0x06, 0x15, 0x7D, 0x00, 0x01}));
}

// The remaining-time box follows the wait bits: the time left of a current
// device, "00 : 00" on an old one while neither wait is set.
TEST_F(PanelTest, LedTimerPanelShowsTheTimeLeft) {
  std::unique_ptr<CPanelDialog> current(CreateTimerPanel(1001, 0x0101, 1));
  std::unique_ptr<CPanelDialog> old(CreateTimerPanel(2001, 148, 4));
  ASSERT_NE(current, nullptr);
  ASSERT_NE(old, nullptr);
  HWND currentBox = current->GetDlgItem(CDlgControllerLED::kIdRemaining);
  HWND oldBox = old->GetDlgItem(CDlgControllerLED::kIdRemaining);
  EXPECT_EQ(TextOf(currentBox), L"00 : 00 : 00");
  EXPECT_EQ(TextOf(oldBox), L"00 : 00");
  core::StatusRecord status;
  status.SetU8(41, 0x01 | 0x08);  // running, wait-OFF counts
  status.SetF64(24, 1800);
  status.SetF64(32, 5390);
  current->OnStatus(status);
  EXPECT_EQ(TextOf(currentBox), L"01 : 29 : 49");
  status.SetU8(41, 0x01);
  current->OnStatus(status);
  EXPECT_EQ(TextOf(currentBox), L"00 : 00 : 00");

  ::SetWindowTextW(oldBox, L"01 : 30");
  status.SetU8(41, 0x01 | 0x04);
  old->OnStatus(status);
  EXPECT_EQ(TextOf(oldBox), L"01 : 30");
  status.SetU8(41, 0x01);
  old->OnStatus(status);
  EXPECT_EQ(TextOf(oldBox), L"00 : 00");
}

TEST_F(PanelTest, HostDialogsPairEachRequestWithItsKind) {
  std::unique_ptr<CPanelDialog> um(CreateMainPanel(1001, 0x2703, 5));
  std::unique_ptr<CPanelDialog> pt(CreateMainPanel(1002, 0x2101, 6));
  std::unique_ptr<CPanelDialog> tbx(CreateMainPanel(1003, 0xA120, 9));
  ASSERT_TRUE(um && pt && tbx);
  auto& umDlg = static_cast<CDlgUMTypeBase&>(*um);
  auto& ptDlg = static_cast<CDlgProgTypeBase&>(*pt);
  auto& tbxDlg = static_cast<CDlgTBXTypeBase&>(*tbx);

  // Range data: speed-only UM 2 registers at 3; PT series 0x21 8 at 1030;
  // TBX 4 at 8. Each frame goes to its dialog window, frame length 8.
  EXPECT_TRUE(umDlg.RequestRangeData());
  EXPECT_TRUE(ptDlg.RequestRangeData());
  EXPECT_TRUE(tbxDlg.RequestRangeData());
  // UM and TBX keep every kind, 0 included; a PT write of kind 0 keeps none.
  EXPECT_TRUE(umDlg.RequestReadInputRegisters(27, 6));
  EXPECT_TRUE(umDlg.RequestWriteRegister(64, 0, 1));
  EXPECT_TRUE(ptDlg.RequestWriteRegister(1336, 0, 0x5AA5));
  EXPECT_TRUE(ptDlg.RequestWriteRegister(1002, 3, 1));
  EXPECT_TRUE(tbxDlg.RequestWriteRegister(14, 0, 1));

  const std::vector<std::vector<uint8_t>> requests = {
      {0x05, 0x04, 0x00, 0x03, 0x00, 0x02}, {0x06, 0x04, 0x04, 0x06, 0x00, 0x08}, {0x09, 0x04, 0x00, 0x08, 0x00, 0x04},
      {0x05, 0x04, 0x00, 0x1B, 0x00, 0x01}, {0x05, 0x06, 0x00, 0x40, 0x00, 0x01}, {0x06, 0x06, 0x05, 0x38, 0x5A, 0xA5},
      {0x06, 0x06, 0x03, 0xEA, 0x00, 0x01}, {0x09, 0x06, 0x00, 0x0E, 0x00, 0x01},
  };
  const HWND owners[] = {um->m_hWnd, pt->m_hWnd, tbx->m_hWnd, um->m_hWnd,
                         um->m_hWnd, pt->m_hWnd, pt->m_hWnd,  tbx->m_hWnd};
  ASSERT_EQ(g_captured.size(), requests.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(g_captured[i].request, requests[i]) << i;
    EXPECT_EQ(g_captured[i].owner, owners[i]) << i;
    EXPECT_EQ(g_captured[i].frameLength, 8) << i;
  }
  EXPECT_EQ(umDlg.GetPendingRequests(), (core::PendingRequestList{1, 6, 0}));
  EXPECT_EQ(ptDlg.GetPendingRequests(), (core::PendingRequestList{1, 3}));
  EXPECT_EQ(tbxDlg.GetPendingRequests(), (core::PendingRequestList{1, 0}));

  // Each reply goes to the request it answers, whatever waits first; one
  // that answers nothing waiting is dropped and leaves the list as it was.
  const uint8_t shortRead[2] = {0, 0};
  EXPECT_EQ(panel_test::Reply(ptDlg, 4, shortRead, 2), 0);
  EXPECT_EQ(ptDlg.GetPendingRequests(), (core::PendingRequestList{1, 3}));
  const uint8_t echo1002[7] = {0x06, 0x03, 0xEA, 0x00, 0x01, 0x00, 0x00};
  EXPECT_EQ(panel_test::Reply(ptDlg, 6, echo1002, 7), 3);
  const uint8_t range[16] = {};
  EXPECT_EQ(panel_test::Reply(ptDlg, 4, range, 16), 1);
  EXPECT_EQ(panel_test::Reply(ptDlg, 4, range, 16), 0);
  EXPECT_TRUE(ptDlg.GetPendingRequests().empty());
  EXPECT_FALSE(ptDlg.HasRangeData());

  // A PT code without a range pair reads nothing; a dialog without a window
  // frames nothing and keeps no kind.
  std::unique_ptr<CPanelDialog> unknownPt(CreateMainPanel(1004, 0x0100, 5));
  ASSERT_NE(unknownPt, nullptr);
  EXPECT_FALSE(static_cast<CDlgProgTypeBase&>(*unknownPt).RequestRangeData());
  CDlgUMTypeBase unmade(1005, 0x1601, 5, 0);
  EXPECT_FALSE(unmade.RequestRangeData());
  EXPECT_TRUE(unmade.GetPendingRequests().empty());
  EXPECT_EQ(CDlgUMTypeBase::GetDeviceNumber(&unmade), 0u);
  EXPECT_EQ(CDlgUMTypeBase::GetDeviceNumber(nullptr), 0u);
  EXPECT_EQ(CDlgUMTypeBase::GetDeviceNumber(&umDlg), 1001u);
  EXPECT_EQ(g_captured.size(), requests.size());
}

TEST_F(PanelTest, OverviewLaysTilesOutFourPerRowAndEndsWithItsLastTile) {
  CDlgShowAllStates overview(m_frame);
  EXPECT_EQ(overview.GetTileArea(), nullptr);
  ASSERT_TRUE(overview.Create(CDlgShowAllStates::kTemplateId, m_frame));
  overview.ShowWindow(SW_SHOW);
  CDlgShowAllListBG* area = overview.GetTileArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(GetParent(area->m_hWnd), overview.m_hWnd);
  EXPECT_EQ(GetWindow(overview.m_hWnd, GW_OWNER), m_frame->m_hWnd);

  for (uint32_t n = 1001; n <= 1005; ++n) overview.AddDevice(n, L"Lumo 100");
  EXPECT_FALSE(IsWindowVisible(area->GetTileWindow(1005)));  // until laid out
  area->LayoutTiles();
  auto placeOf = [area](uint32_t device) {
    RECT rc{};
    HWND tile = area->GetTileWindow(device);
    GetWindowRect(tile, &rc);
    MapWindowPoints(nullptr, area->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  };
  const RECT fourth = placeOf(1004), fifth = placeOf(1005);
  EXPECT_EQ(fourth.left, 3 * 164);
  EXPECT_EQ(fourth.top, 0);
  EXPECT_EQ(fifth.left, 0);
  EXPECT_EQ(fifth.top, 73);
  EXPECT_EQ(fifth.right - fifth.left, 163);
  EXPECT_EQ(fifth.bottom - fifth.top, 72);
  EXPECT_TRUE(IsWindowVisible(area->GetTileWindow(1005)));
  EXPECT_EQ(area->GetContentHeight(), 438);

  core::SampleRecord sample;
  sample.setValue = 3000;
  sample.presentValue = 2543;
  overview.UpdateDevice(1003, sample);
  ASSERT_NE(area->GetTile(1003), nullptr);
  EXPECT_EQ(area->GetTile(1003)->GetTitle(), L"Lumo 100 - 3");
  EXPECT_EQ(TextOf(area->GetTile(1003)->ProcessValueText()), L"25.4");
  EXPECT_EQ(TextOf(area->GetTile(1003)->SetValueText()), L"30.0");
  // Each value text has a caption left of it: text, not a bar of colour.
  const WindowPicture tile = TakeWindowPicture(area->GetTileWindow(1003));
  SaveWindowPicture(tile, "overview-tile.bmp");
  const struct {
    int top;
    COLORREF colour;
  } captions[] = {{25, CDlgShowAllEquipOBJ::kProcessCaptionColour}, {47, CDlgShowAllEquipOBJ::kSetCaptionColour}};
  for (const auto& c : captions) {
    const uint32_t ink = (GetRValue(c.colour) << 16) | (GetGValue(c.colour) << 8) | GetBValue(c.colour);
    int inked = 0, longestRun = 0;
    for (int y = c.top - 2; y < c.top + 16; ++y) {
      for (int x = 2, run = 0; x < 36; ++x) {
        run = tile.At(x, y) == ink ? run + 1 : 0;
        inked += run > 0;
        longestRun = std::max(longestRun, run);
      }
    }
    EXPECT_GE(inked, 10) << c.top;      // a caption is there
    EXPECT_LE(longestRun, 7) << c.top;  // of strokes, not a solid mark
  }

  // Seven rows need more than the area's 438 pixels: the bar scrolls 72.
  for (uint32_t n = 1006; n <= 1025; ++n) overview.AddDevice(n, L"Lumo 100");
  area->LayoutTiles();
  EXPECT_EQ(area->GetContentHeight(), 6 * 73 + 72);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(area->m_hWnd, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 438);
  EXPECT_EQ(si.nPage, 366u);
  area->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(area->GetScrollPos(), 5);
  for (int i = 0; i < 20; ++i) area->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(area->GetScrollPos(), 72);

  // Only the last removal ends the overview.
  for (uint32_t n = 1001; n < 1025; ++n) area->RemoveDevice(n);
  EXPECT_EQ(area->GetTileCount(), 1u);
  EXPECT_EQ(area->GetContentHeight(), 438);
  EXPECT_TRUE(Events().empty());
  area->RemoveDevice(1025);
  std::vector<Event> events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].wParam, 0u);
  EXPECT_EQ(events[0].code, 1007);
  EXPECT_TRUE(overview.IsWindow());  // the frame destroys it

  // The end code goes once: the close button pressed meanwhile adds none.
  overview.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgShowAllStates::kCloseButtonId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(overview.GetDlgItem(CDlgShowAllStates::kCloseButtonId)));
  EXPECT_TRUE(Events().empty());
}

TEST_F(PanelTest, OverviewCloseButtonEndsItAndScrollRangeFollowsEveryLayout) {
  CDlgShowAllStates overview(m_frame);
  ASSERT_TRUE(overview.Create(CDlgShowAllStates::kTemplateId, m_frame));
  overview.ShowWindow(SW_SHOW);
  CDlgShowAllListBG* area = overview.GetTileArea();
  ASSERT_NE(area, nullptr);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  for (uint32_t n = 1001; n <= 1049; ++n) overview.AddDevice(n, L"Lumo 100");
  area->LayoutTiles();
  EXPECT_EQ(area->GetContentHeight(), 948);
  ASSERT_TRUE(GetScrollInfo(area->m_hWnd, SB_VERT, &si));
  EXPECT_EQ(si.nPage, 438u);
  EXPECT_EQ(si.nMax, 947);
  // Scrolled down, then a removal: back at the top with the new range.
  area->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(area->GetScrollPos(), 5);
  RECT rc{};
  GetWindowRect(area->GetTileWindow(1001), &rc);
  MapWindowPoints(nullptr, area->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.top, -5);
  for (uint32_t n = 1025; n <= 1049; ++n) area->RemoveDevice(n);
  EXPECT_EQ(area->GetScrollPos(), 0);
  EXPECT_EQ(area->GetContentHeight(), 438);
  ASSERT_TRUE(GetScrollInfo(area->m_hWnd, SB_VERT, &si));
  EXPECT_EQ(si.nPage, 438u);
  EXPECT_EQ(si.nPos, 0);

  // A tile's first sample: a stopped device shows RUN, enabled.
  CDlgShowAllEquipOBJ* tile = area->GetTile(1001);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->Button(CDlgShowAllEquipOBJ::kIdRun), nullptr);
  core::SampleRecord sample;
  tile->OnSample(sample);
  EXPECT_TRUE(IsWindowVisible(tile->Button(CDlgShowAllEquipOBJ::kIdRun)->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(tile->Button(CDlgShowAllEquipOBJ::kIdRun)->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(tile->Button(CDlgShowAllEquipOBJ::kIdStop)->m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(tile->Button(CDlgShowAllEquipOBJ::kIdLamp)->m_hWnd));
  // RUN pressed: disabled until a sample reports the device running.
  tile->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgShowAllEquipOBJ::kIdRun, BN_CLICKED));
  EXPECT_FALSE(IsWindowEnabled(tile->Button(CDlgShowAllEquipOBJ::kIdRun)->m_hWnd));
  tile->OnSample(sample);
  EXPECT_FALSE(IsWindowEnabled(tile->Button(CDlgShowAllEquipOBJ::kIdRun)->m_hWnd));
  sample.status[1] = 0x01;  // word 1 bit 8: running
  tile->OnSample(sample);
  EXPECT_TRUE(IsWindowVisible(tile->Button(CDlgShowAllEquipOBJ::kIdStop)->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(tile->Button(CDlgShowAllEquipOBJ::kIdStop)->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(tile->Button(CDlgShowAllEquipOBJ::kIdRun)->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(tile->Button(CDlgShowAllEquipOBJ::kIdLamp)->m_hWnd));

  overview.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgShowAllStates::kCloseButtonId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(overview.GetDlgItem(CDlgShowAllStates::kCloseButtonId)));
  const std::vector<Event> events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 1007);
}

}  // namespace
