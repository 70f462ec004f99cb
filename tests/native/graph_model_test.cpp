// The trend graph's arithmetic: layout, visible window, value rows, labels,
// polylines, texts, zoom, drag, position commands and the slider.
#include "graph/graph_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graph/graph_settings.h"
#include "ini/ini.h"

namespace {

using core::GraphKind;
using core::GraphModel;
using core::GraphOp;
using core::GraphOpKind;
using core::GraphPart;
using core::GraphSample;
using core::GraphScene;

// Samples 1..count; each made by a function of its number.
class FakeSamples : public core::IGraphSamples {
public:
  FakeSamples(uint32_t count, std::function<GraphSample(uint32_t)> make) : m_count(count), m_make(std::move(make)) {}
  bool Get(uint32_t number, GraphSample& out) const override {
    ++reads;
    if (number < 1 || number > m_count) {
      return false;
    }
    out = m_make(number);
    return true;
  }
  mutable size_t reads = 0;

private:
  uint32_t m_count;
  std::function<GraphSample(uint32_t)> m_make;
};

GraphSample Pv(int16_t pv, int16_t sv = 0) {
  GraphSample s;
  s.presentValue = pv;
  s.setValue = sv;
  return s;
}

// A graph of the kind with the default file loaded.
GraphModel MakeGraph(GraphKind kind, uint32_t samples = 0) {
  MemoryIniStore ini;
  GraphModel g(kind, 0);
  core::LoadSetupForNewWindow(ini, false, kind, g.Settings);
  g.SampleCount = samples;
  return g;
}

std::vector<const GraphOp*> OpsOf(const GraphScene& scene, GraphPart part) {
  std::vector<const GraphOp*> out;
  for (const GraphOp& op : scene.ops) {
    if (op.part == part) {
      out.push_back(&op);
    }
  }
  return out;
}

std::vector<std::wstring> TextsOf(const GraphScene& scene, GraphPart part) {
  std::vector<std::wstring> out;
  for (const GraphOp* op : OpsOf(scene, part)) {
    out.push_back(op->text);
  }
  return out;
}

const core::GraphPaintContext kCelsius{0, 1000};

TEST(GraphLayout, SizesAndSplitCounts) {
  struct Case {
    int cw, ch;
    uint16_t split;
    int w, h, rowH, plotHeight, W;
  } cases[] = {
      {1000, 500, 10, 990, 464, 42, 420, 840},
      {1000, 500, 5, 990, 464, 77, 385, 840},
      {1000, 500, 0, 990, 464, 232, 232, 840},  // 0 taken as 1
      {1000, 500, 11, 990, 464, 42, 420, 840},  // 11 taken as 10
      {1000, 500, 65535, 990, 464, 42, 420, 840},
      {1000, 500, 4, 990, 464, 92, 460, 840},  // 4 draws 5 rows
      {1000, 500, 7, 990, 464, 42, 420, 840},  // 7 draws the 10 rows of 10
      {100, 40, 10, 90, 4, 0, 0, 0},           // smaller than the margins
      {0, 0, 10, 0, 0, 0, 0, 0},
      {-50, -50, 10, 0, 0, 0, 0, 0},
      {100000, 100000, 10, 32757, 32731, 2975, 29750, 32607},  // sizes beyond GDI's range are cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    const core::GraphLayout L = core::ComputeGraphLayout(c.cw, c.ch, c.split);
    EXPECT_EQ(L.w, c.w);
    EXPECT_EQ(L.h, c.h);
    EXPECT_EQ(L.rowH, c.rowH);
    EXPECT_EQ(L.plotHeight, c.plotHeight);
    EXPECT_EQ(L.plotBottom, 10 + c.plotHeight);
    EXPECT_EQ(L.visibleSamples, c.W);
  }
}

TEST(GraphLayout, VisibleWindowRule) {
  struct Case {
    uint32_t n;
    int32_t off;
    int64_t first, last;
    int32_t offAfter;
    bool scrolled;
  } cases[] = {
      {900, 0, 61, 900, 0, true},          // following the newest
      {900, 5, 61, 900, 0, true},          // above 0: the newest
      {900, -30, 31, 870, -30, true},      // looking back
      {900, -100000, 1, 840, -60, false},  // far back: the oldest window
      {500, -200, 1, 500, 0, false},       // everything fits
      {0, 0, 1, 0, 0, false},
      {840, 0, 1, 840, 0, false},
      {841, 0, 2, 841, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    const core::GraphSpan s = core::ResolveVisibleWindow(c.n, c.off, 840);
    EXPECT_EQ(s.first, c.first);
    EXPECT_EQ(s.last, c.last);
    EXPECT_EQ(s.offset, c.offAfter);
    EXPECT_EQ(s.scrolled, c.scrolled);
  }
}

TEST(GraphLayout, ValueToRow) {
  struct Case {
    double value, yMax, yMin;
    int plotHeight, row;
  } cases[] = {
      {150, 150, -20, 420, 0},
      {-20, 150, -20, 420, 420},
      {65, 150, -20, 420, 210},
      {200, 150, -20, 420, 0},
      {-100, 150, -20, 420, 420},
      {64.9, 150, -20, 420, 211},
      // An empty range: above the value on the top edge, the rest on the bottom.
      {60, 50, 50, 420, 0},
      {50, 50, 50, 420, 420},
      {40, 50, 50, 420, 420},
      // An inverted range draws upside down, still inside the plot.
      {150, -20, 150, 420, 420},
      {-20, -20, 150, 420, 0},
      {1e300, 1, 0, 420, 0},
      {5, 150, -20, 0, 0},
      {5, 150, -20, -5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::GraphValueToY(c.value, c.yMax, c.yMin, c.plotHeight), c.row) << "case " << (&c - cases);
  }
}

TEST(GraphPaint, DefaultTemperatureGraphOnAThousandByFiveHundred) {
  GraphModel g = MakeGraph(GraphKind::PSV, 900);
  FakeSamples samples(900, [](uint32_t n) { return Pv(static_cast<int16_t>(n), 0); });
  const GraphScene scene = g.Paint(samples, 1000, 500, kCelsius);

  EXPECT_EQ(g.PlotHeight, 420);
  EXPECT_EQ(g.VisibleSamples, 840);
  const GraphOp* plot = OpsOf(scene, GraphPart::PlotArea).at(0);
  EXPECT_EQ(plot->rect.left, 90);
  EXPECT_EQ(plot->rect.top, 10);
  EXPECT_EQ(plot->rect.right, 990);
  EXPECT_EQ(plot->rect.bottom, 430);

  const std::vector<std::wstring> rows = {L"150.0", L"133.0", L"116.0", L"99.0", L"82.0", L"65.0",
                                          L"48.0",  L"31.0",  L"14.0",  L"-3.0", L"-20.0"};
  EXPECT_EQ(TextsOf(scene, GraphPart::RowLabel), rows);
  EXPECT_EQ(OpsOf(scene, GraphPart::GridRow).back()->points[0].y, 430);

  // Samples 61..900 at x 90..929; bottom labels 60 at x 90 ... 900 at 930.
  const std::vector<const GraphOp*> labels = OpsOf(scene, GraphPart::ColumnLabel);
  ASSERT_EQ(labels.size(), 15u);
  EXPECT_EQ(labels.front()->text, L"60");
  EXPECT_EQ(labels.front()->rect.left, 70);
  EXPECT_EQ(labels.back()->text, L"900");
  EXPECT_EQ(labels.back()->rect.left, 910);
  EXPECT_EQ(labels.front()->font.points, 8);

  const GraphOp* pv = OpsOf(scene, GraphPart::Series0).at(0);
  ASSERT_EQ(pv->points.size(), 840u);
  EXPECT_EQ(pv->points.front().x, 90);
  EXPECT_EQ(pv->points.back().x, 929);
  EXPECT_EQ(g.DataMin, 0.61);
  EXPECT_EQ(g.DataMax, 9.0);

  EXPECT_EQ(TextsOf(scene, GraphPart::YTitle), std::vector<std::wstring>{L"Temp. [C]"});
  EXPECT_EQ(TextsOf(scene, GraphPart::Header), std::vector<std::wstring>{L"PV : 9.0  Total Running Time : 0:14:59"});
  EXPECT_EQ(OpsOf(scene, GraphPart::Header).at(0)->rect.top, 458);
  // The set value is drawn first, under the process value.
  EXPECT_LT(OpsOf(scene, GraphPart::Series1).at(0), OpsOf(scene, GraphPart::Series0).at(0));
  EXPECT_EQ(scene.slider.action, core::GraphSliderPlan::Action::Leave);
}

TEST(GraphPaint, OneSamplePerColumnReadsAtMostTheColumns) {
  // More samples than columns: the newest 840, one per column, each at the
  // row of its own value; looking back runs on through the 60-column margin.
  GraphModel g = MakeGraph(GraphKind::RPM_PSV, 5000);
  g.SetRange(5000, 0);
  FakeSamples samples(5000, [](uint32_t n) { return Pv(static_cast<int16_t>(n)); });
  GraphScene scene = g.Paint(samples, 1000, 500, kCelsius);
  const GraphOp* pv = OpsOf(scene, GraphPart::Series0).at(0);
  ASSERT_EQ(pv->points.size(), 840u);
  for (size_t i = 0; i < pv->points.size(); ++i) {
    EXPECT_EQ(pv->points[i].x, 90 + static_cast<int>(i));
    EXPECT_EQ(pv->points[i].y, 10 + g.ValueToY1(4161.0 + i));
  }

  g.ScrollOffset = -1000;
  samples.reads = 0;
  scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(OpsOf(scene, GraphPart::Series0).at(0)->points.size(), 901u);
  EXPECT_EQ(OpsOf(scene, GraphPart::Series0).at(0)->points.back().x, 990);
  EXPECT_LE(samples.reads, 2u * 901u + 2u);  // two series, the header, no readout
}

TEST(GraphPaint, EmptyRangeAndSingleSampleStayDefined) {
  GraphModel g = MakeGraph(GraphKind::PSV, 1);
  g.SetRange(50, 50);
  FakeSamples samples(1, [](uint32_t) { return Pv(5000, 4000); });
  GraphScene scene = g.Paint(samples, 1000, 500, kCelsius);
  for (const std::wstring& t : TextsOf(scene, GraphPart::RowLabel)) {
    EXPECT_EQ(t, L"50.0");
  }
  const GraphOp* pv = OpsOf(scene, GraphPart::Series0).at(0);
  ASSERT_EQ(pv->points.size(), 1u);  // a lone point draws nothing
  EXPECT_EQ(pv->points[0].y, 10 + 420);
  EXPECT_EQ(g.DataMax, 50.0);
  EXPECT_EQ(g.DataMin, 50.0);

  // Zooming an empty range changes nothing; automatic zoom opens it.
  g.ZoomIn();
  g.ZoomOut();
  EXPECT_EQ(g.Settings.ScreenYMax, 50.0);
  EXPECT_EQ(g.Settings.ScreenYMin, 50.0);
  g.StartAutoZoom();
  g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(g.Settings.ScreenYMax, 70.0);
  EXPECT_EQ(g.Settings.PageYMin, 30.0);

  // No samples at all: no series, no header; a tiny client draws no rows.
  GraphModel empty = MakeGraph(GraphKind::PSV, 0);
  FakeSamples none(0, [](uint32_t) { return GraphSample(); });
  scene = empty.Paint(none, 40, 20, kCelsius);
  EXPECT_TRUE(OpsOf(scene, GraphPart::Series0).empty());
  EXPECT_TRUE(OpsOf(scene, GraphPart::Header).empty());
  EXPECT_TRUE(OpsOf(scene, GraphPart::RowLabel).empty());
}

TEST(GraphPaint, EverySplitCountDrawsItsRowsAndLabels) {
  // Worked by hand for a 1000 x 500 client (h = 464) and the range 2520..0
  // (one label step k is 252): rowH = 464 / (n + 1), rows = 10 / (10 / n)
  // (n taken as 10 where rows x rowH would pass h),
  // a row line at 10 + r x rowH for every r with r x rowH <= h - rowH,
  // labelled 2520 - 252 x k with k = r x (100 / n) / 10.
  struct Case {
    uint16_t split;
    int rowH, plotHeight;
    std::vector<int> k;  // per drawn row line
  } cases[] = {
      {1, 232, 232, {0, 10}},
      {2, 154, 308, {0, 5, 10}},
      {3, 116, 348, {0, 3, 6, 9}},
      {4, 92, 460, {0, 2, 5, 7, 10}},
      {5, 77, 385, {0, 2, 4, 6, 8, 10}},
      // 6 to 8 would draw ten rows of h / (n + 1), past the window's
      // bottom: they are laid out as the ten rows they draw.
      {6, 42, 420, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {7, 42, 420, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {8, 42, 420, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {9, 46, 460, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {10, 42, 420, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("split " + std::to_string(c.split));
    GraphModel g = MakeGraph(GraphKind::RPM, 0);
    g.Settings.Y_SPLIT_COUNT = c.split;
    g.SetRange(2520, 0);
    FakeSamples none(0, [](uint32_t) { return GraphSample(); });
    const GraphScene scene = g.Paint(none, 1000, 500, kCelsius);
    EXPECT_EQ(g.Layout.rowH, c.rowH);
    EXPECT_EQ(g.PlotHeight, c.plotHeight);
    const GraphOp* axis = OpsOf(scene, GraphPart::Axis).at(0);
    EXPECT_EQ(axis->points[1].y, 10 + c.plotHeight);  // the Y axis ends at the plot's bottom
    const std::vector<const GraphOp*> rows = OpsOf(scene, GraphPart::GridRow);
    const std::vector<std::wstring> labels = TextsOf(scene, GraphPart::RowLabel);
    ASSERT_EQ(rows.size(), c.k.size());
    std::vector<std::wstring> expected;
    for (size_t r = 0; r < c.k.size(); ++r) {
      EXPECT_EQ(rows[r]->points[0].y, 10 + static_cast<int>(r) * c.rowH);
      expected.push_back(std::to_wstring(2520 - 252 * c.k[r]));
    }
    EXPECT_EQ(labels, expected);
  }
}

TEST(GraphValues, PerKindAndScale) {
  GraphSample s;
  s.presentValue = 2500;
  s.setValue = -1234;
  s.heating = 119;
  s.familyValue = 0xFFF6;  // -10 as signed 16 bits
  struct Case {
    GraphKind kind;
    int series;
    uint16_t scale;
    double value;
    const wchar_t* shown;
  } cases[] = {
      {GraphKind::PSV, 0, 0, 25.0, L"25.0"},     {GraphKind::PSV, 1, 0, -12.34, L"-12.3"},
      {GraphKind::PSV, 0, 1, 77.0, L"77.0"},     {GraphKind::PSV, 0, 2, 0.0, L"0.0"},
      {GraphKind::RPM_PSV, 0, 1, 2500, L"2500"}, {GraphKind::RPM_PSV, 1, 0, -1234, L"-1234"},
      {GraphKind::PV, 0, 0, 25.0, L"25.0"},      {GraphKind::SV, 0, 0, -12.34, L"-12.3"},
      {GraphKind::HEATING, 0, 0, 99, L"99"},     {GraphKind::RPM, 0, 0, -10, L"-10"},
      {GraphKind::TORQUE, 0, 0, -1.0, L"-1.0"},  {GraphKind::POWER, 0, 0, -10, L"-10"},
      {GraphKind::HEATING, 1, 0, 0.0, L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    const double v = core::GraphSeriesValue(c.kind, c.series, s, c.scale);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_EQ(core::FormatReadoutValue(c.kind, v), c.shown);
  }
  s.heating = 120;
  EXPECT_EQ(core::GraphSeriesValue(GraphKind::HEATING, 0, s, 0), 100.0);
  EXPECT_EQ(core::FormatScaleLabel(GraphKind::RPM, 1e9), L"32767");  // whole labels stay 16-bit
  EXPECT_EQ(core::FormatScaleLabel(GraphKind::RPM, -12.9), L"-12");
  EXPECT_EQ(core::FormatElapsed(90061), L"25:01:01");

  struct Title {
    GraphKind kind;
    uint16_t scale;
    const wchar_t* text;
  } titles[] = {
      {GraphKind::PSV, 0, L"Temp. [C]"},     {GraphKind::SV, 1, L"Temp. [F]"},    {GraphKind::PV, 2, L""},
      {GraphKind::HEATING, 0, L"Temp. [%]"}, {GraphKind::POWER, 1, L"Temp. [%]"}, {GraphKind::RPM_PSV, 2, L"Temp."},
      {GraphKind::TORQUE, 0, L"Temp."},
  };
  for (const Title& t : titles) {
    EXPECT_EQ(core::GraphYTitle(t.kind, L"Temp.", t.scale), t.text) << "title " << (&t - titles);
  }
}

TEST(GraphPaint, AutoZoomFitsThePreviousPaint) {
  GraphModel g = MakeGraph(GraphKind::PSV, 3);
  const int16_t pv[] = {2170, 3840, 3000};
  FakeSamples samples(3, [&](uint32_t n) { return Pv(pv[n - 1]); });
  g.Paint(samples, 1000, 500, kCelsius);
  g.StartAutoZoom();
  g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(g.Settings.ScreenYMax, 58.0);
  EXPECT_EQ(g.Settings.ScreenYMin, 1.0);
  EXPECT_EQ(g.Settings.PageYMax, 58.0);
  EXPECT_EQ(g.Settings.PageYMin, 1.0);
}

TEST(GraphPaint, HeaderAndReadoutTexts) {
  GraphModel g = MakeGraph(GraphKind::PSV, 3601);
  FakeSamples samples(3601, [](uint32_t n) {
    GraphSample s = Pv(2500, 3000);
    s.month = 3;
    s.day = 7;
    s.hour = 9;
    s.minute = 5;
    s.second = static_cast<uint8_t>(n % 60);
    return s;
  });
  g.ScrollOffset = -3601;  // the oldest window: samples 1..840
  g.CursorX = 100;         // column 100: sample 11
  GraphScene scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(TextsOf(scene, GraphPart::Header), std::vector<std::wstring>{L"PV : 25.0  Total Running Time : 1:00:00"});
  EXPECT_EQ(TextsOf(scene, GraphPart::Readout),
            std::vector<std::wstring>{L"PV : 25.0   SV : 30.0   Time : 0:00:10 [03-07 9:05:11]"});
  EXPECT_EQ(OpsOf(scene, GraphPart::CursorLine).at(0)->points[1].y, 429);
  // The cursor line, of the readout's colour, stops at the text it crosses.
  const core::GraphOp* readout = OpsOf(scene, GraphPart::Readout).at(0);
  EXPECT_TRUE(readout->opaque);
  EXPECT_EQ(readout->backColour, g.Settings.GRAPH_BACKGROUND_COLOR);

  // Following the newest (f = 2762), the same column shows sample 2772;
  // a 2-second poll doubles the times.
  g.ScrollOffset = 0;
  scene = g.Paint(samples, 1000, 500, core::GraphPaintContext{0, 2000});
  EXPECT_EQ(g.CursorSample(), 2772);
  EXPECT_EQ(TextsOf(scene, GraphPart::Readout),
            std::vector<std::wstring>{L"PV : 25.0   SV : 30.0   Time : 1:32:22 [03-07 9:05:12]"});

  // Polls that are no whole number of seconds still count their time:
  // 3600 polls of 0.5 s are half an hour, of 1.5 s an hour and a half.
  scene = g.Paint(samples, 1000, 500, core::GraphPaintContext{0, 500});
  EXPECT_EQ(TextsOf(scene, GraphPart::Header), std::vector<std::wstring>{L"PV : 25.0  Total Running Time : 0:30:00"});
  EXPECT_EQ(TextsOf(scene, GraphPart::Readout),
            std::vector<std::wstring>{L"PV : 25.0   SV : 30.0   Time : 0:23:05 [03-07 9:05:12]"});
  scene = g.Paint(samples, 1000, 500, core::GraphPaintContext{0, 1500});
  EXPECT_EQ(TextsOf(scene, GraphPart::Header), std::vector<std::wstring>{L"PV : 25.0  Total Running Time : 1:30:00"});

  // A right press hides the cursor; a cursor in the label column finds no sample.
  g.OnRButtonDown();
  scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_TRUE(OpsOf(scene, GraphPart::CursorLine).empty());
  EXPECT_TRUE(OpsOf(scene, GraphPart::Readout).empty());

  GraphModel heating = MakeGraph(GraphKind::HEATING, 2);
  FakeSamples h(2, [](uint32_t) {
    GraphSample s;
    s.heating = 119;
    return s;
  });
  heating.CursorX = 90;
  scene = heating.Paint(h, 1000, 500, kCelsius);
  EXPECT_EQ(TextsOf(scene, GraphPart::Header),
            std::vector<std::wstring>{L"HEATING : 99  Total Running Time : 0:00:01"});
  EXPECT_EQ(TextsOf(scene, GraphPart::Readout),
            std::vector<std::wstring>{L"HEATING : 99   Time : 0:00:00 [00-00 0:00:00]"});
  EXPECT_TRUE(OpsOf(scene, GraphPart::LegendTitle).empty());
}

TEST(GraphInteraction, ZoomSteps) {
  struct Case {
    double yMax, yMin;
    bool in;
    double newMax, newMin;
  } cases[] = {
      {150, -20, true, 116, 14}, {150, -20, false, 184, -54}, {15, 0, true, 13, 3},
      {2, 0, true, 2, 0},        {7, 2, true, 6.5, 2.5},      {7, 2, false, 7.5, 1.5},
      {10, 0, true, 8, 2},       {10, 0, false, 12, -2},      {0.5, 0, false, 0.55, -0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    GraphModel g = MakeGraph(GraphKind::PSV);
    g.SetRange(c.yMax, c.yMin);
    EXPECT_TRUE(g.OnMouseWheel(c.in ? 120 : -120));
    EXPECT_DOUBLE_EQ(g.Settings.ScreenYMax, c.newMax);
    EXPECT_DOUBLE_EQ(g.Settings.ScreenYMin, c.newMin);
    EXPECT_EQ(g.Settings.PageYMax, g.Settings.ScreenYMax);
    EXPECT_EQ(g.Settings.PageYMin, g.Settings.ScreenYMin);
  }

  // Zooming out without end stays finite and inside 32 bits.
  GraphModel g = MakeGraph(GraphKind::PSV);
  for (int i = 0; i < 5000; ++i) {
    g.ZoomOut();
  }
  EXPECT_TRUE(std::isfinite(g.Settings.ScreenYMax - g.Settings.ScreenYMin));
  EXPECT_LE(g.Settings.ScreenYMax, 2147483648.0);
  EXPECT_GE(g.Settings.ScreenYMin, -2147483648.0);

  // A graph whose axis may not move ignores the wheel.
  GraphModel heating = MakeGraph(GraphKind::HEATING);
  EXPECT_FALSE(heating.OnMouseWheel(120));
  EXPECT_EQ(heating.Settings.ScreenYMax, 100.0);

  // "Default" ends automatic zoom and restores the configured range.
  MemoryIniStore ini(core::DefaultSetupText());
  g.StartAutoZoom();
  g.DefaultZoom(ini);
  EXPECT_FALSE(g.AutoZoom);
  EXPECT_EQ(g.Settings.ScreenYMax, 150.0);
  EXPECT_EQ(g.Settings.PageYMin, -20.0);
}

TEST(GraphInteraction, DraggingScrollsAndMovesTheAxis) {
  GraphModel g = MakeGraph(GraphKind::PSV, 10000);
  FakeSamples samples(10000, [](uint32_t) { return Pv(0); });
  g.Paint(samples, 1000, 500, kCelsius);

  // 30 pixels right in one step: 30 samples back.
  EXPECT_EQ(g.OnLButtonDown(500, 200), core::GraphPress::DragStarted);
  EXPECT_TRUE(g.OnMouseMove(530, 200));
  EXPECT_EQ(g.ScrollOffset, -30);
  EXPECT_EQ(g.Settings.ScreenYMax, 150.0);

  // 10 pixels up: a tenth of the range.
  EXPECT_TRUE(g.OnMouseMove(530, 190));
  EXPECT_DOUBLE_EQ(g.Settings.ScreenYMax, 133.0);
  EXPECT_DOUBLE_EQ(g.Settings.ScreenYMin, -37.0);
  EXPECT_DOUBLE_EQ(g.Settings.PageYMax, 133.0);

  // A vertical move with a 5-pixel horizontal step only scrolls.
  EXPECT_TRUE(g.OnMouseMove(525, 150));
  EXPECT_EQ(g.ScrollOffset, -25);
  EXPECT_DOUBLE_EQ(g.Settings.ScreenYMax, 133.0);

  // Drag after drag to the right: never below the reachable span.
  for (int i = 0; i < 25; ++i) {
    g.OnLButtonUp();
    g.OnLButtonDown(0, 150);
    g.OnMouseMove(30000, 150);
  }
  EXPECT_EQ(g.ScrollOffset, 840 - 604799);

  g.OnLButtonUp();
  EXPECT_FALSE(g.Dragging);
  EXPECT_EQ(g.DragLastX, 0);
  EXPECT_EQ(g.DragLastY, 0);
  EXPECT_FALSE(g.OnMouseMove(0, 0));
  g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(g.ScrollOffset, 840 - 10000);  // the next paint: the oldest window

  // With automatic zoom on, vertical drags leave the axis alone.
  g.StartAutoZoom();
  g.SetRange(150, -20);
  g.OnLButtonDown(500, 200);
  g.OnMouseMove(500, 100);
  EXPECT_EQ(g.Settings.ScreenYMax, 150.0);
}

TEST(GraphInteraction, PositionCommands) {
  GraphModel g = MakeGraph(GraphKind::PSV, 10000);
  FakeSamples samples(10000, [](uint32_t) { return Pv(0); });
  g.Paint(samples, 1000, 500, kCelsius);
  for (int i = 0; i < 3; ++i) {
    g.Backward();
  }
  EXPECT_EQ(g.ScrollOffset, -3000);
  g.Forward();
  g.Forward();
  EXPECT_EQ(g.ScrollOffset, -1000);
  g.GoToBeginning();
  g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(g.Span.first, 1);
  EXPECT_EQ(g.Span.last, 840);

  GraphModel big = MakeGraph(GraphKind::PSV, 700000);
  big.Paint(samples, 1000, 500, kCelsius);
  big.Backward();
  EXPECT_EQ(big.ScrollOffset, -60396);
  for (int i = 0; i < 20; ++i) {
    big.Backward();
  }
  EXPECT_EQ(big.ScrollOffset, -603959);
  big.Forward();
  EXPECT_EQ(big.ScrollOffset, -603959 + 60396);
  big.GoToEnd();
  EXPECT_EQ(big.ScrollOffset, 0);
  for (int i = 0; i < 3; ++i) {
    big.Forward();
  }
  EXPECT_EQ(big.ScrollOffset, 0);
}

TEST(GraphInteraction, SliderPositionAndOffsetBothWays) {
  struct ToPos {
    uint32_t n;
    int32_t off;
    int pos;
  } toPos[] = {
      {10000, 0, 100},      {10000, -9160, 0},     {10000, -4580, 50}, {10000, -1, 99},
      {700000, -603959, 0}, {700000, -301980, 50}, {700000, -100, 99},
  };
  for (const ToPos& c : toPos) {
    EXPECT_EQ(core::SliderPositionForOffset(c.n, c.off, 840), c.pos) << "to position " << (&c - toPos);
  }

  struct ToOff {
    uint32_t n;
    int pos;
    bool exists;
    bool set;
    int32_t off;
  } toOff[] = {
      {10000, 99, false, true, 0},      {10000, 98, false, true, 0},
      {10000, 0, false, true, -10000},  {10000, -1, false, true, -10000},
      {10000, 50, false, false, 0},     {10000, 49, true, true, -4580},
      {700000, 0, true, true, -603959}, {700000, 49, true, true, -301980},
      {10000, 1000, true, true, 91},  // past the right end; the next paint makes it 0
  };
  for (const ToOff& c : toOff) {
    int32_t off = 12345;
    EXPECT_EQ(core::OffsetForSliderPosition(c.n, 840, c.pos, c.exists, off), c.set) << "to offset " << (&c - toOff);
    if (c.set) {
      EXPECT_EQ(off, c.off) << "to offset " << (&c - toOff);
    }
  }

  // A position sent by the slider and read back from the resulting
  // offset lands on the position or one step right of it.
  for (uint32_t n : {2000u, 10000u, 604799u, 700000u}) {
    for (int p = 1; p <= 97; ++p) {
      int32_t off = 0;
      ASSERT_TRUE(core::OffsetForSliderPosition(n, 840, p, true, off));
      const core::GraphSpan span = core::ResolveVisibleWindow(n, off, 840);
      const int back = core::SliderPositionForOffset(n, span.offset, 840);
      EXPECT_TRUE(back == p || back == p + 1) << "n " << n << " p " << p << " back " << back;
    }
  }

  // Through the graph: without the slider only the ends act.
  GraphModel g = MakeGraph(GraphKind::PSV, 10000);
  FakeSamples samples(10000, [](uint32_t) { return Pv(0); });
  g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_FALSE(g.OnSliderMoved(50, true));
  EXPECT_TRUE(g.SliderDragging);
  EXPECT_EQ(g.ScrollOffset, 0);
  g.SliderCreated = true;
  EXPECT_TRUE(g.OnSliderMoved(49, false));
  EXPECT_EQ(g.ScrollOffset, -4580);
}

TEST(GraphPaint, SliderAppearsOnlyWithClearlyMoreSamples) {
  FakeSamples samples(2000, [](uint32_t) { return Pv(0); });
  GraphModel g = MakeGraph(GraphKind::PSV, 940);  // W + 100
  EXPECT_EQ(g.Paint(samples, 1000, 500, kCelsius).slider.action, core::GraphSliderPlan::Action::Leave);

  g.SampleCount = 941;
  core::GraphScene scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(scene.slider.action, core::GraphSliderPlan::Action::Show);
  EXPECT_EQ(scene.slider.rect.left, 90);
  EXPECT_EQ(scene.slider.rect.top, 447);
  EXPECT_EQ(scene.slider.rect.right, 990);
  EXPECT_EQ(scene.slider.rect.bottom, 457);
  EXPECT_EQ(scene.slider.thumbWidth, 9);
  EXPECT_EQ(scene.slider.position, 100);
  EXPECT_TRUE(scene.slider.setPosition);
  EXPECT_TRUE(scene.slider.mayCreate);

  // While the thumb is dragged the graph leaves it where the pointer put it.
  g.SliderCreated = true;
  g.SliderDragging = true;
  g.ScrollOffset = -50;
  scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_FALSE(scene.slider.setPosition);
  EXPECT_EQ(scene.slider.position, 50);

  g.SampleCount = 900;
  scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(scene.slider.action, core::GraphSliderPlan::Action::Hide);
  EXPECT_TRUE(g.SliderRect.IsEmpty());

  GraphModel heating = MakeGraph(GraphKind::HEATING, 2000);  // SHOW_SLIDER 0
  EXPECT_EQ(heating.Paint(samples, 1000, 500, kCelsius).slider.action, core::GraphSliderPlan::Action::Leave);
}

TEST(GraphInteraction, LegendCursorMenuAndReset) {
  GraphModel g = MakeGraph(GraphKind::PSV, 100);
  FakeSamples samples(100, [](uint32_t) { return Pv(0); });
  core::GraphScene scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_EQ(OpsOf(scene, GraphPart::LegendName).size(), 2u);
  EXPECT_EQ(g.OnLButtonDown(990 - 95, 5), core::GraphPress::LegendToggled);
  EXPECT_FALSE(g.LegendExpanded);
  EXPECT_EQ(g.OnLButtonDown(990 - 50, 5), core::GraphPress::LegendClicked);
  EXPECT_FALSE(g.LegendExpanded);
  EXPECT_FALSE(g.Dragging);
  scene = g.Paint(samples, 1000, 500, kCelsius);
  EXPECT_TRUE(OpsOf(scene, GraphPart::LegendName).empty());
  EXPECT_EQ(OpsOf(scene, GraphPart::LegendMarker).at(0)->points[0].y, 7);  // pointing down

  EXPECT_FALSE(g.OnMButtonDown(60, 100, false));   // the value-label column
  EXPECT_FALSE(g.OnMButtonDown(300, 421, false));  // below the plot height
  EXPECT_FALSE(g.OnMButtonDown(300, 100, true));   // menu open
  EXPECT_EQ(g.CursorX, 0);
  EXPECT_TRUE(g.OnMButtonDown(300, 420, false));
  EXPECT_EQ(g.CursorX, 300);

  struct Menu {
    GraphKind kind;
    uint32_t n;
    bool autoZoom;
    bool position, zoom, autoItem, manual;
  } menus[] = {
      {GraphKind::PSV, 100, false, false, true, true, true},
      {GraphKind::PSV, 851, true, true, true, false, false},
      {GraphKind::HEATING, 851, false, true, false, false, false},
      {GraphKind::HEATING, 850, false, false, false, false, false},
  };
  for (const Menu& m : menus) {
    GraphModel mg = MakeGraph(m.kind, m.n);
    mg.AutoZoom = m.autoZoom;
    const core::GraphMenuPlan plan = mg.MenuPlan(1000);
    EXPECT_EQ(plan.positionControl, m.position) << "menu " << (&m - menus);
    EXPECT_EQ(plan.zoom, m.zoom) << "menu " << (&m - menus);
    EXPECT_EQ(plan.autoZoomItem, m.autoItem) << "menu " << (&m - menus);
    EXPECT_EQ(plan.manualZoom, m.manual) << "menu " << (&m - menus);
  }

  MemoryIniStore ini(L"[PSV]\nY_MAX_VALUE=120\n");
  g.ScrollOffset = -5;
  g.AutoZoom = true;
  g.ResetView(ini);
  EXPECT_EQ(g.SampleCount, 0u);
  EXPECT_EQ(g.ScrollOffset, 0);
  EXPECT_EQ(g.CursorX, 0);
  EXPECT_FALSE(g.AutoZoom);
  EXPECT_EQ(g.Settings.ScreenYMax, 120.0);
  EXPECT_EQ(g.Settings.PageYMin, 0.0);
}

}  // namespace
