// Ferrow.dll and the network client window against a listener of this
// process on 127.0.0.1: connect and its refusal, the notice, fetches of at
// most 1024 bytes with the rest announced again, the nothing-waiting value,
// sends that never wait on a peer that stops reading, a flood past every
// store taken whole by a slow handler beside a busy thread, the 'G' rule,
// and closing every connection.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Ferrow.h"
#include "Wnd.h"
#include "shell/TCPMngrClient.h"

namespace {

struct Listener {
  SOCKET s = INVALID_SOCKET;
  unsigned port = 0;
  // receiveBuffer: the accepted sockets' receive buffer (0: the system's).
  explicit Listener(int receiveBuffer = 0) {
    s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (receiveBuffer > 0)
      ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, 2);
    int size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
  }
  ~Listener() { ::closesocket(s); }
};

// Runs messages until a WM_NETMNGR_DATA for window arrives (or 5 s pass).
bool WaitForNotice(HWND window) {
  const DWORD end = ::GetTickCount() + 5000;
  MSG msg;
  while (::GetTickCount() < end) {
    if (::PeekMessageW(&msg, window, WM_NETMNGR_DATA, WM_NETMNGR_DATA, PM_REMOVE)) return true;
    ::Sleep(10);
  }
  return false;
}

// A message-only window connected to listener, and the accepted peer.
void ConnectTo(const Listener& listener, HWND* window, int* id, SOCKET* peer) {
  *window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(*window, nullptr);
  *id = NetMngr_Connect(*window, "127.0.0.1", listener.port);
  ASSERT_GT(*id, 0);
  *peer = ::accept(listener.s, nullptr, nullptr);
  ASSERT_NE(*peer, INVALID_SOCKET);
}

// As the program fetches: once per notice, never on its own.
TEST(Ferrow, FetchesAtMost1024AndKeepsTheRest) {
  NetMngr_CreateManager();
  Listener listener;
  HWND window = nullptr;
  int id = 0;
  SOCKET peer = INVALID_SOCKET;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(listener, &window, &id, &peer));

  unsigned char buffer[NETMNGR_FETCH_MAX + 16] = {};
  EXPECT_EQ(NetMngr_GetData(id, buffer), NETMNGR_NOTHING_WAITING);
  // More than one fetch in one burst, as a long slave list arrives.
  std::vector<char> sent(1500);
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7);
  ASSERT_EQ(::send(peer, sent.data(), static_cast<int>(sent.size()), 0), 1500);
  std::vector<char> got;
  size_t fetches = 0;
  while (got.size() < sent.size() && WaitForNotice(window)) {
    const unsigned n = NetMngr_GetData(id, buffer);
    if (n == NETMNGR_NOTHING_WAITING) continue;
    ++fetches;
    EXPECT_LE(n, static_cast<unsigned>(NETMNGR_FETCH_MAX));
    got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_EQ(got, sent) << "bytes left behind by a fetch are announced again";
  EXPECT_GE(fetches, 2u);

  const unsigned char frame[] = {0x02, 0x05, 0x03};
  EXPECT_NE(NetMngr_SendData(id, frame, 3), 0);
  char echo[3] = {};
  EXPECT_EQ(::recv(peer, echo, 3, MSG_WAITALL), 3);
  NetMngr_Disconnect(-1);
  EXPECT_EQ(::recv(peer, echo, 1, 0), 0) << "closed";
  EXPECT_EQ(NetMngr_GetData(id, buffer), NETMNGR_NOTHING_WAITING);
  ::closesocket(peer);
  ::DestroyWindow(window);
  NetMngr_DeleteeManager();
}

// A peer that stops reading: every send returns at once, the outgoing
// store fills to its bound and refuses whole pieces, and once the peer
// reads again every piece that was taken arrives, in order, unchanged.
TEST(Ferrow, SendsNeverWaitOnAPeerThatStopsReading) {
  NetMngr_CreateManager();
  Listener listener(4096);
  HWND window = nullptr;
  int id = 0;
  SOCKET peer = INVALID_SOCKET;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(listener, &window, &id, &peer));

  constexpr unsigned kPiece = 1000;
  constexpr size_t kMostPieces = 16 * 1024;  // 16 MB: far past any buffer on the way
  std::atomic<bool> refused{false}, stop{false}, done{false};
  std::atomic<size_t> taken{0};
  // On a thread of its own, so that a send that waits cannot hang the test.
  std::thread sender([&] {
    unsigned char piece[kPiece];
    for (size_t k = 0; k < kMostPieces && !stop; ++k) {
      for (unsigned i = 0; i < kPiece; ++i) piece[i] = static_cast<unsigned char>(k * 31 + i);
      if (NetMngr_SendData(id, piece, kPiece) == 0) {
        refused = true;
        break;
      }
      ++taken;
    }
    done = true;
  });
  const DWORD end = ::GetTickCount() + 10000;
  while (!done && ::GetTickCount() < end) ::Sleep(20);
  EXPECT_TRUE(done) << "a send waited for the peer";
  EXPECT_TRUE(refused) << "the outgoing store is bounded";
  stop = true;
  const unsigned char keepAlive = 0x05;
  if (refused) {
    EXPECT_EQ(NetMngr_SendData(id, &keepAlive, 1), 0) << "a full store takes no small piece either";
  }

  // The peer reads again: what was taken arrives, and nothing else.
  DWORD wait = 3000;
  ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
  std::vector<unsigned char> in;
  char chunk[65536];
  for (;;) {
    const int n = ::recv(peer, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    in.insert(in.end(), chunk, chunk + n);
    if (done && in.size() == taken * kPiece) break;
  }
  sender.join();
  ASSERT_EQ(in.size(), taken * kPiece);
  bool inOrder = true;
  for (size_t b = 0; b < in.size() && inOrder; ++b)
    inOrder = in[b] == static_cast<unsigned char>((b / kPiece) * 31 + b % kPiece);
  EXPECT_TRUE(inOrder);
  EXPECT_NE(NetMngr_SendData(id, &keepAlive, 1), 0) << "room again once drained";
  char one = 0;
  EXPECT_EQ(::recv(peer, &one, 1, 0), 1);
  EXPECT_EQ(one, 0x05);
  NetMngr_Disconnect(id);
  ::closesocket(peer);
  ::DestroyWindow(window);
  NetMngr_DeleteeManager();
}

// A peer that stops reading floods the client window past the library's
// store while the handler is slow (it sleeps now and then, and a thread
// spins beside it) and sends every fetch back, as the program echoes
// commands: reading never ends and no notice is lost, so every byte arrives
// in order, however long the handler took.
TEST(Ferrow, FloodPastTheStoreReachesASlowHandlerWhole) {
  fw::CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr));
  CTCPMngrClient client;
  constexpr size_t kFlood = 3u << 20;  // three times the store
  std::vector<uint8_t> got;
  got.reserve(kFlood);
  int32_t id = -1;
  size_t fetches = 0;
  ASSERT_TRUE(client.Create(&parent, [&](const uint8_t* b, size_t n) {
    got.insert(got.end(), b, b + n);
    client.SendData(id, b, static_cast<uint32_t>(n));
    if (++fetches % 8 == 0) ::Sleep(2);
  }));
  Listener listener(16384);
  id = client.Connect(L"127.0.0.1", listener.port);
  ASSERT_GT(id, 0);
  SOCKET peer = ::accept(listener.s, nullptr, nullptr);
  ASSERT_NE(peer, INVALID_SOCKET);

  std::atomic<bool> stop{false};
  std::thread spinner([&] {
    volatile unsigned x = 0;
    while (!stop) x = x + 1;
  });
  std::thread sender([&] {
    std::vector<char> chunk(8192);
    for (size_t at = 0; at < kFlood && !stop; at += chunk.size()) {
      for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((at + i) * 13 / 7);
      if (::send(peer, chunk.data(), static_cast<int>(chunk.size()), 0) != static_cast<int>(chunk.size())) return;
    }
  });
  // Until all is in, or nothing came for 10 s.
  size_t seen = 0;
  DWORD lastGrowth = ::GetTickCount();
  MSG msg;
  while (got.size() < kFlood && ::GetTickCount() - lastGrowth < 10000) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    if (got.size() != seen) seen = got.size(), lastGrowth = ::GetTickCount();
  }
  stop = true;
  NetMngr_Disconnect(id);  // a sender still waiting fails now
  ::closesocket(peer);
  sender.join();
  spinner.join();
  client.DestroyWindow();
  parent.DestroyWindow();
  ASSERT_EQ(got.size(), kFlood) << "the intake stalled";
  size_t wrong = 0;
  for (size_t b = 0; b < got.size(); ++b) wrong += got[b] != static_cast<uint8_t>(b * 13 / 7);
  EXPECT_EQ(wrong, 0u);
}

TEST(Ferrow, RefusedConnectionAndTheGRule) {
  fw::CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr));
  CTCPMngrClient client;
  std::vector<size_t> counts;
  ASSERT_TRUE(client.Create(&parent, [&](const uint8_t*, size_t n) { counts.push_back(n); }));
  unsigned freePort;
  {
    Listener gone;
    freePort = gone.port;
  }
  EXPECT_EQ(client.Connect(L"127.0.0.1", freePort), -1);
  Listener listener;
  const int32_t id = client.Connect(L"127.0.0.1", listener.port);
  ASSERT_GT(id, 0);
  SOCKET peer = ::accept(listener.s, nullptr, nullptr);
  const uint8_t g[] = {'G', 1, 2};
  EXPECT_EQ(client.SendData(id, g, 3), 0);
  const uint8_t ok[] = {0x05};
  EXPECT_NE(client.SendData(id, ok, 1), 0);
  char in[4] = {};
  EXPECT_EQ(::recv(peer, in, 4, 0), 1) << "only the keep-alive went out";
  EXPECT_EQ(in[0], 0x05);
  // A notice with nothing waiting reaches nobody.
  ::SendMessageW(client.m_hWnd, WM_NETMNGR_DATA, 0, id);
  EXPECT_TRUE(counts.empty());
  ::closesocket(peer);
  client.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
