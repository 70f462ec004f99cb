// The print pages of a trend graph, without a window: which samples a page
// holds, the page image as a GraphScene (grid, series, legend, title), the
// readouts drawn over a preview or printer copy of it, and which preview
// buttons are enabled.
//
// A page image is kPageWidth pixels wide: the value scale in x 0..89 and the
// plot from x 90 to 1890, over which the page's samples are spread evenly,
// so a page's scale follows its sample count, not the poll period. Values
// are always in degrees Celsius on a page.
//
// Pages: c samples make one page (1..c) when c <= 1800; otherwise
// P = ceil(c / 1800) pages of q = c / P samples, page p holding
// p x q + 1 .. (p + 1) x q, and the last page running on to sample c so that
// no sample is left off the paper. Page indices are signed 32-bit.
//
// Page geometry (plot height, row height) is the page's own: nothing here
// reads or writes the screen's layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/graph_model.h"
#include "graph/graph_settings.h"

namespace core {

class SampleStore;
struct SampleRecord;

constexpr int kPageWidth = 1890;
constexpr int kPagePlotLeft = 90;
constexpr int kPagePlotWidth = 1800;
constexpr uint32_t kPageSamples = 1800;  // at most, on one page
constexpr int kPageHeight = 701;         // the preview's 768 less 67
constexpr int kPreviewImageWidth = 1012;
constexpr int kPreviewImageHeight = 732;
constexpr int kPreviewMarksHeight = 720;
constexpr int kPrintImageWidth = 2970;
constexpr int kPrintImageHeight = 2100;
constexpr int kPrintMarksHeight = 2076;
extern const wchar_t kPageMarksFace[];  // "Microsoft Sans Serif"

// ---- The page rule -----------------------------------------------------------

int32_t PageCount(uint32_t c);  // 0 for no sample
int32_t LastPage(uint32_t c);   // PageCount - 1: -1 for no sample

struct PageSpan {
  uint32_t first = 0;  // a
  uint32_t last = 0;   // b
};
// False (and an empty span) for a page outside 0..LastPage(c).
bool PageRange(uint32_t c, int32_t page, PageSpan& span);

struct PageGeometry {
  int usable = 0;      // H' = H - 50
  int split = 1;       // LaidOutSplitCount(H', Y_SPLIT_COUNT)
  int rowH = 0;        // H' / (split + 1)
  int rows = 0;        // 10 / (10 / split)
  int plotHeight = 0;  // PagePlotHeight = rows x rowH
};
PageGeometry ComputePageGeometry(int pageHeight, uint16_t splitCount);

// ---- What a page is drawn from ------------------------------------------------

// A snapshot of the graph taken on the UI thread: a print job keeps its own,
// so nothing it draws changes while it runs.
struct PageSetup {
  GraphKind kind = GraphKind::PSV;
  GraphSettings settings;        // colours, names, Y_NAME, split, and the page's Y range
  uint32_t pollPeriodMs = 1000;  // sample k was taken (k - 1) x this after sample 1
  GraphRect titleRect;           // the graph's client rectangle, where the title is centred
};

// The samples first..first + size - 1, copied out of a store: what one page
// reads, so that a page drawn on another thread never reads the store.
class PageSamples : public IGraphSamples {
public:
  PageSamples() = default;
  PageSamples(uint32_t first, std::vector<GraphSample> samples) : m_first(first), m_samples(std::move(samples)) {}
  bool Get(uint32_t number, GraphSample& out) const override;
  uint32_t First() const { return m_first; }
  size_t Size() const { return m_samples.size(); }

private:
  uint32_t m_first = 1;
  std::vector<GraphSample> m_samples;
};

// What the graph reads of a stored record.
GraphSample ToGraphSample(const SampleRecord& r);

// The samples of one page of the first c samples of store (only that page's,
// whatever the store holds). Empty for a page outside the rule.
PageSamples CopyPageSamples(const SampleStore& store, uint32_t c, int32_t page);

// ---- The page image -------------------------------------------------------------

// The page image, kPageWidth x pageHeight: background, grid and value scale
// (dotted), the series (set value under process value), the elapsed times at
// both ends, the page number "p/P", the legend, and the Y title in black
// without a unit. pagePlotHeight (when given) gets the page's plot height.
GraphScene BuildPageScene(const PageSetup& setup, const IGraphSamples& samples, uint32_t c, int32_t page,
                          int pageHeight, int* pagePlotHeight = nullptr);

// The readouts over a width x height copy of a page (preview 1012 x 720 at
// 10 pt; printing 2970 x 2076 at 24 pt): the values of the page's first
// sample at the left, and dotted time marks with the elapsed time and the
// values of their samples. A page of one sample (span 0) gets none.
GraphScene BuildPageMarks(const PageSetup& setup, const IGraphSamples& samples, uint32_t c, int32_t page, int width,
                          int height, bool printing);

// The value lines of a readout, by kind: "PV : %.01f" and "SV : %.01f",
// "HEATING : %d", "POWER[％] : %d", ... One line for one-series kinds.
std::vector<std::wstring> PageValueLines(GraphKind kind, const GraphSample& sample);

// ---- The preview's buttons --------------------------------------------------------

enum class PreviewRun : uint8_t {
  Idle,
  PrintingPage,  // "Print": every button off until the page is sent
  PrintingAll,   // "Print All": only "Cancel"
};

struct PreviewButtons {
  bool close = true;
  bool previous = false;  // "◀"
  bool next = false;      // "▶"
  bool print = true;
  bool printAll = true;
  bool cancel = false;
};

PreviewButtons PreviewButtonsFor(PreviewRun run, int32_t currentPage, int32_t lastPage);

}  // namespace core
