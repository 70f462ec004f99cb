// The trend graph window under Wine: what a paint puts into a memory
// picture, the settings file through the system's profile functions, the
// slider, the wheel, the two graphs of a view following each other, a
// resize that must leave the scroll position alone, and the context menu
// tracked for real with its command coming back to the graph.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Wnd.h"
#include "device/DeviceFormView.h"
#include "device/records.h"
#include "device/sample_store.h"
#include "graph/GraphMessages.h"
#include "graph/GraphWnd.h"
#include "graph/graph_settings.h"
#include "skin_test_util.h"
#include "win_test_files.h"

namespace {

using core::GraphKind;

// A picture to paint a graph into and read back.
class Picture : public skintest::Surface {
public:
  Picture(int w, int h) : Surface(w, h, RGB(0, 0, 0)) {}
  // Rows of column x that hold colour c.
  std::vector<int> RowsOf(int x, COLORREF c) const {
    std::vector<int> rows;
    for (int y = 0; y < Height(); ++y)
      if (At(x, y) == c) rows.push_back(y);
    return rows;
  }
};

// A plain window to hold graphs; it records the scroll reports and commands
// that reach it.
class HostWnd : public fw::CWnd {
public:
  std::vector<std::pair<WPARAM, LPARAM>> scrolled;
  std::vector<WPARAM> commands;

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_GRAPH_SCROLLED) {
      scrolled.push_back({w, l});
      return 0;
    }
    if (msg == WM_COMMAND) commands.push_back(w);
    return CWnd::WindowProc(msg, w, l);
  }
};

// A device window's view with two graphs over one store, their settings in
// the test's folder.
class TestView : public CDeviceFormView {
public:
  TestView(const core::SampleStore* store, std::wstring ini)
      : CDeviceFormView(1, 0x0101, 3), m_store(store), m_ini(std::move(ini)) {}
  void CreateGraphs() override {
    m_pStore = m_store;
    const GraphKind kinds[2] = {GraphKind::PSV, GraphKind::HEATING};
    for (uint16_t i = 0; i < 2; ++i) {
      auto graph = std::make_unique<CGraphWnd>(m_store, kinds[i], i, m_ini);
      const RECT none{0, 0, 0, 0};
      if (graph->Create(this, none, kFirstGraphId + i)) m_pGraph[i] = std::move(graph);
    }
    m_nGraphCount = 2;
    LayoutGraphs();
  }
  int scrolledSeen = 0;

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_GRAPH_SCROLLED) ++scrolledSeen;
    return CDeviceFormView::WindowProc(msg, w, l);
  }
  void PostNcDestroy() override {}  // the test owns the object

private:
  const core::SampleStore* m_store;
  std::wstring m_ini;
};

void Fill(core::SampleStore& store, uint32_t count, int16_t pv, int16_t sv, uint8_t heating = 0) {
  core::SampleRecord r;
  r.presentValue = pv;
  r.setValue = sv;
  r.heating = heating;
  for (uint32_t i = 0; i < count; ++i) store.Append(r);
}

class GraphWindow : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = MakeTestDir(L"lumo-graph-");
    ASSERT_FALSE(m_dir.empty());
    m_ini = m_dir + L"GraphSetup.ini";
    ASSERT_TRUE(fw::CWnd::RegisterClass(L"lumo.graph.host"));
    // Room for a 1000 x 500 graph and for a view's pair as wide as a screen.
    ASSERT_TRUE(m_host.CreateEx(0, L"lumo.graph.host", L"graph host", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 700, nullptr,
                                nullptr));
  }
  void TearDown() override {
    m_host.DestroyWindow();
    RemoveTree(m_dir);
  }
  // A graph of kind over store in the host, client w x h.
  std::unique_ptr<CGraphWnd> MakeGraph(GraphKind kind, int w = 1000, int h = 500, uint16_t position = 0) {
    auto g = std::make_unique<CGraphWnd>(&m_store, kind, position, m_ini);
    const RECT rc{0, 0, w, h};
    if (!g->Create(&m_host, rc, 1100 + position)) return nullptr;
    g->SetSampleCount(m_store.Count());
    return g;
  }
  std::wstring m_dir, m_ini;
  core::SampleStore m_store;
  HostWnd m_host;
};

TEST_F(GraphWindow, PaintDrawsBackgroundGridSeriesAxesAndLegend) {
  Fill(m_store, 900, 6500, 10000);  // PV 65.0, SV 100.0
  auto g = MakeGraph(GraphKind::PSV);
  ASSERT_TRUE(g);
  Picture pic(1000, 500);
  g->PaintTo(pic.dc(), 1000, 500);

  EXPECT_EQ(pic.At(5, 470), RGB(115, 123, 145));    // around the plot
  EXPECT_EQ(pic.At(100, 30), RGB(30, 30, 30));      // inside the plot, off the grid
  EXPECT_EQ(pic.At(120, 52), RGB(200, 200, 200));   // the second row line (10 + 42)
  EXPECT_EQ(pic.At(150, 100), RGB(200, 200, 200));  // the column of sample index 120
  // PV 65.0 halfway up 150 .. -20: row 10 + 210; SV 100.0 at 10 + 124.
  const std::vector<int> pv = pic.RowsOf(300, RGB(0, 255, 0));
  ASSERT_FALSE(pv.empty());
  EXPECT_LE(pv.front(), 220);
  EXPECT_GE(pv.back(), 220);
  EXPECT_LE(pv.size(), 3u);  // a 2-pixel pen
  const std::vector<int> sv = pic.RowsOf(300, RGB(255, 50, 50));
  ASSERT_FALSE(sv.empty());
  EXPECT_LE(sv.front(), 134);
  EXPECT_GE(sv.back(), 134);
  // The newest sample ends the line at x 929; nothing right of it.
  EXPECT_FALSE(pic.RowsOf(928, RGB(0, 255, 0)).empty());
  EXPECT_TRUE(pic.RowsOf(935, RGB(0, 255, 0)).empty());
  // The axes in white over the plot's left and bottom edges.
  EXPECT_EQ(pic.At(90, 300), RGB(255, 255, 255));
  EXPECT_EQ(pic.At(500, 430), RGB(255, 255, 255));
  // The legend's title bar lightens the frame; its body the dark plot.
  const COLORREF title = pic.At(900, 2);
  EXPECT_GT(GetRValue(title), 115);
  EXPECT_GT(GetBValue(title), 145);
  const COLORREF body = pic.At(895, 55);
  EXPECT_GT(GetRValue(body), 30);
  EXPECT_LT(GetRValue(body), 115);
  // The legend's sample lines in the series colours.
  EXPECT_EQ(pic.At(920, 32), RGB(0, 255, 0));
  EXPECT_EQ(pic.At(920, 48), RGB(255, 50, 50));
  EXPECT_FALSE(g->IsSliderShown());  // 900 samples: no slider yet
}

// What a WM_PAINT puts on the screen is the graph's picture, also when only
// a part is painted, through the picture the graphs share.
TEST_F(GraphWindow, ScreenShowsThePictureAlsoWhenOnlyAPartIsPainted) {
  Fill(m_store, 900, 6500, 10000);
  auto g = MakeGraph(GraphKind::PSV);
  auto other = MakeGraph(GraphKind::HEATING, 1000, 500, 1);
  ASSERT_TRUE(g && other);
  ::UpdateWindow(other->m_hWnd);  // its picture is left in the shared one
  other->ShowWindow(SW_HIDE);
  ::RedrawWindow(g->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const auto screen = [&g](Picture& pic) {
    HDC dc = ::GetDC(g->m_hWnd);
    ::BitBlt(pic.dc(), 0, 0, pic.Width(), pic.Height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(g->m_hWnd, dc);
  };
  const auto differences = [](const Picture& a, const Picture& b, const RECT& part) {
    int n = 0;
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  };
  const RECT all{0, 0, 1000, 500};
  Picture before(1000, 500), shown(1000, 500);
  g->PaintTo(before.dc(), 1000, 500);
  screen(shown);
  EXPECT_EQ(differences(shown, before, all), 0);

  // A new sample and a strip to paint: the strip shows it, the rest is left.
  Fill(m_store, 1, 9000, 10000);
  g->SetSampleCount(m_store.Count());
  const RECT strip{850, 0, 1000, 500}, rest{0, 0, 850, 500};
  ::InvalidateRect(g->m_hWnd, &strip, FALSE);
  ::UpdateWindow(g->m_hWnd);
  Picture after(1000, 500);
  g->PaintTo(after.dc(), 1000, 500);
  ASSERT_GT(differences(after, before, strip), 0);
  screen(shown);
  EXPECT_EQ(differences(shown, after, strip), 0);
  EXPECT_EQ(differences(shown, before, rest), 0);
}

TEST_F(GraphWindow, SettingsFileIsWrittenWholeThroughTheProfileFunctions) {
  auto first = std::make_unique<CGraphWnd>(&m_store, GraphKind::RPM_PSV, 0, m_ini);
  // No file: the fixed range went in first, found the file incomplete, and
  // the defaults replaced it (3000); a second window's range sticks.
  EXPECT_EQ(first->ScreenYMax(), 3000.0);
  auto second = std::make_unique<CGraphWnd>(&m_store, GraphKind::RPM_PSV, 0, m_ini);
  EXPECT_EQ(second->ScreenYMax(), 2000.0);
  EXPECT_EQ(second->ScreenYMin(), 0.0);

  // Every default in the order of the tables (blank lines aside).
  RemoveTree(m_dir);
  ASSERT_TRUE(::CreateDirectoryW(m_dir.c_str(), nullptr));
  auto psv = std::make_unique<CGraphWnd>(&m_store, GraphKind::PSV, 0, m_ini);
  std::string file;
  for (const char c : ReadAll(m_ini)) file += c;
  std::string lines;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines += line + "\n";
    start = end + 1;
  }
  std::string expected;
  for (const wchar_t c : core::DefaultSetupText())
    if (c != L'\r') expected += static_cast<char>(c);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(psv->ScreenYMax(), 150.0);
  EXPECT_EQ(psv->ScreenYMin(), -20.0);

  // A reload after an edit that left a key empty stops there, writes nothing.
  ASSERT_TRUE(::WritePrivateProfileStringW(L"PSV", L"Y_MAX_VALUE", L"120", m_ini.c_str()));
  ASSERT_TRUE(::WritePrivateProfileStringW(L"PSV", L"Y_NAME", L"", m_ini.c_str()));
  EXPECT_FALSE(psv->LoadSetup());
  EXPECT_EQ(psv->ScreenYMax(), 120.0);
  wchar_t value[16] = {};
  ::GetPrivateProfileStringW(L"PSV", L"Y_NAME", L"?", value, 16, m_ini.c_str());
  EXPECT_STREQ(value, L"");
}

TEST_F(GraphWindow, SliderShowsPastTheThresholdAndFollowsTheOffset) {
  Fill(m_store, 940, 0, 0);  // W + 100
  auto g = MakeGraph(GraphKind::PSV);
  ASSERT_TRUE(g);
  Picture pic(1000, 500);
  g->PaintTo(pic.dc(), 1000, 500);
  EXPECT_FALSE(g->IsSliderShown());

  Fill(m_store, 1, 0, 0);
  g->SetSampleCount(941);
  g->PaintTo(pic.dc(), 1000, 500);
  ASSERT_TRUE(g->IsSliderShown());
  RECT rc;
  ::GetWindowRect(g->Slider().m_hWnd, &rc);
  ::MapWindowPoints(nullptr, g->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.left, 90);
  EXPECT_EQ(rc.top, 447);
  EXPECT_EQ(rc.right, 990);
  EXPECT_EQ(rc.bottom, 457);
  // Following the newest: the 9-pixel thumb at the right end of the bar.
  EXPECT_EQ(g->Slider().ThumbWidth, 9);
  EXPECT_EQ(pic.At(985, 451), CSliderWnd::kThumbColour);
  EXPECT_EQ(pic.At(500, 451), CSliderWnd::kTrackColour);

  // The slider's left end shows the oldest window, and the thumb goes there.
  ::SendMessageW(g->m_hWnd, WM_SLIDER_MOVED, 0, 0);
  g->PaintTo(pic.dc(), 1000, 500);
  EXPECT_EQ(g->Model().Span.first, 1);
  EXPECT_EQ(pic.At(92, 451), CSliderWnd::kThumbColour);
  ASSERT_EQ(m_host.scrolled.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(m_host.scrolled[0].second), -941);

  g->SetSampleCount(900);
  g->PaintTo(pic.dc(), 1000, 500);
  EXPECT_FALSE(g->IsSliderShown());
}

// The cursor line is of the readout's colour: where it crosses the readout's
// text, the text stands on the plot's colour and the line stops at it.
TEST_F(GraphWindow, CursorLineStopsAtTheReadoutItCrosses) {
  Fill(m_store, 900, 2920, 3700);
  auto g = MakeGraph(GraphKind::PSV);
  ASSERT_TRUE(g);
  const COLORREF cursor = RGB(255, 255, 0), plot = RGB(30, 30, 30);
  Picture first(1000, 500);
  g->PaintTo(first.dc(), 1000, 500);  // a press is judged on the laid-out plot
  for (const int x : {108, 140, 200, 300}) {  // under "PV", "29.2", "SV", "Time"
    ::SendMessageW(g->m_hWnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, 200));
    ASSERT_EQ(g->Model().CursorX, x);
    Picture pic(1000, 500);
    g->PaintTo(pic.dc(), 1000, 500);
    EXPECT_EQ(pic.At(x, 200), cursor) << x;  // the line below the text
    // No column of the 2-pixel line runs unbroken through the text's rows.
    for (int c = x - 1; c <= x + 1; ++c) {
      int lit = 0, back = 0;
      for (int y = 11; y <= 22; ++y) {
        lit += pic.At(c, y) == cursor;
        back += pic.At(c, y) == plot;
      }
      EXPECT_LT(lit, 12) << "column " << c;
      EXPECT_GT(back, 0) << "column " << c;
    }
  }
}

TEST_F(GraphWindow, WheelZoomsAxesThatMayMove) {
  auto psv = MakeGraph(GraphKind::PSV);
  ASSERT_TRUE(psv);
  ::SendMessageW(psv->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(500, 200));
  EXPECT_EQ(psv->ScreenYMax(), 116.0);
  EXPECT_EQ(psv->ScreenYMin(), 14.0);
  // Turned back: a fifth of 102 out, kept whole.
  ::SendMessageW(psv->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(500, 200));
  EXPECT_EQ(psv->ScreenYMax(), 136.0);
  EXPECT_EQ(psv->ScreenYMin(), -6.0);
  auto heating = MakeGraph(GraphKind::HEATING, 1000, 200, 1);
  ASSERT_TRUE(heating);
  ::SendMessageW(heating->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(500, 100));
  EXPECT_EQ(heating->ScreenYMax(), 100.0);  // HEATING's axis stays
}

class GraphPair : public GraphWindow {
protected:
  void SetUp() override {
    GraphWindow::SetUp();
    if (HasFatalFailure()) return;
    Fill(m_store, 10000, 2500, 3000, 60);
    m_view = std::make_unique<TestView>(&m_store, m_ini);
    ASSERT_TRUE(m_view->Create(&m_host));
    m_view->CreateGraphs();
    m_view->OnSamplesLoaded();
    upper = m_view->GetGraph(0);
    lower = m_view->GetGraph(1);
    ASSERT_TRUE(upper && lower);
  }
  void TearDown() override {
    if (m_view && m_view->m_hWnd) m_view->DestroyWindow();
    m_view.reset();
    GraphWindow::TearDown();
  }
  void PaintAll() { ::RedrawWindow(m_view->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }
  std::unique_ptr<TestView> m_view;
  CGraphWnd* upper = nullptr;
  CGraphWnd* lower = nullptr;
};

TEST_F(GraphPair, EachScrollMovesThePartner) {
  PaintAll();
  // The position command of the upper graph: both a tenth back.
  ::SendMessageW(upper->m_hWnd, WM_COMMAND, CGraphWnd::ID_BACKWARD, 0);
  EXPECT_EQ(upper->ScrollOffset(), -1000);
  EXPECT_EQ(lower->ScrollOffset(), -1000);

  // A drag in the lower graph, 30 pixels right: both 30 samples further back.
  ::SendMessageW(lower->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 100));
  ::SendMessageW(lower->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(530, 100));
  ::SendMessageW(lower->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(530, 100));
  EXPECT_EQ(lower->ScrollOffset(), -1030);
  EXPECT_EQ(upper->ScrollOffset(), -1030);
  EXPECT_EQ(::GetCapture(), nullptr);

  // The wheel reaches the view (it holds the focus) and goes to the graph
  // under the pointer.
  RECT rc;
  ::GetWindowRect(upper->m_hWnd, &rc);
  ::SendMessageW(m_view->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(rc.left + 300, rc.top + 100));
  EXPECT_EQ(upper->ScreenYMax(), 116.0);

  // The upper graph's slider at its right end: both follow the newest again.
  PaintAll();
  ASSERT_TRUE(upper->IsSliderShown());
  ::SendMessageW(upper->m_hWnd, WM_SLIDER_MOVED, 99, 0);
  EXPECT_EQ(upper->ScrollOffset(), 0);
  EXPECT_EQ(lower->ScrollOffset(), 0);
}

TEST_F(GraphPair, ResizeLeavesTheScrollPositionAlone) {
  // The sliders are made in a narrow view; then the view grows past that
  // width and shrinks again. The graphs' own paints move and size the
  // sliders, and each sized slider reports its thumb: none of that is the
  // user scrolling.
  ::MoveWindow(m_view->m_hWnd, 0, 0, 600, 500, TRUE);
  PaintAll();
  ASSERT_TRUE(upper->IsSliderShown());
  const int before = m_view->scrolledSeen;
  for (const SIZE size : {SIZE{1280, 700}, SIZE{700, 600}, SIZE{1100, 650}}) {
    ::MoveWindow(m_view->m_hWnd, 0, 0, size.cx, size.cy, TRUE);
    PaintAll();
    EXPECT_EQ(upper->ScrollOffset(), 0) << size.cx;
    EXPECT_EQ(lower->ScrollOffset(), 0) << size.cx;
  }
  EXPECT_EQ(m_view->scrolledSeen, before);

  // A graph that looks back keeps its distance from the newest sample.
  ::SendMessageW(upper->m_hWnd, WM_COMMAND, CGraphWnd::ID_BACKWARD, 0);
  PaintAll();
  const int seen = m_view->scrolledSeen;
  ::MoveWindow(m_view->m_hWnd, 0, 0, 1280, 700, TRUE);
  PaintAll();
  EXPECT_EQ(upper->ScrollOffset(), -1000);
  EXPECT_EQ(lower->ScrollOffset(), -1000);
  EXPECT_EQ(m_view->scrolledSeen, seen);
}

// A graph no one can see is not painted for each sample, and shows the
// newest samples as soon as it can be seen again, whichever way it was out
// of sight. The view sits in a frame as in the main window, where sibling
// frames clip each other.
TEST_F(GraphPair, GraphOutOfSightPaintsNothingPerSampleAndCatchesUpWhenShown) {
  fw::CWnd frame, cover;
  ASSERT_TRUE(fw::CWnd::RegisterClass(L"lumo.graph.frame"));
  const DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  ASSERT_TRUE(frame.CreateEx(0, L"lumo.graph.frame", L"", childStyle, 0, 0, 1280, 700, m_host.m_hWnd, nullptr));
  ::SetParent(m_view->m_hWnd, frame.m_hWnd);
  PaintAll();
  const auto newSample = [this] {
    Fill(m_store, 1, 2600, 3000, 60);
    m_view->OnNewSample();
    skintest::Pump(50);
  };
  newSample();
  EXPECT_EQ(upper->PaintedSampleCount(), m_store.Count());
  EXPECT_EQ(lower->PaintedSampleCount(), m_store.Count());

  struct Case {
    const char* name;
    std::function<void()> hide, show;
  };
  const Case cases[] = {
      {"hidden", [&] { m_host.ShowWindow(SW_HIDE); }, [&] { m_host.ShowWindow(SW_SHOWNA); }},
      {"minimised", [&] { m_host.ShowWindow(SW_MINIMIZE); }, [&] { m_host.ShowWindow(SW_RESTORE); }},
      {"covered by a sibling frame",
       [&] {
         cover.CreateEx(0, L"lumo.graph.frame", L"", childStyle, 0, 0, 1280, 700, m_host.m_hWnd, nullptr);
         ::SetWindowPos(cover.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
       },
       [&] { cover.DestroyWindow(); }},
  };
  for (const Case& c : cases) {
    c.hide();
    skintest::Pump(100);
    EXPECT_FALSE(fw::HasVisiblePart(upper->m_hWnd)) << c.name;
    const unsigned upperPaints = upper->PaintCount(), lowerPaints = lower->PaintCount();
    for (int i = 0; i < 3; ++i) newSample();
    EXPECT_EQ(upper->PaintCount(), upperPaints) << c.name;
    EXPECT_EQ(lower->PaintCount(), lowerPaints) << c.name;
    EXPECT_EQ(upper->SampleCount(), m_store.Count()) << c.name;

    c.show();
    EXPECT_TRUE(skintest::PumpUntil([&] {
      return upper->PaintedSampleCount() == m_store.Count() && lower->PaintedSampleCount() == m_store.Count();
    })) << c.name;
    EXPECT_TRUE(fw::HasVisiblePart(upper->m_hWnd)) << c.name;
    // Seen again: each sample is painted once more.
    const unsigned seen = upper->PaintCount();
    newSample();
    EXPECT_EQ(upper->PaintCount(), seen + 1) << c.name;
  }
  ::SetParent(m_view->m_hWnd, m_host.m_hWnd);
}

// Every paint of every graph draws into one kept picture: it is made again
// only when a paint needs a larger one.
TEST_F(GraphPair, PaintsReuseOnePicture) {
  PaintAll();
  const unsigned made = CGraphWnd::PaintBuffer().BitmapsMade();
  for (int i = 0; i < 3; ++i) {
    Fill(m_store, 1, 2600, 3000, 60);
    m_view->OnNewSample();
    PaintAll();
  }
  EXPECT_EQ(CGraphWnd::PaintBuffer().BitmapsMade(), made);
  EXPECT_GE(CGraphWnd::PaintBuffer().Width(), 1280);

  fw::CPaintBuffer buffer;
  HDC screen = ::GetDC(nullptr);
  HDC first = buffer.Prepare(screen, 100, 50);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(buffer.Prepare(screen, 80, 40), first);  // smaller: the same picture
  EXPECT_EQ(buffer.BitmapsMade(), 1u);
  EXPECT_NE(buffer.Prepare(screen, 120, 30), nullptr);  // wider: a new one, as high as before
  EXPECT_EQ(buffer.BitmapsMade(), 2u);
  EXPECT_EQ(buffer.Width(), 120);
  EXPECT_EQ(buffer.Height(), 50);
  ::ReleaseDC(nullptr, screen);
}

// While the context menu is open: open the first submenu, choose its first
// entry. A last timer closes the menu whatever happens.
int g_menuTicks = 0;
HWND g_menuGraph = nullptr;
bool g_menuWasOpen = false;
void CALLBACK DriveGraphMenu(HWND owner, UINT, UINT_PTR id, DWORD) {
  auto* graph = static_cast<CGraphWnd*>(fw::CWnd::FromHandle(g_menuGraph));
  g_menuWasOpen = g_menuWasOpen || (graph && graph->IsContextMenuOpen());
  const WPARAM keys[] = {VK_DOWN, VK_RIGHT, VK_RETURN};
  if (g_menuTicks < 3) {
    ::PostMessageW(owner, WM_KEYDOWN, keys[g_menuTicks], 0);
    ++g_menuTicks;
  } else {
    ::KillTimer(owner, id);
  }
}

void CALLBACK EndGraphMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

TEST_F(GraphPair, MenuCommandComesBackToTheGraphNotToItsParents) {
  PaintAll();
  ::SetForegroundWindow(m_host.m_hWnd);
  g_menuTicks = 0;
  g_menuGraph = upper->m_hWnd;
  g_menuWasOpen = false;
  const UINT_PTR drive = ::SetTimer(upper->m_hWnd, 77, 250, &DriveGraphMenu);
  ASSERT_NE(drive, 0u);
  const UINT_PTR guard = ::SetTimer(nullptr, 0, 6000, &EndGraphMenu);
  // A right press hides the cursor and opens the menu at the press; the
  // handler returns once the menu is done.
  ::SendMessageW(upper->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 200));
  ::KillTimer(upper->m_hWnd, 77);
  ::KillTimer(nullptr, guard);
  EXPECT_TRUE(g_menuWasOpen);
  EXPECT_FALSE(upper->IsContextMenuOpen());
  EXPECT_EQ(upper->Model().CursorX, -1);
  // "Position Control" > "Go to the beginning": the oldest window, in both.
  EXPECT_EQ(upper->Model().Span.first, 1);
  EXPECT_EQ(lower->ScrollOffset(), upper->Model().VisibleSamples - 604799);
  // The command went nowhere else: not to the view's parents, where ids
  // 10000.. are the main frame's commands.
  for (const WPARAM w : m_host.commands) EXPECT_NE(LOWORD(w), CGraphWnd::ID_GO_TO_BEGINNING);
}

}  // namespace
