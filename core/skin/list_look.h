// Colours of the owner-drawn report list and its header, and the decisions
// of row painting that need no window: which colours a row gets, and the
// per-row text colours the owners set. Colours are COLORREF values
// (0x00BBGGRR).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// The main program and the updater build the same list with other defaults.
enum class ListVariant { Main, Updater };

struct ListLook {
  uint32_t selBack = 0;  // selected or focused row
  uint32_t selText = 0;
  uint32_t rowBack[2] = {};  // even, odd rows
  uint32_t rowText[2] = {};
  uint32_t gridFrame = 0;  // frame round every cell
  const wchar_t* face = L"";
};
ListLook ListLookFor(ListVariant variant);

struct HeadLook {
  uint32_t cellBack = 0;
  uint32_t cellFrame = 0;
  uint32_t cellText = 0;
  uint32_t sortMark = 0;
  const wchar_t* face = L"";
};
HeadLook HeadLookFor(ListVariant variant);

struct RowPaint {
  uint32_t back = 0;
  uint32_t text = 0;
};
// A selected or focused row takes the selection colours; any other row the
// colours of its parity.
RowPaint ChooseRowPaint(const ListLook& colours, bool selectedOrFocused, long long item);

// Text colours that owners give to whole rows. A record is kept per (row,
// column); Set always writes column 0, and a record's colour holds for its
// column and every column after it in the row.
struct RowColorRecord {
  int row = 0;
  int column = 0;
  uint32_t text = 0;
};

class RowColorTable {
public:
  // Finds the record of (row, 0) or appends one; sets its colour.
  void Set(int row, uint32_t text);
  bool Find(int row, int column, uint32_t* text) const;
  void Clear() { m_records.clear(); }
  size_t Size() const { return m_records.size(); }

  // The text colour of a cell, given the colour in force before it (the row
  // colour, or what an earlier cell of the row set).
  uint32_t CellText(int row, int column, uint32_t current) const;

private:
  std::vector<RowColorRecord> m_records;
};

}  // namespace core
