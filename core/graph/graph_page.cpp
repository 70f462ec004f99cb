#include "graph/graph_page.h"

#include <algorithm>
#include <cstdio>

#include "bytes/bytes.h"
#include "device/records.h"
#include "device/sample_store.h"

namespace core {

const wchar_t kPageMarksFace[] = L"Microsoft Sans Serif";

namespace {

constexpr uint32_t kBlack = 0x00000000;
constexpr int kPageSeriesPen = 2;

// "%02d:%02d:%02d", the marks' form of the elapsed time.
std::wstring MarkTime(int64_t t) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%02lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                static_cast<long long>((t / 60) % 60), static_cast<long long>(t % 60));
  return buf;
}

GraphOp PageLine(GraphPart part, GraphPoint from, GraphPoint to, uint32_t colour, int width) {
  return MakeLineOp(part, from.x, from.y, to.x, to.y, colour, width);
}

GraphOp DottedLine(GraphPart part, GraphPoint from, GraphPoint to, uint32_t colour) {
  GraphOp op = PageLine(part, from, to, colour, 1);
  op.dotted = true;
  return op;
}

// One page's drawing: the geometry fixed once, then the steps in order.
class PageBuilder {
public:
  PageBuilder(const PageSetup& setup, const IGraphSamples& samples, uint32_t c, int32_t page, int pageHeight)
      : m_setup(setup),
        m_s(setup.settings),
        m_samples(samples),
        m_c(c),
        m_page(page),
        m_height(pageHeight),
        m_geo(ComputePageGeometry(pageHeight, setup.settings.Y_SPLIT_COUNT)) {
    m_hasSpan = PageRange(c, page, m_span);
  }

  GraphScene Build() {
    DrawGrid();
    if (GraphHasSecondSeries(m_setup.kind)) {
      DrawSeries(1);
    }
    DrawSeries(0);
    DrawTitle();
    return std::move(m_scene);
  }

  int PlotHeight() const { return m_geo.plotHeight; }

private:
  int Y(double value) const { return GraphValueToY(value, m_s.PageYMax, m_s.PageYMin, m_geo.plotHeight); }

  void DrawGrid() {
    GraphOp fill;
    fill.kind = GraphOpKind::Fill;
    fill.part = GraphPart::Background;
    fill.rect = {0, 0, kPageWidth, m_height + 90};
    fill.colour = m_s.BACKGROUND_COLOR_FULL_SCREEN;
    m_scene.ops.push_back(fill);

    const int split = m_geo.split;
    const double range = m_s.PageYMax - m_s.PageYMin;
    const int rowH = m_geo.rowH;
    for (int r = 0; rowH > 0 && r * rowH <= m_geo.usable - rowH; ++r) {
      const int y = r * rowH;
      const int k = (r * (100 / split)) / 10;
      const double value = m_s.PageYMax - k * range / 10.0;
      const GraphRect rect = r == 0 ? GraphRect{35, 0, 84, 30} : GraphRect{35, y - 7, 84, y + 15};
      m_scene.ops.push_back(MakeTextOp(GraphPart::RowLabel, FormatScaleLabel(m_setup.kind, value), rect,
                                       GraphTextPlace::Right, m_s.FONT_COLOR_FULL_SCREEN, 8));
      if (r != 0) {
        m_scene.ops.push_back(
            DottedLine(GraphPart::GridRow, {kPagePlotLeft, y}, {kPageWidth, y}, m_s.BACKGROUND_LINE_COLOR_FULL_SCREEN));
      }
    }
    const int ph = m_geo.plotHeight;
    m_scene.ops.push_back(PageLine(GraphPart::Axis, {kPagePlotLeft, 0}, {kPagePlotLeft, ph}, kBlack, 2));
    m_scene.ops.push_back(PageLine(GraphPart::Axis, {kPagePlotLeft, ph}, {kPageWidth - 1, ph}, kBlack, 2));
  }

  void DrawSeries(int series) {
    GraphSample sample;
    if (!m_hasSpan || !m_samples.Get(m_span.first, sample)) {
      return;
    }
    const int64_t a = m_span.first;
    const int64_t b = m_span.last;
    const int y0 = m_geo.usable - m_geo.rowH;  // the label line just below the plot
    const uint32_t textColour = m_s.FONT_COLOR_FULL_SCREEN;
    if (series == 0) {
      m_scene.ops.push_back(MakeTextOp(GraphPart::ColumnLabel,
                                       FormatElapsed(SampleTimeSeconds(a, m_setup.pollPeriodMs)),
                                       {kPagePlotLeft, y0 + 2, 240, y0 + 30}, GraphTextPlace::At, textColour, 18));
    }
    GraphOp line;
    line.kind = GraphOpKind::Polyline;
    line.part = series == 0 ? GraphPart::Series0 : GraphPart::Series1;
    line.colour = series == 0 ? m_s.LINE_COLOR_1 : m_s.LINE_COLOR_2;
    line.penWidth = kPageSeriesPen;
    line.points.push_back({kPagePlotLeft, Y(GraphSeriesValue(m_setup.kind, series, sample, 0))});
    // The page's samples spread evenly over the plot's 1800 columns. Each
    // column is reckoned from the page's start rather than summed step by
    // step, so the last sample lands on x 1890 and not a rounding short.
    const double step = b > a ? static_cast<double>(kPagePlotWidth) / static_cast<double>(b - a) : 1.0;
    bool reachedEnd = a == b;
    for (int64_t k = a + 1; k <= b; ++k) {
      const double x = kPagePlotLeft + step * static_cast<double>(k - a);
      if (!m_samples.Get(static_cast<uint32_t>(k), sample)) {
        break;
      }
      line.points.push_back({static_cast<int>(x), Y(GraphSeriesValue(m_setup.kind, series, sample, 0))});
      reachedEnd = k == b;
    }
    m_scene.ops.push_back(std::move(line));
    if (series != 0 || !reachedEnd) {
      return;
    }
    m_scene.ops.push_back(MakeTextOp(GraphPart::ColumnLabel, FormatElapsed(SampleTimeSeconds(b, m_setup.pollPeriodMs)),
                                     {1690, y0 + 2, 1880, y0 + 30}, GraphTextPlace::Right, textColour, 18));
    m_scene.ops.push_back(
        MakeTextOp(GraphPart::Header, std::to_wstring(int64_t{m_page} + 1) + L"/" + std::to_wstring(PageCount(m_c)),
                   {885, m_geo.usable - 18, 1005, m_geo.usable + 10}, GraphTextPlace::Centre, textColour, 18));
    DrawLegend();
  }

  void DrawLegend() {
    for (int i = 0; i < 2; ++i) {
      const std::wstring& name = m_s.LineName[i];
      if (name.empty()) {
        continue;
      }
      const int y = i == 0 ? 12 : 37;
      const uint32_t colour = i == 0 ? m_s.LINE_COLOR_1 : m_s.LINE_COLOR_2;
      GraphOp sample = PageLine(GraphPart::LegendSample, {1735, y}, {1765, y}, colour, 3);
      sample.flatEnds = true;
      m_scene.ops.push_back(std::move(sample));
      m_scene.ops.push_back(
          MakeTextOp(GraphPart::LegendName, name, {1775, y - 12, 1775, y - 12}, GraphTextPlace::At, colour, 16));
    }
  }

  void DrawTitle() {
    if (m_s.Y_NAME.empty()) {
      return;
    }
    GraphOp op = MakeTextOp(GraphPart::YTitle, m_s.Y_NAME, {5, m_setup.titleRect.top, 200, m_setup.titleRect.bottom},
                            GraphTextPlace::VCentre, kBlack, 0);
    op.font.height = 15;
    op.font.escapement = -2700;
    m_scene.ops.push_back(std::move(op));
  }

  const PageSetup& m_setup;
  const GraphSettings& m_s;
  const IGraphSamples& m_samples;
  uint32_t m_c;
  int32_t m_page;
  int m_height;
  PageGeometry m_geo;
  PageSpan m_span;
  bool m_hasSpan = false;
  GraphScene m_scene;
};

void PushValueLines(GraphScene& scene, GraphKind kind, const GraphSample& sample, GraphRect first, GraphRect second,
                    int points) {
  const std::vector<std::wstring> lines = PageValueLines(kind, sample);
  for (size_t i = 0; i < lines.size() && i < 2; ++i) {
    GraphOp op = MakeTextOp(GraphPart::Readout, lines[i], i == 0 ? first : second, GraphTextPlace::At, kBlack, points);
    op.opaque = true;
    scene.ops.push_back(std::move(op));
  }
}

}  // namespace

// ---- The page rule ------------------------------------------------------------

int32_t PageCount(uint32_t c) { return static_cast<int32_t>(c / kPageSamples + (c % kPageSamples != 0 ? 1 : 0)); }

int32_t LastPage(uint32_t c) { return PageCount(c) - 1; }

bool PageRange(uint32_t c, int32_t page, PageSpan& span) {
  span = PageSpan{};
  const int32_t pages = PageCount(c);
  if (page < 0 || page >= pages) {
    return false;
  }
  if (pages == 1) {
    span.first = 1;
    span.last = c;
    return true;
  }
  const uint32_t q = c / static_cast<uint32_t>(pages);
  const uint32_t p = static_cast<uint32_t>(page);
  span.first = p * q + 1;
  span.last = page == pages - 1 ? c : (p + 1) * q;
  return true;
}

PageGeometry ComputePageGeometry(int pageHeight, uint16_t splitCount) {
  PageGeometry g;
  g.usable = std::max(0, pageHeight - 50);
  g.split = LaidOutSplitCount(g.usable, splitCount);
  g.rowH = g.usable / (g.split + 1);
  g.rows = 10 / (10 / g.split);
  g.plotHeight = g.rows * g.rowH;
  return g;
}

// ---- Samples ----------------------------------------------------------------------

bool PageSamples::Get(uint32_t number, GraphSample& out) const {
  if (number < m_first || number - m_first >= m_samples.size()) {
    return false;
  }
  out = m_samples[number - m_first];
  return true;
}

GraphSample ToGraphSample(const SampleRecord& r) {
  GraphSample s;
  s.setValue = r.setValue;
  s.presentValue = r.presentValue;
  s.heating = r.heating;
  s.familyValue = r.auxValue;
  s.month = r.month;
  s.day = r.day;
  s.hour = r.hour;
  s.minute = r.minute;
  s.second = r.second;
  return s;
}

PageSamples CopyPageSamples(const SampleStore& store, uint32_t c, int32_t page) {
  PageSpan span;
  if (!PageRange(c, page, span)) {
    return PageSamples();
  }
  const size_t count = static_cast<size_t>(span.last - span.first) + 1;
  std::vector<SampleRecord> records(count);
  const size_t got = store.CopyRange(span.first, count, records.data());
  std::vector<GraphSample> samples;
  samples.reserve(got);
  for (size_t i = 0; i < got; ++i) {
    samples.push_back(ToGraphSample(records[i]));
  }
  return PageSamples(span.first, std::move(samples));
}

// ---- Scenes ---------------------------------------------------------------------------

GraphScene BuildPageScene(const PageSetup& setup, const IGraphSamples& samples, uint32_t c, int32_t page,
                          int pageHeight, int* pagePlotHeight) {
  PageBuilder builder(setup, samples, c, page, pageHeight);
  if (pagePlotHeight) {
    *pagePlotHeight = builder.PlotHeight();
  }
  return builder.Build();
}

GraphScene BuildPageMarks(const PageSetup& setup, const IGraphSamples& samples, uint32_t c, int32_t page, int width,
                          int height, bool printing) {
  GraphScene scene;
  const int points = printing ? 24 : 10;
  height -= printing ? 120 : 40;
  const int split = LaidOutSplitCount(height, setup.settings.Y_SPLIT_COUNT);
  const int rowH = std::max(0, height) / (split + 1);
  const int mb = 10 / (10 / split) * rowH + 10;

  int64_t a = 0;
  int64_t b = c;
  if (c > kPageSamples) {
    PageSpan span;
    if (!PageRange(c, page, span)) {
      return scene;
    }
    a = span.first;
    b = span.last;
  } else if (page != 0) {
    return scene;
  }

  GraphSample sample;
  if (c > 1 && samples.Get(static_cast<uint32_t>(std::max<int64_t>(a, 1)), sample)) {
    if (printing) {
      PushValueLines(scene, setup.kind, sample, {146, 10, 391, 40}, {146, 40, 391, 70}, points);
    } else {
      PushValueLines(scene, setup.kind, sample, {96, 10, 241, 30}, {96, 30, 241, 50}, points);
    }
  }

  // A page of one sample spans nothing: no marks to place between its ends.
  const int64_t span = b - a - 1;
  if (span <= 0) {
    return scene;
  }
  const int64_t n = c > 10 ? 4 : std::max<int64_t>(1, (int64_t{c} - 1) / 2);
  const int64_t plotW = width - 91;
  if (plotW <= 0) {
    return scene;
  }
  const int64_t kstep = span / n;
  const int64_t iv =
      static_cast<int64_t>(static_cast<double>(plotW) / static_cast<double>(span) * static_cast<double>(kstep)) -
      plotW % n;
  const int64_t base = page == 0 ? 0 : a;
  for (int64_t i = 1; iv > 0 && i * iv < plotW - iv / 2; ++i) {
    const int xm = static_cast<int>(91 + i * (iv + 1));
    const int left = static_cast<int>(i * iv);
    scene.ops.push_back(DottedLine(GraphPart::GridColumn, {xm, 10}, {xm, mb}, kBlack));
    const int64_t s = base + i * kstep + 1;
    // The preview's box is 145 pixels wide; at 24 points the time needs
    // more, so on paper the box is widened about the same centre rather
    // than the text cut at both ends.
    const GraphRect box = printing ? GraphRect{left - 57, mb + 2, left + 244, mb + 50}
                                   : GraphRect{21 + left, mb + 2, 166 + left, mb + 40};
    GraphOp time = MakeTextOp(GraphPart::ColumnLabel, MarkTime(SampleTimeSeconds(s, setup.pollPeriodMs)), box,
                              GraphTextPlace::Centre, kBlack, points);
    time.opaque = true;
    scene.ops.push_back(std::move(time));
    if (s < 1 || s > b || !samples.Get(static_cast<uint32_t>(s), sample)) {
      continue;
    }
    if (printing) {
      PushValueLines(scene, setup.kind, sample, {xm + 5, 10, xm + 250, 40}, {xm + 5, 40, left + 341, 70}, points);
    } else {
      PushValueLines(scene, setup.kind, sample, {xm + 5, 10, xm + 150, 30}, {xm + 5, 30, left + 241, 50}, points);
    }
  }
  return scene;
}

std::vector<std::wstring> PageValueLines(GraphKind kind, const GraphSample& sample) {
  // Celsius on every page, whatever the screen shows.
  const double v0 = GraphSeriesValue(kind, 0, sample, 0);
  const double v1 = GraphSeriesValue(kind, 1, sample, 0);
  auto whole = [](double v) { return std::to_wstring(TruncToI32(v)); };
  auto decimal = [kind](double v) { return FormatReadoutValue(kind, v); };
  switch (kind) {
    case GraphKind::PSV: return {L"PV : " + decimal(v0), L"SV : " + decimal(v1)};
    case GraphKind::RPM_PSV: return {L"PV : " + whole(v0), L"SV : " + whole(v1)};
    case GraphKind::PV: return {L"PV : " + decimal(v0)};
    case GraphKind::SV: return {L"SV : " + decimal(v0)};
    case GraphKind::HEATING: return {L"HEATING : " + whole(v0)};
    case GraphKind::RPM: return {L"RPM : " + whole(v0)};
    case GraphKind::TORQUE: return {L"TORQUE : " + whole(v0)};
    case GraphKind::POWER: return {L"POWER[\uFF05] : " + whole(v0)};
  }
  return {};
}

// ---- Buttons ------------------------------------------------------------------------------

PreviewButtons PreviewButtonsFor(PreviewRun run, int32_t currentPage, int32_t lastPage) {
  PreviewButtons b;
  switch (run) {
    case PreviewRun::Idle:
      b.previous = lastPage > 0 && currentPage > 0;
      b.next = lastPage > 0 && currentPage < lastPage;
      break;
    case PreviewRun::PrintingPage: b.close = b.print = b.printAll = false; break;
    case PreviewRun::PrintingAll:
      b.close = b.print = b.printAll = false;
      b.cancel = true;
      break;
  }
  return b;
}

}  // namespace core
