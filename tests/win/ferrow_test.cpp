// Ferrow.dll and the network client window against a listener of this
// process on 127.0.0.1: connect and its refusal, the notice, fetches of at
// most 1024 bytes with the rest kept, the nothing-waiting value, the 'G'
// rule, and closing every connection.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <vector>

#include "Ferrow.h"
#include "Wnd.h"
#include "shell/TCPMngrClient.h"

namespace {

struct Listener {
  SOCKET s = INVALID_SOCKET;
  unsigned port = 0;
  Listener() {
    s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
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

TEST(Ferrow, FetchesAtMost1024AndKeepsTheRest) {
  NetMngr_CreateManager();
  Listener listener;
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const int id = NetMngr_Connect(window, "127.0.0.1", listener.port);
  ASSERT_GT(id, 0);
  SOCKET peer = ::accept(listener.s, nullptr, nullptr);
  ASSERT_NE(peer, INVALID_SOCKET);

  unsigned char buffer[NETMNGR_FETCH_MAX + 16] = {};
  EXPECT_EQ(NetMngr_GetData(id, buffer), NETMNGR_NOTHING_WAITING);
  std::vector<char> sent(1500);
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7);
  ASSERT_EQ(::send(peer, sent.data(), static_cast<int>(sent.size()), 0), 1500);
  ASSERT_TRUE(WaitForNotice(window));
  std::vector<char> got;
  const DWORD end = ::GetTickCount() + 5000;
  while (got.size() < sent.size() && ::GetTickCount() < end) {
    const unsigned n = NetMngr_GetData(id, buffer);
    if (n == NETMNGR_NOTHING_WAITING) {
      ::Sleep(10);
      continue;
    }
    EXPECT_LE(n, static_cast<unsigned>(NETMNGR_FETCH_MAX));
    got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_EQ(got, sent);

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
