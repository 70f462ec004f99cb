#include "skin/header_cells.h"

#include <algorithm>

namespace core {
namespace {

uint32_t Byte(int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); }

uint32_t FlagsAt(const std::vector<std::vector<uint32_t>>& flags, int row, int column) {
  if (row < 0 || static_cast<size_t>(row) >= flags.size()) return 0;
  const auto& line = flags[static_cast<size_t>(row)];
  if (column < 0 || static_cast<size_t>(column) >= line.size()) return 0;
  return line[static_cast<size_t>(column)];
}

}  // namespace

uint32_t MakeHeadFlags(int colSpan, int rowSpan, int kind) {
  return Byte(colSpan) | (Byte(rowSpan) << 8) | (Byte(kind) << 16);
}

HeadLayout PlanHeaderCells(const std::vector<HeadItemSpan>& items, int headerHeight, int rows,
                           const std::vector<std::vector<uint32_t>>& flags, int scrollX, int clientWidth) {
  HeadLayout out;
  const int lines = std::max(rows, 1);
  const int count = static_cast<int>(items.size());
  out.lineHeight = std::max(headerHeight, 0) / lines;
  const int h = out.lineHeight;
  for (int r = 0; r < lines; ++r) {
    for (int c = 0; c < count; ++c) {
      const uint32_t f = FlagsAt(flags, r, c);
      if (HeadKind(f) == kHeadCellCovered) continue;
      const int lastCol = std::min(c + HeadColSpan(f), count - 1);
      const int lastRow = std::min(r + HeadRowSpan(f), lines - 1);
      HeadRect rc;
      rc.left = items[static_cast<size_t>(c)].left;
      rc.right = items[static_cast<size_t>(c)].right;
      for (int k = c + 1; k <= lastCol; ++k)
        rc.right += items[static_cast<size_t>(k)].right - items[static_cast<size_t>(k)].left;
      rc.top = r * h;
      rc.bottom = rc.top + (lastRow - r + 1) * h;
      if (rc.right < scrollX || rc.left > scrollX + clientWidth) continue;
      out.cells.push_back({r, c, rc});
    }
  }
  // The empty area starts at the right edge of the last item, whichever cell
  // covers it, so it never paints over a cell that spans down from above.
  out.fillLeft = 0;
  for (const HeadItemSpan& it : items) out.fillLeft = std::max(out.fillLeft, it.right - 1);
  return out;
}

HeadTextLayout PlanHeaderText(std::wstring_view text, int cellTop, int cellBottom, int textHeight) {
  HeadTextLayout out;
  out.top = cellTop;
  const auto feeds = std::count(text.begin(), text.end(), L'\n');
  if (feeds == 0) return out;
  out.singleLine = false;
  // A block taller than the cell starts at the cell's top and is cut at its
  // bottom rather than reaching up into the line above.
  const long long block = (static_cast<long long>(feeds) + 1) * std::max(textHeight, 0);
  const long long spare = static_cast<long long>(cellBottom) - cellTop - block;
  if (spare > 0) out.top = cellTop + static_cast<int>(spare / 2);
  return out;
}

}  // namespace core
