// The PT dialog's configuration pages under Wine: the menu opens a page and
// makes its reads one step at a time on its own timer, a reply fills the
// page, a save sends only what was entered, and the page's close code
// brings the menu back; a page closed before its next step sends no more.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "app/LumovaApp.h"
#include "modbus/ModbusMngr.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/PanelFactory.h"
#include "panels/ProgTypeConfDIO.h"
#include "panels/ProgTypeConfig.h"
#include "panels/ProgTypePanel.h"
#include "frame_fixture.h"
#include "pt_field_check.h"
#include "shell/MainFrame.h"

namespace {

std::vector<std::vector<uint8_t>> g_frames;
void Capture(void*, const uint8_t* request, int frameLength) {
  g_frames.emplace_back(request, request + frameLength - 2);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void Click(fw::CWnd* page, UINT id) {
  HWND button = GetDlgItem(page->m_hWnd, static_cast<int>(id));
  ASSERT_NE(button, nullptr) << id;
  page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

using Frames = std::vector<std::vector<uint8_t>>;

// The frames a page's save key sends; the page has closed when it returns.
Frames SaveFrames(fw::CWnd* page, UINT save) {
  g_frames.clear();
  Click(page, save);
  Pump();
  return g_frames;
}

std::string TextOf(HWND parent, int id) {
  char text[64] = {};
  GetWindowTextA(GetDlgItem(parent, id), text, 64);
  return text;
}

class PtConfigPagesTest : public FrameTest {
protected:
  PtConfigPagesTest() : FrameTest(L"lumo-ptconf-") {}
  void SetUp() override {
    FrameTest::SetUp();
    SetModbusPacketMaker(&Capture);
    m_panel.reset(CreateMainPanel(1003, 0x1301, 1));
    ASSERT_NE(m_panel, nullptr);
    m_dlg = dynamic_cast<CDlgProgTypeBase*>(m_panel.get());
    ASSERT_NE(m_dlg, nullptr);
    m_dlg->SwitchPage(2);
    m_menu = dynamic_cast<CWndProgTypeConfig*>(m_dlg->GetPageWindow(2));
    ASSERT_NE(m_menu, nullptr);
    EXPECT_EQ(GetDlgCtrlID(m_menu->m_hWnd), 2600);
    g_frames.clear();
  }
  void TearDown() override {
    m_panel.reset();
    SetModbusPacketMaker(nullptr);
    FrameTest::TearDown();
  }

  std::unique_ptr<CPanelDialog> m_panel;
  CDlgProgTypeBase* m_dlg = nullptr;
  CWndProgTypeConfig* m_menu = nullptr;
};

}  // namespace

TEST_F(PtConfigPagesTest, GeneralReadsStepByStepShowsAReplyAndSavesOnlyTheEntry) {
  Click(m_menu, 2610);
  CWndProgTypeConfGeneral* general = m_menu->General();
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(GetDlgCtrlID(general->m_hWnd), 2650);
  EXPECT_FALSE(IsWindowVisible(m_menu->MenuButton(0)->m_hWnd));
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x03, 0x00, 0x01}));
  m_menu->SendMessage(WM_TIMER, CWndProgTypeConfig::kReadTimer);
  ASSERT_EQ(g_frames.size(), 2u);
  EXPECT_EQ(g_frames[1], (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x04, 0x00, 0x01}));
  m_menu->SendMessage(WM_TIMER, CWndProgTypeConfig::kReadTimer);
  EXPECT_EQ(g_frames.size(), 2u) << "two reads only";

  const uint8_t three[2] = {0x00, 0x03};
  m_menu->OnReadReply(18, 4, three, 2);
  EXPECT_EQ(TextOf(general->m_hWnd, 2660), "3");
  m_menu->OnReadReply(19, 6, three, 2);  // a write echo fills nothing
  EXPECT_EQ(TextOf(general->m_hWnd, 2661), "");

  general->SendMessage(WM_VALUE_ENTERED, 2661, 0);
  g_frames.clear();
  Click(general, 2670);
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x06, 0x00, 0x04, 0x00, 0x00}));
  Pump();
  EXPECT_EQ(m_menu->General(), nullptr);
  EXPECT_TRUE(IsWindowVisible(m_menu->MenuButton(0)->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(m_menu->MenuButton(2)->m_hWnd));
}

TEST_F(PtConfigPagesTest, CalibrationShowsTheGridAndWritesTheEnteredPanel) {
  Click(m_menu, 2611);
  CWndProgTypeConfCalibration* cal = m_menu->Calibration();
  ASSERT_NE(cal, nullptr);
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x05, 0x00, 0x18}));
  uint8_t data[48];
  for (int i = 0; i < 6; ++i) {
    const double v = 1.0 + i;
    std::memcpy(data + 8 * i, &v, 8);
  }
  m_menu->OnReadReply(20, 4, data, 48);
  const char* shown[6] = {"1.0", "3.0", "5.0", "2.0", "4.0", "6.0"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TextOf(cal->m_hWnd, 2710 + i), shown[i]) << i;

  cal->SendMessage(WM_VALUE_ENTERED, 2713, 1000);
  EXPECT_EQ(SaveFrames(cal, 2720), (Frames{{0x01, 0x10, 0x00, 0x29, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0, 0x59, 0x40}}));
  EXPECT_EQ(m_menu->Calibration(), nullptr);
}

// Opened after the range pair came, the calibration panels hold an entry
// within it at once: 999.0 typed into a panel of -20..150 saves 150.0.
TEST_F(PtConfigPagesTest, CalibrationOpenedAfterTheRangeHoldsEntriesWithinIt) {
  ASSERT_TRUE(m_dlg->RequestRangeData());
  uint8_t range[16];
  const double high = 150.0, low = -20.0;
  std::memcpy(range, &high, 8);
  std::memcpy(range + 8, &low, 8);
  ASSERT_FALSE(g_frames.empty());
  const DWORD now = GetTickCount();
  m_dlg->OnFrameWritten(g_frames.back().data(), static_cast<uint32_t>(g_frames.back().size()), now, 9600);
  EXPECT_EQ(m_dlg->DeliverReply(4, range, 16, now), 1);
  Click(m_menu, 2611);
  CWndProgTypeConfCalibration* cal = m_menu->Calibration();
  ASSERT_NE(cal, nullptr);
  auto* panel = dynamic_cast<CWndProgTypePanel*>(fw::CWnd::FromHandle(GetDlgItem(cal->m_hWnd, 2710)));
  ASSERT_NE(panel, nullptr);
  panel->SendMessage(WM_LBUTTONUP, 0, 0);
  ASSERT_TRUE(panel->Editor().Editing());
  for (WPARAM vk : {WPARAM('9'), WPARAM('9'), WPARAM('9'), WPARAM(VK_RETURN)}) {
    MSG msg{panel->m_hWnd, WM_KEYDOWN, vk, 0, 0, {}};
    panel->PreTranslateMessage(&msg);
  }
  Pump();
  EXPECT_EQ(TextOf(cal->m_hWnd, 2710), "150.0");
  EXPECT_EQ(SaveFrames(cal, 2720),
            (Frames{{0x01, 0x10, 0x00, 0x1D, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0xC0, 0x62, 0x40}}));
}

TEST_F(PtConfigPagesTest, DigitalPageClosedBetweenReadsSendsNoMore) {
  Click(m_menu, 2612);
  CWndProgTypeConfDIO* dio = m_menu->Dio();
  ASSERT_NE(dio, nullptr);
  ASSERT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(g_frames[0], (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x5F, 0x00, 0x02}));
  EXPECT_NE(GetDlgItem(dio->m_hWnd, 2800), nullptr);
  EXPECT_NE(GetDlgItem(dio->m_hWnd, 2801), nullptr);
  EXPECT_NE(GetDlgItem(dio->m_hWnd, 2850), nullptr);
  dio->SendMessage(WM_TIMER, CWndProgTypeConfDIO::kReadTimer);
  ASSERT_EQ(g_frames.size(), 2u);
  EXPECT_EQ(g_frames[1], (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x61, 0x00, 0x02}));
  Click(dio, 2776);
  Pump();
  EXPECT_EQ(m_menu->Dio(), nullptr);
  Pump();
  EXPECT_EQ(g_frames.size(), 2u);
  m_menu->OnReadReply(29, 4, std::vector<uint8_t>(28).data(), 28);  // dropped: the page is closed
}

// Every value box of the configuration pages at the widest value its kind
// shows, in both scales: drawn whole inside its field, the field drawn to
// the box's edges, over no key (the output's value beside its VAL toggle).
TEST_F(PtConfigPagesTest, EveryValueShowsWholeInsideItsFieldAtItsWidest) {
  const int scale = g_nTempScale;
  ::ShowWindow(m_dlg->m_hWnd, SW_SHOWNA);
  for (int fahrenheit = 0; fahrenheit < 2; ++fahrenheit) {
    g_nTempScale = fahrenheit;
    const std::string name = std::string("pt-fields-config") + (fahrenheit ? "-f" : "-c");
    Click(m_menu, 2611);
    ASSERT_NE(m_menu->Calibration(), nullptr);
    pt_field_check::ShowWidest(m_dlg->m_hWnd);
    pt_field_check::CheckPanels(*m_dlg, (name + "-calibration").c_str());
    Click(m_menu->Calibration(), 2721);
    Pump();
    Click(m_menu, 2612);
    CWndProgTypeConfDIO* dio = m_menu->Dio();
    ASSERT_NE(dio, nullptr);
    const std::vector<uint8_t> zeros(28);
    for (uint16_t kind = 27; kind <= 31; ++kind) m_menu->OnReadReply(kind, 4, zeros.data(), kind < 29 ? 4 : 28);
    Click(dio, 2771);
    fw::CWnd* output = fw::CWnd::FromHandle(GetDlgItem(dio->m_hWnd, 2801));
    ASSERT_NE(output, nullptr);
    for (UINT function : {2840u, 2844u}) {
      Click(output, function);
      pt_field_check::ShowWidest(m_dlg->m_hWnd);
      pt_field_check::CheckPanels(*m_dlg, (name + "-dio-output-" + std::to_string(function)).c_str());
    }
    Click(dio, 2774);
    pt_field_check::ShowWidest(m_dlg->m_hWnd);
    pt_field_check::CheckPanels(*m_dlg, (name + "-dio-set").c_str());
    Click(dio, 2776);
    Pump();
    ASSERT_EQ(m_menu->Dio(), nullptr);
  }
  Click(m_menu, 2610);
  ASSERT_NE(m_menu->General(), nullptr);
  pt_field_check::ShowWidest(m_dlg->m_hWnd);
  pt_field_check::CheckPanels(*m_dlg, "pt-fields-config-general");
  g_nTempScale = scale;
}
