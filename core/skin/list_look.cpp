#include "skin/list_look.h"

namespace core {

ListLook ListLookFor(ListVariant variant) {
  ListLook l;
  if (variant == ListVariant::Updater) {
    l.selBack = 0xFF3232;
    l.selText = 0xFFFFFF;
    l.rowBack[0] = l.rowBack[1] = 0xFFFFFF;
    l.rowText[0] = l.rowText[1] = 0x000000;
    l.gridFrame = 0xFFFFFF;
    l.face = L"Verdana";
  } else {
    l.selBack = 0xCDC1B9;
    l.selText = 0x000000;
    l.rowBack[0] = l.rowBack[1] = 0x917B73;
    l.rowText[0] = l.rowText[1] = 0xFFFFFF;
    l.gridFrame = 0x323232;
    l.face = L"Microsoft Sans Serif";
  }
  return l;
}

HeadLook HeadLookFor(ListVariant variant) {
  HeadLook h;
  if (variant == ListVariant::Updater) {
    h.cellBack = 0xFFFFFF;
    h.cellFrame = 0xFFFFFF;
    h.cellText = 0x000000;
    h.sortMark = 0xFFFFFF;
    h.face = L"Verdana";
  } else {
    h.cellBack = 0x69534B;
    h.cellFrame = 0x653D1E;
    h.cellText = 0xFFFFFF;
    h.sortMark = 0xFF5064;
    h.face = L"Microsoft Sans Serif";
  }
  return h;
}

RowPaint ChooseRowPaint(const ListLook& colours, bool selectedOrFocused, long long item) {
  if (selectedOrFocused) return {colours.selBack, colours.selText};
  const int i = (item % 2 == 0) ? 0 : 1;
  return {colours.rowBack[i], colours.rowText[i]};
}

void RowColorTable::Set(int row, uint32_t text) {
  for (RowColorRecord& r : m_records) {
    if (r.row == row && r.column == 0) {
      r.text = text;
      return;
    }
  }
  m_records.push_back({row, 0, text});
}

bool RowColorTable::Find(int row, int column, uint32_t* text) const {
  for (const RowColorRecord& r : m_records) {
    if (r.row == row && r.column == column) {
      if (text) *text = r.text;
      return true;
    }
  }
  return false;
}

uint32_t RowColorTable::CellText(int row, int column, uint32_t current) const {
  uint32_t c = current;
  return Find(row, column, &c) ? c : current;
}

}  // namespace core
