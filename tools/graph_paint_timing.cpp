// Times the whole paint of a trend graph window of 1280 x 1024 pixels under
// the real GDI (Wine on this machine): the graph model's work, the GDI
// rendering into the memory picture and the one copy to the window, through
// a real WM_PAINT. Prints the figures; it checks nothing (not a test).
//
//   wine graph_paint_timing.exe [paints per case]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "Wnd.h"
#include "device/records.h"
#include "device/sample_store.h"
#include "graph/GraphWnd.h"

namespace {

double Ms(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) {
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

struct Figures {
  double median, p95, max;
};

Figures Summarise(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 95 / 100)], t.back()};
}

class Host : public fw::CWnd {};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int paints = argc > 1 ? std::max(10, _wtoi(argv[1])) : 200;
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring ini = std::wstring(temp) + L"lumo-graph-timing.ini";
  ::DeleteFileW(ini.c_str());
  if (!fw::CWnd::RegisterClass(L"lumo.graph.timing")) return 1;
  Host host;
  // The graph fills a 1280 x 1024 client, as on this machine's screen.
  RECT frame{0, 0, 1280, 1024};
  ::AdjustWindowRect(&frame, WS_POPUP, FALSE);
  if (!host.CreateEx(0, L"lumo.graph.timing", L"graph timing", WS_POPUP | WS_VISIBLE, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top, nullptr, nullptr))
    return 1;
  LARGE_INTEGER freq;
  ::QueryPerformanceFrequency(&freq);
  std::printf("whole paint of a 1280 x 1024 PSV graph (model + GDI + copy), %d paints per case\n", paints);
  std::printf("%10s  %10s  %10s  %10s  %12s\n", "samples", "median ms", "p95 ms", "max ms", "model+GDI ms");
  for (const uint32_t n : {1000u, 100000u, 1000000u}) {
    core::SampleStore store;
    core::SampleRecord r;
    for (uint32_t i = 1; i <= n; ++i) {
      // A wavy process value and a stepped set value, both inside the axis.
      r.presentValue = static_cast<int16_t>(4000 + (i * 37) % 6000);
      r.setValue = static_cast<int16_t>(i / 500 % 2 ? 8000 : 3000);
      store.Append(r);
    }
    CGraphWnd graph(&store, core::GraphKind::PSV, 0, ini);
    const RECT rc{0, 0, 1280, 1024};
    if (!graph.Create(&host, rc, 1100)) return 1;
    graph.SetSampleCount(n);
    ::UpdateWindow(graph.m_hWnd);  // the first paint makes the slider, pens and fonts
    std::vector<double> whole, direct;
    for (int i = 0; i < paints; ++i) {
      // Looking back now and then, as a user dragging would.
      graph.SetScrollOffset(i % 4 == 3 ? -static_cast<int32_t>(n / 3) : 0);
      LARGE_INTEGER a, b;
      ::QueryPerformanceCounter(&a);
      ::RedrawWindow(graph.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      ::GdiFlush();
      ::QueryPerformanceCounter(&b);
      whole.push_back(Ms(a, b, freq));
    }
    // The same work without the window: into a memory picture only.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 1280, 1024);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    for (int i = 0; i < paints; ++i) {
      LARGE_INTEGER a, b;
      ::QueryPerformanceCounter(&a);
      graph.PaintTo(mem, 1280, 1024);
      ::GdiFlush();
      ::QueryPerformanceCounter(&b);
      direct.push_back(Ms(a, b, freq));
    }
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    const Figures w = Summarise(whole), d = Summarise(direct);
    std::printf("%10u  %10.2f  %10.2f  %10.2f  %12.2f\n", n, w.median, w.p95, w.max, d.median);
    std::fflush(stdout);
    graph.DestroyWindow();
  }
  host.DestroyWindow();
  ::DeleteFileW(ini.c_str());
  return 0;
}
