// The PT Program page under Wine: a program-mode record reads the selected
// program's block, the block reply enables the viewer, whose list shows
// the steps, and the reset page writes the default block to that program.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "bytes/bytes.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/PanelFactory.h"
#include "panels/ProgTypePanel.h"
#include "panels/ProgTypeProgram.h"
#include "panels/ProgTypeProgramSet.h"
#include "panels/ProgTypeProgramView.h"
#include "panel_fixture.h"
#include "pt_field_check.h"
#include "shell/MainFrame.h"
#include "panels/pt_program_block.h"

namespace {

using panel_test::g_captured;
using Bytes = std::vector<uint8_t>;

class PtProgramPageTest : public panel_test::PanelTest {
protected:
  void Open(uint32_t model) {
    m_panel.reset(CreateMainPanel(1001, static_cast<int>(model), 1));
    ASSERT_NE(m_panel, nullptr);
    m_pt = dynamic_cast<CDlgProgTypeBase*>(m_panel.get());
    ASSERT_NE(m_pt, nullptr);
    m_pt->SwitchPage(1);
    m_page = dynamic_cast<CWndProgTypeProgram*>(m_pt->GetPageWindow(1));
    ASSERT_NE(m_page, nullptr);
    g_captured.clear();
  }
  void Press(fw::CWnd* parent, UINT id) {
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(parent->GetDlgItem(id)));
    fw::WaitWithMessagePump(50);
  }
  // The device reports program p selected in program mode (twice: the
  // first status shows the page, the second reads the block).
  void SelectProgram(uint16_t p) {
    core::StatusRecord r;
    r.bytes[58] = 0x80;
    PutU16BE(r.bytes + 40, p);
    m_pt->OnStatus(r);
    m_pt->OnStatus(r);
  }
  std::unique_ptr<CPanelDialog> m_panel;
  CDlgProgTypeBase* m_pt = nullptr;
  CWndProgTypeProgram* m_page = nullptr;
};

TEST_F(PtProgramPageTest, BlockReadViewerAndReset) {
  Open(0x1101);
  SelectProgram(3);
  ASSERT_FALSE(g_captured.empty());
  EXPECT_EQ(g_captured.back().request, (Bytes{0x01, 0x04, 0x01, 0x11, 0x00, 0x57}));

  core::ProgramBlock b = core::DefaultProgramBlock(core::PtSeries::kGroupA);
  b.steps[3] = core::StepRecord{25.0, 5400, 2};
  const Bytes wire = core::BuildProgramBlock(core::PtSeries::kGroupA, b);
  EXPECT_EQ(panel_test::Reply(*m_pt, 4, wire.data(), 174), core::pt_kind::kProgramBlock);
  EXPECT_EQ(m_page->State().buffer.program, 3);

  Press(m_page, 2320);
  CWndProgTypeProgramView* viewer = m_page->Viewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->List(), nullptr);
  EXPECT_EQ(viewer->List()->CellText(3, 0), L"4");
  EXPECT_EQ(viewer->List()->CellText(3, 1), L"25.0\u2103");
  EXPECT_EQ(viewer->List()->CellText(3, 2), L"90:00");
  EXPECT_EQ(viewer->List()->CellText(3, 3), L"2");
  Press(viewer, 2351);
  EXPECT_EQ(viewer->List()->CellText(0, 0), L"6");
  Press(viewer, 2353);
  fw::WaitWithMessagePump(100);
  EXPECT_EQ(m_page->Viewer(), nullptr);

  // Reset: the default block to program 3, 87 registers from 273.
  Press(m_page, 2322);
  ASSERT_NE(m_page->Settings(), nullptr);
  Press(m_page->Settings(), 2423);
  fw::CWnd* reset = fw::CWnd::FromHandle(m_page->Settings()->GetDlgItem(2520));
  ASSERT_NE(reset, nullptr);
  g_captured.clear();
  Press(reset, 2530);
  ASSERT_EQ(g_captured.size(), 1u);
  const Bytes& w = g_captured[0].request;
  ASSERT_EQ(w.size(), 7u + 174u);
  EXPECT_EQ(Bytes(w.begin(), w.begin() + 7), (Bytes{0x01, 0x10, 0x01, 0x11, 0x00, 0x57, 0xAE}));
  EXPECT_EQ(Bytes(w.begin() + 7, w.end()),
            core::BuildProgramBlock(core::PtSeries::kGroupA, core::DefaultProgramBlock(core::PtSeries::kGroupA)));
}

TEST_F(PtProgramPageTest, StepsPageWritesBackToTheProgramItCameFrom) {
  Open(0x1301);
  SelectProgram(3);
  const Bytes wire =
      core::BuildProgramBlock(core::PtSeries::kGroupB, core::DefaultProgramBlock(core::PtSeries::kGroupB));
  EXPECT_EQ(panel_test::Reply(*m_pt, 4, wire.data(), 172), core::pt_kind::kProgramBlock);
  Press(m_page, 2322);
  ASSERT_NE(m_page->Settings(), nullptr);
  Press(m_page->Settings(), 2421);
  fw::CWnd* steps = fw::CWnd::FromHandle(m_page->Settings()->GetDlgItem(2460));
  ASSERT_NE(steps, nullptr);
  // The device selects program 5 meanwhile: the page's copy still belongs to 3.
  core::StatusRecord r;
  r.bytes[58] = 0x80;
  PutU16BE(r.bytes + 40, 5);
  m_pt->OnStatus(r);
  g_captured.clear();
  Press(steps, 2481);
  ASSERT_EQ(g_captured.size(), 1u);
  const Bytes& w = g_captured[0].request;
  EXPECT_EQ(Bytes(w.begin(), w.begin() + 7), (Bytes{0x01, 0x10, 0x01, 0x0F, 0x00, 0x56, 0xAC}));
}

// The settings key before the block came reads it first; the menu opens
// with the block. On the steps page the code box (0..4) shows one digit
// and posts that digit: 1, 2, Enter writes 2, not 12.
TEST_F(PtProgramPageTest, SettingsWaitForTheBlockAndTheStepsCodeBoxWritesWhatItShows) {
  Open(0x1101);
  SelectProgram(3);
  g_captured.clear();
  Press(m_page, 2322);
  EXPECT_EQ(m_page->Settings(), nullptr);
  ASSERT_EQ(g_captured.size(), 1u);
  EXPECT_EQ(g_captured[0].request, (Bytes{0x01, 0x04, 0x01, 0x11, 0x00, 0x57}));
  const Bytes wire =
      core::BuildProgramBlock(core::PtSeries::kGroupA, core::DefaultProgramBlock(core::PtSeries::kGroupA));
  panel_test::Reply(*m_pt, 4, wire.data(), 174);
  fw::WaitWithMessagePump(50);
  ASSERT_NE(m_page->Settings(), nullptr);

  Press(m_page->Settings(), 2421);
  fw::CWnd* steps = fw::CWnd::FromHandle(m_page->Settings()->GetDlgItem(2460));
  ASSERT_NE(steps, nullptr);
  auto* code = dynamic_cast<CWndProgTypePanel*>(fw::CWnd::FromHandle(steps->GetDlgItem(2473)));
  ASSERT_NE(code, nullptr);
  code->SendMessage(WM_LBUTTONUP, 0, 0);
  ASSERT_TRUE(code->Editor().Editing());
  for (WPARAM vk : {WPARAM('1'), WPARAM('2')}) {
    MSG msg{code->m_hWnd, WM_KEYDOWN, vk, 0, 0, {}};
    code->PreTranslateMessage(&msg);
  }
  EXPECT_EQ(code->Editor().EntryText(), "2");
  MSG enter{code->m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  code->PreTranslateMessage(&enter);
  fw::WaitWithMessagePump(50);
  EXPECT_EQ(code->Editor().DisplayText(), "2");
  g_captured.clear();
  Press(steps, 2481);
  ASSERT_EQ(g_captured.size(), 1u);
  const Bytes& w = g_captured[0].request;
  ASSERT_EQ(w.size(), 7u + 174u);
  EXPECT_EQ(w[7 + 44], 0x00);
  EXPECT_EQ(w[7 + 45], 0x02);  // step 1's code
}

// The text of the message box the UI thread shows within waitMs, dismissed
// once read by a helper thread (the box runs its own loop on the UI thread);
// empty when none came.
std::wstring AnswerMessage(DWORD uiThread, DWORD waitMs) {
  std::atomic<bool> done{false};
  std::wstring text;
  std::thread watcher([&] {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    while (GetTickCount64() < deadline) {
      HWND box = nullptr;
      ::EnumThreadWindows(
          uiThread,
          [](HWND w, LPARAM out) {
            wchar_t cls[16] = {};
            ::GetClassNameW(w, cls, 16);
            if (std::wstring(cls) != L"#32770" || !::GetDlgItem(w, 0xFFFF)) return TRUE;
            *reinterpret_cast<HWND*>(out) = w;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&box));
      wchar_t buffer[256] = {};
      if (box) ::GetDlgItemTextW(box, 0xFFFF, buffer, 256);
      if (buffer[0]) {
        text = buffer;
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        break;
      }
      ::Sleep(20);
    }
    done = true;
  });
  while (!done) fw::WaitWithMessagePump(20);
  watcher.join();
  fw::WaitWithMessagePump(50);
  return text;
}

// OK on a settings page whose copy belongs to no program: nothing is sent,
// the page says so and stays open.
TEST_F(PtProgramPageTest, OkWithNoBlockToWriteSaysSo) {
  Open(0x1101);
  CProgTypeProgramState empty;
  auto menu = std::make_unique<CWndProgTypeProgramSet>(m_pt, &empty);
  RECT rc{0, 0, 320, 240};
  ASSERT_TRUE(menu->Create(m_page, 2400, rc));
  for (UINT key : {2420u, 2421u, 2422u, 2423u}) {
    Press(menu.get(), key);
    ASSERT_NE(menu->OpenPage(), nullptr) << key;
    fw::CWnd* page = menu->OpenPage();
    const UINT ok = key == 2420 ? 2450 : key == 2421 ? 2481 : key == 2422 ? 2511 : 2530;
    g_captured.clear();
    page->PostMessage(WM_COMMAND, MAKEWPARAM(ok, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(ok)));
    EXPECT_EQ(AnswerMessage(GetCurrentThreadId(), 10000), L"No program data has been read: nothing was written.")
        << key;
    EXPECT_TRUE(g_captured.empty()) << key;
    EXPECT_EQ(menu->OpenPage(), page) << key;  // still open
    const UINT cancel = key == 2420 ? 2451 : key == 2421 ? 2482 : key == 2422 ? 2512 : 2531;
    Press(page, cancel);
    fw::WaitWithMessagePump(50);
    EXPECT_EQ(menu->OpenPage(), nullptr) << key;
  }
  menu.reset();
}

// Every value box of the Program page and of its settings pages, at the
// widest value its kind shows, in both scales and every series: drawn whole
// inside its field, the field drawn to the box's edges, over no other key.
TEST_F(PtProgramPageTest, EveryValueShowsWholeInsideItsFieldAtItsWidest) {
  const int scale = g_nTempScale;
  const struct {
    uint32_t model;
    core::PtSeries series;
  } kModels[] = {{0x1101, core::PtSeries::kGroupA}, {0x1301, core::PtSeries::kGroupB}};
  for (const auto& m : kModels) {
    for (int fahrenheit = 0; fahrenheit < 2; ++fahrenheit) {
      g_nTempScale = fahrenheit;
      Open(m.model);
      const std::string name = "pt-fields-" + std::to_string(m.model) + (fahrenheit ? "-f" : "-c");
      SelectProgram(3);
      ::ShowWindow(m_pt->m_hWnd, SW_SHOWNA);
      const Bytes wire = core::BuildProgramBlock(m.series, core::DefaultProgramBlock(m.series));
      panel_test::Reply(*m_pt, 4, wire.data(), static_cast<uint32_t>(wire.size()));
      pt_field_check::ShowWidest(m_pt->m_hWnd);
      pt_field_check::CheckPanels(*m_pt, (name + "-program").c_str());
      Press(m_page, 2322);
      ASSERT_NE(m_page->Settings(), nullptr);
      const struct {
        UINT key, cancel;
        const char* page;
      } kPages[] = {{2420, 2451, "parameters"}, {2421, 2482, "steps"}, {2422, 2512, "scheduler"}, {2424, 2561, "events"}};
      for (const auto& p : kPages) {
        Press(m_page->Settings(), p.key);
        fw::CWnd* page = m_page->Settings()->OpenPage();
        ASSERT_NE(page, nullptr) << p.page;
        pt_field_check::ShowWidest(page->m_hWnd);
        pt_field_check::CheckPanels(*m_pt, (name + "-" + p.page).c_str());
        Press(page, p.cancel);
        fw::WaitWithMessagePump(50);
      }
      Press(m_page->Settings(), 2425);  // the menu's close key
      fw::WaitWithMessagePump(50);
      // The viewer and its run information.
      Press(m_page, 2320);
      CWndProgTypeProgramView* viewer = m_page->Viewer();
      ASSERT_NE(viewer, nullptr);
      pt_field_check::ShowWidest(viewer->m_hWnd);
      pt_field_check::CheckPanels(*m_pt, (name + "-viewer").c_str());
      Press(viewer, 2352);
      pt_field_check::ShowWidest(viewer->m_hWnd);
      pt_field_check::CheckPanels(*m_pt, (name + "-runinfo").c_str());
      Press(viewer, 2353);
      fw::WaitWithMessagePump(50);
    }
  }
  // The Basic page of every series.
  for (uint32_t model : {0x1101u, 0x1301u, 0x2201u}) {
    for (int fahrenheit = 0; fahrenheit < 2; ++fahrenheit) {
      g_nTempScale = fahrenheit;
      m_panel.reset(CreateMainPanel(1001, static_cast<int>(model), 1));
      auto* pt = dynamic_cast<CDlgProgTypeBase*>(m_panel.get());
      ASSERT_NE(pt, nullptr);
      ::ShowWindow(pt->m_hWnd, SW_SHOWNA);
      pt_field_check::ShowWidest(pt->m_hWnd);
      pt_field_check::CheckPanels(*pt, ("pt-fields-" + std::to_string(model) + (fahrenheit ? "-f" : "-c") + "-basic").c_str());
    }
  }
  g_nTempScale = scale;
}

// The control state picture shows beside the boxes, not under one: group
// A's set value fills the row where group B shows it.
TEST_F(PtProgramPageTest, ControlStatePictureIsNotUnderABox) {
  for (uint32_t model : {0x1101u, 0x1301u}) {
    Open(model);
    core::StatusRecord r;
    r.bytes[58] = 0x80;
    PutU16BE(r.bytes + 40, 3);
    PutU16BE(r.bytes + 54, 1);
    m_pt->OnStatus(r);
    m_pt->OnStatus(r);
    ::ShowWindow(m_pt->m_hWnd, SW_SHOWNA);
    fw::WaitWithMessagePump(100);
    const WindowPicture pic = TakeWindowPicture(m_pt->m_hWnd);
    int plate = 0;
    for (uint32_t c : pic.pixels) plate += c == 0x3C6CB4;  // the state plates' fill
    EXPECT_GT(plate, 200) << std::hex << model;
  }
}

}  // namespace
