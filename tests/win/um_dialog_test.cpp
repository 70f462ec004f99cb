// The UM dialog under Wine: the range data and register 35 on opening, the
// key pad's openers, writes and close-once rule, and the notice popup with
// its acknowledgement, driven through the dialog's messages and timers.
#include <gtest/gtest.h>

#include <array>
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
  // The answers to a range read already sent: four doubles (the
  // temperature's upper and lower limit, then two more), then four words.
  void DeliverRange(const std::array<double, 4>& limits = {80.0, 4.0, 10.0, 0.5},
                    const std::array<uint8_t, 8>& words = {0x01, 0x2C, 0x00, 0x1E, 0x00, 0x63, 0x00, 0x01}) {
    Bytes range(40, 0);
    std::memcpy(&range[0], limits.data(), 32);
    std::memcpy(&range[32], words.data(), 8);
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

// ---- Drawn whole: every field, sign and caption at its widest ----------------

// A child's rectangle in a picture of the dialog.
RECT InPicture(HWND dialog, HWND child) {
  RECT d{}, rc{};
  ::GetWindowRect(dialog, &d);
  ::GetWindowRect(child, &rc);
  ::OffsetRect(&rc, -d.left, -d.top);
  return rc;
}

// A field is drawn whole when its frame is whole (the left and right edge
// columns alike, the top and bottom rows alike: a backdrop narrower or
// shorter than its window, or one cut by it, breaks that) and no ink
// reaches its two outer columns on either side (a character cut at the
// edge leaves ink there). Returns what is wrong, empty when nothing is.
std::string FieldWhole(const WindowPicture& p, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  for (int y = 0; y < h; ++y)
    if (p.At(r.left, r.top + y) != p.At(r.right - 1, r.top + y)) return "edge columns differ at row " + std::to_string(y);
  for (int x = 0; x < w; ++x)
    if (p.At(r.left + x, r.top) != p.At(r.left + x, r.bottom - 1)) return "edge rows differ at column " + std::to_string(x);
  for (int x : {1, w - 2})
    for (int y = 1; y < h - 1; ++y)
      if (p.At(r.left + x, r.top + y) != p.At(r.left + x, r.top + 1))
        return "ink at column " + std::to_string(x) + ", row " + std::to_string(y);
  return "";
}

// Two windows that overlap: the later one covers part of the earlier.
bool Overlap(HWND a, HWND b) {
  RECT ra{}, rb{}, both{};
  ::GetWindowRect(a, &ra);
  ::GetWindowRect(b, &rb);
  return ::IntersectRect(&both, &ra, &rb) != FALSE;
}

// The visible children of a window (its fields and keys).
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::IsWindowVisible(c)) out.push_back(c);
  return out;
}

// Pixels of r darker than the pages' pale faces: a caption's ink.
int DarkPixels(const WindowPicture& p, const RECT& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t c = p.At(x, y);
      n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128;
    }
  return n;
}

class UmWholeTest : public UmDialogTest {
protected:
  // Limits as wide as the fields can show: temperatures -73.3 to 537.7
  // (-99.9 to 999.9 in Fahrenheit), speed 30 to 9999, register 33 1 to 999.
  void LoadWideRange() {
    ASSERT_TRUE(m_um->RequestRangeData());
    DeliverRange({537.7, -73.3, 99.9, 0.1}, {0x27, 0x0F, 0x00, 0x1E, 0x03, 0xE7, 0x00, 0x01});
  }
  // The widest status: set -73.3, present 537.7, speeds 9999, timer 999:59.
  static core::StatusRecord WideStatus() {
    core::StatusRecord r;
    r.SetF64(0, -73.3);
    r.SetF64(8, 537.7);
    r.SetU32(20, 9999);
    r.SetF64(24, 999 * 3600 + 59 * 60);
    r.SetU8(44, 0x27), r.SetU8(45, 0x0F);
    r.SetU8(43, 0x08);  // settings accepted
    return r;
  }
  // Every visible child of parent drawn whole, none over another.
  void ExpectWhole(HWND parent, const char* what) {
    const WindowPicture p = TakeWindowPicture(m_um->m_hWnd);
    SaveWindowPicture(p, (std::string("um-whole-") + what + ".bmp").c_str());
    const std::vector<HWND> kids = Children(parent);
    for (size_t i = 0; i < kids.size(); ++i) {
      wchar_t cls[64] = {};
      ::GetClassNameW(kids[i], cls, 64);
      if (std::wstring(cls) == L"LumoUmValue") {
        EXPECT_EQ(FieldWhole(p, InPicture(m_um->m_hWnd, kids[i])), "")
            << what << ", field " << ::GetDlgCtrlID(kids[i]);
      }
      for (size_t j = i + 1; j < kids.size(); ++j)
        EXPECT_FALSE(Overlap(kids[i], kids[j]))
            << what << ": " << ::GetDlgCtrlID(kids[i]) << " and " << ::GetDlgCtrlID(kids[j]);
    }
  }
};

// The control ids of hwnd's children, for a message when one is missing.
std::string ChildIds(HWND hwnd) {
  std::string ids;
  for (HWND c = ::GetWindow(hwnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    ids += std::to_string(::GetDlgCtrlID(c)) + (::IsWindowVisible(c) ? " " : "(hidden) ");
  return ids.empty() ? "none" : ids;
}

// Both series in both scales: the main display, each key pad mode the
// series has and the notice popup, at their widest values.
TEST_F(UmWholeTest, MainDisplayKeyPadsAndNoticeDrawEveryFieldWhole) {
  const struct {
    uint32_t model;
    int scale;
  } cases[] = {{0x1601, 0}, {0x1601, 1}, {0x2701, 0}, {0x2701, 1}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.model) + (c.scale ? "-f" : "-c");
    g_nTempScale = c.scale;
    Open(c.model);
    if (c.model == 0x1601) {
      LoadWideRange();
    } else {
      ASSERT_TRUE(m_um->RequestRangeData());
      const uint8_t range[4] = {0x27, 0x0F, 0x00, 0x1E};
      EXPECT_EQ(panel_test::Reply(*m_um, 4, range, 4), 1);
    }
    m_um->OnStatus(WideStatus());
    Pump(100);
    ExpectWhole(m_um->GetMainDisplay()->m_hWnd, (what + "-main").c_str());
    for (uint16_t mode : {0, 1, 2}) {
      if (c.model == 0x2701 && mode == 0) continue;
      m_um->OpenKeyPad(mode);
      ASSERT_NE(m_um->GetKeyPad(), nullptr) << what << " mode " << mode;
      Pump(100);
      ExpectWhole(m_um->GetKeyPad()->m_hWnd, (what + "-keypad" + std::to_string(mode)).c_str());
      m_um->PostMessage(WM_USER + 1, 0, 1230);
      ASSERT_TRUE(skintest::PumpUntil([this] { return m_um->GetKeyPad() == nullptr; }, 5000));
    }
    m_um->OpenNotify(0);
    CWndUMTypeNotify* popup = m_um->GetNotifyPopup();
    ASSERT_NE(popup, nullptr);
    Pump(100);
    ExpectWhole(popup->m_hWnd, (what + "-notice").c_str());
    // The popup's page reaches the window's bottom: no white strip under OK.
    const WindowPicture p = TakeWindowPicture(m_um->m_hWnd);
    const RECT r = InPicture(m_um->m_hWnd, popup->m_hWnd);
    int white = 0;
    for (int y = r.bottom - 20; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) white += p.At(x, y) == 0xFFFFFF;
    EXPECT_EQ(white, 0) << what;
    m_panel.reset();
  }
}

// The settings pages: the deviation values at their widest, each with a
// caption left of it; the key pad of each; the sub-pages' titles clear of
// the back key; the general settings' buttons apart from each other.
TEST_F(UmWholeTest, SettingsPagesDrawValuesWholeCaptionedAndUncovered) {
  for (int scale : {0, 1}) {
    const std::string what = scale ? "f" : "c";
    g_nTempScale = scale;
    Open(0x1601);
    LoadWideRange();
    m_um->SwitchPage(1);
    ASSERT_NE(m_um->GetGeneralPage(), nullptr);
    Pump(100);
    ExpectWhole(m_um->GetGeneralPage()->m_hWnd, ("general-" + what).c_str());

    m_um->SwitchPage(2);
    CWndUMTypeSysSet* page = m_um->GetSystemPage();
    ASSERT_NE(page, nullptr);
    m_um->ClearPendingRequests();  // the general page's reads, unanswered
    page->SendMessage(WM_COMMAND, MAKEWPARAM(3310, BN_CLICKED), 0);
    ASSERT_NE(page->DeviationPage(), nullptr);
    uint8_t limit[8];
    const double wide = 99.9;
    std::memcpy(limit, &wide, 8);
    EXPECT_EQ(panel_test::Reply(*m_um, 4, limit, 8), 10);
    const uint8_t time3599[2] = {0x0E, 0x0F}, count999[2] = {0x03, 0xE7};
    EXPECT_EQ(panel_test::Reply(*m_um, 4, time3599, 2), 11);
    EXPECT_EQ(panel_test::Reply(*m_um, 4, count999, 2), 12);
    EXPECT_EQ(panel_test::Reply(*m_um, 4, time3599, 2), 13);
    CWndUMTypeSysSetDeviLimit* deviation = page->DeviationPage();
    Pump(100);
    ExpectWhole(deviation->m_hWnd, ("deviation-" + what).c_str());
    const WindowPicture p = TakeWindowPicture(m_um->m_hWnd);
    for (int i = 0; i < 4; ++i) {
      RECT caption = InPicture(m_um->m_hWnd, deviation->FieldWindow(i)->m_hWnd);
      caption.right = caption.left - 4, caption.left -= 170;
      EXPECT_GT(DarkPixels(p, caption), 20) << what << ": no caption left of value " << i;
    }
    // Nothing of the title lies under the back key: the deviation page
    // first, then the start/stop page. Which page is told by the stage, not
    // by its address: the second page may be made where the first one was.
    for (const bool startStop : {false, true}) {
      fw::CWnd* sub = deviation;
      if (startStop) {
        deviation->SendMessage(WM_COMMAND, MAKEWPARAM(CWndUMTypeSysSetDeviLimit::kBackId, BN_CLICKED), 0);
        ASSERT_TRUE(skintest::PumpUntil([page] { return page->DeviationPage() == nullptr; }, 5000));
        deviation = nullptr;
        page->SendMessage(WM_COMMAND, MAKEWPARAM(3311, BN_CLICKED), 0);
        ASSERT_NE(page->StartStopPage(), nullptr);
        sub = page->StartStopPage();
      }
      HWND back = ::GetDlgItem(sub->m_hWnd, startStop ? CWndUMTypeSysSetExStartStopKey::kBackId
                                                      : CWndUMTypeSysSetDeviLimit::kBackId);
      ASSERT_NE(back, nullptr) << what << ": no back key on the " << (startStop ? "start/stop" : "deviation")
                               << " page; its children: " << ChildIds(sub->m_hWnd);
      ::ShowWindow(back, SW_HIDE);
      const WindowPicture bare = TakeWindowPicture(m_um->m_hWnd);
      ::ShowWindow(back, SW_SHOW);
      const RECT under = InPicture(m_um->m_hWnd, back);
      int title = 0;
      for (int y = under.top; y < under.bottom; ++y)
        for (int x = under.left; x < under.right; ++x) title += bare.At(x, y) == 0xFFFFFF;
      EXPECT_EQ(title, 0) << what << ": the back key covers the title";
      if (startStop) ExpectWhole(sub->m_hWnd, ("start-stop-" + what).c_str());
    }
    for (UINT id : {3370u, 3371u, 3372u, 3373u}) {
      m_um->OpenKeyPadForValue(id, id == 3370 ? 99.9 : id == 3372 ? 999 : 3599);
      ASSERT_NE(m_um->GetKeyPad(), nullptr) << id;
      Pump(100);
      ExpectWhole(m_um->GetKeyPad()->m_hWnd, ("keypad-" + std::to_string(id) + "-" + what).c_str());
      m_um->PostMessage(WM_USER + 1, 0, 1230);
      ASSERT_TRUE(skintest::PumpUntil([this] { return m_um->GetKeyPad() == nullptr; }, 5000));
    }
    m_panel.reset();
  }
}

}  // namespace
