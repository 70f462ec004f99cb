// The poll clock and the serial readers under Wine: ticks reach a registered
// view through the fan-out, a reader's bytes reach the dispatcher's sink on
// the UI thread, and readers start, stop and refuse as their owners expect.
// The tests that need a controller run through
//   tools/harness.py with-sim --com N --model 0x0500 -- ...
// (LUMO_SIM_COM=N) and are skipped without it.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Portuna.h"
#include "Sync.h"
#include "app/Globals.h"
#include "crc/crc.h"
#include "shell/MultimediaTimer.h"
#include "shell/PollFanout.h"
#include "shell/PortGlobals.h"
#include "shell/SerialDispatcher.h"
#include "shell/SerialReaderThread.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A message-only window whose messages go to a function.
class TestWindow {
public:
  using Handler = std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>;
  explicit TestWindow(Handler handler) : m_handler(std::move(handler)) {
    static const wchar_t* kClass = L"PollReaderTestWindow";
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &TestWindow::Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = kClass;
      return RegisterClassW(&wc) != 0;
    }();
    if (registered)
      m_hwnd = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
  }
  ~TestWindow() {
    if (m_hwnd) DestroyWindow(m_hwnd);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND hwnd() const { return m_hwnd; }

private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (self && self->m_handler && self->m_handler(msg, w, l, &result)) return result;
    return DefWindowProcW(hwnd, msg, w, l);
  }
  Handler m_handler;
  HWND m_hwnd = nullptr;
};

// Dispatches this thread's messages until done() or waitMs pass.
bool PumpUntil(const std::function<bool()>& done, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool WaitUntil(const std::function<bool()>& done, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(10);
  }
  return true;
}

// The frame's part: WM_POLL_TICK fans out, handing the chunks queued
// meanwhile to the dispatcher between views; WM_SERIAL_DATA is dispatched.
struct TestFrame {
  static constexpr UINT kOtherMessage = WM_APP + 0x120;
  CSerialDispatcher dispatcher;
  CPollFanout fanout;
  int frameTicks = 0;
  int hookCalls = 0;
  int otherMessages = 0;
  TestWindow window{[this](UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
    switch (msg) {
      case WM_POLL_TICK:
        ++frameTicks;
        fanout.FanOut(dispatcher.Router(), [this] {
          ++hookCalls;
          dispatcher.DispatchQueued(window.hwnd());
        });
        *result = 0;
        return true;
      case WM_SERIAL_DATA: *result = dispatcher.OnSerialData(w, l); return true;
      case kOtherMessage: ++otherMessages; return true;
    }
    return false;
  }};
};

// A form view that counts its ticks and the threads they came on.
struct TestView {
  int ticks = 0;
  bool allOnOwnThread = true;
  DWORD thread = GetCurrentThreadId();
  std::function<void()> onTick;
  TestWindow window{[this](UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg != WM_POLL_TICK) return false;
    ++ticks;
    allOnOwnThread = allOnOwnThread && GetCurrentThreadId() == thread;
    if (onTick) onTick();
    *result = 0;
    return true;
  }};
};

// Posts a one-byte read of port to the frame, as a reader does.
bool PostChunk(HWND frame, int port, uint8_t byte) {
  auto chunk = std::make_unique<SerialChunk>();
  chunk->port = port;
  chunk->bytes = {byte};
  return fw::PostPayload(frame, WM_SERIAL_DATA, static_cast<WPARAM>(port), std::move(chunk));
}

// Each read it gets, as (port, first byte), in the order they came.
class OrderSink : public core::ISerialSink {
public:
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override {
    if (count) reads.emplace_back(port, bytes[0]);
    if (onRead && count) onRead(bytes[0]);
  }
  std::vector<std::pair<int, uint8_t>> reads;
  std::function<void(uint8_t)> onRead;
};

// A frame with `count` connected devices, each with a view: device 1001 + i
// on port 1 + i, every document's reads going to one sink.
struct Round {
  explicit Round(int count) {
    auto& router = frame.dispatcher.Router();
    for (int i = 0; i < count; ++i) {
      views.push_back(std::make_unique<TestView>());
      const uint32_t device = 1001 + static_cast<uint32_t>(i);
      router.AddConnectedEquipment(device, 1 + i);
      router.RegisterDevice(device, &replies);
      frame.fanout.RegisterView(device, views.back()->window.hwnd());
    }
  }
  TestView& View(int i) { return *views[static_cast<size_t>(i)]; }
  TestFrame frame;
  OrderSink replies;
  std::vector<std::unique_ptr<TestView>> views;
};

class RecordingSink : public core::ISerialSink {
public:
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override {
    lastPort = port;
    received.insert(received.end(), bytes, bytes + count);
    allOnThread = allOnThread && GetCurrentThreadId() == thread;
    ++calls;
  }
  DWORD thread = GetCurrentThreadId();
  bool allOnThread = true;
  int lastPort = 0;
  int calls = 0;
  Bytes received;
};

// Ports no test maps to a device, for readers that only wait.
constexpr int kIdlePort = 250;
constexpr int kIdlePort2 = 251;

// CPU time the whole process has used so far, in milliseconds.
ULONGLONG ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto ms = [](const FILETIME& t) {
    return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000;
  };
  return ms(kernel) + ms(user);
}

class ReaderTest : public testing::Test {
protected:
  void TearDown() override {
    SetSerialDataTarget(nullptr);
    StopAllSerialReaders(1000);
    ClearPortGlobals();
  }
};

// About one tick per period reaches the connected device's view; a view
// whose device is not connected (a data-log window) gets none.
TEST(PollTimer, TicksReachTheConnectedViewAboutOncePerPeriod) {
  TestFrame frame;
  TestView connected, logWindow;
  ASSERT_TRUE(frame.dispatcher.Router().AddConnectedEquipment(1001, 3));
  ASSERT_TRUE(frame.fanout.RegisterView(1001, connected.window.hwnd()));
  ASSERT_TRUE(frame.fanout.RegisterView(1002, logWindow.window.hwnd()));

  CMultimediaTimer timer;
  ASSERT_TRUE(timer.Start(frame.window.hwnd(), 200));
  EXPECT_TRUE(timer.Start(frame.window.hwnd(), 50)) << "a second start keeps the running timer";
  EXPECT_EQ(timer.Period(), 200u);
  PumpUntil([] { return false; }, 1000);
  timer.Stop();
  const int ticks = connected.ticks;
  EXPECT_GE(ticks, 3);
  EXPECT_LE(ticks, 7);
  EXPECT_EQ(frame.frameTicks, ticks);
  EXPECT_TRUE(connected.allOnOwnThread);
  EXPECT_EQ(logWindow.ticks, 0);

  // Stopped means stopped, and stopping again is harmless.
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  PumpUntil([] { return false; }, 400);
  EXPECT_EQ(connected.ticks, ticks);
}

TEST(PollTimer, RefusesWhatCannotTick) {
  TestFrame frame;
  CMultimediaTimer timer;
  EXPECT_FALSE(timer.Start(frame.window.hwnd(), 0));
  EXPECT_FALSE(timer.Start(nullptr, 100));
  EXPECT_FALSE(timer.IsRunning());
  timer.Stop();
}

// The window's own thread stops the timer while a tick is waiting for it:
// the stop completes that tick instead of waiting on it for good, and no
// tick arrives once the timer object is gone.
TEST(PollTimer, StopOnTheTargetThreadWithATickInFlight) {
  TestFrame frame;
  auto timer = std::make_unique<CMultimediaTimer>();
  ASSERT_TRUE(timer->Start(frame.window.hwnd(), 20));
  Sleep(200);  // not pumping: a callback is now blocked in its send to us
  const ULONGLONG started = GetTickCount64();
  timer->Stop();
  timer.reset();
  EXPECT_LT(GetTickCount64() - started, CMultimediaTimer::kSendTimeoutMs * 3 / 4)
      << "the stop waited for the send's time-out instead of serving it";
  const int ticks = frame.frameTicks;
  EXPECT_LE(ticks, 1);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(frame.frameTicks, ticks);
}

TEST(PollFanout, SkipsEntriesWithoutAView) {
  TestFrame frame;
  TestView a, b;
  auto& router = frame.dispatcher.Router();
  router.AddConnectedEquipment(1001, 4);
  router.AddConnectedEquipment(1002, 5);  // no view registered
  router.AddConnectedEquipment(2001, 6);
  frame.fanout.RegisterView(1001, a.window.hwnd());
  frame.fanout.RegisterView(2001, b.window.hwnd());
  EXPECT_FALSE(frame.fanout.RegisterView(3001, a.window.hwnd()));
  EXPECT_FALSE(frame.fanout.RegisterView(1003, nullptr));
  EXPECT_EQ(frame.fanout.FanOut(router), 2);
  frame.fanout.UnregisterView(2001);
  EXPECT_EQ(frame.fanout.FanOut(router), 1);
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(b.ticks, 1);
}

// Replies that come while the round is still ticking views are routed
// between views, in queue order and once each; the round still reaches
// every view, and messages of other kinds (a quit among them) stay queued.
TEST(PollFanout, HandsQueuedRepliesToTheDispatcherDuringTheRound) {
  constexpr int kEvery = CPollFanout::kViewsPerHook;
  constexpr int kViews = 3 * kEvery + 1;
  Round round(kViews);
  TestFrame& frame = round.frame;
  OrderSink& replies = round.replies;
  const HWND hwnd = frame.window.hwnd();
  std::vector<int> readsSeenAtTick(kViews, -1);
  for (int i = 0; i < kViews; ++i) {
    round.View(i).onTick = [&, i, hwnd] {
      readsSeenAtTick[static_cast<size_t>(i)] = static_cast<int>(replies.reads.size());
      PostChunk(hwnd, 1 + i, static_cast<uint8_t>(0x10 + i));  // its reply, during the round
    };
  }
  // Queued before the tick: two reads of port 1 with another message between them.
  ASSERT_TRUE(PostChunk(hwnd, 1, 0x01));
  ASSERT_TRUE(PostMessageW(hwnd, TestFrame::kOtherMessage, 0, 0));
  ASSERT_TRUE(PostChunk(hwnd, 1, 0x02));
  PostQuitMessage(7);

  EXPECT_EQ(SendMessageW(hwnd, WM_POLL_TICK, 0, 0), 0);
  EXPECT_EQ(frame.hookCalls, 3);
  for (int i = 0; i < kViews; ++i) {
    EXPECT_EQ(round.View(i).ticks, 1) << i;
    // Before view i, every read queued up to the last hand-over was routed.
    const int expected = i < kEvery ? 0 : 2 + (i / kEvery) * kEvery;
    EXPECT_EQ(readsSeenAtTick[static_cast<size_t>(i)], expected) << i;
  }
  EXPECT_EQ(frame.otherMessages, 0);

  // The message loop takes what the round left: the last view's reply, the
  // other message and the quit.
  int quitCode = -1;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitCode = static_cast<int>(msg.wParam);
    } else {
      DispatchMessageW(&msg);
    }
  }
  EXPECT_EQ(quitCode, 7) << "the quit was swallowed";
  std::vector<std::pair<int, uint8_t>> expected = {{1, 0x01}, {1, 0x02}};
  for (int i = 0; i < kViews; ++i) expected.emplace_back(1 + i, static_cast<uint8_t>(0x10 + i));
  EXPECT_EQ(replies.reads, expected) << "a read lost, doubled or out of order";
  EXPECT_EQ(frame.otherMessages, 1);
  EXPECT_EQ(CSerialDispatcher::DiscardPending(hwnd), 0);
}

// A reply routed during the round may close the next view or disconnect a
// later device: neither gets a tick. A later reply may pump a tick (a
// message box): the nested round ticks every view left without handing over
// replies itself, nothing recurses, and the outer round ends there rather
// than tick the views after it a second time.
TEST(PollFanout, RepliesThatCloseAViewOrPumpATickDuringTheRound) {
  constexpr int kEvery = CPollFanout::kViewsPerHook;
  constexpr int kViews = 3 * kEvery + 1;
  Round round(kViews);
  TestFrame& frame = round.frame;
  auto& router = frame.dispatcher.Router();
  const HWND hwnd = frame.window.hwnd();
  constexpr uint8_t kCloseNext = 0xC1, kPumpTick = 0xD1;
  const HWND closed = round.View(kEvery).window.hwnd();
  round.replies.onRead = [&](uint8_t byte) {
    if (byte == kCloseNext) {
      DestroyWindow(closed);
      router.RemoveConnectedEquipment(kEvery + 2);  // the view after it
    }
    if (byte == kPumpTick) SendMessageW(hwnd, WM_POLL_TICK, 0, 0);
  };
  ASSERT_TRUE(PostChunk(hwnd, 1, kCloseNext));  // taken at the first hand-over
  // Taken at the second, before view 2 * kEvery + 2.
  round.View(kEvery + 2).onTick = [&] {
    if (round.View(kEvery + 2).ticks == 1) PostChunk(hwnd, kEvery + 3, kPumpTick);
  };

  EXPECT_EQ(frame.fanout.FanOut(router, [&] { frame.dispatcher.DispatchQueued(hwnd); }), 2 * kEvery);
  EXPECT_EQ(frame.frameTicks, 1) << "the nested tick";
  EXPECT_EQ(frame.hookCalls, 0) << "the nested round handed over replies";
  EXPECT_FALSE(frame.fanout.IsFanningOut());
  for (int i = 0; i < kViews; ++i) {
    const int expected = i == kEvery || i == kEvery + 1 ? 0 : i < 2 * kEvery + 2 ? 2 : 1;
    EXPECT_EQ(round.View(i).ticks, expected) << i;
  }
  EXPECT_EQ(round.replies.reads.size(), 2u);
}

// What the readers' owners rely on without a controller: out-of-range ports
// are refused, a stale stop event does not end a new reader, one reader per
// port, and a reader that ends clears its port's open flag.
TEST_F(ReaderTest, StartStopAndRefusals) {
  for (int bad : {0, -1, 261, INT_MAX}) {
    EXPECT_FALSE(StartSerialReader(bad)) << bad;
    EXPECT_FALSE(StopSerialReader(bad, 0)) << bad;
    EXPECT_EQ(OpenPortWithReader(bad, 9600, 8, 0, 0), 0) << bad;
    EXPECT_FALSE(StopReaderAndClosePort(bad)) << bad;
    SetPortOpen(bad, true);
    EXPECT_FALSE(IsPortOpen(bad)) << bad;
  }
  EXPECT_EQ(SerialReaderThread(reinterpret_cast<LPVOID>(static_cast<INT_PTR>(261))), 0u);

  SetEvent(g_evtPortStop.ForPort(kIdlePort));  // left over from an earlier close
  SetPortOpen(kIdlePort, true);
  ASSERT_TRUE(StartSerialReader(kIdlePort));
  // A reader with nothing to read sleeps: it costs next to no CPU, where a
  // reader polling without a pause costs a third of the interval or more.
  const ULONGLONG cpuBefore = ProcessCpuMs();
  Sleep(300);
  EXPECT_LT(ProcessCpuMs() - cpuBefore, 50u) << "an idle reader spins";
  EXPECT_TRUE(IsSerialReaderRunning(kIdlePort)) << "the stale stop ended the new reader";
  EXPECT_TRUE(IsAnySerialReaderActive());
  EXPECT_FALSE(StartSerialReader(kIdlePort)) << "a second reader of the same port";
  EXPECT_FALSE(IsSerialReaderRunning(kIdlePort2));

  // The frame's close only sets the event and leaves the flag to the reader.
  SetEvent(g_evtPortStop.ForPort(kIdlePort));
  EXPECT_TRUE(WaitUntil([] { return !IsSerialReaderRunning(kIdlePort); }, kReaderStopWaitMs));
  EXPECT_FALSE(IsPortOpen(kIdlePort));
  EXPECT_FALSE(IsAnySerialReaderActive());

  // Restart on the same port, then the helper's stop.
  ASSERT_TRUE(StartSerialReader(kIdlePort));
  ASSERT_TRUE(StartSerialReader(kIdlePort2));
  EXPECT_TRUE(StopSerialReader(kIdlePort));
  EXPECT_TRUE(WaitUntil([] { return IsAnySerialReaderActive(); }, 1000)) << "the other port's reader runs on";
  EXPECT_EQ(StopAllSerialReaders(), 0);
  EXPECT_FALSE(IsAnySerialReaderActive());
}

// Chunks the frame did not take before its window went away are freed,
// and a quit already posted stays for the message loop.
TEST_F(ReaderTest, DispatcherTakesAndDiscardsPostedChunks) {
  TestFrame frame;
  RecordingSink sink;
  frame.dispatcher.Router().SetDetectionSink(&sink);
  for (int i = 0; i < 3; ++i) {
    auto chunk = std::make_unique<SerialChunk>();
    chunk->port = 9;
    chunk->bytes = {static_cast<uint8_t>(i)};
    ASSERT_TRUE(fw::PostPayload(frame.window.hwnd(), WM_SERIAL_DATA, 9, std::move(chunk)));
  }
  EXPECT_EQ(frame.dispatcher.OnSerialData(0, 0), 0) << "no chunk";
  PostQuitMessage(3);  // a filtered peek returns it too
  EXPECT_EQ(CSerialDispatcher::DiscardPending(frame.window.hwnd()), 3);
  MSG quit;
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was swallowed";
  EXPECT_EQ(quit.wParam, 3u);
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(sink.calls, 0);
}

// Against the simulated controller on COM<LUMO_SIM_COM>.
class ReaderSim : public ReaderTest {
protected:
  void SetUp() override {
    const char* text = std::getenv("LUMO_SIM_COM");
    if (!text || !*text) GTEST_SKIP() << "LUMO_SIM_COM is not set: run through tools/harness.py with-sim";
    m_port = std::atoi(text);
    ASSERT_TRUE(m_port >= 1 && m_port <= kMaxComPort);
    // Model-code query: input register 0x0F9F, one register.
    m_query = {static_cast<uint8_t>(m_port & 0xFF), 0x04, 0x0F, 0x9F, 0x00, 0x01};
    AppendModbusCrc(m_query);
  }
  void TearDown() override {
    if (m_port > 0) StopReaderAndClosePort(m_port);
    ReaderTest::TearDown();
  }
  bool WriteQuery() { return Portuna_WriteChar(m_port, m_query.data(), static_cast<int>(m_query.size())) != 0; }

  int m_port = 0;
  Bytes m_query;
};

TEST_F(ReaderSim, ReplyReachesTheDeviceSinkOnTheUiThread) {
  TestFrame frame;
  RecordingSink device, firmware;
  auto& router = frame.dispatcher.Router();
  ASSERT_TRUE(router.AddConnectedEquipment(1001, m_port));
  ASSERT_TRUE(router.RegisterDevice(1001, &device));
  router.SetFirmwareSink(&firmware);
  SetSerialDataTarget(frame.window.hwnd());

  SetEvent(g_evtPortStop.ForPort(m_port));  // stale: must not matter
  ASSERT_EQ(OpenPortWithReader(m_port, 9600, 8, 0, 0), m_port);
  EXPECT_TRUE(IsPortOpen(m_port));
  EXPECT_EQ(OpenPortWithReader(m_port, 9600, 8, 0, 0), 0) << "one reader per port";
  ASSERT_TRUE(WriteQuery());
  ASSERT_TRUE(PumpUntil([&] { return device.received.size() >= 7; }, 3000));
  ASSERT_EQ(device.received.size(), 7u);
  EXPECT_TRUE(CheckModbusCrc(device.received.data(), 7));
  EXPECT_EQ(device.received[1], 0x04);
  EXPECT_EQ((device.received[3] << 8) | device.received[4], 0x0500);
  EXPECT_EQ(device.lastPort, m_port);
  EXPECT_TRUE(device.allOnThread);
  EXPECT_EQ(firmware.received, device.received) << "the firmware dialog gets the same bytes after the document";

  const ULONGLONG started = GetTickCount64();
  EXPECT_TRUE(StopReaderAndClosePort(m_port));
  EXPECT_LT(GetTickCount64() - started, static_cast<ULONGLONG>(kReaderStopWaitMs));
  EXPECT_FALSE(IsSerialReaderRunning(m_port));
  EXPECT_FALSE(IsPortOpen(m_port));
  EXPECT_EQ(Portuna_IsOpened(m_port), 0);
}

// A reader sleeps in its read while nothing comes, without spinning; a
// second reader of the port is refused meanwhile; a purge of the receive
// queue (the firmware updater's, before it takes the port over) does not
// wait for the blocked reader, which then still delivers the next reply;
// and a stop ends the blocked reader at once.
TEST_F(ReaderSim, BlockedReaderYieldsToPurgeAndStop) {
  TestFrame frame;
  RecordingSink device;
  auto& router = frame.dispatcher.Router();
  ASSERT_TRUE(router.AddConnectedEquipment(1001, m_port));
  ASSERT_TRUE(router.RegisterDevice(1001, &device));
  SetSerialDataTarget(frame.window.hwnd());
  ASSERT_EQ(OpenPortWithReader(m_port, 9600, 8, 0, 0), m_port);

  const ULONGLONG cpuBefore = ProcessCpuMs();
  Sleep(300);
  EXPECT_LT(ProcessCpuMs() - cpuBefore, 50u) << "an idle reader spins";
  EXPECT_FALSE(StartSerialReader(m_port)) << "a second reader of the same port";

  const ULONGLONG purgeStarted = GetTickCount64();
  EXPECT_NE(Portuna_ClearReceiveBuff(m_port), 0);
  EXPECT_LT(GetTickCount64() - purgeStarted, 500u) << "the purge waited for the blocked reader";
  EXPECT_TRUE(IsSerialReaderRunning(m_port));
  ASSERT_TRUE(WriteQuery());
  ASSERT_TRUE(PumpUntil([&] { return device.received.size() >= 7; }, 3000)) << "nothing read after the purge";
  EXPECT_EQ(device.received.size(), 7u);
  EXPECT_TRUE(CheckModbusCrc(device.received.data(), 7));

  Sleep(100);  // back in its read
  const ULONGLONG stopStarted = GetTickCount64();
  EXPECT_TRUE(StopReaderAndClosePort(m_port));
  EXPECT_LT(GetTickCount64() - stopStarted, static_cast<ULONGLONG>(kReaderStopWaitMs));
  EXPECT_FALSE(IsPortOpen(m_port));
  EXPECT_EQ(Portuna_IsOpened(m_port), 0);
}

// The frame's close sets a blocked reader's stop event and nothing else:
// the reader ends, clears its port's open flag and leaves the port to the
// program's end, which closes it.
TEST_F(ReaderSim, StopEventAloneEndsABlockedReader) {
  ASSERT_EQ(OpenPortWithReader(m_port, 9600, 8, 0, 0), m_port);
  Sleep(150);
  SetEvent(g_evtPortStop.ForPort(m_port));
  EXPECT_TRUE(WaitUntil([&] { return !IsSerialReaderRunning(m_port); }, kReaderStopWaitMs));
  EXPECT_FALSE(IsPortOpen(m_port));
  EXPECT_NE(Portuna_IsOpened(m_port), 0);
  EXPECT_TRUE(StopReaderAndClosePort(m_port));
  EXPECT_EQ(Portuna_IsOpened(m_port), 0);
}

// While the frame is closing the reader still empties the port but posts
// nothing; the program's end stops the reader and closes the port.
TEST_F(ReaderSim, ClosingDropsReadsAndShutDownClosesThePort) {
  TestFrame frame;
  RecordingSink detection;
  frame.dispatcher.Router().SetDetectionSink(&detection);
  SetSerialDataTarget(nullptr);
  ASSERT_EQ(OpenPortWithReader(m_port, 9600, 8, 0, 0), m_port);
  ASSERT_TRUE(WriteQuery());
  EXPECT_FALSE(PumpUntil([&] { return detection.calls > 0; }, 600));
  EXPECT_EQ(Portuna_HowManyInQue(m_port), 0) << "the reply was read and dropped";

  EXPECT_EQ(StopAllSerialReaders(), 0);
  EXPECT_FALSE(IsPortOpen(m_port));
  EXPECT_EQ(Portuna_IsOpened(m_port), 0);
}

}  // namespace
