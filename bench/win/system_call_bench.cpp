// What single calls that the poll and paint paths make cost on this system:
// wall time per call over a few thousand calls, on one thread, and the
// thread's own CPU time per call for one that only asks the window server.
// Under Wine most window, timer, message and serial calls are a round trip
// to wineserver each, and that round trip bounds what a poll can cost: read
// these figures beside the load driver's CPU per device and poll.
//
//   wine system_call_bench.exe [calls]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Gdi.h"

namespace {

double NowUs() {
  LARGE_INTEGER f, c;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

double ThreadCpuUs() {
  FILETIME created, exited, kernel, user;
  ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10.0;
}

void Time(const char* name, int calls, const std::function<void()>& call) {
  const double cpu0 = ThreadCpuUs(), t0 = NowUs();
  for (int i = 0; i < calls; ++i) call();
  const double t1 = NowUs(), cpu1 = ThreadCpuUs();
  std::printf("%-46s %9.2f us  (thread CPU %7.2f us)\n", name, (t1 - t0) / calls, (cpu1 - cpu0) / calls);
}

HBITMAP Dib32(int w, int h) { return fw::CreatePaintBitmap(nullptr, w, h); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int calls = argc > 1 ? std::max(100, _wtoi(argv[1])) : 2000;
  HWND wnd = ::CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                               nullptr, nullptr, nullptr);
  if (!wnd) return 1;
  HDC screen = ::GetDC(wnd);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP ddb = ::CreateCompatibleBitmap(screen, 100, 100);
  HBITMAP dib = Dib32(100, 100);
  HBITMAP target = Dib32(100, 100);
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::printf("%d calls each\n", calls);
  Time("SetEvent (one server round trip)", calls, [&] { ::SetEvent(event); });
  Time("GetPropW", calls, [&] { ::GetPropW(wnd, L"bench"); });
  Time("PostMessageW + PeekMessageW", calls, [&] {
    MSG msg;
    ::PostMessageW(wnd, WM_APP, 0, 0);
    ::PeekMessageW(&msg, wnd, WM_APP, WM_APP, PM_REMOVE);
  });
  Time("PeekMessageW, nothing queued", calls, [&] {
    MSG msg;
    ::PeekMessageW(&msg, wnd, WM_APP + 1, WM_APP + 1, PM_REMOVE);
  });
  Time("SetTimer + KillTimer", calls, [&] {
    ::SetTimer(wnd, 5, 1000, nullptr);
    ::KillTimer(wnd, 5);
  });
  Time("InvalidateRect", calls, [&] { ::InvalidateRect(wnd, nullptr, FALSE); });
  Time("GetDCEx + GetClipBox + ReleaseDC", calls, [&] {
    HDC dc = ::GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    RECT box;
    ::GetClipBox(dc, &box);
    ::ReleaseDC(wnd, dc);
  });
  Time("SelectObject of a screen-compatible bitmap", calls, [&] { ::SelectObject(mem, ::SelectObject(mem, ddb)); });
  Time("SelectObject of a 32-bit DIB section", calls, [&] { ::SelectObject(mem, ::SelectObject(mem, dib)); });
  Time("CreateCompatibleBitmap + DeleteObject", calls,
       [&] { ::DeleteObject(::CreateCompatibleBitmap(screen, 100, 100)); });
  Time("CreatePaintBitmap + DeleteObject", calls, [&] { ::DeleteObject(Dib32(100, 100)); });
  HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
  Time("GdiTransparentBlt 40 x 40, DIB to DIB", calls, [&] {
    HGDIOBJ a = ::SelectObject(from, dib), b = ::SelectObject(to, target);
    ::GdiTransparentBlt(to, 0, 0, 40, 40, from, 0, 0, 40, 40, RGB(255, 0, 255));
    ::SelectObject(from, a);
    ::SelectObject(to, b);
  });
  Time("fw::TransparentCopy 40 x 40", calls, [&] {
    fw::TransparentCopy(target, 0, 0, dib, RECT{0, 0, 40, 40}, RGB(255, 0, 255));
  });
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::DeleteObject(ddb);
  ::DeleteObject(dib);
  ::DeleteObject(target);
  ::DeleteDC(mem);
  ::ReleaseDC(wnd, screen);
  ::CloseHandle(event);
  ::DestroyWindow(wnd);
  return 0;
}
