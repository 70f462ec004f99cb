#include "Ferrow.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A connection whose received bytes are not fetched stops reading past
// this much.
constexpr size_t kMaxWaiting = 1 << 20;
// How long the connection's thread waits on its socket before it looks at
// the stores and the closing flag again.
constexpr long kPollMicroseconds = 20000;

struct Connection {
  SOCKET socket = INVALID_SOCKET;  // non-blocking
  HWND notify = nullptr;
  int id = 0;
  std::mutex lock;  // waiting, noticePosted, readEnded
  std::deque<unsigned char> waiting;
  bool noticePosted = false;  // a WM_NETMNGR_DATA is on its way
  bool readEnded = false;     // closed by the server, or a read error
  std::mutex sendLock;        // outgoing, broken; held around every send()
  std::deque<unsigned char> outgoing;
  bool broken = false;    // a send failed: nothing more goes out
  bool refusing = false;  // a piece found no room; until half of the store drained
  std::thread worker;
  volatile LONG closing = 0;
};

std::mutex g_lock;  // the map and the manager flag
std::map<int, std::shared_ptr<Connection>> g_connections;
bool g_started = false;
int g_nextId = 1;

// Under c->lock: one notice outstanding while bytes wait.
bool TakeNotice(Connection& c) {
  if (c.noticePosted || c.waiting.empty()) return false;
  c.noticePosted = true;
  return true;
}

void Notify(Connection& c) {
  if (::PostMessageW(c.notify, WM_NETMNGR_DATA, 0, static_cast<LPARAM>(c.id))) return;
  std::lock_guard<std::mutex> hold(c.lock);
  c.noticePosted = false;
}

// Under c.sendLock: as much of the outgoing store as the socket takes now.
void Drain(Connection& c) {
  char chunk[16384];
  while (!c.outgoing.empty() && !c.broken) {
    const size_t n = c.outgoing.size() < sizeof chunk ? c.outgoing.size() : sizeof chunk;
    std::copy(c.outgoing.begin(), c.outgoing.begin() + static_cast<std::ptrdiff_t>(n), chunk);
    const int sent = ::send(c.socket, chunk, static_cast<int>(n), 0);
    if (sent <= 0) {
      if (sent < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK) return;
      c.broken = true;
      c.outgoing.clear();
      return;
    }
    c.outgoing.erase(c.outgoing.begin(), c.outgoing.begin() + sent);
    if (c.outgoing.size() <= NETMNGR_OUTGOING_MAX / 2) c.refusing = false;
  }
  if (c.outgoing.empty()) c.refusing = false;
}

// Reads while the store has room, drains the outgoing store while the
// socket is writable, and ends when the connection closes.
void Work(std::shared_ptr<Connection> c) {
  char buffer[4096];
  while (!c->closing) {
    bool wantRead, wantWrite;
    {
      std::lock_guard<std::mutex> hold(c->lock);
      wantRead = !c->readEnded && c->waiting.size() < kMaxWaiting;
    }
    {
      std::lock_guard<std::mutex> hold(c->sendLock);
      wantWrite = !c->outgoing.empty() && !c->broken;
    }
    if (!wantRead && !wantWrite) {
      ::Sleep(kPollMicroseconds / 1000);
      continue;
    }
    fd_set readable, writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    if (wantRead) FD_SET(c->socket, &readable);
    if (wantWrite) FD_SET(c->socket, &writable);
    timeval limit{0, kPollMicroseconds};
    if (::select(0, wantRead ? &readable : nullptr, wantWrite ? &writable : nullptr, nullptr, &limit) <= 0) continue;
    if (wantWrite && FD_ISSET(c->socket, &writable)) {
      std::lock_guard<std::mutex> hold(c->sendLock);
      Drain(*c);
    }
    if (!wantRead || !FD_ISSET(c->socket, &readable)) continue;
    const int n = ::recv(c->socket, buffer, sizeof buffer, 0);
    if (n < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK) continue;
    bool post = false;
    {
      std::lock_guard<std::mutex> hold(c->lock);
      if (n <= 0) {
        c->readEnded = true;  // the owner's watchdog notices the silence
      } else {
        c->waiting.insert(c->waiting.end(), buffer, buffer + n);
        post = TakeNotice(*c);
      }
    }
    if (post) Notify(*c);
  }
}

std::shared_ptr<Connection> Find(int id) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = g_connections.find(id);
  return it == g_connections.end() ? nullptr : it->second;
}

void Close(const std::shared_ptr<Connection>& c) {
  ::InterlockedExchange(&c->closing, 1);
  if (c->worker.joinable()) c->worker.join();
  ::shutdown(c->socket, SD_BOTH);
  ::closesocket(c->socket);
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
    // The system's buffer is kept as small as the store, so that what a
    // peer leaves unread is bounded and soon seen.
    const int sendBuffer = NETMNGR_OUTGOING_MAX;
    ::setsockopt(t, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer), sizeof sendBuffer);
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
      s = t;  // stays non-blocking: no call of the owner's ever waits on it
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
  c->worker = std::thread(Work, c);
  return c->id;
}

FERROW_API int NetMngr_SendData(int connection, const unsigned char* bytes, unsigned int count) {
  auto c = Find(connection);
  if (!c || bytes == nullptr || count > NETMNGR_OUTGOING_MAX) return 0;
  std::lock_guard<std::mutex> hold(c->sendLock);
  // A full store stays full for small pieces too until it has drained a
  // good part: a peer that reads nothing must not look alive because a
  // keep-alive byte still fitted.
  if (c->broken || c->refusing) return 0;
  if (c->outgoing.size() + count > NETMNGR_OUTGOING_MAX) {
    c->refusing = true;
    return 0;
  }
  c->outgoing.insert(c->outgoing.end(), bytes, bytes + count);
  // Behind waiting bytes the piece keeps its place; otherwise it goes out
  // now as far as the socket takes it.
  Drain(*c);
  return c->broken ? 0 : 1;
}

FERROW_API unsigned int NetMngr_GetData(int connection, unsigned char* buffer) {
  auto c = Find(connection);
  if (!c || buffer == nullptr) return NETMNGR_NOTHING_WAITING;
  size_t n = 0;
  bool post = false;
  {
    std::lock_guard<std::mutex> hold(c->lock);
    c->noticePosted = false;
    if (c->waiting.empty()) return NETMNGR_NOTHING_WAITING;
    n = c->waiting.size() < NETMNGR_FETCH_MAX ? c->waiting.size() : NETMNGR_FETCH_MAX;
    std::copy(c->waiting.begin(), c->waiting.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    c->waiting.erase(c->waiting.begin(), c->waiting.begin() + static_cast<std::ptrdiff_t>(n));
    // What a fetch leaves behind is announced again: no further arrival
    // may come to fetch it.
    post = TakeNotice(*c);
  }
  if (post) Notify(*c);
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
