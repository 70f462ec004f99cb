// Geometry of the multi-line list header: a grid of cells, one per header
// item and line, where a cell may span further columns to its right and
// further lines below it. The Windows header paints what this plans.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

// Cell flags: bits 0-7 further columns covered to the right, bits 8-15
// further lines covered below, bits 16-23 the kind; kind 2 marks a cell that
// another cell's span covers (it is not drawn).
constexpr int kHeadCellCovered = 2;

inline int HeadColSpan(uint32_t flags) { return static_cast<int>(flags & 0xFF); }
inline int HeadRowSpan(uint32_t flags) { return static_cast<int>((flags >> 8) & 0xFF); }
inline int HeadKind(uint32_t flags) { return static_cast<int>((flags >> 16) & 0xFF); }
// Each field is clamped to 0..255.
uint32_t MakeHeadFlags(int colSpan, int rowSpan, int kind = 0);

struct HeadRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One header item as the header lays it out: its left and right edge.
struct HeadItemSpan {
  int left = 0;
  int right = 0;
};

struct HeadCellPlace {
  int row = 0;
  int column = 0;
  HeadRect rect;
};

struct HeadLayout {
  // Cells to draw, line by line, item by item.
  std::vector<HeadCellPlace> cells;
  // Line height: the header height divided among its lines.
  int lineHeight = 0;
  // Left edge of the area right of the last item that is filled as empty
  // header (one pixel under the last cell's right edge, so the frames meet).
  int fillLeft = 0;
};

// Plans the cells of a header of `rows` lines (at least 1) over `items`.
// flags[r][c] are the cell flags; a line or column missing from the grid
// counts as flags 0. Spans are bounded by the items and lines that exist.
// Cells wholly left of scrollX or right of scrollX + clientWidth (the list's
// visible part) are left out.
HeadLayout PlanHeaderCells(const std::vector<HeadItemSpan>& items, int headerHeight, int rows,
                           const std::vector<std::vector<uint32_t>>& flags, int scrollX, int clientWidth);

// How a cell's text sits in its rectangle: one centred line, or, for a text
// with line feeds, a block of lines centred as a whole (its top moved down).
struct HeadTextLayout {
  bool singleLine = true;
  int top = 0;  // top of the text rectangle
};
HeadTextLayout PlanHeaderText(std::wstring_view text, int cellTop, int cellBottom, int textHeight);

}  // namespace core
