// The progress dialog under Wine: its texts and layout, progress reported
// from worker threads, workers that outlive the dialog, and the keys that
// must not close it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <memory>
#include <thread>

#include "WinApp.h"
#include "shell/DlgProgressBar.h"

namespace {

// Pumps until done() or about two seconds have passed.
template <class F>
bool PumpUntil(F done) {
  for (int i = 0; i < 200 && !done(); ++i) fw::WaitWithMessagePump(10);
  return done();
}

int BarPos(HWND bar) { return static_cast<int>(::SendMessageW(bar, PBM_GETPOS, 0, 0)); }
int BarUpper(HWND bar) { return static_cast<int>(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0)); }

// The dot animation's step, without waiting 500 ms for it.
void Tick(CDlgProgressBar& dlg) { dlg.SendMessage(WM_TIMER, CDlgProgressBar::kDotTimer, 0); }

}  // namespace

TEST(ProgressDialog, EachModeShowsItsTextsAndLayout) {
  const wchar_t* texts[3][4] = {
      {L"Saving data. Please wait", L"Saving data. Please wait.", L"Saving data. Please wait..",
       L"Saving data. Please wait..."},
      {L"Loading data. Please wait", L"Loading data. Please wait.", L"Loading data. Please wait..",
       L"Loading data. Please wait..."},
      {L"Exporting data. Please wait", L"Exporting data. Please wait.", L"Exporting data. Please wait..",
       L"Exporting data. Please wait..."},
  };
  for (uint16_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    std::unique_ptr<CDlgProgressBar> dlg(CDlgProgressBar::CreateShown(mode, nullptr));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->GetMode(), mode);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(::GetWindowLongPtrW(*dlg, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT wr;
    dlg->GetWindowRect(&wr);
    EXPECT_EQ(wr.right - wr.left, 570);
    EXPECT_EQ(wr.bottom - wr.top, 260);
    HWND bar = dlg->GetProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(bar), 1500);
    RECT br;
    ::GetWindowRect(bar, &br);
    ::MapWindowPoints(nullptr, *dlg, reinterpret_cast<POINT*>(&br), 2);
    EXPECT_EQ(br.left, 24);
    EXPECT_EQ(br.top, 226);
    EXPECT_EQ(br.right, 258);
    EXPECT_EQ(br.bottom, 233);

    EXPECT_EQ(dlg->GetText(), texts[mode][0]);
    for (int step = 1; step <= 4; ++step) {
      Tick(*dlg);
      EXPECT_EQ(dlg->GetText(), texts[mode][(step - 1) % 3 + 1]);
    }
  }
}

TEST(ProgressDialog, DotsRunOnTheirOwnTimerUntilTheBarIsFull) {
  std::unique_ptr<CDlgProgressBar> dlg(CDlgProgressBar::CreateShown(0, nullptr));
  ASSERT_TRUE(dlg);
  // The real timer: the line gains its first dot after about 500 ms.
  EXPECT_TRUE(PumpUntil([&] { return dlg->GetText() == L"Saving data. Please wait."; }));
  EXPECT_TRUE(PumpUntil([&] { return dlg->GetText() == L"Saving data. Please wait.."; }));

  // Range 0..0: the next step is the last one.
  dlg->SetRange(0);
  ASSERT_TRUE(PumpUntil([&] { return BarUpper(dlg->GetProgressBar()) == 0; }));
  Tick(*dlg);
  const std::wstring last = dlg->GetText();
  EXPECT_EQ(last, L"Saving data. Please wait...");
  fw::WaitWithMessagePump(1200);
  EXPECT_EQ(dlg->GetText(), last);
}

TEST(ProgressDialog, WorkerThreadMovesTheBarWithoutWaitingForTheUiThread) {
  std::unique_ptr<CDlgProgressBar> dlg(CDlgProgressBar::CreateShown(1, nullptr));
  ASSERT_TRUE(dlg);
  HWND bar = dlg->GetProgressBar();
  auto channel = dlg->GetChannel();
  // The UI thread joins the worker without pumping: a report that waited
  // for the UI thread would never return.
  std::thread worker([channel] {
    channel->SetRange(200);
    for (uint32_t i = 1; i <= 5000; ++i) channel->SetPos(i % 151);
  });
  worker.join();
  EXPECT_TRUE(PumpUntil([&] { return BarPos(bar) == 5000 % 151; }));
  EXPECT_EQ(BarUpper(bar), 200);

  // The dialog's own calls work from a worker too.
  std::thread second([&dlg] { dlg->SetPos(7); });
  second.join();
  EXPECT_TRUE(PumpUntil([&] { return BarPos(bar) == 7; }));
}

TEST(ProgressDialog, ReportsAfterTheDialogIsGoneAreHarmless) {
  for (bool destroyFirst : {true, false}) {  // DestroyWindow then delete; or delete alone
    SCOPED_TRACE(destroyFirst);
    CDlgProgressBar* dlg = CDlgProgressBar::CreateShown(0, nullptr);
    ASSERT_TRUE(dlg);
    const HWND hwnd = *dlg;
    std::shared_ptr<CProgressChannel> channel = dlg->GetChannel();
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> sent{0};
    std::thread worker([channel, &stop, &sent] {
      while (!stop) {
        channel->SetPos(sent++ % 100);
        ::Sleep(1);
      }
    });
    fw::WaitWithMessagePump(50);
    if (destroyFirst) dlg->DestroyWindow();
    delete dlg;
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(channel->IsAttached());
    const uint32_t atDelete = sent;
    ASSERT_TRUE(PumpUntil([&] { return sent > atDelete + 100; }));  // the worker reports on
    stop = true;
    worker.join();
    channel->SetRange(10);  // and after the end as well
    fw::WaitWithMessagePump(20);
    EXPECT_GT(sent.load(), 0u);
  }
}

namespace {
// Counts the dialog commands that Enter and Escape would turn into.
class CountingProgress : public CDlgProgressBar {
public:
  CountingProgress() : CDlgProgressBar(2) {}
  int oks = 0, cancels = 0;

protected:
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
};
}  // namespace

TEST(ProgressDialog, EnterAndEscapeDoNotCloseIt) {
  CountingProgress dlg;
  ASSERT_TRUE(dlg.Create(CDlgProgressBar::kTemplateId, nullptr));
  for (HWND target : {dlg.m_hWnd, dlg.GetProgressBar()}) {
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
      // As the message loop hands it on.
      MSG msg{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
      if (!fw::CWinApp::PreTranslateChain(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
  }
  fw::WaitWithMessagePump(100);
  EXPECT_EQ(dlg.oks, 0);
  EXPECT_EQ(dlg.cancels, 0);
  EXPECT_TRUE(dlg.IsWindow());
  EXPECT_TRUE(dlg.IsWindowVisible());
}
