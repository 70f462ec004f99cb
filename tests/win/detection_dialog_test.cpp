// The detection dialog under Wine: the outcome reaches its owner once as
// WM_EQUIPMENT_EVENT code 1000, the port is left open on success and closed
// on failure, and the dialog leaves the router when it goes. The tests with a
// controller run through
//   tools/harness.py with-sim --com N --model 0x0500 --also-legacy M:148 -- ...
// (LUMO_SIM_COM=N, LUMO_SIM_LEGACY_COM=M, LUMO_SIM_LEGACY_INDEX=148), as
// scripts/test runs them, and are skipped without it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>

#include "Portuna.h"
#include "WinApp.h"
#include "app/Globals.h"
#include "shell/DlgLinkProc.h"
#include "shell/SerialDispatcher.h"
#include "shell/SerialReaderThread.h"

namespace {

// Pumps until done() or waitMs have passed.
template <class F>
bool PumpUntil(F done, DWORD waitMs) {
  const ULONGLONG deadline = ::GetTickCount64() + waitMs;
  while (!done()) {
    if (::GetTickCount64() >= deadline) return false;
    fw::WaitWithMessagePump(10);
  }
  return true;
}

// The frame's part: dispatches the readers' bytes and takes the outcome,
// deleting the posted result as the frame does.
class TestOwner : public fw::CWnd {
public:
  TestOwner() {
    static const bool registered = fw::CWnd::RegisterClass(L"DetectionTestOwner");
    (void)registered;
    CreateEx(0, L"DetectionTestOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    SetSerialDataTarget(m_hWnd);
  }
  ~TestOwner() override {
    SetSerialDataTarget(nullptr);
    if (m_hWnd) DestroyWindow();
  }

  CSerialDispatcher dispatcher;
  int events = 0;
  LPARAM lastCode = 0;
  bool gotResult = false;
  core::DetectionResult result;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_SERIAL_DATA: return dispatcher.OnSerialData(wParam, lParam);
      case WM_EQUIPMENT_EVENT: {
        ++events;
        lastCode = lParam;
        std::unique_ptr<core::DetectionResult> posted(reinterpret_cast<core::DetectionResult*>(wParam));
        gotResult = posted != nullptr;
        if (posted) result = *posted;
        return 0;
      }
    }
    return fw::CWnd::WindowProc(msg, wParam, lParam);
  }
};

class DetectionTest : public testing::Test {
protected:
  void TearDown() override { StopAllSerialReaders(1000); }
};

// No port of that number: two Modbus queries and the legacy one go
// unanswered, and the owner hears "nothing known" once, about 9 s in.
TEST_F(DetectionTest, NoDeviceEndsUnknownWithTheWindowShownAndKeysSwallowed) {
  constexpr int kAbsentPort = 249;
  TestOwner owner;
  ASSERT_TRUE(owner.IsWindow());
  std::unique_ptr<CDlgLinkProc> dlg(
      CDlgLinkProc::StartDetection(&owner, owner.dispatcher.Router(), kAbsentPort, core::DetectionMode::kPortArrival));
  ASSERT_TRUE(dlg);
  EXPECT_FALSE(dlg->IsWindowVisible()) << "hidden until the first tick";
  EXPECT_TRUE(::GetWindowLongPtrW(dlg->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  HWND bar = dlg->GetProgressBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(::GetDlgCtrlID(bar), 1500);
  EXPECT_TRUE(::GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE);

  ASSERT_TRUE(PumpUntil([&] { return dlg->IsWindowVisible() != FALSE; }, 2000));
  RECT rc{};
  dlg->GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, CDlgLinkProc::kWidth);
  EXPECT_EQ(rc.bottom - rc.top, CDlgLinkProc::kHeight);
  EXPECT_STREQ(dlg->Detection().StatusText(), L">> USB device detection.");

  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
    MSG msg{dlg->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
    EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
  }
  EXPECT_TRUE(dlg->IsWindow());

  ASSERT_TRUE(PumpUntil([&] { return owner.events > 0; }, 12000));
  EXPECT_EQ(owner.lastCode, 1000);
  EXPECT_FALSE(owner.gotResult) << "wParam 0: nothing known";
  EXPECT_STREQ(dlg->Detection().StatusText(), L">> Unknown USB Device");
  EXPECT_TRUE(dlg->IsWindow()) << "the owner destroys it, not the dialog";
  PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(owner.events, 1) << "posted once";
}

// Against the simulated controller on COM<LUMO_SIM_COM>.
class DetectionSim : public DetectionTest {
protected:
  void SetUp() override {
    const char* text = std::getenv("LUMO_SIM_COM");
    if (!text || !*text) GTEST_SKIP() << "LUMO_SIM_COM is not set: run through tools/harness.py with-sim";
    m_port = std::atoi(text);
    ASSERT_TRUE(m_port >= 1 && m_port <= kMaxComPort);
  }
  void TearDown() override {
    if (m_port > 0) StopReaderAndClosePort(m_port);
    DetectionTest::TearDown();
  }

  // Runs one detection to its end; the dialog is deleted before it returns,
  // as the frame does when it handles code 1000.
  void Detect(TestOwner& owner, core::DetectionMode mode) {
    std::unique_ptr<CDlgLinkProc> dlg(CDlgLinkProc::StartDetection(&owner, owner.dispatcher.Router(), m_port, mode));
    ASSERT_TRUE(dlg);
    // The first query goes out about 2.1 s in; the reply, one tick showing
    // the result and the 1 s end delay follow.
    ASSERT_TRUE(PumpUntil([&] { return owner.events > 0; }, 8000));
    EXPECT_STREQ(dlg->Detection().StatusText(), L">> Check the model of complete");
  }

  int m_port = 0;
};

TEST_F(DetectionSim, ArrivalFindsTheModelCodeAndLeavesThePortOpen) {
  TestOwner owner;
  ASSERT_NO_FATAL_FAILURE(Detect(owner, core::DetectionMode::kPortArrival));
  EXPECT_EQ(owner.lastCode, 1000);
  ASSERT_TRUE(owner.gotResult);
  EXPECT_EQ(owner.result.generation, 1);
  EXPECT_EQ(owner.result.mode, 0);
  EXPECT_EQ(owner.result.port, m_port);
  EXPECT_EQ(owner.result.model, 0x0500u);
  EXPECT_NE(Portuna_IsOpened(m_port), 0) << "left open for the device window";
  EXPECT_TRUE(IsSerialReaderRunning(m_port));

  // Gone from the router with the dialog: a read of the port reaches no one.
  const uint8_t byte = 0;
  EXPECT_EQ(owner.dispatcher.DispatchSerialData(m_port, &byte, 1), 0);
}

TEST_F(DetectionSim, ConnectionDialogModeUsesTheOpenPort) {
  TestOwner owner;
  ASSERT_EQ(OpenPortWithReader(m_port, 19200, 8, 0, 0), m_port);
  ASSERT_NO_FATAL_FAILURE(Detect(owner, core::DetectionMode::kConnectionDialog));
  ASSERT_TRUE(owner.gotResult);
  EXPECT_EQ(owner.result.generation, 1);
  EXPECT_EQ(owner.result.mode, 1);
  EXPECT_EQ(owner.result.port, m_port);
  EXPECT_EQ(owner.result.model, 0x0500u);
  EXPECT_NE(Portuna_IsOpened(m_port), 0);
}

// The old-generation controller on COM<LUMO_SIM_LEGACY_COM> (--also-legacy,
// or --legacy-index for the one simulator): found by the third query, at
// 19200 baud, as generation 2 with its index.
TEST_F(DetectionSim, LegacyDeviceFoundByTheThirdQuery) {
  const char* comText = std::getenv("LUMO_SIM_LEGACY_COM");
  const char* index = std::getenv("LUMO_SIM_LEGACY_INDEX");
  if (!comText || !*comText || !index || !*index)
    GTEST_SKIP() << "no old-generation controller: run with tools/harness.py with-sim --also-legacy COM:INDEX";
  const int port = std::atoi(comText);
  ASSERT_TRUE(port >= 1 && port <= kMaxComPort);
  struct CloseAtEnd {
    int port;
    ~CloseAtEnd() { StopReaderAndClosePort(port); }
  } closeAtEnd{port};
  TestOwner owner;
  std::unique_ptr<CDlgLinkProc> dlg(
      CDlgLinkProc::StartDetection(&owner, owner.dispatcher.Router(), port, core::DetectionMode::kPortArrival));
  ASSERT_TRUE(dlg);
  ASSERT_TRUE(PumpUntil([&] { return owner.events > 0; }, 14000));
  ASSERT_TRUE(owner.gotResult);
  EXPECT_EQ(owner.result.generation, 2);
  EXPECT_EQ(owner.result.port, port);
  EXPECT_EQ(owner.result.model, static_cast<uint32_t>(std::atoi(index)));
  EXPECT_NE(Portuna_IsOpened(port), 0) << "left open for the device window";
  EXPECT_TRUE(IsSerialReaderRunning(port));
}

}  // namespace
