// Serial port DLL under Wine. The port tests need a simulated controller on
// a pseudo-terminal mapped as a COM port: run them through
//   tools/harness.py with-sim --com N --model 0x0500 -- ...
// which sets LUMO_SIM_COM=N; without it they are skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "Haldor.h"
#include "Portuna.h"

namespace {

using Bytes = std::vector<uint8_t>;

const int kModelCode = 0x0500;    // the simulator is started with --model 0x0500
const int kModelReplyLength = 7;  // slave, 4, byte count 2, code high, code low, CRC
const DWORD kReplyWaitMs = 3000;

// Message-only window that keeps the frames MakeMODBusPacket hands it.
class FrameSink {
public:
  FrameSink() {
    static const wchar_t* kClass = L"PortunaTestFrameSink";
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &FrameSink::Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = kClass;
      return RegisterClassW(&wc) != 0;
    }();
    if (registered) {
      m_hwnd = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    }
  }
  ~FrameSink() {
    if (m_hwnd != nullptr) {
      DestroyWindow(m_hwnd);
    }
  }
  FrameSink(const FrameSink&) = delete;
  FrameSink& operator=(const FrameSink&) = delete;

  // The framed request, or an empty vector when no frame came back.
  Bytes Make(const Bytes& request) {
    m_last.clear();
    MakeMODBusPacket(m_hwnd, request.data(), static_cast<int>(request.size() + 2));
    return m_last;
  }

private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<FrameSink*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_MODBUS_PACKET && self != nullptr) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(wParam);
      self->m_last.assign(bytes, bytes + lParam);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  HWND m_hwnd = nullptr;
  Bytes m_last;
};

// Polls the queue until at least want bytes wait or waitMs pass; returns the
// last count seen.
int WaitForBytes(int port, int want, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  int waiting = Portuna_HowManyInQue(port);
  while (waiting < want && GetTickCount64() < deadline) {
    Sleep(10);
    waiting = Portuna_HowManyInQue(port);
  }
  return waiting;
}

// Every call on a number outside the table is refused without effect.
TEST(PortunaPortNumbers, OutsideTheTableAreRefused) {
  const int numbers[] = {0, -1, PORTUNA_MAX_PORT + 1, INT_MIN, INT_MAX};
  unsigned char buffer[8] = {0x01, 0x04, 0x0F, 0x9F, 0x00, 0x01, 0x00, 0x00};
  for (int port : numbers) {
    EXPECT_LT(Portuna_Open(port, 9600, 8, 0, 0), 1) << port;
    EXPECT_EQ(Portuna_IsOpened(port), 0) << port;
    EXPECT_EQ(Portuna_HowManyInQue(port), 0) << port;
    EXPECT_EQ(Portuna_ReadChar(port, buffer, 8), 0) << port;
    EXPECT_EQ(Portuna_WaitReadChar(port, buffer, 8, nullptr), -1) << port;
    EXPECT_EQ(Portuna_WriteChar(port, buffer, 8), 0) << port;
    EXPECT_EQ(Portuna_ClearReceiveBuff(port), 0) << port;
    EXPECT_EQ(Portuna_Close(port), 0) << port;
  }
}

TEST(PortunaPortNumbers, PortThatDoesNotExistFailsToOpen) {
  // No COM device is mapped this high in the test prefix.
  const int port = PORTUNA_MAX_PORT - 1;
  EXPECT_LT(Portuna_Open(port, 9600, 8, 0, 0), 1);
  EXPECT_EQ(Portuna_IsOpened(port), 0);
  unsigned char byte = 0;
  EXPECT_EQ(Portuna_WriteChar(port, &byte, 1), 0);
  EXPECT_EQ(Portuna_WaitReadChar(port, &byte, 1, nullptr), -1) << "a port that is not open does not wait";
  EXPECT_EQ(Portuna_Close(port), 0);
}

// Tests against the simulated controller on COM<LUMO_SIM_COM>.
class PortunaSim : public testing::Test {
protected:
  void SetUp() override {
    const char* text = std::getenv("LUMO_SIM_COM");
    if (text == nullptr || *text == '\0') {
      GTEST_SKIP() << "LUMO_SIM_COM is not set: run through tools/harness.py with-sim";
    }
    m_port = std::atoi(text);
    ASSERT_GE(m_port, 1);
    ASSERT_LE(m_port, PORTUNA_MAX_PORT);
    m_query = m_sink.Make({static_cast<uint8_t>(m_port & 0xFF), 0x04, 0x0F, 0x9F, 0x00, 0x01});
    ASSERT_EQ(m_query.size(), 8u);
  }
  void TearDown() override {
    if (m_port > 0 && Portuna_IsOpened(m_port)) {
      Portuna_Close(m_port);
    }
  }

  bool OpenDefault() { return Portuna_Open(m_port, 9600, 8, 0, 0) == m_port; }
  int WriteQuery() { return Portuna_WriteChar(m_port, m_query.data(), static_cast<int>(m_query.size())); }
  // Checks one model-code reply to the query.
  void ExpectModelReply(const uint8_t* reply) {
    EXPECT_NE(GetCRCCheck(reply, kModelReplyLength), 0);
    EXPECT_EQ(reply[0], m_port & 0xFF);
    EXPECT_EQ(reply[1], 0x04);
    EXPECT_EQ(reply[2], 0x02);
    EXPECT_EQ((reply[3] << 8) | reply[4], kModelCode);
  }

  int m_port = 0;
  FrameSink m_sink;
  Bytes m_query;
};

TEST_F(PortunaSim, ModelCodeQueryRoundTrip) {
  ASSERT_TRUE(OpenDefault());
  EXPECT_NE(Portuna_IsOpened(m_port), 0);
  // A second open is refused and leaves the first one working.
  EXPECT_LT(Portuna_Open(m_port, 19200, 8, 0, 0), 1);
  EXPECT_NE(Portuna_IsOpened(m_port), 0);

  EXPECT_NE(Portuna_ClearReceiveBuff(m_port), 0);
  unsigned char reply[64] = {};
  EXPECT_EQ(Portuna_ReadChar(m_port, reply, sizeof(reply)), 0) << "nothing is waiting yet";

  ASSERT_NE(WriteQuery(), 0);
  ASSERT_GE(WaitForBytes(m_port, kModelReplyLength, kReplyWaitMs), kModelReplyLength);
  EXPECT_EQ(Portuna_ReadChar(m_port, reply, 0), 0);
  EXPECT_EQ(Portuna_ReadChar(m_port, reply, -1), 0);
  EXPECT_EQ(Portuna_ReadChar(m_port, nullptr, 7), 0);
  // Asking for more than waits copies what is there.
  ASSERT_EQ(Portuna_ReadChar(m_port, reply, sizeof(reply)), kModelReplyLength);
  ExpectModelReply(reply);
  EXPECT_EQ(Portuna_HowManyInQue(m_port), 0);

  EXPECT_EQ(Portuna_Close(m_port), 1);
  EXPECT_EQ(Portuna_IsOpened(m_port), 0);
  EXPECT_EQ(Portuna_Close(m_port), 0);
  EXPECT_EQ(WriteQuery(), 0);
  EXPECT_EQ(Portuna_HowManyInQue(m_port), 0);
}

TEST_F(PortunaSim, ReplyReadInPiecesKeepsOrder) {
  ASSERT_TRUE(OpenDefault());
  Portuna_ClearReceiveBuff(m_port);
  ASSERT_NE(WriteQuery(), 0);
  ASSERT_GE(WaitForBytes(m_port, kModelReplyLength, kReplyWaitMs), kModelReplyLength);
  uint8_t reply[kModelReplyLength] = {};
  ASSERT_EQ(Portuna_ReadChar(m_port, reply, 3), 3);
  EXPECT_EQ(Portuna_HowManyInQue(m_port), 4);
  ASSERT_EQ(Portuna_ReadChar(m_port, reply + 3, 4), 4);
  ExpectModelReply(reply);
}

TEST_F(PortunaSim, ClearDiscardsWaitingBytes) {
  ASSERT_TRUE(OpenDefault());
  ASSERT_NE(WriteQuery(), 0);
  ASSERT_GE(WaitForBytes(m_port, kModelReplyLength, kReplyWaitMs), kModelReplyLength);
  EXPECT_NE(Portuna_ClearReceiveBuff(m_port), 0);
  EXPECT_EQ(Portuna_HowManyInQue(m_port), 0);
  unsigned char byte = 0;
  EXPECT_EQ(Portuna_ReadChar(m_port, &byte, 1), 0);
}

TEST_F(PortunaSim, BadLineSettingsAreRefused) {
  struct Case {
    const char* what;
    int baud, byteSize, parity, stopBits;
  };
  const Case cases[] = {
      {"baud 0", 0, 8, 0, 0},           {"negative baud", -9600, 8, 0, 0}, {"byte size 3", 9600, 3, 0, 0},
      {"byte size 9", 9600, 9, 0, 0},   {"parity -1", 9600, 8, -1, 0},     {"parity 5", 9600, 8, 5, 0},
      {"stop bits -1", 9600, 8, 0, -1}, {"stop bits 3", 9600, 8, 0, 3},
  };
  for (const Case& c : cases) {
    EXPECT_LT(Portuna_Open(m_port, c.baud, c.byteSize, c.parity, c.stopBits), 1) << c.what;
    EXPECT_EQ(Portuna_IsOpened(m_port), 0) << c.what;
  }
  // Every parity code and every stop-bit code is accepted. (Wine refuses
  // two stop bits together with parity on a pseudo-terminal, so the codes
  // are tried one at a time.)
  for (int parity = PORTUNA_PARITY_NONE; parity <= PORTUNA_PARITY_SPACE; ++parity) {
    EXPECT_EQ(Portuna_Open(m_port, 19200, 8, parity, PORTUNA_STOP_ONE), m_port) << "parity " << parity;
    Portuna_Close(m_port);
  }
  for (int stop = PORTUNA_STOP_ONE; stop <= PORTUNA_STOP_TWO; ++stop) {
    // One and a half stop bits go with five data bits only.
    const int byteSize = stop == PORTUNA_STOP_ONE_HALF ? 5 : 8;
    EXPECT_EQ(Portuna_Open(m_port, 19200, byteSize, PORTUNA_PARITY_NONE, stop), m_port) << "stop bits " << stop;
    Portuna_Close(m_port);
  }
}

TEST_F(PortunaSim, OpenAndCloseLeakNoHandles) {
  // Once open and closed, so that lazily created objects are counted in the
  // baseline.
  ASSERT_TRUE(OpenDefault());
  ASSERT_EQ(Portuna_Close(m_port), 1);
  DWORD before = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(OpenDefault()) << "round " << i;
    EXPECT_NE(WriteQuery(), 0);
    ASSERT_EQ(Portuna_Close(m_port), 1);
  }
  DWORD after = 0;
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  EXPECT_EQ(after, before);
}

// One Portuna_WaitReadChar on a thread of its own. The state is shared, so
// a read left waiting by a failed test never touches freed memory.
struct WaitingRead {
  int port = 0;
  int count = 0;
  HANDLE wake = nullptr;
  unsigned char buffer[1024] = {};
  std::atomic<int> result{INT_MIN};
  std::atomic<bool> done{false};
};

std::shared_ptr<WaitingRead> StartWaitingRead(int port, int count, HANDLE wake) {
  auto read = std::make_shared<WaitingRead>();
  read->port = port;
  read->count = count;
  read->wake = wake;
  std::thread([read] {
    read->result.store(Portuna_WaitReadChar(read->port, read->buffer, read->count, read->wake));
    read->done.store(true);
  }).detach();
  return read;
}

bool WaitDone(const std::shared_ptr<WaitingRead>& read, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (!read->done.load() && GetTickCount64() < deadline) {
    Sleep(5);
  }
  return read->done.load();
}

ULONGLONG ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    return 0;
  }
  const auto ms = [](const FILETIME& t) {
    return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000;
  };
  return ms(kernel) + ms(user);
}

// A waiting read sleeps on an empty queue without spinning, wakes when the
// reply comes and never takes more than it is asked for: the reply, read
// three bytes at most a call, arrives whole and in order.
TEST_F(PortunaSim, WaitingReadSleepsUntilBytesComeAndTakesAtMostCount) {
  ASSERT_TRUE(OpenDefault());
  Portuna_ClearReceiveBuff(m_port);
  const ULONGLONG cpuBefore = ProcessCpuMs();
  auto first = StartWaitingRead(m_port, 3, nullptr);
  EXPECT_FALSE(WaitDone(first, 300)) << "returned on an empty queue";
  EXPECT_LT(ProcessCpuMs() - cpuBefore, 50u) << "the waiting read spins";
  ASSERT_NE(WriteQuery(), 0);
  ASSERT_TRUE(WaitDone(first, kReplyWaitMs)) << "the reply did not wake the read";
  const int got = first->result.load();
  ASSERT_GE(got, 1);
  ASSERT_LE(got, 3);
  Bytes reply(first->buffer, first->buffer + got);
  while (reply.size() < static_cast<size_t>(kModelReplyLength)) {
    unsigned char chunk[3];
    const int n = Portuna_WaitReadChar(m_port, chunk, 3, nullptr);  // the rest is there or on its way
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 3);
    reply.insert(reply.end(), chunk, chunk + n);
  }
  ASSERT_EQ(reply.size(), static_cast<size_t>(kModelReplyLength));
  ExpectModelReply(reply.data());
  EXPECT_EQ(Portuna_HowManyInQue(m_port), 0);
  unsigned char byte = 0;
  EXPECT_EQ(Portuna_WaitReadChar(m_port, nullptr, 1, nullptr), -1);
  EXPECT_EQ(Portuna_WaitReadChar(m_port, &byte, 0, nullptr), -1);
}

// Each way a waiting read is ended while nothing comes: the wake event
// (left set for its owner), a purge (which must not wait for a byte) and a
// close. Afterwards the port, reopened where it was closed, still works.
TEST_F(PortunaSim, WaitingReadEndsOnWakePurgeAndClose) {
  enum class Ender { kWakeEvent, kPurge, kClose };
  const struct {
    const char* what;
    Ender ender;
    int result;
  } cases[] = {{"wake event", Ender::kWakeEvent, 0}, {"purge", Ender::kPurge, 0}, {"close", Ender::kClose, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenDefault());
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // auto-reset, as the readers' stop events
    ASSERT_NE(wake, nullptr);
    auto read = StartWaitingRead(m_port, 1024, wake);
    EXPECT_FALSE(WaitDone(read, 200)) << "returned on an empty queue";
    switch (c.ender) {
      case Ender::kWakeEvent: SetEvent(wake); break;
      case Ender::kPurge: EXPECT_NE(Portuna_ClearReceiveBuff(m_port), 0); break;
      case Ender::kClose: EXPECT_EQ(Portuna_Close(m_port), 1); break;
    }
    ASSERT_TRUE(WaitDone(read, 1000)) << "the read did not end";
    EXPECT_EQ(read->result.load(), c.result);
    EXPECT_EQ(WaitForSingleObject(wake, 0), c.ender == Ender::kWakeEvent ? WAIT_OBJECT_0 : WAIT_TIMEOUT)
        << "the wake event is left as the read found it";
    if (c.ender == Ender::kClose) {
      ASSERT_TRUE(OpenDefault());
    }
    ASSERT_NE(WriteQuery(), 0);
    unsigned char reply[64] = {};
    int got = 0;
    while (got < kModelReplyLength) {
      const int n = Portuna_WaitReadChar(m_port, reply + got, static_cast<int>(sizeof(reply)) - got, wake);
      ASSERT_GE(n, 1);
      got += n;
    }
    EXPECT_EQ(got, kModelReplyLength);
    ExpectModelReply(reply);
    Portuna_Close(m_port);
    CloseHandle(wake);
  }
}

// State shared with worker threads; held by shared_ptr so that a thread
// left behind by a failed (timed-out) test never touches freed memory.
struct Traffic {
  int port = 0;
  Bytes query;
  std::atomic<bool> stop{false};
  std::atomic<int> writes{0};
  std::atomic<int> failedWrites{0};
  Bytes received;  // reader thread only, until it has ended
};

void WriterLoop(const std::shared_ptr<Traffic>& t, bool untilClosed) {
  while (!t->stop.load() && (!untilClosed || Portuna_IsOpened(t->port))) {
    if (Portuna_WriteChar(t->port, t->query.data(), static_cast<int>(t->query.size()))) {
      ++t->writes;
    } else {
      ++t->failedWrites;
    }
    Sleep(20);  // leave the simulator time to answer each query apart
  }
}

void ReaderLoop(const std::shared_ptr<Traffic>& t, bool untilClosed) {
  unsigned char chunk[1024];
  while (!t->stop.load() && (!untilClosed || Portuna_IsOpened(t->port))) {
    const int waiting = Portuna_HowManyInQue(t->port);
    if (waiting > 0) {
      const int want = waiting < 1024 ? waiting : 1024;
      const int got = Portuna_ReadChar(t->port, chunk, want);
      t->received.insert(t->received.end(), chunk, chunk + (got > 0 ? got : 0));
    } else {
      Sleep(1);
    }
  }
}

// Runs the workers; true when both ended within waitMs. On a time-out the
// threads are left running on their shared state.
bool RunWorkers(const std::shared_ptr<Traffic>& t, bool untilClosed, DWORD runMs, bool closeAfter, DWORD waitMs) {
  std::atomic<int>* ended = new std::atomic<int>(0);  // leaked on purpose on a time-out
  std::thread writer([t, untilClosed, ended] {
    WriterLoop(t, untilClosed);
    ++*ended;
  });
  std::thread reader([t, untilClosed, ended] {
    ReaderLoop(t, untilClosed);
    ++*ended;
  });
  Sleep(runMs);
  if (closeAfter) {
    EXPECT_EQ(Portuna_Close(t->port), 1);
  } else {
    t->stop.store(true);
  }
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (ended->load() < 2 && GetTickCount64() < deadline) {
    Sleep(10);
  }
  if (ended->load() < 2) {
    t->stop.store(true);
    writer.detach();
    reader.detach();
    return false;
  }
  writer.join();
  reader.join();
  delete ended;
  return true;
}

TEST_F(PortunaSim, WriteOnOneThreadWhileAnotherCountsAndReads) {
  ASSERT_TRUE(OpenDefault());
  Portuna_ClearReceiveBuff(m_port);
  auto traffic = std::make_shared<Traffic>();
  traffic->port = m_port;
  traffic->query = m_query;
  ASSERT_TRUE(RunWorkers(traffic, false, 1000, false, 10000)) << "a writer or reader hung";

  EXPECT_EQ(traffic->failedWrites.load(), 0);
  ASSERT_GT(traffic->writes.load(), 10);
  // Drain the replies still on their way.
  const size_t expected = static_cast<size_t>(kModelReplyLength) * static_cast<size_t>(traffic->writes.load());
  Bytes& stream = traffic->received;
  const ULONGLONG deadline = GetTickCount64() + kReplyWaitMs;
  while (stream.size() < expected && GetTickCount64() < deadline) {
    unsigned char chunk[1024];
    const int got = Portuna_ReadChar(m_port, chunk, sizeof(chunk));
    stream.insert(stream.end(), chunk, chunk + got);
    Sleep(10);
  }
  // One whole, intact reply per query, in order: nothing lost or mixed up.
  ASSERT_EQ(stream.size(), expected);
  for (size_t at = 0; at < stream.size(); at += static_cast<size_t>(kModelReplyLength)) {
    SCOPED_TRACE(testing::Message() << "reply at byte " << at);
    ExpectModelReply(stream.data() + at);
  }
}

TEST_F(PortunaSim, CloseWhileOtherThreadsUseThePort) {
  ASSERT_TRUE(OpenDefault());
  auto traffic = std::make_shared<Traffic>();
  traffic->port = m_port;
  traffic->query = m_query;
  ASSERT_TRUE(RunWorkers(traffic, true, 300, true, 5000)) << "a writer or reader hung on close";
  EXPECT_GT(traffic->writes.load(), 0);
  EXPECT_EQ(Portuna_IsOpened(m_port), 0);
  // Everything was released: the port opens again and works.
  ASSERT_TRUE(OpenDefault());
  Portuna_ClearReceiveBuff(m_port);
  ASSERT_NE(WriteQuery(), 0);
  EXPECT_GE(WaitForBytes(m_port, kModelReplyLength, kReplyWaitMs), kModelReplyLength);
}

}  // namespace
