// The arithmetic of one trend graph, without a window: layout, the visible
// stretch of samples, the value axis, labels, the polylines, header and
// readout texts, the slider position, zooming and drag scrolling.
//
// The graph window owns one GraphModel, forwards its mouse, wheel, menu and
// slider messages to it, and paints the GraphScene that Paint returns:
// a list of fills, lines, polylines, texts and translucent blends in the
// order they are drawn, plus what to do with the slider window. GDI, the
// context menu, capture and the slider window itself stay in the window.
//
// Geometry (pixels, client coordinates), for a client of cw x ch:
//   w = cw - 10, h = ch - 36            drawing width and height
//   rowH = h / (Y_SPLIT_COUNT + 1)      grid row height
//   rows = 10 / (10 / Y_SPLIT_COUNT)    rows of the plot: the count itself
//                                       for 1, 2, 3, 5 and 10, 5 for 4 and
//                                       10 for 6 to 9; 6, 7 and 8, whose ten
//                                       rows would run past h, are laid out
//                                       as a count of 10
//   plot area (90, 10) .. (w, 10 + rows x rowH)
//   W = w - 150                         samples shown, one per column from x 90;
//                                       the 60 columns after 90 + W show later
//                                       samples while the window looks back
// Client sizes are taken inside 0 .. kGraphMaxClientSize, and w, h and W are
// never below 0: a client smaller than the margins gives an empty plot.
//
// Scroll offset: samples from the newest sample back to the right end of the
// visible window; 0 follows the newest, negative looks back. Scrolling keeps
// it at or above W - 604 799, so only the newest 604 799 samples are
// reachable and the slider spans at most the newest 604 800.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/graph_settings.h"
#include "ini/ini.h"

namespace core {

// ---- Samples ---------------------------------------------------------------

// What the graph reads of one stored sample: the fields of the sample record
// it plots and shows, as stored (no scaling applied).
struct GraphSample {
  int16_t setValue = 0;      // SV; x 100 for most models, whole units for RPM_PSV
  int16_t presentValue = 0;  // PV; likewise
  uint8_t heating = 0;       // heating output byte
  uint16_t familyValue = 0;  // the value after the heating byte (speed, torque x 10)
  uint8_t month = 0;         // the sample's own time stamp
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};

// The document's sample store as the graph reads it: by sample number,
// counting from 1. The window adapts its store to this; the graph keeps no
// copy and reads at most VisibleSamples + 61 samples per series per paint.
class IGraphSamples {
public:
  virtual ~IGraphSamples() = default;
  // False when the store holds no sample under that number.
  virtual bool Get(uint32_t number, GraphSample& out) const = 0;
};

// ---- Geometry ----------------------------------------------------------------

constexpr int kGraphPlotLeft = 90;
constexpr int kGraphPlotTop = 10;
constexpr int kGraphRightStrip = 10;
constexpr int kGraphBottomStrip = 36;
constexpr int kGraphSideColumns = 150;  // value scale (90) plus the look-back margin (60)
constexpr int kGraphMaxClientSize = 32767;
constexpr int64_t kGraphScrollSpan = 604800;  // one week of one-second samples
constexpr int kGraphSliderRange = 100;
constexpr int kGraphGridStep = 60;  // a bottom label every 60 samples

struct GraphRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Left and top inclusive, right and bottom exclusive, as hit tests are.
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct GraphLayout {
  int clientWidth = 0;  // as used, inside 0 .. kGraphMaxClientSize
  int clientHeight = 0;
  int w = 0;
  int h = 0;
  int split = 1;  // the split count the rows were laid out for
  int rowH = 0;
  int rows = 0;
  int plotHeight = 0;
  int plotBottom = kGraphPlotTop;
  int visibleSamples = 0;
};

// Seconds from sample 1 to sample k at one sample per poll period. The
// period is multiplied in milliseconds and only the product is cut to whole
// seconds: a period cut first would stop the clock for polls under a second
// (0 s per sample) and run 1.5 s polls at 1 s per sample.
int64_t SampleTimeSeconds(int64_t k, uint32_t pollPeriodMs);

// The split count the rows of a drawing h pixels high are laid out for:
// Y_SPLIT_COUNT inside 1..10 (outside, the nearest end), but 10 where the
// count's rows would run past h (6 to 8 draw ten rows of h / (count + 1)).
// The screen and the printed page share it.
int LaidOutSplitCount(int h, uint16_t splitCount);

// Y_SPLIT_COUNT outside 1..10 is taken as the nearest end.
GraphLayout ComputeGraphLayout(int clientWidth, int clientHeight, uint16_t splitCount);

// The visible stretch for sampleCount samples at an offset: the newest
// window when the offset is above 0, the oldest (samples 1 to W) when it
// reaches back before sample 1, everything when all samples fit.
struct GraphSpan {
  int64_t last = 0;       // e: the sample at the right end of the window
  int64_t first = 1;      // f: the sample in column 90
  int32_t offset = 0;     // the offset after the rule
  bool scrolled = false;  // f > 1
};
GraphSpan ResolveVisibleWindow(uint32_t sampleCount, int32_t offset, int visibleSamples);

// Row of value in a plot plotHeight high (0 at the top): the value's share
// of yMin..yMax, kept inside the plot. An empty range (yMax == yMin) puts a
// value above yMin on the top edge and every other value on the bottom edge;
// nothing undefined reaches the integer.
int GraphValueToY(double value, double yMax, double yMin, int plotHeight);

// The slider position 0..100 of an offset (the offset after the visible
// window rule; sampleCount above visibleSamples + 100, as whenever the
// slider shows).
int SliderPositionForOffset(uint32_t sampleCount, int32_t offset, int visibleSamples);

// The offset the slider's position asks for, and whether it asks for one:
// the right end (98, 99) follows the newest sample, the left end (-1, 0)
// shows the oldest window; positions between need an existing slider.
bool OffsetForSliderPosition(uint32_t sampleCount, int visibleSamples, int position, bool sliderExists,
                             int32_t& offset);

// ---- Values and texts --------------------------------------------------------

// Series 0 or 1 of a sample as the kind plots it: temperatures in degrees
// Celsius (tempScale 0), Fahrenheit (1) or 0 (any other scale); RPM_PSV
// unscaled; HEATING the byte / 1.2 truncated; RPM, POWER the family value as
// signed 16 bits; TORQUE that / 10. A series the kind does not have is 0.
double GraphSeriesValue(GraphKind kind, int series, const GraphSample& sample, uint16_t tempScale);

// The kinds shown with one decimal (PSV, PV, SV, TORQUE); the others whole.
bool GraphShowsDecimal(GraphKind kind);

// A value-scale label: one decimal, or the value truncated toward zero and
// kept inside 16 bits.
std::wstring FormatScaleLabel(GraphKind kind, double value);

// A header or readout value: one decimal, or truncated toward zero.
std::wstring FormatReadoutValue(GraphKind kind, double value);

// "h:mm:ss" of a number of seconds (hours not wrapped).
std::wstring FormatElapsed(int64_t seconds);

// The rotated title: Y_NAME with " [C]" / " [F]" for temperatures (empty at
// any other scale), " [%]" for HEATING and POWER, alone for the others.
std::wstring GraphYTitle(GraphKind kind, const std::wstring& yName, uint16_t tempScale);

// ---- What a paint draws --------------------------------------------------------

struct GraphPoint {
  int x = 0;
  int y = 0;
};

enum class GraphOpKind : uint8_t {
  Fill,      // rect in colour
  Line,      // points[0] to points[1]
  Polyline,  // through points; one point draws nothing
  Text,      // text in colour, placed in rect
  Blend,     // the legend picture stretched over rect at alpha
};

// Which element of the graph an op draws (for the window it is only a label).
enum class GraphPart : uint8_t {
  Background,
  PlotArea,
  GridColumn,
  ColumnLabel,
  GridRow,
  RowLabel,
  LegendBack,
  LegendTitle,
  LegendMarker,
  LegendSample,
  LegendName,
  Axis,
  CursorLine,
  Series0,
  Series1,
  Header,
  Readout,
  YTitle,
};

enum class GraphTextPlace : uint8_t {
  At,       // TextOut at (rect.left, rect.top)
  Centre,   // horizontally centred in rect
  Right,    // right-aligned in rect
  VCentre,  // single line, vertically centred in rect
};

// Bold (700), the face GRAPH_FONT. points > 0: the height of that many
// points at the screen's resolution; otherwise height in logical units with
// escapement in tenths of a degree and the default character set (the
// rotated title); the others use the ANSI character set.
struct GraphFont {
  int points = 0;
  int height = 0;
  int escapement = 0;
};

struct GraphOp {
  GraphOpKind kind = GraphOpKind::Fill;
  GraphPart part = GraphPart::Background;
  uint32_t colour = 0;    // COLORREF
  int penWidth = 1;       // Line, Polyline: solid pen
  bool flatEnds = false;  // Line: geometric pen with flat ends
  bool dotted = false;    // Line: a dotted 1-pixel pen
  bool opaque = false;    // Text: on an opaque background of backColour
  uint32_t backColour = 0xFFFFFF;  // COLORREF; white, as a page's readouts
  int alpha = 255;        // Blend
  GraphRect rect;         // Fill, Blend, Text
  std::vector<GraphPoint> points;
  std::wstring text;
  GraphFont font;
  GraphTextPlace place = GraphTextPlace::At;
};

// One line or one text of a scene, in the form every drawing builds them.
GraphOp MakeLineOp(GraphPart part, int x1, int y1, int x2, int y2, uint32_t colour, int width);
GraphOp MakeTextOp(GraphPart part, std::wstring text, GraphRect r, GraphTextPlace place, uint32_t colour, int points);

// What the window does with its slider window after a paint.
struct GraphSliderPlan {
  enum class Action : uint8_t {
    Leave,  // nothing changes
    Show,   // create it at rect if it does not exist and mayCreate; move it to rect,
            // show it, set its thumb width, and its position when setPosition
    Hide,   // hide it
  };
  Action action = Action::Leave;
  GraphRect rect;
  bool mayCreate = false;
  bool setPosition = false;
  int position = kGraphSliderRange;
  int thumbWidth = 0;
};

struct GraphScene {
  std::vector<GraphOp> ops;  // in drawing order
  GraphSliderPlan slider;
};

struct GraphPaintContext {
  uint16_t tempScale = 0;        // 0 Celsius, 1 Fahrenheit
  uint32_t pollPeriodMs = 1000;  // the poll period: sample k was taken (k - 1) x it after sample 1,
                                 // shown in whole seconds
};

// The entries of the context menu.
struct GraphMenuPlan {
  bool positionControl = false;  // "Position Control": more samples than fit
  bool zoom = false;             // "Zoom" with "Default" (PSV, RPM_PSV)
  bool autoZoomItem = false;     // "Automation Zoom" (automatic zoom off)
  bool manualZoom = false;       // "Manual Zoom" (automatic zoom off, MOVE_Y_DATA)
};

enum class GraphPress : uint8_t {
  LegendToggled,  // on the legend marker: redraw, no drag
  LegendClicked,  // elsewhere on the legend title: redraw, no drag
  DragStarted,    // capture the mouse and confine it until the release
};

// ---- The graph -----------------------------------------------------------------

class GraphModel {
public:
  GraphModel(GraphKind kind, uint16_t position);

  // Loaded by LoadSetupForNewWindow / LoadSetup; the value ranges in it are
  // the live ones.
  GraphSettings Settings;

  GraphKind Kind;
  uint16_t Position;  // 0 upper, 1 lower graph

  int32_t PlotLeft = kGraphPlotLeft;
  int32_t PlotHeight = 0;
  int32_t PagePlotHeight = 0;  // set by the print page
  int32_t ScrollOffset = 0;
  int32_t DragLastX = 0;
  int32_t DragStepX = 0;
  int32_t DragLastY = 0;
  int32_t DragStepY = 0;
  uint32_t SampleCount = 0;
  int32_t CursorX = 0;  // 0 none placed, -1 hidden
  int32_t VisibleSamples = 0;
  double DataMax = 0.0;  // extremes of series 0 in the last paint
  double DataMin = 0.0;
  bool WindowScrolled = false;
  bool LegendExpanded = true;
  bool AutoZoom = false;
  bool SliderCreated = false;  // set by the window when it created the slider
  bool SliderDragging = false;
  bool Dragging = false;
  GraphRect LegendRect;
  GraphRect SliderRect;
  GraphLayout Layout;  // of the last paint
  GraphSpan Span;      // of the last paint

  // The view: one more sample stored (saturating), or a loaded count.
  void AddSample();
  void SetRange(double yMax, double yMin) { Settings.SetYRange(yMax, yMin); }

  // One paint of a cw x ch client. Runs the layout pass (which brings the
  // scroll offset back inside the data), the automatic zoom, and gathers
  // DataMax/DataMin of series 0.
  GraphScene Paint(const IGraphSamples& samples, int clientWidth, int clientHeight, const GraphPaintContext& ctx);

  int ValueToY1(double value) const;  // screen row inside the plot (add 10)
  int ValueToY2(double value) const;  // row on the print page

  // Counts, offset, drag, cursor, scrolled flag, automatic zoom and the data
  // extremes to 0; both ranges to the configured ones.
  void ResetView(const IIniStore& ini);

  // ---- Mouse ----
  GraphPress OnLButtonDown(int x, int y);
  // True while dragging: the offset is to be reported and the window redrawn.
  bool OnMouseMove(int x, int y);
  void OnLButtonUp();
  // True when the press placed the cursor (x >= PlotLeft, y <= PlotHeight,
  // menu closed). A release never moves the cursor.
  bool OnMButtonDown(int x, int y, bool menuOpen);
  void OnRButtonDown() { CursorX = -1; }
  // True when the value axis zoomed (MOVE_Y_DATA set): redraw.
  bool OnMouseWheel(int delta);

  // ---- Value axis ----
  void ZoomIn();
  void ZoomOut();
  void DefaultZoom(const IIniStore& ini);  // automatic zoom off, configured range
  void StartAutoZoom() { AutoZoom = true; }

  // ---- Position commands; each is reported and redrawn by the window ----
  void GoToEnd();
  void GoToBeginning();
  void Backward();
  void Forward();

  // WM_SLIDER_MOVED. True when the offset was set (report it, invalidate).
  bool OnSliderMoved(int position, bool dragging);

  GraphMenuPlan MenuPlan(int clientWidth) const;

  // The header and readout texts as the last layout sees them; empty when
  // the sample they need is missing.
  std::wstring HeaderText(const IGraphSamples& samples, const GraphPaintContext& ctx) const;
  std::wstring ReadoutText(const IGraphSamples& samples, const GraphPaintContext& ctx) const;
  // The sample number under the cursor (0 or less: none).
  int64_t CursorSample() const;

private:
  void LayoutPass(int clientWidth, int clientHeight);
  void DrawGrid(GraphScene& scene);
  void DrawLegend(GraphScene& scene);
  void DrawSeries(GraphScene& scene, const IGraphSamples& samples, int series, uint16_t tempScale);
  int32_t ScrollFloor() const;
};

}  // namespace core
