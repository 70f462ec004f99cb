// The PT program viewer and run-information page without their windows:
// the step rows and their texts, the panels by repeat setting, the
// scheduler picture, and the run times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/pt_map.h"
#include "panels/pt_program_block.h"

namespace core {

// One row of the step list, built when the viewer opens.
struct PtViewerRow {
  bool timed = false;  // stepSeconds is not 0
  int step = 0;
  float temperature = 0.0f;  // in the unit shown when the viewer opened
  uint32_t seconds = 0;
  int8_t code = 0;  // the low byte of stepCode
};
std::vector<PtViewerRow> PtViewerRows(const ProgramBlock& block, bool fahrenheit);

struct PtViewerRowText {
  std::wstring cells[4];  // step, temperature, minutes:seconds, code
  bool grey = false;      // a step without time
};
PtViewerRowText PtViewerRowTexts(const PtViewerRow& row, bool fahrenheit);
// The rows of a half: steps 1-5 (first) or 6-10.
std::vector<PtViewerRowText> PtViewerHalf(const std::vector<PtViewerRow>& rows, bool firstHalf, bool fahrenheit);

// The scheduler picture of the common library, 268 + code for codes 0..11;
// 0 (none) for any other code a device may hold.
int PtSchedulerPicture(uint16_t code);

struct PtRect {
  int left;
  int top;
  int right;
  int bottom;
};
struct PtViewerPanel {
  uint32_t id;
  PtRect rect;
  int digitX;
  int digitY;
};
// Panels 2340-2345 with repeating on, 2340-2342 (elsewhere) with it off.
std::vector<PtViewerPanel> PtViewerPanels(bool repeat);

// The run-information read: 10 registers, kind 15; false for a series
// without it.
bool PtRunInfoRead(PtSeries s, PtRequest* out);

}  // namespace core
