// The UM dialog under Wine: the range data and register 35 on opening, the
// key pad's openers, writes and close-once rule, and the notice popup with
// its acknowledgement, driven through the dialog's messages and timers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "panels/DlgUMTypeBase.h"
#include "panels/PanelFactory.h"
#include "panels/WndUMTypeMainDisp.h"
#include "panels/WndUMTypeNotify.h"
#include "panels/WndUMTypeSysSet.h"
#include "panel_fixture.h"
#include "skin_test_util.h"
#include "window_picture.h"

namespace {

using panel_test::g_captured;
using Bytes = std::vector<uint8_t>;

class UmDialogTest : public panel_test::PanelTest {
protected:
  void Open(uint32_t model) {
    m_panel.reset(CreateMainPanel(1001, static_cast<int>(model), 1));
    ASSERT_NE(m_panel, nullptr);
    m_um = dynamic_cast<CDlgUMTypeBase*>(m_panel.get());
    ASSERT_NE(m_um, nullptr);
    g_captured.clear();
  }
  // Range data of a 0x1601: temperatures 4.0-80.0, deviation 0.5-10.0,
  // speed 30-300, register 33 1-99; then register 35 = 2.
  void LoadRange() {
    ASSERT_TRUE(m_um->RequestRangeData());
    DeliverRange();
  }
  // The answers to a range read already sent.
  void DeliverRange() {
    Bytes range(40, 0);
    auto putDouble = [&range](size_t at, double v) { std::memcpy(&range[at], &v, 8); };
    putDouble(0, 80.0), putDouble(8, 4.0), putDouble(16, 10.0), putDouble(24, 0.5);
    const uint8_t words[8] = {0x01, 0x2C, 0x00, 0x1E, 0x00, 0x63, 0x00, 0x01};
    std::memcpy(&range[32], words, 8);
    EXPECT_EQ(panel_test::Reply(*m_um, 4, range.data(), 40), 1);
    const uint8_t key[2] = {0x00, 0x02};
    EXPECT_EQ(panel_test::Reply(*m_um, 4, key, 2), 2);
    ASSERT_TRUE(m_um->IsRangeLoaded());
  }
  static void Pump(DWORD ms) { fw::WaitWithMessagePump(ms); }
  static Bytes Sent(size_t i) { return i < g_captured.size() ? g_captured[i].request : Bytes{}; }
  // A click on a key pad key, as the key itself reports it.
  void PressKey(int i) {
    CBtnSkin* key = m_um->GetKeyPad()->Button(i);
    ASSERT_NE(key, nullptr) << i;
    m_um->GetKeyPad()->SendMessage(WM_COMMAND, MAKEWPARAM(3520 + i, BN_CLICKED), reinterpret_cast<LPARAM>(key->m_hWnd));
  }

  std::unique_ptr<CPanelDialog> m_panel;
  CDlgUMTypeBase* m_um = nullptr;
};

TEST_F(UmDialogTest, RangeDataThenRegister35AndShortRepliesDropped) {
  Open(0x1601);
  ASSERT_TRUE(m_um->RequestRangeData());
  // Four bytes where forty belong answer no request: dropped, the range
  // read still waits for its own reply and nothing is read next.
  const uint8_t shortRange[4] = {0, 0, 0, 0};
  EXPECT_EQ(panel_test::Reply(*m_um, 4, shortRange, 4), core::kRequestKindNone);
  EXPECT_FALSE(m_um->IsRangeLoaded());
  EXPECT_EQ(m_um->GetPendingRequests(), (core::PendingRequestList{1}));
  m_um->ClearPendingRequests();
  g_captured.clear();
  LoadRange();
  ASSERT_EQ(g_captured.size(), 2u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x04, 0x00, 0x03, 0x00, 0x14}));
  EXPECT_EQ(Sent(1), (Bytes{0x01, 0x04, 0x00, 0x23, 0x00, 0x01}));
  EXPECT_EQ(m_um->GetLimits().speedMax, 300);
  EXPECT_EQ(m_um->GetStartStopKeySetting(), 2);
  // Setting 2: the setpoint and timer displays open the key pad.
  CWndUMTypeMainDisp* main = m_um->GetMainDisplay();
  ASSERT_NE(main, nullptr);
  for (int i : {0, 2, 4}) EXPECT_TRUE(main->FieldWindow(i)->Field().clickable) << i;
}

TEST_F(UmDialogTest, SpeedOnlySeriesReadsTwoRegistersAndHasNoTemperatureFields) {
  Open(0x2701);
  ASSERT_TRUE(m_um->RequestRangeData());
  const uint8_t range[4] = {0x0B, 0xB8, 0x00, 0x1E};
  EXPECT_EQ(panel_test::Reply(*m_um, 4, range, 4), 1);
  EXPECT_TRUE(m_um->IsRangeLoaded());
  ASSERT_EQ(g_captured.size(), 1u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x04, 0x00, 0x03, 0x00, 0x02}));
  ASSERT_NE(m_um->GetMainDisplay(), nullptr);
  EXPECT_EQ(m_um->GetMainDisplay()->FieldWindow(0), nullptr);
  EXPECT_EQ(m_um->GetMainDisplay()->FieldWindow(1), nullptr);
  EXPECT_EQ(m_um->GetDlgItem(3110), nullptr);
}

TEST_F(UmDialogTest, KeyPadWritesOnceAndClosesOnce) {
  Open(0x1601);
  // Before the limits are there, the limited modes do not open.
  m_um->OpenKeyPad(1);
  EXPECT_EQ(m_um->GetKeyPad(), nullptr);
  LoadRange();
  g_captured.clear();
  m_um->OpenKeyPad(1);
  ASSERT_NE(m_um->GetKeyPad(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(m_um->GetMainDisplay()->m_hWnd));
  // 5, then ENTER: 40 := 30 (the minimum), 45 := 1 after the pumped wait.
  PressKey(5);
  PressKey(13);
  ASSERT_EQ(g_captured.size(), 2u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x06, 0x00, 0x28, 0x00, 0x1E}));
  EXPECT_EQ(Sent(1), (Bytes{0x01, 0x06, 0x00, 0x2D, 0x00, 0x01}));
  // ENTER posted its close; another close for the same key pad changes nothing.
  m_um->PostMessage(WM_USER + 1, 0, 1230);
  Pump(100);
  EXPECT_EQ(m_um->GetKeyPad(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(m_um->GetMainDisplay()->m_hWnd));
  EXPECT_EQ(g_captured.size(), 2u);
}

TEST_F(UmDialogTest, KeyPadClosedDuringItsWaitSendsNoSecondWrite) {
  Open(0x1601);
  LoadRange();
  g_captured.clear();
  m_um->OpenKeyPad(1);
  ASSERT_NE(m_um->GetKeyPad(), nullptr);
  PressKey(5);
  // A close that arrives while ENTER waits between its two writes.
  m_um->PostMessage(WM_USER + 1, 0, 1230);
  PressKey(13);
  EXPECT_EQ(m_um->GetKeyPad(), nullptr);
  ASSERT_EQ(g_captured.size(), 1u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x06, 0x00, 0x28, 0x00, 0x1E}));
  fw::RunDeferredDeletes();
}

TEST_F(UmDialogTest, DeviceNoticeShowsItsPictureAndOkAcknowledges) {
  Open(0x1601);
  LoadRange();
  g_captured.clear();
  m_um->Notices().AppendUnique(5);
  m_um->Notices().AppendUnique(2);
  m_um->SendMessage(WM_TIMER, 1, 0);
  CWndUMTypeNotify* popup = m_um->GetNotifyPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->PictureId(), 107);
  EXPECT_FALSE(::IsWindowVisible(m_um->GetMainDisplay()->m_hWnd));
  const ULONGLONG pressed = ::GetTickCount64();
  popup->SendMessage(WM_COMMAND, MAKEWPARAM(CWndUMTypeNotify::kOkId, BN_CLICKED), 0);
  // The acknowledgement goes out a moment after the press, and the popup closes a moment after that.
  ASSERT_TRUE(skintest::PumpUntil([this] { return !g_captured.empty() && m_um->GetNotifyPopup() == nullptr; }, 20000));
  ASSERT_EQ(g_captured.size(), 1u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x06, 0x00, 0x40, 0x00, 0x01}));
  EXPECT_EQ(m_um->GetNotifyPopup(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(m_um->GetMainDisplay()->m_hWnd));
  // The acknowledged code left the list; the next one waits.
  ASSERT_FALSE(m_um->Notices().Empty());
  EXPECT_EQ(m_um->Notices().Head(), 2);
  // For a second after the acknowledgement no notice shows (unless a stalled machine let it pass already).
  EXPECT_TRUE(m_um->IsNoticeHoldOff() || ::GetTickCount64() - pressed >= 1000);
  EXPECT_TRUE(skintest::PumpUntil([this] { return !m_um->IsNoticeHoldOff(); }, 20000));
  EXPECT_GE(::GetTickCount64() - pressed, 1000u);
  EXPECT_EQ(g_captured.size(), 1u) << "acknowledged once";
}

TEST_F(UmDialogTest, KeyPadNoticeClosesWithoutWriteAndKeepsTheWaitingCode) {
  Open(0x1601);
  LoadRange();
  g_captured.clear();
  m_um->Notices().AppendUnique(4);
  m_um->OpenNotify(0);
  CWndUMTypeNotify* popup = m_um->GetNotifyPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->PictureId(), 102);
  popup->SendMessage(WM_COMMAND, MAKEWPARAM(CWndUMTypeNotify::kOkId, BN_CLICKED), 0);
  Pump(300);
  EXPECT_EQ(m_um->GetNotifyPopup(), nullptr);
  EXPECT_TRUE(g_captured.empty());
  ASSERT_FALSE(m_um->Notices().Empty());
  EXPECT_EQ(m_um->Notices().Head(), 4);
}

TEST_F(UmDialogTest, DeviationPageTellsAnEchoByItsFunctionCode) {
  Open(0x1601);
  LoadRange();
  m_um->SwitchPage(2);
  CWndUMTypeSysSet* page = m_um->GetSystemPage();
  ASSERT_NE(page, nullptr);
  g_captured.clear();
  page->SendMessage(WM_COMMAND, MAKEWPARAM(3310, BN_CLICKED), 0);
  ASSERT_NE(page->DeviationPage(), nullptr);
  ASSERT_EQ(g_captured.size(), 1u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x04, 0x00, 0x1C, 0x00, 0x04}));
  uint8_t limit[8];
  const double two = 2.0;
  std::memcpy(limit, &two, 8);
  EXPECT_EQ(panel_test::Reply(*m_um, 4, limit, 8), 10);
  // Register 32 holding 0x0600 is a value (25:36), not an echo: 33 is read next, 32 once.
  const uint8_t value1536[2] = {0x06, 0x00};
  EXPECT_EQ(panel_test::Reply(*m_um, 4, value1536, 2), 11);
  ASSERT_EQ(g_captured.size(), 3u);
  EXPECT_EQ(Sent(1), (Bytes{0x01, 0x04, 0x00, 0x20, 0x00, 0x01}));
  EXPECT_EQ(Sent(2), (Bytes{0x01, 0x04, 0x00, 0x21, 0x00, 0x01}));
  EXPECT_EQ(page->DeviationPage()->FieldWindow(1)->Field().ShownText(), "25:36");
  // A function-6 echo of a write of 33 (the kind its page writes with)
  // reads 33 again.
  const uint8_t value33[2] = {0x00, 0x04};
  EXPECT_EQ(panel_test::Reply(*m_um, 4, value33, 2), 12);
  ASSERT_EQ(g_captured.size(), 4u);
  EXPECT_EQ(Sent(3), (Bytes{0x01, 0x04, 0x00, 0x22, 0x00, 0x01}));  // 34 follows
  ASSERT_TRUE(m_um->RequestWriteRegister(33, 12, 5));
  const uint8_t echo[7] = {0x06, 0x00, 0x21, 0x00, 0x05, 0x00, 0x00};
  EXPECT_EQ(panel_test::Reply(*m_um, 6, echo, 7), 12);
  ASSERT_EQ(g_captured.size(), 6u);
  EXPECT_EQ(Sent(5), (Bytes{0x01, 0x04, 0x00, 0x21, 0x00, 0x01}));
  // While the device refuses settings a deviation value opens no key pad.
  m_um->SetLockFlag(1);
  m_um->OpenKeyPadForValue(3370, 2.0);
  EXPECT_EQ(m_um->GetKeyPad(), nullptr);
  m_um->SetLockFlag(0);
  m_um->OpenKeyPadForValue(3370, 2.0);
  ASSERT_NE(m_um->GetKeyPad(), nullptr);
  EXPECT_EQ(m_um->GetKeyPad()->Logic().Mode(), 3);
}

// Opened on the general settings, then switched to the system settings:
// the limits are read, so the deviation-limit and register-33 values open
// their key pad.
TEST_F(UmDialogTest, SystemPageOfADialogOpenedOnGeneralSettingsGetsTheLimits) {
  m_panel.reset(CreateGeneralSettingPanel(1001, 0x1601, 1));
  ASSERT_NE(m_panel, nullptr);
  m_um = dynamic_cast<CDlgUMTypeBase*>(m_panel.get());
  ASSERT_NE(m_um, nullptr);
  ASSERT_TRUE(m_um->GetPendingRequests().empty());
  g_captured.clear();
  m_um->SwitchPage(2);
  ASSERT_EQ(g_captured.size(), 1u);
  EXPECT_EQ(Sent(0), (Bytes{0x01, 0x04, 0x00, 0x03, 0x00, 0x14}));
  DeliverRange();
  for (UINT id : {3370u, 3372u}) {
    m_um->OpenKeyPadForValue(id, 5.0);
    ASSERT_NE(m_um->GetKeyPad(), nullptr) << id;
    m_um->PostMessage(WM_USER + 1, 0, 1230);
    Pump(100);
    EXPECT_EQ(m_um->GetKeyPad(), nullptr);
  }
}

// As the screen shows them: the active entry box is covered by its picture
// (nothing black left in it), and the present temperature stands on one
// pale face (no dark character cell beside the digits). The pictures go to
// the artefacts.
TEST_F(UmDialogTest, EntryBoxAndPresentValueAsTheScreenShowsThem) {
  Open(0x1601);
  LoadRange();
  g_nTempScale = 1;
  // Pixels of a child's rectangle in a picture of the dialog.
  auto count = [this](const WindowPicture& p, HWND child, uint32_t colour) {
    RECT dialog{}, rc{};
    ::GetWindowRect(m_um->m_hWnd, &dialog);
    ::GetWindowRect(child, &rc);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += p.At(x - dialog.left, y - dialog.top) == colour;
    return n;
  };
  m_um->OpenKeyPad(0);
  ASSERT_NE(m_um->GetKeyPad(), nullptr);
  Pump(200);
  const WindowPicture pad = TakeWindowPicture(m_um->m_hWnd);
  SaveWindowPicture(pad, "um-keypad-mode0-fahrenheit.bmp");
  EXPECT_EQ(count(pad, m_um->GetKeyPad()->FieldWindow(4)->m_hWnd, 0x000000), 0);
  m_um->PostMessage(WM_USER + 1, 0, 1230);
  Pump(100);
  ASSERT_EQ(m_um->GetKeyPad(), nullptr);
  const WindowPicture main = TakeWindowPicture(m_um->m_hWnd);
  SaveWindowPicture(main, "um-main-display.bmp");
  EXPECT_EQ(count(main, m_um->GetMainDisplay()->FieldWindow(1)->m_hWnd, 0x044759), 0);
}

}  // namespace
