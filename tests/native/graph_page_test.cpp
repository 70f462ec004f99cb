// Print pages of a trend graph: the page rule, the page image and the
// readouts drawn over it, the value texts by kind, and the preview buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/records.h"
#include "device/sample_store.h"
#include "graph/graph_page.h"

namespace {

using core::GraphKind;
using core::GraphOp;
using core::GraphOpKind;
using core::GraphPart;
using core::GraphScene;

// Sample k carries k as its unscaled PV, which an RPM_PSV page reads back
// as "PV : k": the readouts name the samples they show.
class Numbered : public core::IGraphSamples {
public:
  explicit Numbered(uint32_t count) : m_count(count) {}
  bool Get(uint32_t number, core::GraphSample& out) const override {
    if (number < 1 || number > m_count) return false;
    out = core::GraphSample{};
    out.presentValue = static_cast<int16_t>(number);
    out.setValue = 7;
    return true;
  }

private:
  uint32_t m_count;
};

core::PageSetup PageSetupOf(GraphKind kind, uint32_t periodMs = 1000) {
  core::PageSetup s;
  s.kind = kind;
  s.settings = core::InitialGraphSettings(kind);
  s.settings.SetYRange(150, -20);
  s.settings.LineName[0] = L"PV";
  s.settings.LineName[1] = core::GraphHasSecondSeries(kind) ? L"SV" : L"";
  s.pollPeriodMs = periodMs;
  s.titleRect = {0, 0, 1000, 300};
  return s;
}

std::vector<const GraphOp*> Ops(const GraphScene& scene, GraphPart part, GraphOpKind kind) {
  std::vector<const GraphOp*> out;
  for (const GraphOp& op : scene.ops)
    if (op.part == part && op.kind == kind) out.push_back(&op);
  return out;
}

std::vector<std::wstring> Texts(const GraphScene& scene, GraphPart part) {
  std::vector<std::wstring> out;
  for (const GraphOp* op : Ops(scene, part, GraphOpKind::Text)) out.push_back(op->text);
  return out;
}

struct Marks {
  std::vector<int> x;
  std::vector<std::wstring> times;
  std::vector<std::wstring> readouts;  // first lines only, the left one first
};

Marks MarksOf(uint32_t c, int32_t page, uint32_t periodMs, bool printing) {
  const core::PageSetup setup = PageSetupOf(GraphKind::RPM_PSV, periodMs);
  const Numbered samples(c);
  const GraphScene scene =
      printing
          ? core::BuildPageMarks(setup, samples, c, page, core::kPrintImageWidth, core::kPrintMarksHeight, true)
          : core::BuildPageMarks(setup, samples, c, page, core::kPreviewImageWidth, core::kPreviewMarksHeight, false);
  Marks m;
  for (const GraphOp* op : Ops(scene, GraphPart::GridColumn, GraphOpKind::Line)) {
    EXPECT_TRUE(op->dotted);
    m.x.push_back(op->points[0].x);
  }
  m.times = Texts(scene, GraphPart::ColumnLabel);
  for (const std::wstring& t : Texts(scene, GraphPart::Readout))
    if (t.rfind(L"PV", 0) == 0) m.readouts.push_back(t);
  return m;
}

using Pages = std::vector<std::pair<uint32_t, uint32_t>>;

struct PageCase {
  uint32_t c;
  uint32_t periodMs;
  Pages pages;
  std::vector<std::wstring> pageTexts;      // "p/P" of each page
  std::wstring leftTime, rightTime;         // of page 0
  std::vector<int> markX;                   // page 0 in the preview
  std::vector<std::wstring> markTimes;      // page 0
  std::vector<std::wstring> readouts;       // page 0: the first readout, then the marks'
  std::vector<int> printX;                  // page 0 at printer scale
  std::vector<std::wstring> page1Readouts;  // page 1, when there is one
};

const PageCase kPageCases[] = {
    {0, 1000, {}, {}, L"", L"", {}, {}, {}, {}, {}},
    {1, 1000, {{1, 1}}, {L"1/1"}, L"0:00:00", L"0:00:00", {}, {}, {}, {}, {}},
    {2, 1000, {{1, 2}}, {L"1/1"}, L"0:00:00", L"0:00:01", {}, {}, {L"PV : 1"}, {}, {}},
    {5, 1000, {{1, 5}}, {L"1/1"}, L"0:00:00", L"0:00:04", {551}, {L"00:00:02"}, {L"PV : 1", L"PV : 3"}, {1530}, {}},
    {1800, 1000, {{1, 1800}}, {L"1/1"}, L"0:00:00", L"0:29:59", {}, {}, {}, {}, {}},
    {1801, 1000, {{1, 900}, {901, 1801}}, {L"1/2", L"2/2"}, L"0:00:00", L"0:14:59", {}, {}, {}, {}, {}},
    {3600, 1000, {{1, 1800}, {1801, 3600}}, {L"1/2", L"2/2"}, L"", L"", {}, {}, {}, {}, {}},
    {4000,
     1000,
     {{1, 1333}, {1334, 2666}, {2667, 4000}},
     {L"1/3", L"2/3", L"3/3"},
     L"0:00:00",
     L"0:22:12",
     {320, 549, 778},
     {L"00:05:32", L"00:11:04", L"00:16:36"},
     {L"PV : 1", L"PV : 333", L"PV : 665", L"PV : 997"},
     {},
     {L"PV : 1334", L"PV : 1667", L"PV : 1999", L"PV : 2331"}},
    {1000,
     2000,
     {{1, 1000}},
     {L"1/1"},
     L"0:00:00",
     L"0:33:18",
     {320, 549, 778},
     {L"00:08:18", L"00:16:36", L"00:24:54"},
     {L"PV : 1", L"PV : 250", L"PV : 499", L"PV : 748"},
     {806, 1521, 2236},
     {}},
};

TEST(GraphPage, PagesTimesAndMarksFollowTheSampleCount) {
  for (const PageCase& t : kPageCases) {
    SCOPED_TRACE("c = " + std::to_string(t.c));
    const int32_t pages = static_cast<int32_t>(t.pages.size());
    EXPECT_EQ(core::PageCount(t.c), pages);
    EXPECT_EQ(core::LastPage(t.c), pages - 1);
    core::PageSpan span;
    for (int32_t p = 0; p < pages; ++p) {
      ASSERT_TRUE(core::PageRange(t.c, p, span));
      EXPECT_EQ(span.first, t.pages[static_cast<size_t>(p)].first) << "page " << p;
      EXPECT_EQ(span.last, t.pages[static_cast<size_t>(p)].second) << "page " << p;
    }
    EXPECT_FALSE(core::PageRange(t.c, pages, span));
    EXPECT_FALSE(core::PageRange(t.c, -1, span));

    const core::PageSetup setup = PageSetupOf(GraphKind::RPM_PSV, t.periodMs);
    const Numbered samples(t.c);
    for (int32_t p = 0; p < pages; ++p) {
      const GraphScene page = core::BuildPageScene(setup, samples, t.c, p, core::kPageHeight);
      const std::vector<std::wstring> number = Texts(page, GraphPart::Header);
      ASSERT_EQ(number.size(), 1u) << "page " << p;
      EXPECT_EQ(number[0], t.pageTexts[static_cast<size_t>(p)]);
      // Both series run over the page's samples, the last on x 1890.
      for (const GraphOp* line : Ops(page, GraphPart::Series0, GraphOpKind::Polyline)) {
        const auto& want = t.pages[static_cast<size_t>(p)];
        EXPECT_EQ(line->points.size(), want.second - want.first + 1);
        if (want.second > want.first) {
          EXPECT_EQ(line->points.back().x, 1890);
        }
      }
    }
    if (!t.leftTime.empty()) {
      const GraphScene first = core::BuildPageScene(setup, samples, t.c, 0, core::kPageHeight);
      EXPECT_EQ(Texts(first, GraphPart::ColumnLabel), (std::vector<std::wstring>{t.leftTime, t.rightTime}));
    }
    if (t.c == 0 || t.c == 1800 || t.c > 1800) continue;  // marks: the rows that give them
    const Marks preview = MarksOf(t.c, 0, t.periodMs, false);
    EXPECT_EQ(preview.x, t.markX);
    EXPECT_EQ(preview.times, t.markTimes);
    EXPECT_EQ(preview.readouts, t.readouts);
    if (!t.printX.empty()) {
      EXPECT_EQ(MarksOf(t.c, 0, t.periodMs, true).x, t.printX);
    }
  }
}

TEST(GraphPage, MarksOfLongRecordsCountFromEachPage) {
  const Marks first = MarksOf(4000, 0, 1000, false);
  EXPECT_EQ(first.x, (std::vector<int>{320, 549, 778}));
  EXPECT_EQ(first.times, (std::vector<std::wstring>{L"00:05:32", L"00:11:04", L"00:16:36"}));
  EXPECT_EQ(first.readouts, kPageCases[7].readouts);
  EXPECT_EQ(MarksOf(4000, 1, 1000, false).readouts, kPageCases[7].page1Readouts);
  // The last page of 10 000 runs to the last sample.
  EXPECT_EQ(core::LastPage(10000), 5);
  core::PageSpan span;
  ASSERT_TRUE(core::PageRange(10000, 5, span));
  EXPECT_EQ(span.first, 8331u);
  EXPECT_EQ(span.last, 10000u);
  // Pages past the last one, or of no sample, have no marks and no readout.
  EXPECT_TRUE(core::BuildPageMarks(PageSetupOf(GraphKind::PSV), Numbered(4000), 4000, 3, 1012, 720, false).ops.empty());
  EXPECT_TRUE(core::BuildPageMarks(PageSetupOf(GraphKind::PSV), Numbered(1), 1, 0, 1012, 720, false).ops.empty());
  EXPECT_TRUE(core::BuildPageMarks(PageSetupOf(GraphKind::PSV), Numbered(0), 0, 0, 1012, 720, false).ops.empty());
}

TEST(GraphPage, ValueTextsByKindAreCelsius) {
  core::GraphSample s;
  s.presentValue = 2500;  // 25.00 degrees
  s.setValue = 3712;
  s.heating = 119;         // 99 % after / 1.2
  s.familyValue = 0xFFF6;  // -10 as signed 16 bits
  const struct {
    GraphKind kind;
    std::vector<std::wstring> lines;
  } cases[] = {
      {GraphKind::PSV, {L"PV : 25.0", L"SV : 37.1"}},
      {GraphKind::RPM_PSV, {L"PV : 2500", L"SV : 3712"}},
      {GraphKind::PV, {L"PV : 25.0"}},
      {GraphKind::SV, {L"SV : 37.1"}},
      {GraphKind::HEATING, {L"HEATING : 99"}},
      {GraphKind::RPM, {L"RPM : -10"}},
      {GraphKind::TORQUE, {L"TORQUE : -1"}},
      {GraphKind::POWER, {L"POWER[\uFF05] : -10"}},
  };
  for (const auto& c : cases) EXPECT_EQ(core::PageValueLines(c.kind, s), c.lines) << static_cast<int>(c.kind);

  // A page plots Celsius whatever the screen's scale: 25 degrees in -20..150
  // over a plot of 590 rows is row 434, not the row of 77 F.
  class One : public core::IGraphSamples {
  public:
    bool Get(uint32_t n, core::GraphSample& out) const override {
      out = core::GraphSample{};
      out.presentValue = 2500;
      return n == 1;
    }
  } one;
  int plotHeight = 0;
  const GraphScene page = core::BuildPageScene(PageSetupOf(GraphKind::PSV), one, 1, 0, core::kPageHeight, &plotHeight);
  EXPECT_EQ(plotHeight, 590);
  const auto series = Ops(page, GraphPart::Series0, GraphOpKind::Polyline);
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0]->points[0].y, core::GraphValueToY(25.0, 150, -20, 590));
  EXPECT_EQ(series[0]->points[0].y, 434);
}

TEST(GraphPage, GridTitleAndLegendOfAPage) {
  const core::PageSetup setup = PageSetupOf(GraphKind::PSV);
  const GraphScene page = core::BuildPageScene(setup, Numbered(100), 100, 0, core::kPageHeight);
  const std::vector<std::wstring> labels = Texts(page, GraphPart::RowLabel);
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels.front(), L"150.0");
  EXPECT_EQ(labels[1], L"133.0");
  EXPECT_EQ(labels.back(), L"-20.0");
  const auto rows = Ops(page, GraphPart::GridRow, GraphOpKind::Line);
  ASSERT_EQ(rows.size(), 10u);  // row 0 has a label and no line
  EXPECT_TRUE(rows[0]->dotted);
  EXPECT_EQ(rows[0]->points[0].y, 59);
  EXPECT_EQ(Texts(page, GraphPart::LegendName), (std::vector<std::wstring>{L"PV", L"SV"}));
  const auto title = Ops(page, GraphPart::YTitle, GraphOpKind::Text);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]->text, L"Temp.");  // no unit on paper
  EXPECT_EQ(title[0]->colour, 0u);
  EXPECT_EQ(title[0]->rect.bottom, 300);
  // The set value is drawn first, under the process value.
  size_t sv = 0, pv = 0;
  for (size_t i = 0; i < page.ops.size(); ++i) {
    if (page.ops[i].part == GraphPart::Series1) sv = i;
    if (page.ops[i].part == GraphPart::Series0) pv = i;
  }
  EXPECT_LT(sv, pv);
}

TEST(GraphPage, OddSettingsDivideByNothing) {
  // Split counts outside 1..10 take the nearest end, 6 to 8 the ten rows
  // they draw; an empty range puts values on an edge.
  const struct {
    uint16_t split;
    int rows;
    int labels;
  } cases[] = {{0, 1, 2}, {1, 1, 2}, {3, 3, 4}, {4, 5, 5}, {5, 5, 6}, {7, 10, 11}, {10, 10, 11}, {50, 10, 11}};
  for (const auto& c : cases) {
    core::PageSetup setup = PageSetupOf(GraphKind::PSV);
    setup.settings.Y_SPLIT_COUNT = c.split;
    setup.settings.SetYRange(30, 30);
    const GraphScene page = core::BuildPageScene(setup, Numbered(5), 5, 0, core::kPageHeight);
    const core::PageGeometry geo = core::ComputePageGeometry(core::kPageHeight, c.split);
    EXPECT_EQ(geo.rows, c.rows) << c.split;
    EXPECT_LE(geo.plotHeight, geo.usable) << c.split;  // the plot stays on the page
    EXPECT_EQ(Texts(page, GraphPart::RowLabel).size(), static_cast<size_t>(c.labels)) << c.split;
    core::BuildPageMarks(setup, Numbered(5), 5, 0, 1012, 720, false);
  }
}

TEST(GraphPage, CopiesOnlyThePagesSamples) {
  core::SampleStore store;
  core::SampleRecord r;
  for (int i = 1; i <= 4000; ++i) {
    r.presentValue = static_cast<int16_t>(i);
    store.Append(r);
  }
  const core::PageSamples page = core::CopyPageSamples(store, 4000, 2);
  EXPECT_EQ(page.First(), 2667u);
  EXPECT_EQ(page.Size(), 1334u);
  core::GraphSample s;
  EXPECT_FALSE(page.Get(2666, s));
  ASSERT_TRUE(page.Get(4000, s));
  EXPECT_EQ(s.presentValue, 4000);
  // Samples stored after the preview opened stay off its pages.
  store.Append(r);
  EXPECT_EQ(core::CopyPageSamples(store, 4000, 2).Size(), 1334u);
  EXPECT_EQ(core::CopyPageSamples(store, 4000, 3).Size(), 0u);
}

TEST(GraphPage, ButtonStates) {
  using core::PreviewRun;
  const struct {
    PreviewRun run;
    int32_t current, last;
    bool close, previous, next, print, printAll, cancel;
  } cases[] = {
      {PreviewRun::Idle, 0, -1, true, false, false, true, true, false},
      {PreviewRun::Idle, 0, 0, true, false, false, true, true, false},
      {PreviewRun::Idle, 0, 2, true, false, true, true, true, false},
      {PreviewRun::Idle, 1, 2, true, true, true, true, true, false},
      {PreviewRun::Idle, 2, 2, true, true, false, true, true, false},
      {PreviewRun::PrintingPage, 1, 2, false, false, false, false, false, false},
      {PreviewRun::PrintingAll, 1, 2, false, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    const core::PreviewButtons b = core::PreviewButtonsFor(c.run, c.current, c.last);
    EXPECT_EQ((std::vector<bool>{b.close, b.previous, b.next, b.print, b.printAll, b.cancel}),
              (std::vector<bool>{c.close, c.previous, c.next, c.print, c.printAll, c.cancel}))
        << static_cast<int>(c.run) << " " << c.current << "/" << c.last;
  }
}

}  // namespace
