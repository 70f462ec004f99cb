// The graph-settings reader over any settings text, for every graph kind.
//
// Invariants beyond no crash:
// - what is read is in range: split count 1..10, line thickness 1..10,
//   colours 24-bit, the font face cut for a LOGFONT, both value ranges set
//   to the same pair;
// - a new window's reading repairs any text: it ends with a whole read, and
//   the file then reads whole again.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "graph/graph_settings.h"
#include "ini/ini.h"

namespace {

void CheckInRange(const core::GraphSettings& s) {
  fuzz::Check(s.Y_SPLIT_COUNT >= core::kGraphMinSplitCount && s.Y_SPLIT_COUNT <= core::kGraphMaxSplitCount,
              "split count in range");
  fuzz::Check(s.LINE_THICKNESS >= core::kGraphMinLineThickness && s.LINE_THICKNESS <= core::kGraphMaxLineThickness,
              "line thickness in range");
  for (uint32_t c : {s.BACKGROUND_COLOR, s.GRAPH_BACKGROUND_COLOR, s.BACKGROUND_LINE_COLOR, s.AXIS_LINE_COLOR,
                     s.FONT_COLOR, s.BACKGROUND_COLOR_FULL_SCREEN, s.BACKGROUND_LINE_COLOR_FULL_SCREEN,
                     s.FONT_COLOR_FULL_SCREEN, s.SELECTED_LINE_COLOR, s.LINE_COLOR_1, s.LINE_COLOR_2})
    fuzz::Check(c <= 0xFFFFFF, "colour is 24-bit");
  fuzz::Check(core::GraphFontFace(s).size() <= core::kGraphFontFaceMaxChars, "font face fits a LOGFONT");
  fuzz::Check(s.ScreenYMax == s.PageYMax && s.ScreenYMin == s.PageYMin, "screen and page ranges agree");
  fuzz::Check(std::isfinite(s.ScreenYMax) && std::isfinite(s.ScreenYMin), "finite range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<core::GraphKind>(data[0] % core::kGraphKindCount);
  const std::wstring text(data + 1, data + size);

  fuzz::Check(core::ParseRgbString(text) <= 0xFFFFFF, "any colour text gives a 24-bit colour");

  MemoryIniStore ini(text);
  core::GraphSettings s = core::InitialGraphSettings(kind);
  core::LoadSetup(ini, true, kind, s);
  CheckInRange(s);
  double yMax = 0, yMin = 0;
  core::ReadConfiguredYRange(ini, kind, yMax, yMin);
  fuzz::Check(std::isfinite(yMax) && std::isfinite(yMin), "configured range finite");

  // A new window's reading repairs the file; afterwards it reads whole.
  core::GraphSettings fresh = core::InitialGraphSettings(kind);
  fuzz::Check(core::LoadSetupForNewWindow(ini, true, kind, fresh), "a new window repairs the file");
  CheckInRange(fresh);
  core::GraphSettings again = core::InitialGraphSettings(kind);
  fuzz::Check(core::LoadSetup(ini, true, kind, again), "a repaired file reads whole");
  CheckInRange(again);
  return 0;
}
