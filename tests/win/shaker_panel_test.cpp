// The shaker panel under Wine: its keys, lamps and displays, the set-up
// items walked by the menu key, the frames its Set and apply keys send,
// and the animation of the speed display.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/Messages.h"
#include "frame_fixture.h"
#include "modbus/ModbusMngr.h"
#include "panels/DlgCtrlShaker.h"
#include "panels/PanelFactory.h"
#include "window_picture.h"

namespace {

std::vector<std::vector<uint8_t>> g_requests;
void Capture(void*, const uint8_t* request, int frameLength) {
  g_requests.emplace_back(request, request + frameLength - 2);
}

std::vector<uint8_t> Write6(int reg, int value) {
  return {0x01,
          0x06,
          static_cast<uint8_t>(reg >> 8),
          static_cast<uint8_t>(reg),
          static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}

class ShakerPanelTest : public FrameTest {
protected:
  ShakerPanelTest() : FrameTest(L"lumo-shaker-") {}
  void SetUp() override {
    FrameTest::SetUp();
    g_requests.clear();
    SetModbusPacketMaker(&Capture);
  }
  void TearDown() override {
    SetModbusPacketMaker(nullptr);
    FrameTest::TearDown();
  }
  std::unique_ptr<CDlgCtrlShaker> Make(int kind) {
    CPanelDialog* p = kind ? CreateTimerPanel(1001, 0x0601, 1) : CreateControllerPanel(1001, 0x0601, 1);
    return std::unique_ptr<CDlgCtrlShaker>(dynamic_cast<CDlgCtrlShaker*>(p));
  }
  static void Press(CDlgCtrlShaker& p, UINT id) { p.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }
  static void Tick(CDlgCtrlShaker& p, UINT_PTR timer) { p.SendMessage(WM_TIMER, timer); }
};

TEST_F(ShakerPanelTest, KeysLampsAndDisplays) {
  auto panel = Make(0);
  ASSERT_NE(panel, nullptr);
  RECT rc{};
  GetClientRect(panel->m_hWnd, &rc);
  EXPECT_EQ(rc.right, 720);
  EXPECT_EQ(rc.bottom, 230);
  for (UINT id = CDlgCtrlShaker::kIdSetValue; id <= CDlgCtrlShaker::kIdSet; ++id)
    EXPECT_NE(panel->Key(id), nullptr) << id;
  EXPECT_EQ(panel->Key(CDlgCtrlShaker::kIdApply), nullptr);
  for (int i = 0; i < core::kShakerLamps; ++i) EXPECT_NE(panel->Lamp(i), nullptr) << i;
  for (int i = 0; i < 3; ++i) ASSERT_NE(panel->Display(i), nullptr) << i;
  EXPECT_FALSE(IsWindowEnabled(panel->Key(CDlgCtrlShaker::kIdUp)->m_hWnd));

  // Running, not shaking, with the timer on: STOP and shaking RUN show.
  core::StatusRecord s;
  s.SetF64(0, 30.0);
  s.SetF64(8, 29.5);
  s.SetU8(41, 0x01);
  s.SetU8(42, 0x10);
  s.SetU8(47, 120);
  panel->OnStatus(s);
  EXPECT_TRUE(IsWindowVisible(panel->Key(CDlgCtrlShaker::kIdStop)->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(panel->Key(CDlgCtrlShaker::kIdRun)->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(panel->Key(CDlgCtrlShaker::kIdShakeRun)->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(panel->Key(CDlgCtrlShaker::kIdShakeStop)->m_hWnd));
  EXPECT_EQ(panel->Lamp(core::kLampTemp)->GetCheckState(), 1);
  EXPECT_EQ(panel->Lamp(core::kLampShake)->GetCheckState(), 1);
  EXPECT_DOUBLE_EQ(panel->Display(1)->GetShownValue(), 30.0);
  EXPECT_EQ(panel->Display(2)->GetShownTime(), 120);

  Press(*panel, CDlgCtrlShaker::kIdShakeRun);
  EXPECT_EQ(g_requests.back(), Write6(5517, 1));
  EXPECT_FALSE(IsWindowVisible(panel->Key(CDlgCtrlShaker::kIdShakeRun)->m_hWnd));
}

// The keys stand in one row under the displays: whatever its height, each
// ends on the row's bottom line (the taller run key reaches up, no key
// floats above the others), in both kinds and whichever of a pair shows.
TEST_F(ShakerPanelTest, KeysOfTheRowEndOnOneLine) {
  if (!theApp.m_fontControl) theApp.m_fontControl.CreatePointFont(100, L"Microsoft Sans Serif");
  for (int kind : {0, 1}) {
    auto panel = Make(kind);
    ASSERT_NE(panel, nullptr);
    int bottom = -1;
    for (UINT id = CDlgCtrlShaker::kIdSetValue; id <= CDlgCtrlShaker::kIdApply; ++id) {
      CBtnSkin* key = panel->Key(id);
      if (!key) continue;
      RECT rc{};
      ::GetWindowRect(key->m_hWnd, &rc);
      ::MapWindowPoints(nullptr, panel->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
      if (bottom < 0) bottom = rc.bottom;
      EXPECT_EQ(rc.bottom, bottom) << "kind " << kind << ", key " << id;
    }
    SaveWindowPicture(TakeWindowPicture(panel->m_hWnd), kind ? "shaker-timer-kind.bmp" : "shaker-controller.bmp");
  }
}

TEST_F(ShakerPanelTest, MenuKeyWalksTheItemsAndSetWritesTheItem) {
  auto panel = Make(0);
  ASSERT_NE(panel, nullptr);
  core::StatusRecord s;
  s.SetU32(48, 5400);
  s.SetU8(42, 0x20);  // item 6 on
  s.SetU8(53, 20);    // item 6: 20 s
  panel->OnStatus(s);
  const core::DigitDisplay* pv = panel->Display(0)->State();
  const core::DigitDisplay* sv = panel->Display(1)->State();
  Press(*panel, CDlgCtrlShaker::kIdMenu);
  EXPECT_EQ(panel->EditItem(), 3);
  EXPECT_TRUE(IsWindowEnabled(panel->Key(CDlgCtrlShaker::kIdSet)->m_hWnd));
  Press(*panel, CDlgCtrlShaker::kIdMenu);
  EXPECT_EQ(panel->EditItem(), 4);
  Tick(*panel, CDlgCtrlShaker::kBlink);  // blank
  Tick(*panel, CDlgCtrlShaker::kBlink);  // shown
  EXPECT_EQ(sv->PlaceDigit(2), 0);
  EXPECT_EQ(sv->PlaceDigit(4), 1);
  Press(*panel, CDlgCtrlShaker::kIdMenu);
  Tick(*panel, CDlgCtrlShaker::kBlink);
  Tick(*panel, CDlgCtrlShaker::kBlink);
  EXPECT_EQ(sv->PlaceDigit(1), 3);  // 30:00
  EXPECT_EQ(sv->PlaceDigit(2), 0);
  Press(*panel, CDlgCtrlShaker::kIdMenu);
  EXPECT_EQ(panel->EditItem(), 6);
  EXPECT_TRUE(pv->Slot(48).shown);  // item 6's word

  // Set with the value unchanged switches item 6 off; the click's command
  // may come before its press.
  Press(*panel, CDlgCtrlShaker::kIdSet);
  EXPECT_EQ(panel->EditItem(), 6);
  panel->SendMessage(WM_KEY_STATE, 1, CDlgCtrlShaker::kIdSet);
  panel->SendMessage(WM_KEY_STATE, 0, CDlgCtrlShaker::kIdSet);
  EXPECT_EQ(panel->EditItem(), 0);
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0], Write6(5509, 0));
  EXPECT_FALSE(IsWindowEnabled(panel->Key(CDlgCtrlShaker::kIdSet)->m_hWnd));

  // Changed by a short press of Up: the value, then the flag.
  Press(*panel, CDlgCtrlShaker::kIdMenu);
  for (int i = 0; i < 3; ++i) Press(*panel, CDlgCtrlShaker::kIdMenu);
  ASSERT_EQ(panel->EditItem(), 6);
  panel->SendMessage(WM_KEY_STATE, 1, CDlgCtrlShaker::kIdUp);
  panel->SendMessage(WM_KEY_STATE, 0, CDlgCtrlShaker::kIdUp);
  Tick(*panel, CDlgCtrlShaker::kUpFirst);
  EXPECT_EQ(panel->Items().ItemValue(6), 21);
  panel->SendMessage(WM_KEY_STATE, 1, CDlgCtrlShaker::kIdSet);
  ASSERT_EQ(g_requests.size(), 3u);
  EXPECT_EQ(g_requests[1], Write6(6035, 21));
  EXPECT_EQ(g_requests[2], Write6(5509, 1));

  // Through all the items and out: the next blink tick ends the set-up.
  Press(*panel, CDlgCtrlShaker::kIdMenu);
  for (int item = 4; item <= 10; ++item) Press(*panel, CDlgCtrlShaker::kIdMenu);
  EXPECT_EQ(panel->EditItem(), 10);
  Tick(*panel, CDlgCtrlShaker::kBlink);
  EXPECT_EQ(panel->EditItem(), 0);
  EXPECT_FALSE(IsWindowEnabled(panel->Key(CDlgCtrlShaker::kIdUp)->m_hWnd));
  EXPECT_FALSE(pv->Slot(48).shown);
  s.SetF64(8, 31.5);
  panel->OnStatus(s);
  EXPECT_DOUBLE_EQ(panel->Display(0)->GetShownValue(), 31.5);
}

// The menu key on the set value (item 2) and on the way out (item 10)
// does nothing, and leaves the blink and the 8 s time-out that end those
// items running: the displays follow the device again when they fire.
TEST_F(ShakerPanelTest, MenuKeyThatDoesNothingKeepsTheItemTimers) {
  struct Case {
    int menuPresses;  // before the set-value key (-1: the set-value key alone)
    int item;
  } cases[] = {{-1, 2}, {8, 10}};
  for (const Case& c : cases) {
    auto panel = Make(0);
    ASSERT_NE(panel, nullptr);
    if (c.menuPresses < 0)
      Press(*panel, CDlgCtrlShaker::kIdSetValue);
    else
      for (int i = 0; i < c.menuPresses; ++i) Press(*panel, CDlgCtrlShaker::kIdMenu);
    ASSERT_EQ(panel->EditItem(), c.item);
    Press(*panel, CDlgCtrlShaker::kIdMenu);
    EXPECT_EQ(panel->EditItem(), c.item);
    // KillTimer answers whether the timer was running.
    EXPECT_TRUE(::KillTimer(panel->m_hWnd, CDlgCtrlShaker::kBlink)) << c.item;
    EXPECT_TRUE(::KillTimer(panel->m_hWnd, CDlgCtrlShaker::kSetModeEnd)) << c.item;
  }
}

// RUN/STOP and shaking run/stop that the device does not follow within the
// reply time-out give their keys back; an over-temperature still keeps a
// stopped device from RUN.
TEST_F(ShakerPanelTest, RunKeysComeBackWhenTheDeviceDoesNotFollow) {
  auto panel = Make(0);
  ASSERT_NE(panel, nullptr);
  auto visible = [&](UINT id) { return ::IsWindowVisible(panel->Key(id)->m_hWnd) != FALSE; };
  auto enabled = [&](UINT id) { return ::IsWindowEnabled(panel->Key(id)->m_hWnd) != FALSE; };
  core::StatusRecord s;
  panel->OnStatus(s);
  struct Case {
    UINT press, timer;
  } cases[] = {{CDlgCtrlShaker::kIdRun, CDlgCtrlShaker::kRunStateWait},
               {CDlgCtrlShaker::kIdShakeRun, CDlgCtrlShaker::kShakeStateWait}};
  for (const Case& c : cases) {
    Press(*panel, c.press);
    EXPECT_FALSE(visible(c.press));
    panel->OnStatus(s);
    ASSERT_TRUE(::KillTimer(panel->m_hWnd, c.timer)) << c.press;
    Tick(*panel, c.timer);
    EXPECT_TRUE(visible(c.press) && enabled(c.press)) << c.press;
    EXPECT_FALSE(visible(c.press + 1)) << c.press;
  }
  s.SetU8(40, 0x02);  // over-temperature while stopped
  panel->OnStatus(s);
  Press(*panel, CDlgCtrlShaker::kIdRun);
  Tick(*panel, CDlgCtrlShaker::kRunStateWait);
  EXPECT_TRUE(visible(CDlgCtrlShaker::kIdRun));
  EXPECT_FALSE(enabled(CDlgCtrlShaker::kIdRun));
  // A change of the run bit ends the wait.
  s.SetU8(40, 0);
  panel->OnStatus(s);
  Press(*panel, CDlgCtrlShaker::kIdShakeRun);
  s.SetU8(42, 0x01);
  panel->OnStatus(s);
  EXPECT_FALSE(::KillTimer(panel->m_hWnd, CDlgCtrlShaker::kShakeStateWait));
  EXPECT_TRUE(visible(CDlgCtrlShaker::kIdShakeStop));
}

TEST_F(ShakerPanelTest, TimerKindAppliesBothWaitTimes) {
  auto panel = Make(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->Key(CDlgCtrlShaker::kIdApply), nullptr);
  EXPECT_EQ(panel->Key(CDlgCtrlShaker::kIdMenu), nullptr);
  // Every control answers to its own id (the PAUSE lamp and the edit boxes
  // shared one).
  std::map<int, int> ids;
  for (HWND child = ::GetWindow(panel->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ++ids[::GetDlgCtrlID(child)];
  ids.erase(0);
  ids.erase(0xFFFF);  // the plain labels
  for (const auto& id : ids) EXPECT_EQ(id.second, 1) << id.first;
  EXPECT_EQ(panel->GetDlgItem(CDlgCtrlShaker::kIdFirstLamp + core::kLampPause), panel->Lamp(core::kLampPause)->m_hWnd);
  ::SetWindowTextW(panel->GetDlgItem(CFaceTimerControls::kIdOffHours), L"1");
  ::SetWindowTextW(panel->GetDlgItem(CFaceTimerControls::kIdOffMinutes), L"30");
  Press(*panel, CDlgCtrlShaker::kIdApply);
  ASSERT_EQ(g_requests.size(), 3u);
  EXPECT_EQ(g_requests[0], Write6(5499, 0));
  EXPECT_EQ(g_requests[1], CMODBusMngr::BuildWriteValueRequest(6017, 1, false, 5400));
  EXPECT_EQ(g_requests[2], Write6(5501, 1));

  // W/ON counting down: the box shows the remaining time less a second.
  core::StatusRecord s;
  s.SetU8(41, 0x44);
  s.SetI32(24, 3601);
  panel->OnStatus(s);
  s.SetU8(41, 0x04);
  panel->OnStatus(s);
  wchar_t text[32] = {};
  ::GetWindowTextW(panel->GetDlgItem(CFaceTimerControls::kIdRemaining), text, 32);
  EXPECT_STREQ(text, L"01 : 00 : 00");
}

TEST_F(ShakerPanelTest, SpeedDisplayAnimation) {
  auto panel = Make(0);
  ASSERT_NE(panel, nullptr);
  core::StatusRecord s;
  s.SetU8(42, 0x20);
  s.SetU8(43, 0x02);
  panel->OnStatus(s);
  EXPECT_EQ(panel->AnimationState(), 1);
  EXPECT_EQ(panel->Display(2)->State()->AnimationMode(), 1);
  s.SetU8(43, 0);
  s.SetU8(47, 80);
  panel->OnStatus(s);
  EXPECT_EQ(panel->AnimationState(), 2);
  core::StatusRecord rest;
  panel->OnStatus(rest);
  EXPECT_EQ(panel->AnimationState(), 0);
}

}  // namespace
