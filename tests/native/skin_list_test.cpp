// The report list's pure decisions: header cell geometry, header text
// placement, row colours and the per-row text colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/header_cells.h"
#include "skin/list_look.h"

namespace {

using core::HeadItemSpan;
using core::HeadLayout;
using core::MakeHeadFlags;
using core::PlanHeaderCells;

// Three items 50, 100 and 70 pixels wide; a header of 2 lines, 40 pixels.
const std::vector<HeadItemSpan> kItems = {{0, 50}, {50, 150}, {150, 220}};

const core::HeadCellPlace* Cell(const HeadLayout& l, int row, int col) {
  for (const auto& c : l.cells)
    if (c.row == row && c.column == col) return &c;
  return nullptr;
}

TEST(SkinHeaderCells, FlagsPackSpansAndKind) {
  const uint32_t f = MakeHeadFlags(1, 2, core::kHeadCellCovered);
  EXPECT_EQ(f, 0x00020201u);
  EXPECT_EQ(core::HeadColSpan(f), 1);
  EXPECT_EQ(core::HeadRowSpan(f), 2);
  EXPECT_EQ(core::HeadKind(f), 2);
  EXPECT_EQ(MakeHeadFlags(300, -4, 0), 0x000000FFu);  // fields clamp to a byte
}

TEST(SkinHeaderCells, PlainGridGivesOneCellPerItemAndLine) {
  HeadLayout l = PlanHeaderCells(kItems, 40, 2, {}, 0, 400);
  EXPECT_EQ(l.lineHeight, 20);
  ASSERT_EQ(l.cells.size(), 6u);
  // Line by line, item by item.
  EXPECT_EQ(l.cells[0].row, 0);
  EXPECT_EQ(l.cells[3].row, 1);
  EXPECT_EQ(l.cells[3].column, 0);
  const auto* c = Cell(l, 1, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->rect.left, 150);
  EXPECT_EQ(c->rect.top, 20);
  EXPECT_EQ(c->rect.right, 220);
  EXPECT_EQ(c->rect.bottom, 40);
  EXPECT_EQ(l.fillLeft, 219);
}

TEST(SkinHeaderCells, SpansCoverColumnsAndLinesAndCoveredCellsAreSkipped) {
  // Line 0: "No." spans both lines; "Time" spans items 1 and 2.
  // Line 1: item 0 covered, items 1 and 2 plain.
  std::vector<std::vector<uint32_t>> flags = {
      {MakeHeadFlags(0, 1), MakeHeadFlags(1, 0), MakeHeadFlags(0, 0, core::kHeadCellCovered)},
      {MakeHeadFlags(0, 0, core::kHeadCellCovered), 0, 0}};
  HeadLayout l = PlanHeaderCells(kItems, 41, 2, flags, 0, 400);
  EXPECT_EQ(l.lineHeight, 20);  // integer division
  ASSERT_EQ(l.cells.size(), 4u);
  const auto* no = Cell(l, 0, 0);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->rect.top, 0);
  EXPECT_EQ(no->rect.bottom, 40);
  const auto* time = Cell(l, 0, 1);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->rect.left, 50);
  EXPECT_EQ(time->rect.right, 220);
  EXPECT_EQ(Cell(l, 0, 2), nullptr);
  EXPECT_EQ(Cell(l, 1, 0), nullptr);
  ASSERT_NE(Cell(l, 1, 1), nullptr);
  EXPECT_EQ(Cell(l, 1, 1)->rect.right, 150);
}

TEST(SkinHeaderCells, SpansPastTheGridStopAtTheLastItemAndLine) {
  std::vector<std::vector<uint32_t>> flags = {{0, MakeHeadFlags(200, 9)}};
  HeadLayout l = PlanHeaderCells(kItems, 40, 2, flags, 0, 400);
  const auto* c = Cell(l, 0, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->rect.right, 220);
  EXPECT_EQ(c->rect.bottom, 40);
}

TEST(SkinHeaderCells, CellsOutsideTheVisibleWidthAreLeftOut) {
  struct Case {
    int scrollX, clientWidth;
    std::vector<int> columns;  // columns drawn on the single line
  };
  const Case cases[] = {
      {0, 400, {0, 1, 2}}, {0, 49, {0}},  // item 1 starts at 50: past 0 + 49
      {0, 50, {0, 1}},                    // touching the edge still counts
      {151, 100, {2}},                    // item 1 ends at 150, left of 151
      {150, 100, {1, 2}},
  };
  for (const Case& k : cases) {
    HeadLayout l = PlanHeaderCells(kItems, 20, 1, {}, k.scrollX, k.clientWidth);
    std::vector<int> got;
    for (const auto& c : l.cells) got.push_back(c.column);
    EXPECT_EQ(got, k.columns) << "scroll " << k.scrollX << " width " << k.clientWidth;
  }
}

TEST(SkinHeaderCells, FillStartsAtTheLastItemEvenUnderASpanFromAbove) {
  // The last column's line-0 cell spans down; line 1's last cell is covered.
  std::vector<std::vector<uint32_t>> flags = {{0, 0, MakeHeadFlags(0, 1)},
                                              {0, 0, MakeHeadFlags(0, 0, core::kHeadCellCovered)}};
  HeadLayout l = PlanHeaderCells(kItems, 40, 2, flags, 0, 400);
  EXPECT_EQ(l.fillLeft, 219);
  EXPECT_EQ(PlanHeaderCells({}, 40, 2, {}, 0, 400).fillLeft, 0);
  EXPECT_TRUE(PlanHeaderCells({}, 40, 2, {}, 0, 400).cells.empty());
}

TEST(SkinHeaderCells, ZeroOrNegativeRowCountActsAsOneLine) {
  HeadLayout l = PlanHeaderCells(kItems, 30, 0, {}, 0, 400);
  EXPECT_EQ(l.lineHeight, 30);
  EXPECT_EQ(l.cells.size(), 3u);
}

TEST(SkinHeaderText, LineFeedsMakeACentredBlock) {
  struct Case {
    const wchar_t* text;
    bool single;
    int top;
  };
  // Cell 10..50 (40 high), text lines 14 high.
  const Case cases[] = {
      {L"Time", true, 10},
      {L"Set\nvalue", false, 10 + (40 - 28) / 2},
      {L"a\nb\nc", false, 10},  // 42 high: taller than the cell, starts at its top
      {L"\nx", false, 16},
  };
  for (const Case& k : cases) {
    core::HeadTextLayout t = core::PlanHeaderText(k.text, 10, 50, 14);
    EXPECT_EQ(t.singleLine, k.single) << std::wstring(k.text).size();
    EXPECT_EQ(t.top, k.top) << std::wstring(k.text).size();
  }
}

TEST(SkinListLook, VariantsCarryTheirDefaults) {
  core::ListLook m = core::ListLookFor(core::ListVariant::Main);
  EXPECT_EQ(m.selBack, 0xCDC1B9u);
  EXPECT_EQ(m.rowBack[1], 0x917B73u);
  EXPECT_EQ(m.rowText[0], 0xFFFFFFu);
  EXPECT_EQ(m.gridFrame, 0x323232u);
  EXPECT_EQ(std::wstring(m.face), L"Microsoft Sans Serif");
  core::ListLook u = core::ListLookFor(core::ListVariant::Updater);
  EXPECT_EQ(u.selBack, 0xFF3232u);
  EXPECT_EQ(u.selText, 0xFFFFFFu);
  EXPECT_EQ(u.gridFrame, 0xFFFFFFu);
  EXPECT_EQ(std::wstring(u.face), L"Verdana");
  core::HeadLook hm = core::HeadLookFor(core::ListVariant::Main);
  EXPECT_EQ(hm.cellBack, 0x69534Bu);
  EXPECT_EQ(hm.cellFrame, 0x653D1Eu);
  core::HeadLook hu = core::HeadLookFor(core::ListVariant::Updater);
  EXPECT_EQ(hu.cellText, 0x000000u);
  EXPECT_EQ(std::wstring(hu.face), L"Verdana");
}

TEST(SkinListLook, RowPaintBySelectionAndParity) {
  core::ListLook l;
  l.selBack = 1;
  l.selText = 2;
  l.rowBack[0] = 10;
  l.rowBack[1] = 11;
  l.rowText[0] = 20;
  l.rowText[1] = 21;
  EXPECT_EQ(core::ChooseRowPaint(l, false, 3).back, 11u);
  EXPECT_EQ(core::ChooseRowPaint(l, false, 3).text, 21u);
  EXPECT_EQ(core::ChooseRowPaint(l, false, 4).back, 10u);
  EXPECT_EQ(core::ChooseRowPaint(l, true, 3).back, 1u);
  EXPECT_EQ(core::ChooseRowPaint(l, true, 3).text, 2u);
  EXPECT_EQ(core::ChooseRowPaint(l, false, -1).back, 11u);  // never indexes out
}

TEST(SkinListLook, RowColoursReplaceAndHoldAcrossTheRow) {
  core::RowColorTable t;
  t.Set(2, 0x828282);
  t.Set(5, 0x000000);
  t.Set(2, 0x111111);  // same row: replaced, not appended
  EXPECT_EQ(t.Size(), 2u);
  uint32_t c = 0;
  ASSERT_TRUE(t.Find(2, 0, &c));
  EXPECT_EQ(c, 0x111111u);
  EXPECT_FALSE(t.Find(2, 1, &c));
  EXPECT_FALSE(t.Find(3, 0, &c));
  // Cell by cell: the column-0 record sets the colour for the whole row.
  uint32_t cur = 0xFFFFFF;
  for (int col = 0; col < 3; ++col) {
    cur = t.CellText(2, col, cur);
    EXPECT_EQ(cur, 0x111111u) << col;
  }
  EXPECT_EQ(t.CellText(3, 0, 0xFFFFFF), 0xFFFFFFu);
  t.Clear();
  EXPECT_EQ(t.Size(), 0u);
}

}  // namespace
