#include "graph/graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "bytes/bytes.h"

namespace core {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

int ClampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

int32_t SatI32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (v < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(v);
}

int16_t AsSigned16(uint16_t v) {
  return static_cast<int16_t>(v >= 0x8000u ? static_cast<int>(v) - 0x10000 : static_cast<int>(v));
}

// One decimal, as "%.1f" writes it. Values here are finite; anything else
// prints as 0 rather than as a platform's spelling of infinity.
std::wstring Fixed1(double v) {
  if (!std::isfinite(v)) {
    v = 0.0;
  }
  char buf[400];  // the longest finite double with one decimal is 312 characters
  const int n = std::snprintf(buf, sizeof buf, "%.1f", v);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) {
    return L"0.0";
  }
  return std::wstring(buf, buf + n);
}

std::wstring Pad2(int64_t v) {
  std::wstring s = std::to_wstring(v);
  return v >= 0 && v < 10 ? L"0" + s : s;
}

bool IsTemperatureKind(GraphKind kind) {
  return kind == GraphKind::PSV || kind == GraphKind::PV || kind == GraphKind::SV;
}

GraphOp Fill(GraphPart part, GraphRect r, uint32_t colour) {
  GraphOp op;
  op.kind = GraphOpKind::Fill;
  op.part = part;
  op.rect = r;
  op.colour = colour;
  return op;
}

// Bottom labels shrink as the sample numbers grow longer.
int ColumnLabelPoints(int64_t firstIndex) {
  if (firstIndex >= 10000000) {
    return 5;
  }
  if (firstIndex >= 1000000) {
    return 6;
  }
  if (firstIndex >= 100000) {
    return 7;
  }
  return 8;
}

}  // namespace

int64_t SampleTimeSeconds(int64_t k, uint32_t pollPeriodMs) {
  return k > 1 ? (k - 1) * static_cast<int64_t>(pollPeriodMs) / 1000 : 0;
}

GraphOp MakeLineOp(GraphPart part, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
  GraphOp op;
  op.kind = GraphOpKind::Line;
  op.part = part;
  op.points = {{x1, y1}, {x2, y2}};
  op.colour = colour;
  op.penWidth = width;
  return op;
}

GraphOp MakeTextOp(GraphPart part, std::wstring text, GraphRect r, GraphTextPlace place, uint32_t colour, int points) {
  GraphOp op;
  op.kind = GraphOpKind::Text;
  op.part = part;
  op.text = std::move(text);
  op.rect = r;
  op.place = place;
  op.colour = colour;
  op.font.points = points;
  return op;
}

// ---- Geometry ------------------------------------------------------------------

int LaidOutSplitCount(int h, uint16_t splitCount) {
  const int s = ClampInt(splitCount, kGraphMinSplitCount, kGraphMaxSplitCount);
  // Whole label steps of a tenth of the range: a count that does not divide
  // 10 gets the rows of the next count that does (4 draws 5 rows, 6 to 9
  // draw 10), as the graph has always been drawn.
  const int rows = 10 / (10 / s);
  // Ten rows of h / 7, h / 8 or h / 9 would run the plot, its X axis and the
  // slider off the bottom of the drawing: those counts are laid out as the
  // ten rows they draw.
  if (rows * (std::max(0, h) / (s + 1)) > h) return rows;
  return s;
}

GraphLayout ComputeGraphLayout(int clientWidth, int clientHeight, uint16_t splitCount) {
  GraphLayout L;
  L.clientWidth = ClampInt(clientWidth, 0, kGraphMaxClientSize);
  L.clientHeight = ClampInt(clientHeight, 0, kGraphMaxClientSize);
  L.w = std::max(0, L.clientWidth - kGraphRightStrip);
  L.h = std::max(0, L.clientHeight - kGraphBottomStrip);
  L.split = LaidOutSplitCount(L.h, splitCount);
  L.rows = 10 / (10 / L.split);
  L.rowH = L.h / (L.split + 1);
  L.plotHeight = L.rows * L.rowH;
  L.plotBottom = kGraphPlotTop + L.plotHeight;
  L.visibleSamples = std::max(0, L.w - kGraphSideColumns);
  return L;
}

GraphSpan ResolveVisibleWindow(uint32_t sampleCount, int32_t offset, int visibleSamples) {
  const int64_t n = sampleCount;
  const int64_t W = std::max(0, visibleSamples);
  int64_t off = offset;
  int64_t e = n + off;
  if (e <= W) {
    if (n <= W) {
      off = 0;
      e = n;
    } else {
      off = W - n;
      e = W;
    }
  } else if (e >= n) {
    e = n;
    off = 0;
  }
  GraphSpan span;
  span.last = e;
  span.first = e > W ? e - W + 1 : 1;
  span.offset = SatI32(off);
  span.scrolled = span.first > 1;
  return span;
}

int GraphValueToY(double value, double yMax, double yMin, int plotHeight) {
  const double ph = std::max(0, plotHeight);
  const double range = yMax - yMin;
  double d;
  if (range == 0.0 || !std::isfinite(range)) {
    d = value > yMin ? ph : 0.0;
  } else {
    d = (value - yMin) * ph / range;
  }
  if (!(d >= 0.0)) {  // also NaN
    d = 0.0;
  }
  if (d > ph) {
    d = ph;
  }
  return static_cast<int>(ph) - TruncToI32(d);
}

int SliderPositionForOffset(uint32_t sampleCount, int32_t offset, int visibleSamples) {
  if (offset == 0) {
    return kGraphSliderRange;
  }
  const int64_t n = sampleCount;
  const int64_t W = std::max(0, visibleSamples);
  int64_t num;
  int64_t den;
  if (n < kGraphScrollSpan) {
    num = (offset + n - W) * kGraphSliderRange;
    den = n - W;
  } else {
    num = (offset - W + kGraphScrollSpan) * kGraphSliderRange;
    den = kGraphScrollSpan - W;
  }
  if (den <= 0) {  // all samples fit: there is nowhere to scroll
    return kGraphSliderRange;
  }
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(num / den, 0), kGraphSliderRange));
}

bool OffsetForSliderPosition(uint32_t sampleCount, int visibleSamples, int position, bool sliderExists,
                             int32_t& offset) {
  const int64_t n = sampleCount;
  const int64_t W = std::max(0, visibleSamples);
  // The slider reports 0..100; the bound keeps the products below in range
  // whatever arrives in the message.
  const int64_t p = static_cast<int64_t>(ClampInt(position, -1, kGraphSliderRange)) + 1;
  if (p == kGraphSliderRange || p == kGraphSliderRange - 1) {
    offset = 0;
    return true;
  }
  if (p == 0 || p == 1) {
    offset = SatI32(n < kGraphScrollSpan ? -n : W - (kGraphScrollSpan - 1));
    return true;
  }
  if (!sliderExists) {
    return false;
  }
  if (n < kGraphScrollSpan) {
    offset = SatI32((n - W) * p / kGraphSliderRange - n + W);
  } else {
    offset = SatI32((kGraphScrollSpan - W) * p / kGraphSliderRange + W - kGraphScrollSpan);
  }
  return true;
}

// ---- Values and texts ------------------------------------------------------------

double GraphSeriesValue(GraphKind kind, int series, const GraphSample& s, uint16_t tempScale) {
  auto temperature = [tempScale](int16_t raw) {
    const double c = raw / 100.0;
    if (tempScale == 0) {
      return c;
    }
    return tempScale == 1 ? c * 1.8 + 32.0 : 0.0;
  };
  switch (kind) {
    case GraphKind::PSV: return series == 0 ? temperature(s.presentValue) : series == 1 ? temperature(s.setValue) : 0.0;
    case GraphKind::RPM_PSV: return series == 0 ? s.presentValue : series == 1 ? s.setValue : 0.0;
    case GraphKind::PV: return series == 0 ? temperature(s.presentValue) : 0.0;
    case GraphKind::SV: return series == 0 ? temperature(s.setValue) : 0.0;
    case GraphKind::HEATING: return series == 0 ? TruncToI32(s.heating / 1.2) : 0.0;
    case GraphKind::RPM:
    case GraphKind::POWER: return series == 0 ? AsSigned16(s.familyValue) : 0.0;
    case GraphKind::TORQUE: return series == 0 ? AsSigned16(s.familyValue) / 10.0 : 0.0;
  }
  return 0.0;
}

bool GraphShowsDecimal(GraphKind kind) { return IsTemperatureKind(kind) || kind == GraphKind::TORQUE; }

std::wstring FormatScaleLabel(GraphKind kind, double value) {
  return GraphShowsDecimal(kind) ? Fixed1(value) : std::to_wstring(TruncToI16(value));
}

std::wstring FormatReadoutValue(GraphKind kind, double value) {
  return GraphShowsDecimal(kind) ? Fixed1(value) : std::to_wstring(TruncToI32(value));
}

std::wstring FormatElapsed(int64_t t) {
  return std::to_wstring(t / 3600) + L":" + Pad2((t / 60) % 60) + L":" + Pad2(t % 60);
}

std::wstring GraphYTitle(GraphKind kind, const std::wstring& yName, uint16_t tempScale) {
  if (IsTemperatureKind(kind)) {
    if (tempScale == 0) {
      return yName + L" [C]";
    }
    return tempScale == 1 ? yName + L" [F]" : std::wstring();
  }
  if (kind == GraphKind::HEATING || kind == GraphKind::POWER) {
    return yName + L" [%]";
  }
  return yName;
}

// ---- The graph -----------------------------------------------------------------------

GraphModel::GraphModel(GraphKind kind, uint16_t position)
    : Settings(InitialGraphSettings(kind)), Kind(kind), Position(position) {}

void GraphModel::AddSample() {
  if (SampleCount < std::numeric_limits<uint32_t>::max()) {
    ++SampleCount;
  }
}

int GraphModel::ValueToY1(double value) const {
  return GraphValueToY(value, Settings.ScreenYMax, Settings.ScreenYMin, PlotHeight);
}

int GraphModel::ValueToY2(double value) const {
  return GraphValueToY(value, Settings.PageYMax, Settings.PageYMin, PagePlotHeight);
}

void GraphModel::LayoutPass(int clientWidth, int clientHeight) {
  Layout = ComputeGraphLayout(clientWidth, clientHeight, Settings.Y_SPLIT_COUNT);
  PlotLeft = kGraphPlotLeft;
  PlotHeight = Layout.plotHeight;
  VisibleSamples = Layout.visibleSamples;
  Span = ResolveVisibleWindow(SampleCount, ScrollOffset, VisibleSamples);
  ScrollOffset = Span.offset;
  WindowScrolled = Span.scrolled;
}

GraphScene GraphModel::Paint(const IGraphSamples& samples, int clientWidth, int clientHeight,
                             const GraphPaintContext& ctx) {
  GraphScene scene;
  LayoutPass(clientWidth, clientHeight);
  const GraphLayout& L = Layout;
  scene.ops.push_back(Fill(GraphPart::Background, {0, 0, L.clientWidth, L.clientHeight}, Settings.BACKGROUND_COLOR));

  if (AutoZoom) {
    // Fitted to the previous paint's series 0, with a margin of 20.
    SetRange(TruncToI32(DataMax) + 20.0, TruncToI32(DataMin) - 20.0);
  }

  DrawGrid(scene);

  if (CursorX > 0 && CursorX <= L.w) {
    scene.ops.push_back(MakeLineOp(GraphPart::CursorLine, CursorX, kGraphPlotTop + 1, CursorX, PlotHeight + 9,
                                   Settings.SELECTED_LINE_COLOR, 2));
  }

  // The set value goes under the process value.
  if (GraphHasSecondSeries(Kind)) {
    DrawSeries(scene, samples, 1, ctx.tempScale);
  }
  DrawSeries(scene, samples, 0, ctx.tempScale);

  std::wstring header = HeaderText(samples, ctx);
  if (!header.empty()) {
    scene.ops.push_back(MakeTextOp(GraphPart::Header, std::move(header), {30, L.plotBottom + 28, 30, L.plotBottom + 28},
                                   GraphTextPlace::At, Settings.LINE_COLOR_1, 9));
  }

  if (CursorX > 0 && CursorX <= L.w) {
    std::wstring readout = ReadoutText(samples, ctx);
    if (!readout.empty()) {
      // The cursor line is of the readout's colour and may cross it: the
      // text stands on the plot's own colour, so no line runs through it.
      GraphOp op = MakeTextOp(GraphPart::Readout, std::move(readout), {100, 10, 100, 10}, GraphTextPlace::At,
                              Settings.SELECTED_LINE_COLOR, 9);
      op.opaque = true;
      op.backColour = Settings.GRAPH_BACKGROUND_COLOR;
      scene.ops.push_back(std::move(op));
    }
  }

  std::wstring title = GraphYTitle(Kind, Settings.Y_NAME, ctx.tempScale);
  if (!title.empty()) {
    GraphOp op = MakeTextOp(GraphPart::YTitle, std::move(title), {5, 0, 200, L.h}, GraphTextPlace::VCentre, kWhite, 0);
    op.font.height = 15;
    op.font.escapement = -2700;
    scene.ops.push_back(std::move(op));
  }
  return scene;
}

void GraphModel::DrawGrid(GraphScene& scene) {
  const GraphLayout& L = Layout;
  const int w = L.w;
  const int pb = L.plotBottom;
  const GraphSettings& s = Settings;
  scene.ops.push_back(Fill(GraphPart::PlotArea, {kGraphPlotLeft, kGraphPlotTop, w, pb}, s.GRAPH_BACKGROUND_COLOR));

  // A line and the sample index (sample number - 1) every 60 samples: at
  // one sample a second, every minute with its elapsed seconds.
  const int64_t firstIndex = Span.first - 1;
  const int labelPoints = ColumnLabelPoints(firstIndex);
  for (int x = kGraphPlotLeft; x <= w - 2; ++x) {
    const int64_t index = x - kGraphPlotLeft + firstIndex;
    if (index % kGraphGridStep != 0) {
      continue;
    }
    scene.ops.push_back(MakeLineOp(GraphPart::GridColumn, x, kGraphPlotTop, x, pb, s.BACKGROUND_LINE_COLOR, 1));
    scene.ops.push_back(MakeTextOp(GraphPart::ColumnLabel, std::to_wstring(index), {x - 20, pb + 2, x + 25, pb + 17},
                                   GraphTextPlace::Centre, s.FONT_COLOR, labelPoints));
  }

  // The slider, once there are clearly more samples than fit.
  const int64_t n = SampleCount;
  const int W = VisibleSamples;
  if (n > W + 100) {
    if (s.SHOW_SLIDER != 0) {
      SliderRect = {kGraphPlotLeft, pb + 17, w, pb + 27};
      GraphSliderPlan& plan = scene.slider;
      plan.action = GraphSliderPlan::Action::Show;
      plan.rect = SliderRect;
      plan.mayCreate = w != 0;
      plan.position = SliderPositionForOffset(SampleCount, ScrollOffset, W);
      // While the user drags the thumb it follows the pointer alone.
      plan.setPosition = !SliderDragging || ScrollOffset == 0;
      plan.thumbWidth = std::max(0, (w - kGraphPlotLeft) / 100);
    }
  } else if (SliderCreated) {
    SliderRect = {};
    scene.slider.action = GraphSliderPlan::Action::Hide;
  }

  // Value scale: a line and its value for every row height that fits the
  // drawing, top to bottom. Row r is labelled ScreenYMax - k x range / 10
  // with k = r x (100 / Y_SPLIT_COUNT) / 10 in whole numbers: for 1, 2, 5
  // and 10 rows each label is the value its line sits at. (rowH > 0 bounds
  // the loop by the drawing height.)
  if (L.rowH > 0) {
    const int split = L.split;
    const double range = s.ScreenYMax - s.ScreenYMin;
    for (int r = 0; r * L.rowH <= L.h - L.rowH; ++r) {
      const int y = kGraphPlotTop + r * L.rowH;
      const int k = (r * (100 / split)) / 10;
      const double value = s.ScreenYMax - k * range / 10.0;
      scene.ops.push_back(MakeTextOp(GraphPart::RowLabel, FormatScaleLabel(Kind, value), {35, y - 7, 84, y + 15},
                                     GraphTextPlace::Right, s.FONT_COLOR, 8));
      scene.ops.push_back(MakeLineOp(GraphPart::GridRow, kGraphPlotLeft, y, w, y, s.BACKGROUND_LINE_COLOR, 1));
    }
  }

  if (GraphHasSecondSeries(Kind)) {
    DrawLegend(scene);
  }

  scene.ops.push_back(
      MakeLineOp(GraphPart::Axis, kGraphPlotLeft, kGraphPlotTop, kGraphPlotLeft, pb, s.AXIS_LINE_COLOR, 2));
  scene.ops.push_back(MakeLineOp(GraphPart::Axis, kGraphPlotLeft, pb, w - 1, pb, s.AXIS_LINE_COLOR, 2));
}

void GraphModel::DrawLegend(GraphScene& scene) {
  const int w = Layout.w;
  const GraphSettings& s = Settings;
  GraphOp back;
  back.kind = GraphOpKind::Blend;
  back.part = GraphPart::LegendBack;
  back.rect = {w - 100, 0, w, 20};
  back.alpha = 100;
  scene.ops.push_back(back);
  if (LegendExpanded) {
    back.rect = {w - 100, 20, w, 60};
    back.alpha = 35;
    scene.ops.push_back(back);
  }
  LegendRect = {w - 100, 0, w, 20};
  scene.ops.push_back(
      MakeTextOp(GraphPart::LegendTitle, L"Legend", {w - 100, 0, w - 10, 20}, GraphTextPlace::Right, s.FONT_COLOR, 12));

  // A small triangle of strokes 7, 5, 3 and 1 pixels long: pointing up
  // while expanded, down while collapsed.
  for (int i = 0; i < 4; ++i) {
    const int y = LegendExpanded ? 10 - i : 7 + i;
    const int x = w - 90 + i;
    scene.ops.push_back(MakeLineOp(GraphPart::LegendMarker, x, y, x + 7 - 2 * i, y, kWhite, 1));
  }

  if (LegendExpanded) {
    for (int i = 0; i < 2; ++i) {
      const int y = 32 + 16 * i;
      const uint32_t colour = i == 0 ? s.LINE_COLOR_1 : s.LINE_COLOR_2;
      GraphOp sample = MakeLineOp(GraphPart::LegendSample, w - 80, y, w - 60, y, colour, 3);
      sample.flatEnds = true;
      scene.ops.push_back(std::move(sample));
      scene.ops.push_back(MakeTextOp(GraphPart::LegendName, s.LineName[i], {w - 50, y - 7, w - 50, y - 7},
                                     GraphTextPlace::At, colour, 9));
    }
  }
}

void GraphModel::DrawSeries(GraphScene& scene, const IGraphSamples& samples, int series, uint16_t tempScale) {
  const int64_t first = Span.first;
  const int64_t maxNumber = std::numeric_limits<uint32_t>::max();
  GraphSample sample;
  if (first < 1 || first > maxNumber || !samples.Get(static_cast<uint32_t>(first), sample)) {
    return;
  }
  GraphOp op;
  op.kind = GraphOpKind::Polyline;
  op.part = series == 0 ? GraphPart::Series0 : GraphPart::Series1;
  op.colour = series == 0 ? Settings.LINE_COLOR_1 : Settings.LINE_COLOR_2;
  op.penWidth = Settings.LINE_THICKNESS;

  double v = GraphSeriesValue(Kind, series, sample, tempScale);
  if (series == 0) {
    DataMax = DataMin = v;
  }
  op.points.push_back({kGraphPlotLeft, kGraphPlotTop + ValueToY1(v)});
  // One sample per column, up to the last grid column; a window that looks
  // back runs on into the margin with the samples after its right end.
  for (int j = 1; kGraphPlotLeft + j <= Layout.w; ++j) {
    const int64_t number = first + j;
    if (number > maxNumber || !samples.Get(static_cast<uint32_t>(number), sample)) {
      break;
    }
    v = GraphSeriesValue(Kind, series, sample, tempScale);
    if (series == 0) {
      DataMax = std::max(DataMax, v);
      DataMin = std::min(DataMin, v);
    }
    op.points.push_back({kGraphPlotLeft + j, kGraphPlotTop + ValueToY1(v)});
  }
  scene.ops.push_back(std::move(op));
}

std::wstring GraphModel::HeaderText(const IGraphSamples& samples, const GraphPaintContext& ctx) const {
  GraphSample sample;
  if (SampleCount == 0 || !samples.Get(SampleCount, sample)) {
    return std::wstring();
  }
  const double v = GraphSeriesValue(Kind, 0, sample, ctx.tempScale);
  return Settings.LineName[0] + L" : " + FormatReadoutValue(Kind, v) + L"  Total Running Time : " +
         FormatElapsed(SampleTimeSeconds(SampleCount, ctx.pollPeriodMs));
}

int64_t GraphModel::CursorSample() const {
  const int64_t column = static_cast<int64_t>(CursorX) - (kGraphPlotLeft - 1);
  return WindowScrolled ? column + (Span.last - VisibleSamples) : column;
}

std::wstring GraphModel::ReadoutText(const IGraphSamples& samples, const GraphPaintContext& ctx) const {
  const int64_t k = CursorSample();
  GraphSample sample;
  if (k < 1 || k > std::numeric_limits<uint32_t>::max() || !samples.Get(static_cast<uint32_t>(k), sample)) {
    return std::wstring();
  }
  std::wstring text;
  const int seriesCount = GraphHasSecondSeries(Kind) ? 2 : 1;
  for (int i = 0; i < seriesCount; ++i) {
    text += Settings.LineName[i] + L" : " + FormatReadoutValue(Kind, GraphSeriesValue(Kind, i, sample, ctx.tempScale)) +
            L"   ";
  }
  text += L"Time : " + FormatElapsed(SampleTimeSeconds(k, ctx.pollPeriodMs)) + L" ";
  text += L"[" + Pad2(sample.month) + L"-" + Pad2(sample.day) + L" " + std::to_wstring(sample.hour) + L":" +
          Pad2(sample.minute) + L":" + Pad2(sample.second) + L"]";
  return text;
}

void GraphModel::ResetView(const IIniStore& ini) {
  SampleCount = 0;
  ScrollOffset = 0;
  Dragging = false;
  DragLastX = DragStepX = DragLastY = DragStepY = 0;
  CursorX = 0;
  WindowScrolled = false;
  AutoZoom = false;
  DataMax = DataMin = 0.0;
  double yMax = 0.0;
  double yMin = 0.0;
  ReadConfiguredYRange(ini, Kind, yMax, yMin);
  SetRange(yMax, yMin);
}

// ---- Mouse ---------------------------------------------------------------------------

int32_t GraphModel::ScrollFloor() const { return SatI32(int64_t{VisibleSamples} - (kGraphScrollSpan - 1)); }

GraphPress GraphModel::OnLButtonDown(int x, int y) {
  if (LegendRect.Contains(x, y)) {
    if (x < LegendRect.left + 25) {
      LegendExpanded = !LegendExpanded;
      return GraphPress::LegendToggled;
    }
    return GraphPress::LegendClicked;
  }
  Dragging = true;
  DragLastX = x;
  if (!AutoZoom && Settings.MOVE_Y_DATA != 0) {
    DragLastY = y;
  }
  return GraphPress::DragStarted;
}

bool GraphModel::OnMouseMove(int x, int y) {
  if (!Dragging) {
    return false;
  }
  // Dragging left (dx > 0) moves toward the newest samples.
  const int64_t dx = int64_t{DragLastX} - x;
  DragStepX = SatI32(dx);
  ScrollOffset = std::max(SatI32(ScrollOffset + dx), ScrollFloor());
  if (!AutoZoom && Settings.MOVE_Y_DATA != 0) {
    const int64_t dy = int64_t{DragLastY} - y;
    DragStepY = SatI32(dy);
    // A mostly vertical move shifts the value axis by a hundredth of the
    // range per pixel; dragging up moves the curves up.
    if (dy != 0 && std::llabs(dx) < 5) {
      const double step = (Settings.ScreenYMax - Settings.ScreenYMin) * 0.01 * static_cast<double>(dy);
      SetRange(Settings.ScreenYMax - step, Settings.ScreenYMin - step);
    }
  }
  DragLastX = x;
  if (Settings.MOVE_Y_DATA != 0) {
    DragLastY = y;
  }
  return true;
}

void GraphModel::OnLButtonUp() {
  if (!Dragging) {
    return;
  }
  DragLastX = DragStepX = 0;
  if (!AutoZoom && Settings.MOVE_Y_DATA != 0) {
    DragLastY = DragStepY = 0;
  }
  Dragging = false;
}

bool GraphModel::OnMButtonDown(int x, int y, bool menuOpen) {
  if (menuOpen || x < PlotLeft || y > PlotHeight) {
    return false;
  }
  CursorX = x;
  return true;
}

bool GraphModel::OnMouseWheel(int delta) {
  if (Settings.MOVE_Y_DATA == 0) {
    return false;
  }
  if (delta > 0) {
    ZoomIn();
  } else {
    ZoomOut();
  }
  return true;
}

// ---- Value axis ------------------------------------------------------------------------

// A wide range steps by a fifth and stays on whole, even-width values; a
// narrow one steps by a tenth. The truncation also keeps a range zoomed out
// without end inside 32 bits.
void GraphModel::ZoomIn() {
  const double yMax = Settings.ScreenYMax;
  const double yMin = Settings.ScreenYMin;
  const double r = yMax - yMin;
  if (!(r > 2.0)) {
    return;
  }
  if (r < 10.0) {
    const double d = r / 10.0;
    SetRange(yMax - d, yMin + d);
    return;
  }
  const double d = r / 5.0;
  double newMax = TruncToI32(yMax - d);
  const double newMin = TruncToI32(yMin + d);
  if (TruncToI64(newMax - newMin) % 2 != 0) {
    newMax += 1.0;
  }
  SetRange(newMax, newMin);
}

void GraphModel::ZoomOut() {
  const double yMax = Settings.ScreenYMax;
  const double yMin = Settings.ScreenYMin;
  const double r = yMax - yMin;
  if (!(r >= 10.0)) {
    const double d = std::isfinite(r) ? r / 10.0 : 0.0;
    SetRange(yMax + d, yMin - d);
    return;
  }
  const double d = r / 5.0;
  double newMax = TruncToI32(yMax + d);
  const double newMin = TruncToI32(yMin - d);
  if (TruncToI64(newMax - newMin) % 2 != 0) {
    newMax += 1.0;
  }
  SetRange(newMax, newMin);
}

void GraphModel::DefaultZoom(const IIniStore& ini) {
  AutoZoom = false;
  double yMax = 0.0;
  double yMin = 0.0;
  ReadConfiguredYRange(ini, Kind, yMax, yMin);
  SetRange(yMax, yMin);
}

// ---- Position commands -------------------------------------------------------------------

void GraphModel::GoToEnd() { ScrollOffset = 0; }

void GraphModel::GoToBeginning() { ScrollOffset = ScrollFloor(); }

void GraphModel::Backward() {
  const int64_t n = SampleCount;
  if (n > kGraphScrollSpan) {
    const int64_t step = (kGraphScrollSpan - VisibleSamples) / 10;
    ScrollOffset = std::max(SatI32(ScrollOffset - step), ScrollFloor());
  } else {
    ScrollOffset = SatI32(ScrollOffset - n / 10);
  }
}

void GraphModel::Forward() {
  const int64_t n = SampleCount;
  if (n > kGraphScrollSpan) {
    const int64_t step = (kGraphScrollSpan - VisibleSamples) / 10;
    ScrollOffset = std::min(SatI32(ScrollOffset + step), 0);
  } else {
    ScrollOffset = SatI32(ScrollOffset + n / 10);  // the next paint brings it back to 0
  }
}

bool GraphModel::OnSliderMoved(int position, bool dragging) {
  SliderDragging = dragging;
  int32_t offset = 0;
  if (!OffsetForSliderPosition(SampleCount, VisibleSamples, position, SliderCreated, offset)) {
    return false;
  }
  ScrollOffset = offset;
  return true;
}

GraphMenuPlan GraphModel::MenuPlan(int clientWidth) const {
  GraphMenuPlan m;
  m.positionControl = int64_t{clientWidth} - kGraphSideColumns < int64_t{SampleCount};
  m.zoom = GraphHasSecondSeries(Kind);
  m.autoZoomItem = m.zoom && !AutoZoom;
  m.manualZoom = m.autoZoomItem && Settings.MOVE_Y_DATA != 0;
  return m;
}

}  // namespace core
