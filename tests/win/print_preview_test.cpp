// The print preview under Wine against a printer that blocks on each page
// until the test lets it go: the pages and buttons through a run, Cancel
// during Print All, closing mid-run, and the boxes of a missing printer.
#include <gtest/gtest.h>
#include <windows.h>

#include <winspool.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WinApp.h"
#include "Wnd.h"
#include "device/records.h"
#include "device/sample_store.h"
#include "graph/DlgFullScreen.h"
#include "graph/GraphWnd.h"
#include "graph/graph_page.h"
#include "skin/BtnSkin.h"
#include "print_fixture.h"
#include "win_test_files.h"

namespace {

// A preview whose boxes are recorded instead of shown.
class RecordingPreview : public CDlgFullScreen {
public:
  using CDlgFullScreen::CDlgFullScreen;
  struct Box {
    std::wstring text, caption;
    UINT flags;
  };
  std::vector<Box> boxes;

protected:
  void ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags) override {
    boxes.push_back({text, caption, flags});
  }
};

bool PumpUntil(const std::function<bool()>& done, DWORD ms = 10000) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > ms) return false;
    fw::WaitWithMessagePump(10);
  }
  return true;
}

// Enabled state of the six buttons, close first.
std::vector<bool> Enabled(const CDlgFullScreen& preview) {
  std::vector<bool> on;
  for (UINT id = CDlgFullScreen::kIdClose; id <= CDlgFullScreen::kIdCancel; ++id) {
    const CBtnSkin* b = preview.Button(id);
    on.push_back(b && ::IsWindowEnabled(b->m_hWnd));
  }
  return on;
}

void Press(CDlgFullScreen& preview, UINT id) { ::SendMessageW(preview.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

class PrintPreview : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = MakeTestDir(L"lumo-print-");
    ASSERT_FALSE(m_dir.empty());
    ASSERT_TRUE(fw::CWnd::RegisterClass(L"lumo.print.host"));
    ASSERT_TRUE(m_host.CreateEx(0, L"lumo.print.host", L"print host", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 800, nullptr,
                                nullptr));
    core::SampleRecord r;
    r.setValue = 3700;
    for (int i = 1; i <= 4000; ++i) {
      r.presentValue = static_cast<int16_t>(2000 + i % 1000);
      m_store.Append(r);
    }
    m_graph = std::make_unique<CGraphWnd>(&m_store, core::GraphKind::PSV, 0, m_dir + L"GraphSetup.ini");
    ASSERT_TRUE(m_graph->Create(&m_host, RECT{0, 0, 1000, 500}, 1100));
    m_graph->SetSampleCount(m_store.Count());
  }
  void TearDown() override {
    m_graph.reset();
    m_host.DestroyWindow();
    RemoveTree(m_dir);
  }

  std::wstring m_dir;
  fw::CWnd m_host;
  core::SampleStore m_store;
  std::unique_ptr<CGraphWnd> m_graph;
};

TEST_F(PrintPreview, CancelDuringPrintAllStopsAfterThePageAtThePrinter) {
  RecordingPreview preview(m_graph.get());
  auto printer = std::make_shared<BlockingPrinter>();
  preview.SetPrinter(printer);
  ASSERT_TRUE(preview.CreateShown());
  EXPECT_EQ(preview.LastPage(), 2);
  EXPECT_EQ(preview.PageSampleCount(), 4000u);
  //                                  close  <      >     Print  All    Cancel
  EXPECT_EQ(Enabled(preview), (std::vector<bool>{true, false, true, true, true, false}));

  Press(preview, CDlgFullScreen::kIdPrintAll);
  ASSERT_TRUE(printer->WaitEntered(10000));
  EXPECT_TRUE(preview.IsPrinting());
  EXPECT_EQ(Enabled(preview), (std::vector<bool>{false, false, false, false, false, true}));
  // Every page is a landscape copy of 2970 x 2100, a document of its own.
  EXPECT_EQ(printer->width.load(), core::kPrintImageWidth);
  EXPECT_EQ(printer->height.load(), core::kPrintImageHeight);
  EXPECT_EQ(printer->document, L"Lumovant");
  // Buttons that are off ignore their commands.
  Press(preview, CDlgFullScreen::kIdNext);
  EXPECT_EQ(preview.CurrentPage(), 0);

  Press(preview, CDlgFullScreen::kIdCancel);
  printer->Release();
  ASSERT_TRUE(PumpUntil([&] { return !preview.IsPrinting(); }));
  EXPECT_EQ(printer->started.load(), 1);
  EXPECT_EQ(printer->finished.load(), 1);
  EXPECT_EQ(Enabled(preview), (std::vector<bool>{true, false, true, true, true, false}));
  EXPECT_TRUE(preview.boxes.empty());

  // "Print" sends the shown page alone, with every button off meanwhile.
  Press(preview, CDlgFullScreen::kIdNext);
  Press(preview, CDlgFullScreen::kIdNext);
  EXPECT_EQ(preview.CurrentPage(), 2);
  Press(preview, CDlgFullScreen::kIdPrint);
  ASSERT_TRUE(printer->WaitEntered(10000));
  EXPECT_EQ(Enabled(preview), (std::vector<bool>(6, false)));
  printer->Release();
  ASSERT_TRUE(PumpUntil([&] { return !preview.IsPrinting(); }));
  EXPECT_EQ(printer->finished.load(), 2);
  EXPECT_EQ(Enabled(preview), (std::vector<bool>{true, true, false, true, true, false}));
  preview.DestroyWindow();
}

TEST_F(PrintPreview, ClosingMidRunReturnsOnlyAfterThePrintThreadEnded) {
  m_graph->OnMenuCommand(CGraphWnd::ID_PRINT_PREVIEW);
  CDlgFullScreen* preview = m_graph->Preview();
  ASSERT_NE(preview, nullptr);
  wchar_t title[64] = {};
  ::GetWindowTextW(preview->m_hWnd, title, 64);
  EXPECT_STREQ(title, L"Print Preview");  // wintool finds it by this
  auto printer = std::make_shared<BlockingPrinter>();
  preview->SetPrinter(printer);
  Press(*preview, CDlgFullScreen::kIdPrintAll);
  ASSERT_TRUE(printer->WaitEntered(10000));

  // The page at the printer is let go only a while after the close began.
  std::atomic<bool> released{false};
  HANDLE helper = ::CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* args = static_cast<std::pair<BlockingPrinter*, std::atomic<bool>*>*>(p);
        ::Sleep(400);
        args->second->store(true);
        args->first->Release();
        return 0;
      },
      new std::pair<BlockingPrinter*, std::atomic<bool>*>(printer.get(), &released), 0, nullptr);
  ASSERT_NE(helper, nullptr);
  ::SendMessageW(m_graph->m_hWnd, WM_KEY_STATE, 0, CDlgFullScreen::kClosedNotice);
  EXPECT_TRUE(released.load());
  EXPECT_EQ(m_graph->Preview(), nullptr);
  EXPECT_EQ(printer->started.load(), 1);  // cancelled: no page after the one in progress
  EXPECT_EQ(printer->finished.load(), 1);
  ::WaitForSingleObject(helper, 5000);
  ::CloseHandle(helper);
}

TEST_F(PrintPreview, ClosingTheGraphWaitsForARunningPrint) {
  m_graph->OnMenuCommand(CGraphWnd::ID_PRINT_PREVIEW);
  ASSERT_NE(m_graph->Preview(), nullptr);
  auto printer = std::make_shared<BlockingPrinter>(PrintResult::Printed, false);
  m_graph->Preview()->SetPrinter(printer);
  Press(*m_graph->Preview(), CDlgFullScreen::kIdPrintAll);
  ASSERT_TRUE(printer->WaitEntered(10000));
  m_graph->DestroyWindow();
  EXPECT_EQ(m_graph->Preview(), nullptr);
  const int printed = printer->finished.load();
  EXPECT_GE(printed, 1);
  ::Sleep(300);
  EXPECT_EQ(printer->started.load(), printed);  // nothing runs on after the window went
}

TEST_F(PrintPreview, AMissingPrinterIsReportedByThePreview) {
  const struct {
    PrintResult result;
    const wchar_t* text;
    const wchar_t* caption;
  } cases[] = {
      {PrintResult::NoPrinter, L"The printer is not installed.", L"ERROR"},
      {PrintResult::NoPrinterDC, L"Can not find printer. Please check installed/default printers.", L"Lumovant"},
      {PrintResult::StartDocFailed, L"Printing error occured. Unable to find printer.", L"Lumovant"},
  };
  for (const auto& c : cases) {
    RecordingPreview preview(m_graph.get());
    auto printer = std::make_shared<BlockingPrinter>(c.result, false);
    preview.SetPrinter(printer);
    ASSERT_TRUE(preview.CreateShown());
    // Print All goes on with the next page after a failure: a box per page.
    const bool all = c.result == PrintResult::NoPrinter;
    Press(preview, all ? CDlgFullScreen::kIdPrintAll : CDlgFullScreen::kIdPrint);
    ASSERT_TRUE(PumpUntil([&] { return !preview.IsPrinting(); }));
    ASSERT_EQ(preview.boxes.size(), all ? 3u : 1u);
    EXPECT_EQ(preview.boxes[0].text, c.text);
    EXPECT_EQ(preview.boxes[0].caption, c.caption);
    if (c.result == PrintResult::NoPrinter) {
      EXPECT_EQ(preview.boxes[0].flags & MB_ICONMASK, UINT{MB_ICONSTOP});
    }
    EXPECT_EQ(Enabled(preview), (std::vector<bool>{true, false, true, true, true, false}));
    preview.DestroyWindow();
  }
}

TEST_F(PrintPreview, ASecondPreviewKeepsItsSampleCount) {
  m_graph->OnMenuCommand(CGraphWnd::ID_PRINT_PREVIEW);
  CDlgFullScreen* preview = m_graph->Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->PageReady());
  core::SampleRecord r;
  for (int i = 0; i < 2000; ++i) m_store.Append(r);
  m_graph->SetSampleCount(m_store.Count());
  m_graph->OnMenuCommand(CGraphWnd::ID_PRINT_PREVIEW);
  EXPECT_EQ(m_graph->Preview(), preview);
  EXPECT_EQ(preview->PageSampleCount(), 4000u);
  EXPECT_EQ(preview->LastPage(), 2);
  // Enter and Escape do not close it.
  MSG msg{preview->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(preview->PreTranslateMessage(&msg));
  m_graph->ClosePreview();
  EXPECT_EQ(m_graph->Preview(), nullptr);
}

TEST(Printer, TheDefaultPrinterIsTheSystemQueue) {
  char want[64] = {};
  if (::GetEnvironmentVariableA("LUMO_PRINTER", want, sizeof want) == 0) {
    char why[256] = {};
    ::GetEnvironmentVariableA("LUMO_PRINTER_SKIP", why, sizeof why);
    GTEST_SKIP() << "no print queue was made: " << (why[0] ? why : "LUMO_PRINTER is unset");
  }
  wchar_t name[256] = {};
  DWORD size = 256;
  ASSERT_TRUE(::GetDefaultPrinterW(name, &size));
  const std::string wanted(want);
  EXPECT_EQ(std::wstring(name), std::wstring(wanted.begin(), wanted.end()));
}

}  // namespace
