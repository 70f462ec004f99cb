// The PT dialog under Wine: page switching by the pages' requests, the
// notice popup and its queue (a condition that ends while its popup shows
// removes only its own code), the acknowledgement write, the range pair, and
// the hidden PID dialog's key trigger with its registry settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "modbus/ModbusMngr.h"
#include "panels/DlgProgTypeBase.h"
#include "window_picture.h"
#include "panels/EasterEggDlg.h"
#include "panels/PanelFactory.h"
#include "panels/ProgTypeNotify.h"
#include "panels/ProgTypePage.h"
#include "panels/ProgTypePanel.h"
#include "panels/PtRegistrySettings.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "frame_fixture.h"

namespace {

std::vector<std::vector<uint8_t>> g_frames;
void Capture(void*, const uint8_t* request, int frameLength) {
  g_frames.emplace_back(request, request + frameLength - 2);
}

std::wstring TextOf(HWND h) {
  wchar_t text[256] = {};
  GetWindowTextW(h, text, 256);
  return text;
}

void PressKey(CDlgProgTypeBase& dlg, WPARAM vk, int times) {
  for (int i = 0; i < times; ++i) {
    MSG msg{dlg.m_hWnd, WM_KEYDOWN, vk, 0, 0, {}};
    dlg.PreTranslateMessage(&msg);
  }
}

void SetDword(const wchar_t* name, DWORD value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), name, REG_DWORD, &value, sizeof value);
}
void DeleteValue(const wchar_t* name) { RegDeleteKeyValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), name); }

class PtDialogTest : public FrameTest {
protected:
  PtDialogTest() : FrameTest(L"lumo-pt-") {}
  void SetUp() override {
    FrameTest::SetUp();
    g_frames.clear();
    SetModbusPacketMaker(&Capture);
    m_panel.reset(CreateMainPanel(1003, 0x1101, 1));
    ASSERT_NE(m_panel, nullptr);
    m_dlg = dynamic_cast<CDlgProgTypeBase*>(m_panel.get());
    ASSERT_NE(m_dlg, nullptr);
  }
  void TearDown() override {
    m_panel.reset();
    SetModbusPacketMaker(nullptr);
    for (const wchar_t* name : {L"PtPidKey", L"PtPidPresses", L"FwUpdateGuard"}) DeleteValue(name);
    FrameTest::TearDown();
  }

  std::unique_ptr<CPanelDialog> m_panel;
  CDlgProgTypeBase* m_dlg = nullptr;
};

}  // namespace

TEST_F(PtDialogTest, PagesSwitchOnTheirRequestsAndTheTitleNamesThePage) {
  CDlgProgTypeBase& dlg = *m_dlg;
  ASSERT_NE(dlg.GetPageWindow(0), nullptr);
  EXPECT_EQ(GetDlgCtrlID(dlg.GetPageWindow(0)->m_hWnd), 2100);
  EXPECT_NE(TextOf(dlg.m_hWnd).find(L" - Basic"), std::wstring::npos);
  EXPECT_NE(GetDlgItem(dlg.m_hWnd, CDlgProgTypeBase::kCloseKey), nullptr);
  // 333 x 278, the caption drawn on the title strip as the window's text.
  RECT client{};
  GetClientRect(dlg.m_hWnd, &client);
  EXPECT_EQ(client.right, 333);
  EXPECT_EQ(client.bottom, 278);
  EXPECT_EQ(dlg.m_strTitle, TextOf(dlg.m_hWnd));
  EXPECT_GT(dlg.m_rcTitle.right - dlg.m_rcTitle.left, 100);
  EXPECT_LE(dlg.m_rcTitle.bottom, CDlgProgTypeBase::PageRect().top);

  dlg.SendMessage(WM_PAGE_REQUEST, 0, 1100);
  CProgTypePage* program = dlg.GetPageWindow(1);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(dlg.GetPageWindow(0), nullptr);
  EXPECT_EQ(dlg.GetPage(), 1);
  EXPECT_NE(TextOf(dlg.m_hWnd).find(L" - Program"), std::wstring::npos);
  EXPECT_EQ(dlg.m_strTitle, TextOf(dlg.m_hWnd));
  dlg.SendMessage(WM_PAGE_REQUEST, 0, 1100);  // already there: the same page
  EXPECT_EQ(dlg.GetPageWindow(1), program);

  dlg.SwitchPage(2);
  ASSERT_NE(dlg.GetPageWindow(2), nullptr);
  SaveWindowPicture(TakeWindowPicture(dlg.m_hWnd), "pt-config-page.bmp");
  EXPECT_EQ(dlg.GetPageWindow(1), nullptr);
  dlg.SendMessage(WM_PAGE_REQUEST, 0, 1120);
  EXPECT_EQ(dlg.GetPageWindow(2), nullptr);
  dlg.SendMessage(WM_PAGE_REQUEST, 0, 1110);
  EXPECT_NE(dlg.GetPageWindow(0), nullptr);
  EXPECT_EQ(dlg.GetPage(), 0);
}

TEST_F(PtDialogTest, NoticePopupShowsTheHeadAndItsEndRemovesOnlyItsCode) {
  CDlgProgTypeBase& dlg = *m_dlg;
  core::PtNoticeQueue& q = dlg.NoticeQueue();
  q.Enable();
  q.ConditionSet(2);
  q.ConditionSet(1);
  dlg.SendMessage(WM_TIMER, core::pt_host_timer::kShow);
  auto* popup = dynamic_cast<CWndProgTypeNotify*>(dlg.GetNotifyPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Code(), 2);
  EXPECT_EQ(GetDlgCtrlID(popup->m_hWnd), CDlgProgTypeBase::kNotifyId);
  EXPECT_FALSE(IsWindowVisible(dlg.GetPageWindow(0)->m_hWnd));

  // Condition 2 ends while its popup shows: the popup closes, code 1 waits on.
  EXPECT_TRUE(q.ConditionEnded(2));
  dlg.SendMessage(WM_TIMER, core::pt_host_timer::kCloseEnded);
  EXPECT_EQ(dlg.GetNotifyPopup(), nullptr);
  EXPECT_TRUE(IsWindowVisible(dlg.GetPageWindow(0)->m_hWnd));
  ASSERT_EQ(q.List().Size(), 1u);
  EXPECT_EQ(q.List().Head(), 1);
  EXPECT_TRUE(q.Busy());
  EXPECT_TRUE(g_frames.empty()) << "an ended condition is not acknowledged";

  // After the busy second, code 1 shows; OK acknowledges it once.
  dlg.SendMessage(WM_TIMER, core::pt_host_timer::kBusyEnd);
  dlg.SendMessage(WM_TIMER, core::pt_host_timer::kShow);
  popup = dynamic_cast<CWndProgTypeNotify*>(dlg.GetNotifyPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Code(), 1);
  ASSERT_NE(popup->OkKey(), nullptr);
  for (int i = 0; i < 2; ++i)
    popup->SendMessage(WM_COMMAND, MAKEWPARAM(CWndProgTypeNotify::kOkKey, BN_CLICKED),
                       reinterpret_cast<LPARAM>(popup->OkKey()->m_hWnd));
  fw::WaitWithMessagePump(400);
  EXPECT_EQ(dlg.GetNotifyPopup(), nullptr);
  EXPECT_TRUE(q.List().Empty());
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x06, 0x04, 0x17, 0x00, 0x01}));
  EXPECT_EQ(dlg.GetPendingRequests(), (core::PendingRequestList{32}));
}

TEST_F(PtDialogTest, RangePairOfSixteenFiniteBytesOnly) {
  CDlgProgTypeBase& dlg = *m_dlg;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(dlg.RequestRangeData());
  ASSERT_EQ(g_frames.size(), 3u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x04, 0x04, 0x10, 0x00, 0x08}));
  uint8_t data[16];
  const double high = 150.7, low = -20.9;
  std::memcpy(data, &high, 8);
  std::memcpy(data + 8, &low, 8);
  // The three reads go out; replies that answer none of them are dropped.
  const DWORD now = GetTickCount();
  for (const auto& f : g_frames) dlg.OnFrameWritten(f.data(), static_cast<uint32_t>(f.size()), now, 9600);
  EXPECT_EQ(dlg.DeliverReply(4, data, 12, now), core::kRequestKindNone);  // short
  EXPECT_FALSE(dlg.HasRangeData());
  EXPECT_EQ(dlg.DeliverReply(16, data, 4, now), core::kRequestKindNone);  // an echo never answers a read
  EXPECT_FALSE(dlg.HasRangeData());
  EXPECT_EQ(dlg.GetPendingRequests(), (core::PendingRequestList{1, 1, 1}));
  EXPECT_EQ(dlg.DeliverReply(4, data, 16, now), 1);
  EXPECT_TRUE(dlg.HasRangeData());
  EXPECT_DOUBLE_EQ(dlg.GetRangeHigh(), 150.7);
  EXPECT_DOUBLE_EQ(dlg.GetRangeLow(), -20.9);
  // An odd or too long block sends nothing and keeps no kind.
  g_frames.clear();
  EXPECT_FALSE(dlg.RequestWriteRegisters(984, data, 3, 3));
  std::vector<uint8_t> big(248, 0);
  EXPECT_FALSE(dlg.RequestWriteRegisters(1048, big.data(), 248, 37));
  EXPECT_TRUE(g_frames.empty());
  EXPECT_EQ(dlg.GetPendingRequests(), (core::PendingRequestList{1, 1}));  // the other two reads
}

// The scale changes before the range pair came: the Basic page shows the
// set value, the process value and the default bounds in the new scale.
TEST_F(PtDialogTest, BasicPageFollowsAScaleChangeBeforeTheRange) {
  CDlgProgTypeBase& dlg = *m_dlg;
  core::StatusRecord r;
  const double sv = 37.0, pv = 30.0;
  std::memcpy(r.bytes, &sv, 8);
  std::memcpy(r.bytes + 8, &pv, 8);
  dlg.OnStatus(r);
  ASSERT_NE(dlg.GetPageWindow(0), nullptr);
  HWND page = dlg.GetPageWindow(0)->m_hWnd;
  EXPECT_EQ(TextOf(GetDlgItem(page, 2110)), L"37.0");
  const uint16_t scale = g_nTempScale;
  g_nTempScale = 1;
  dlg.RefreshPages();
  const std::wstring shownSv = TextOf(GetDlgItem(page, 2110)), shownPv = TextOf(GetDlgItem(page, 2112));
  auto* set = dynamic_cast<CWndProgTypePanel*>(fw::CWnd::FromHandle(GetDlgItem(page, 2110)));
  const int32_t maximum = set ? set->Editor().Maximum() : 0;
  g_nTempScale = scale;
  EXPECT_EQ(shownSv, L"98.6");
  EXPECT_EQ(shownPv, L"86.0");
  EXPECT_EQ(maximum, 482);
}

TEST_F(PtDialogTest, PidDialogOpensOnceOnItsTriggerFromTheSettings) {
  CDlgProgTypeBase& dlg = *m_dlg;
  PressKey(dlg, VK_F9, 4);
  PressKey(dlg, VK_F8, 3);  // other keys neither count nor reset
  EXPECT_EQ(dlg.GetPidDialog(), nullptr);
  PressKey(dlg, VK_F9, 1);
  EasterEggDlg* pid = dlg.GetPidDialog();
  ASSERT_NE(pid, nullptr);
  EXPECT_EQ(TextOf(pid->m_hWnd), L"Read/Write PID");
  dlg.SwitchPage(1);
  PressKey(dlg, VK_F9, 5);
  EXPECT_EQ(dlg.GetPidDialog(), pid) << "the open one gets the focus";

  // Its read goes through the dialog; the reply fills the read boxes.
  g_frames.clear();
  pid->SendMessage(WM_COMMAND, MAKEWPARAM(EasterEggDlg::kReadKey, BN_CLICKED), 1);
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x04, 0x04, 0x18, 0x00, 0x48}));

  // The close box: code 1131, and the dialog goes.
  pid->SendMessage(WM_CLOSE);
  fw::WaitWithMessagePump(100);
  EXPECT_EQ(dlg.GetPidDialog(), nullptr);
  dlg.SwitchPage(2);
  PressKey(dlg, VK_F9, 5);
  EXPECT_EQ(dlg.GetPidDialog(), nullptr) << "the Config page does not count";

  // Settings: F1 twice opens it; values out of bounds keep the defaults.
  SetDword(L"PtPidKey", VK_F1);
  SetDword(L"PtPidPresses", 2);
  SetDword(L"FwUpdateGuard", 0x10000);
  const core::PtSettings s = GetPtSettings();
  EXPECT_EQ(s.triggerKey, static_cast<uint32_t>(VK_F1));
  EXPECT_EQ(s.triggerCount, 2u);
  EXPECT_EQ(s.firmwareGuard, core::kFwUpdateGuard);
  std::unique_ptr<CPanelDialog> other(CreateMainPanel(1004, 0x1301, 2));
  auto* second = dynamic_cast<CDlgProgTypeBase*>(other.get());
  ASSERT_NE(second, nullptr);
  PressKey(*second, VK_F1, 2);
  EXPECT_NE(second->GetPidDialog(), nullptr);
  SetDword(L"PtPidKey", 0x41);  // not a function key
  EXPECT_EQ(GetPtSettings().triggerKey, core::PtSettings::kDefaultTriggerKey);
}
