#include "panels/overview_tiles.h"

#include <algorithm>
#include <cstdio>

#include "panels/panel_units.h"

namespace core {

namespace {

bool InRanges(uint32_t code, std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) {
  for (const auto& r : ranges)
    if (code >= r.first && code <= r.second) return true;
  return false;
}

// Status word w (1 to 5) of the sample, little-endian.
uint32_t Word(const SampleRecord& s, int w) {
  const uint8_t* p = s.status + (w - 1) * 4;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::wstring Tenths(int16_t value, int tempScale) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%0.1f", TempForDisplay(value / 100.0, tempScale));
  return text;
}

std::wstring Whole(int16_t value) { return std::to_wstring(value); }

}  // namespace

OverviewPlace OverviewTilePlace(size_t k) {
  return {static_cast<int>(k % kOverviewColumns) * kOverviewStepX,
          static_cast<int>(k / kOverviewColumns) * kOverviewStepY};
}

int OverviewContentHeight(size_t tiles) {
  if (tiles == 0) return kOverviewAreaHeight;
  const int bottom = OverviewTilePlace(tiles - 1).top + kOverviewTileHeight;
  return std::max(bottom, kOverviewAreaHeight);
}

OverviewScrollBar OverviewScrollRange(int h) {
  constexpr int kTwoAreas = 2 * kOverviewAreaHeight;
  if (h <= kOverviewAreaHeight) return {0, kOverviewAreaHeight, kOverviewAreaHeight};
  if (h < kTwoAreas) return {0, kOverviewAreaHeight, kTwoAreas - h};
  return {0, h - 1, kOverviewAreaHeight};
}

int OverviewScrollTo(int position, int contentHeight, OverviewScrollCode code, int thumb) {
  const int most = std::max(0, contentHeight - kOverviewAreaHeight);
  int next = position;
  switch (code) {
    case OverviewScrollCode::LineUp:
    case OverviewScrollCode::PageUp: next = position - kOverviewLineStep; break;
    case OverviewScrollCode::LineDown:
    case OverviewScrollCode::PageDown: next = position + kOverviewLineStep; break;
    case OverviewScrollCode::ThumbTrack:
    case OverviewScrollCode::ThumbPosition: next = thumb; break;
    case OverviewScrollCode::Other: break;
  }
  return std::max(0, std::min(most, next));
}

std::wstring OverviewTileTitle(const std::wstring& name, uint32_t deviceNumber) {
  return name + L" - " + std::to_wstring(deviceNumber % 1000);
}

OverviewTileValues OverviewValuesOf(uint32_t code, const SampleRecord& s, int tempScale) {
  OverviewTileValues v;
  const bool ptGroups = InRanges(code, {{0x1101, 0x1108},
                                        {0x1111, 0x1114},
                                        {0x1121, 0x1128},
                                        {0x1131, 0x1134},
                                        {0x1301, 0x1303},
                                        {0x1311, 0x1313},
                                        {0x1321, 0x1326},
                                        {0x1331, 0x1336}});
  const bool ptSeries = InRanges(code, {{0x2101, 0x2108},
                                        {0x2111, 0x2114},
                                        {0x2201, 0x2203},
                                        {0x2211, 0x2214},
                                        {0x2301, 0x2306},
                                        {0x2311, 0x2313},
                                        {0x2321, 0x2329},
                                        {0x2331, 0x2336}});
  const bool speedOnly = InRanges(code, {{0x2701, 0x2705}});
  const bool tbx = code == 0xA120 || code == 0xA220;
  if (speedOnly || tbx) {
    v.processValue = Whole(s.presentValue);
    v.setValue = Whole(s.setValue);
  } else {
    v.processValue = Tenths(s.presentValue, tempScale);
    v.setValue = Tenths(s.setValue, tempScale);
  }
  if (ptGroups) {
    v.run = (Word(s, 5) >> 18) & 1;
  } else if (ptSeries) {
    v.run = Word(s, 5) & 1;
  } else if (speedOnly) {
    v.run = (Word(s, 1) >> 2) & 1;
  } else if (tbx) {
    v.run = Word(s, 4) & 1;
  } else {
    v.run = (Word(s, 1) >> 8) & 1;
    v.stopLock = (Word(s, 1) >> 9) & 1;
  }
  return v;
}

OverviewTileButtons::Look OverviewTileButtons::OnSample(bool run, bool stopLock) {
  Look look;
  look.lampLit = run;
  const int16_t shown = run && seen_ ? 1 : 0;
  if (shown != lastRun_) {
    seen_ = true;
    look.runStateChanged = true;
    look.showStop = run;
  } else if (lastRun_ != 0 && (stopLock ? 1 : 0) != lastLock_) {
    lastLock_ = stopLock ? 1 : 0;
    look.stopLockChanged = true;
    look.stopEnabled = !stopLock;
  }
  lastRun_ = run ? 1 : 0;
  return look;
}

}  // namespace core
