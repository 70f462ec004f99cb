// The skinned popup menu's pure decisions: item sizes, text placement and
// colour, and what each draw request paints.
#include <gtest/gtest.h>

#include "skin/menu_layout.h"

namespace {

using core::MenuPaint;

TEST(SkinMenuLayout, ItemsMeasureTheirPictureLessFifteenAndTheTrim) {
  struct Case {
    int w, h, trim;
    int width, height;
  };
  const Case cases[] = {
      {185, 23, 0, 170, 23},                                               // item picture
      {185, 13, 0, 170, 13},                                               // separator picture
      {185, 23, 20, 150, 23}, {0, 0, 0, 0, 0},                             // picture missing: no negative width
      {10, 23, 0, 0, 23},     {185, 23, -2147483647 - 1, 0x7FFFFFFF, 23},  // no overflow
  };
  for (const Case& k : cases) {
    core::MenuItemSize s = core::MeasureMenuItem(k.w, k.h, k.trim);
    EXPECT_EQ(s.width, k.width) << k.w << " trim " << k.trim;
    EXPECT_EQ(s.height, k.height) << k.w << " trim " << k.trim;
  }
}

TEST(SkinMenuLayout, TextBoxUsesTheLeftOffsetAndTheAbsoluteRightMargin) {
  // The graph menu's margins 30 .. 160; an item at y 46..69, text 16 high.
  core::MenuTextBox b = core::PlaceMenuText(3, 46, 69, 16, 30, 160);
  EXPECT_EQ(b.left, 33);
  EXPECT_EQ(b.top, 46 + 1 + (23 - 16) / 2);
  EXPECT_EQ(b.right, 160);
  EXPECT_EQ(b.bottom, b.top + 16);
}

TEST(SkinMenuLayout, TextColourByHighlightAndEnabled) {
  core::MenuTextColours c{0x641F00, 0x9D8B71, 0x161616};
  EXPECT_EQ(core::MenuTextColour(c, false, true), 0x641F00u);
  EXPECT_EQ(core::MenuTextColour(c, true, true), 0x161616u);
  EXPECT_EQ(core::MenuTextColour(c, false, false), 0x9D8B71u);
  EXPECT_EQ(core::MenuTextColour(c, true, false), 0x9D8B71u);
}

TEST(SkinMenuLayout, DrawRequestsPaintTheRightPicture) {
  struct Case {
    bool separator, entire, select, selected;
    MenuPaint paint;
  };
  const Case cases[] = {
      {false, true, false, false, MenuPaint::Normal},     {false, true, false, true, MenuPaint::Highlighted},
      {false, false, true, true, MenuPaint::Highlighted},  // pointer moved onto it
      {false, false, true, false, MenuPaint::Normal},      // pointer moved away
      {false, false, false, true, MenuPaint::None},        // focus only
      {true, true, false, false, MenuPaint::Separator},   {true, false, true, true, MenuPaint::None},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(core::PlanMenuPaint(k.separator, k.entire, k.select, k.selected), k.paint)
        << k.separator << k.entire << k.select << k.selected;
  }
}

}  // namespace
