// How fast the data-server link takes a flood from a server that has
// stopped reading, under Wine: a peer on 127.0.0.1 (a thread of this
// process, blocking sends, a small receive buffer it never reads) sends
// '@' command frames of 1015 bytes as fast as they are taken; the network
// client window takes them on this thread's message loop as the program
// does, finds each frame and sends it back, so that the echoes fill every
// buffer towards the peer and are refused from then on. Prints MB/s (wall,
// from the first frame sent to the last one found) and the process's CPU
// time per MB (the peer's thread included) and the longest pause between
// two fetches, on two processors: idle, and beside a busy neighbour, one
// process spinning on each of them. Fails (exit 1) when a flood was not
// taken whole and in order, or stopped being taken for 10 s.
//
//   wine intake_bench.exe [megabytes] [repetitions]
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Ferrow.h"
#include "Wnd.h"
#include "server/server_frame.h"
#include "shell/TCPMngrClient.h"

namespace {

constexpr size_t kPayload = 1000;
constexpr size_t kFrameSize = kPayload + core::kServerFrameOverhead;
// A run that takes nothing for this long has stalled.
constexpr DWORD kStallMs = 10000;
// A spinner that outlives this benchmark ends by itself.
constexpr DWORD kSpinLimitMs = 300000;

double NowS() {
  LARGE_INTEGER f, c;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

double ProcessCpuS() {
  FILETIME created, exited, kernel, user;
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  ULARGE_INTEGER k, u;
  k.LowPart = kernel.dwLowDateTime, k.HighPart = kernel.dwHighDateTime;
  u.LowPart = user.dwLowDateTime, u.HighPart = user.dwHighDateTime;
  return static_cast<double>(k.QuadPart + u.QuadPart) / 1e7;  // 100 ns units
}

// An '@' frame for device 1001 whose value field carries its sequence number.
std::vector<uint8_t> Frame(uint32_t sequence) {
  std::vector<uint8_t> f(kFrameSize, 0);
  f[0] = core::kServerStx;
  f[1] = 0x40;
  f[6] = 1001 >> 8;
  f[7] = 1001 & 0xFF;
  for (int i = 0; i < 4; ++i) f[8 + i] = static_cast<uint8_t>(sequence >> (24 - 8 * i));
  f[12] = kPayload >> 8;
  f[13] = kPayload & 0xFF;
  f[14] = 9;  // a command that writes nothing on any controller
  for (size_t i = 1; i < kPayload; ++i) f[14 + i] = static_cast<uint8_t>(i);
  f[kFrameSize - 1] = core::kServerEtx;
  return f;
}

uint32_t Sequence(const std::vector<uint8_t>& f) {
  return static_cast<uint32_t>(f[8]) << 24 | static_cast<uint32_t>(f[9]) << 16 | static_cast<uint32_t>(f[10]) << 8 |
         f[11];
}

// What the receive path keeps between fetches.
struct Intake {
  core::ServerFrameAssembler assembler;
  uint32_t expected = 0;  // the next frame's sequence number; UINT32_MAX after one out of order
  int32_t connection = -1;
  double lastFetch = 0, longestGap = 0;
};

struct Result {
  bool whole = false;
  double seconds = 0, cpuSeconds = 0;
  double longestGap = 0;  // seconds between two fetches, at most
};

// One flood of frames frames through a fresh connection of client.
Result Flood(CTCPMngrClient& client, Intake& in, uint32_t frames) {
  Result r;
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const int small = 16384;  // as the test server's: full soon once it stops reading
  ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof a;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    ::closesocket(listener);
    return r;
  }
  in.connection = client.Connect(L"127.0.0.1", ntohs(a.sin_port));
  SOCKET peer = in.connection > 0 ? ::accept(listener, nullptr, nullptr) : INVALID_SOCKET;
  ::closesocket(listener);
  if (peer == INVALID_SOCKET) return r;

  in.assembler.Clear();
  in.expected = 0;
  std::atomic<bool> stop{false};
  const double cpu0 = ProcessCpuS(), t0 = NowS();
  in.lastFetch = t0;
  in.longestGap = 0;
  std::thread sender([&] {
    for (uint32_t k = 0; k < frames && !stop; ++k) {
      const std::vector<uint8_t> f = Frame(k);
      if (::send(peer, reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size()), 0) !=
          static_cast<int>(f.size()))
        return;
    }
  });
  uint32_t seen = 0;
  DWORD lastTaken = ::GetTickCount();
  MSG msg;
  while (in.expected < frames) {
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT) == WAIT_OBJECT_0) {
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    if (in.expected != seen) {
      seen = in.expected;
      lastTaken = ::GetTickCount();
    } else if (::GetTickCount() - lastTaken > kStallMs) {
      std::printf("stalled after %u of %u frames\n", seen, frames);
      break;
    }
  }
  r.seconds = NowS() - t0;
  r.cpuSeconds = ProcessCpuS() - cpu0;
  r.longestGap = in.longestGap;
  r.whole = in.expected == frames;
  stop = true;
  NetMngr_Disconnect(in.connection);  // a sender still waiting fails now
  ::closesocket(peer);
  sender.join();
  return r;
}

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

int Spin(const wchar_t* eventName) {
  if (HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName)) {
    ::SetEvent(ready);
    ::CloseHandle(ready);
  }
  const DWORD start = ::GetTickCount();
  volatile unsigned long long x = 0;
  while (::GetTickCount() - start < kSpinLimitMs)
    for (int i = 0; i < 1000000; ++i) x = x + static_cast<unsigned long long>(i);
  return 0;
}

// count processes of this program spinning; their handles, once each runs.
std::vector<HANDLE> StartSpinners(int count) {
  std::vector<HANDLE> started;
  for (int i = 0; i < count; ++i) {
    const std::wstring name = L"IntakeBenchSpinner" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(i);
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    std::wstring command = L"\"" + OwnPath() + L"\" --spin " + name;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      ::CloseHandle(pi.hThread);
      if (::WaitForSingleObject(ready, 30000) == WAIT_OBJECT_0) {
        started.push_back(pi.hProcess);
      } else {
        ::TerminateProcess(pi.hProcess, 1);
        ::CloseHandle(pi.hProcess);
      }
    }
    ::CloseHandle(ready);
  }
  return started;
}

// Keeps this process (and the spinners it starts, which inherit it) to
// two of the processors it may run on, so that the busy neighbours load a
// shared machine no more than two busy cores do; returns how many it kept.
int KeepToTwoProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return 1;
  DWORD_PTR kept = 0;
  int n = 0;
  for (DWORD_PTR rest = process; rest && n < 2; rest &= rest - 1, ++n) kept |= rest & (~rest + 1);
  if (kept != process && !::SetProcessAffinityMask(::GetCurrentProcess(), kept)) {
    n = 0;
    for (; process; process &= process - 1) ++n;
  }
  return n;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 2 && std::wstring(argv[1]) == L"--spin") return Spin(argv[2]);
  const int megabytes = argc > 1 ? std::max(1, _wtoi(argv[1])) : 16;
  const int repetitions = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
  const uint32_t frames = static_cast<uint32_t>(static_cast<double>(megabytes) * 1e6 / kFrameSize);

  fw::CWnd parent;
  if (!parent.CreateEx(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)) return 1;
  CTCPMngrClient client;
  Intake in;
  // As the program's receive path: each frame found is answered with
  // itself at once; a frame out of order ends the run.
  const bool created = client.Create(&parent, [&](const uint8_t* bytes, size_t count) {
    const double now = NowS();
    in.longestGap = std::max(in.longestGap, now - in.lastFetch);
    in.lastFetch = now;
    std::vector<uint8_t> f;
    size_t at = 0, keepAlives = 0;
    for (;;) {
      const size_t taken = in.assembler.Append(bytes + at, count - at);
      at += taken;
      bool any = false;
      while (in.assembler.Next(&f, &keepAlives) == core::ServerFrameAssembler::Event::kFrame) {
        any = true;
        if (in.expected == UINT32_MAX || Sequence(f) != in.expected) {
          in.expected = UINT32_MAX;
          return;
        }
        ++in.expected;
        client.SendData(in.connection, f.data(), static_cast<uint32_t>(f.size()));
      }
      if (at >= count || (taken == 0 && !any)) break;
    }
  });
  if (!created) return 1;

  const int neighbours = KeepToTwoProcessors();
  std::printf("floods of %u frames of %zu bytes (%.1f MB), median of %d, on %d processor%s\n", frames, kFrameSize,
              frames * kFrameSize / 1e6, repetitions, neighbours, neighbours == 1 ? "" : "s");
  int status = 0;
  for (int busy = 0; busy < 2; ++busy) {
    std::vector<HANDLE> spinners;
    if (busy) spinners = StartSpinners(neighbours);
    std::vector<Result> runs;
    for (int k = 0; k < repetitions; ++k) {
      const Result r = Flood(client, in, frames);
      if (!r.whole) status = 1;
      runs.push_back(r);
    }
    for (HANDLE h : spinners) {
      ::TerminateProcess(h, 0);
      ::WaitForSingleObject(h, 5000);
      ::CloseHandle(h);
    }
    std::sort(runs.begin(), runs.end(), [](const Result& a, const Result& b) { return a.seconds < b.seconds; });
    const Result& m = runs[runs.size() / 2];
    const double mb = frames * kFrameSize / 1e6;
    char label[64];
    if (busy) {
      std::snprintf(label, sizeof label, "beside %zu spinning process%s", spinners.size(),
                    spinners.size() == 1 ? "" : "es");
    } else {
      std::snprintf(label, sizeof label, "idle");
    }
    double gap = 0;
    for (const Result& r : runs) gap = std::max(gap, r.longestGap);
    std::printf("intake from a server that stops reading, %-28s %6.1f MB/s  (%.2f s, CPU %.0f ms a MB, longest "
                "pause %.0f ms)%s\n",
                label, mb / m.seconds, m.seconds, 1000.0 * m.cpuSeconds / mb, 1000.0 * gap,
                std::all_of(runs.begin(), runs.end(), [](const Result& r) { return r.whole; }) ? "" : "  NOT WHOLE");
  }
  client.DestroyWindow();
  parent.DestroyWindow();
  return status;
}
