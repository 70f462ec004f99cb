#include "Ferrow.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A reader that is not fetched from stops reading past this much.
constexpr size_t kMaxWaiting = 1 << 20;

struct Connection {
  SOCKET socket = INVALID_SOCKET;
  HWND notify = nullptr;
  int id = 0;
  std::mutex lock;
  std::deque<unsigned char> waiting;
  std::thread reader;
  volatile LONG closing = 0;
};

std::mutex g_lock;  // the map and the manager flag
std::map<int, std::shared_ptr<Connection>> g_connections;
bool g_started = false;
int g_nextId = 1;

void ReadLoop(std::shared_ptr<Connection> c) {
  char buffer[4096];
  for (;;) {
    // A full store waits for the owner to fetch; the server's bytes stay
    // in the socket meanwhile.
    bool full;
    {
      std::lock_guard<std::mutex> hold(c->lock);
      full = c->waiting.size() >= kMaxWaiting;
    }
    if (full) {
      if (c->closing) return;
      ::Sleep(10);
      continue;
    }
    const int n = ::recv(c->socket, buffer, sizeof buffer, 0);
    if (n <= 0) return;  // closed by either side; the owner's watchdog notices
    {
      std::lock_guard<std::mutex> hold(c->lock);
      c->waiting.insert(c->waiting.end(), buffer, buffer + n);
    }
    ::PostMessageW(c->notify, WM_NETMNGR_DATA, 0, static_cast<LPARAM>(c->id));
  }
}

std::shared_ptr<Connection> Find(int id) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = g_connections.find(id);
  return it == g_connections.end() ? nullptr : it->second;
}

void Close(const std::shared_ptr<Connection>& c) {
  ::InterlockedExchange(&c->closing, 1);
  ::shutdown(c->socket, SD_BOTH);
  ::closesocket(c->socket);
  if (c->reader.joinable()) c->reader.join();
}

SOCKET ConnectWithLimit(const char* host, unsigned int port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host, service.c_str(), &hints, &found) != 0 || !found) return INVALID_SOCKET;
  SOCKET s = INVALID_SOCKET;
  for (addrinfo* a = found; a && s == INVALID_SOCKET; a = a->ai_next) {
    SOCKET t = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (t == INVALID_SOCKET) continue;
    u_long nonBlocking = 1;
    ::ioctlsocket(t, FIONBIO, &nonBlocking);
    bool ok = ::connect(t, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0;
    if (!ok && ::WSAGetLastError() == WSAEWOULDBLOCK) {
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_ZERO(&failed);
      FD_SET(t, &writable);
      FD_SET(t, &failed);
      timeval limit{NETMNGR_CONNECT_LIMIT_MS / 1000, (NETMNGR_CONNECT_LIMIT_MS % 1000) * 1000};
      if (::select(0, nullptr, &writable, &failed, &limit) == 1 && FD_ISSET(t, &writable)) {
        int error = 0;
        int size = sizeof error;
        ok = ::getsockopt(t, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
      }
    }
    if (ok) {
      u_long blocking = 0;
      ::ioctlsocket(t, FIONBIO, &blocking);
      s = t;
    } else {
      ::closesocket(t);
    }
  }
  ::freeaddrinfo(found);
  return s;
}

}  // namespace

extern "C" {

FERROW_API void NetMngr_CreateManager(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_started) return;
  WSADATA data;
  g_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

FERROW_API int NetMngr_Connect(HWND notify, const char* host, unsigned int port) {
  if (!g_started || host == nullptr || *host == '\0' || port == 0 || port > 65535) return -1;
  const SOCKET s = ConnectWithLimit(host, port);
  if (s == INVALID_SOCKET) return -1;
  auto c = std::make_shared<Connection>();
  c->socket = s;
  c->notify = notify;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    c->id = g_nextId++;
    if (g_nextId <= 0) g_nextId = 1;
    g_connections[c->id] = c;
  }
  c->reader = std::thread(ReadLoop, c);
  return c->id;
}

FERROW_API int NetMngr_SendData(int connection, const unsigned char* bytes, unsigned int count) {
  auto c = Find(connection);
  if (!c || bytes == nullptr) return 0;
  unsigned int sent = 0;
  while (sent < count) {
    const int n = ::send(c->socket, reinterpret_cast<const char*>(bytes) + sent, static_cast<int>(count - sent), 0);
    if (n <= 0) return 0;
    sent += static_cast<unsigned int>(n);
  }
  return 1;
}

FERROW_API unsigned int NetMngr_GetData(int connection, unsigned char* buffer) {
  auto c = Find(connection);
  if (!c || buffer == nullptr) return NETMNGR_NOTHING_WAITING;
  std::lock_guard<std::mutex> hold(c->lock);
  if (c->waiting.empty()) return NETMNGR_NOTHING_WAITING;
  const size_t n = c->waiting.size() < NETMNGR_FETCH_MAX ? c->waiting.size() : NETMNGR_FETCH_MAX;
  for (size_t i = 0; i < n; ++i) buffer[i] = c->waiting[i];
  c->waiting.erase(c->waiting.begin(), c->waiting.begin() + static_cast<std::ptrdiff_t>(n));
  return static_cast<unsigned int>(n);
}

FERROW_API void NetMngr_Disconnect(int connection) {
  std::map<int, std::shared_ptr<Connection>> closing;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (connection == -1) {
      closing.swap(g_connections);
    } else {
      auto it = g_connections.find(connection);
      if (it != g_connections.end()) closing.insert(*it), g_connections.erase(it);
    }
  }
  for (auto& c : closing) Close(c.second);
}

FERROW_API void NetMngr_DeleteeManager(void) {
  NetMngr_Disconnect(-1);
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_started) ::WSACleanup();
  g_started = false;
}

}  // extern "C"
