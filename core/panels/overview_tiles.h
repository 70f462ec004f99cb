// The all-states overview without its windows: where each tile goes, how
// tall the tiles' content is and how its scroll bar is set and moved, what a
// tile shows of a device's sample (values, run and stop-lock bits by model
// code), and how its lamp and RUN/STOP buttons follow the samples.
#pragma once

#include <cstdint>
#include <string>

#include "device/records.h"

namespace core {

// ---- Layout and scrolling ------------------------------------------------------

constexpr int kOverviewColumns = 4;
constexpr int kOverviewTileWidth = 163, kOverviewTileHeight = 72;
constexpr int kOverviewStepX = 164, kOverviewStepY = 73;
// The visible area of the tiles.
constexpr int kOverviewAreaWidth = 673, kOverviewAreaHeight = 438;
constexpr int kOverviewLineStep = 5;

struct OverviewPlace {
  int left = 0, top = 0;
};
// The k-th tile (from 0), before scrolling.
OverviewPlace OverviewTilePlace(size_t k);

// The height of the content that n tiles need: the area's own height while
// the rows fit, else the bottom edge of the last row.
int OverviewContentHeight(size_t tiles);

struct OverviewScrollBar {
  int minimum = 0, maximum = 0, page = 0;
};
// The scroll bar for a content height h. Up to 876 pixels: range 0..438
// with the page 876 - h (438 when the rows fit). From 876 on that page
// would be 0 or less, so the range becomes 0..h-1 with the page 438, which
// scrolls the same h - 438 pixels.
OverviewScrollBar OverviewScrollRange(int contentHeight);

// The scroll bar requests that move the content.
enum class OverviewScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Other };

// The scroll position after a request (thumb: the thumb's position), kept
// within 0 and the scrollable distance (content height - 438).
int OverviewScrollTo(int position, int contentHeight, OverviewScrollCode code, int thumb);

// ---- What a tile shows -----------------------------------------------------------

// "name - n", n the device number's last three digits.
std::wstring OverviewTileTitle(const std::wstring& name, uint32_t deviceNumber);

struct OverviewTileValues {
  std::wstring processValue, setValue;
  bool run = false;
  bool stopLock = false;  // false where the model has no stop-lock bit
};
// By model code: the value texts (tenths of degrees, in Fahrenheit while
// tempScale is not 0, or whole numbers) and the run and stop-lock bits.
OverviewTileValues OverviewValuesOf(uint32_t modelCode, const SampleRecord& sample, int tempScale);

// The lamp and the RUN/STOP buttons of a tile.
class OverviewTileButtons {
public:
  struct Look {
    bool lampLit = false;
    // Set when the buttons change: STOP shown and enabled (running) or RUN.
    bool runStateChanged = false;
    bool showStop = false;
    // Set when only STOP's enabled state changes (the stop lock).
    bool stopLockChanged = false;
    bool stopEnabled = false;
  };
  Look OnSample(bool run, bool stopLock);
  bool Seen() const { return seen_; }

private:
  bool seen_ = false;
  int16_t lastRun_ = -1;
  int16_t lastLock_ = -1;
};

}  // namespace core
