// Geometry of the lamp radio button and the drawn group box.
#include "skin/control_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace core {
// Readable failure output for rectangles.
inline void PrintTo(const SkinRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace core

namespace {

using core::SkinRect;

TEST(SkinLampLayout, Layouts) {
  const SkinRect item{0, 0, 60, 20};
  struct Case {
    const char* name;
    int side;
    bool lampRight, icons, pressed;
    SkinRect lamp, caption;
  };
  const Case cases[] = {
      // Drawn dot: top (20 - 15) / 2 + 2 = 4; the caption starts 3 pixels after it.
      {"dot", 15, false, false, false, {0, 4, 15, 19}, {18, 0, 60, 20}},
      {"dot pressed", 15, false, false, true, {1, 5, 16, 20}, {18, 0, 60, 20}},
      {"dot at the right", 15, true, false, false, {45, 4, 60, 19}, {0, 0, 42, 20}},
      // Icons: the square starts at the item's top; the caption area 15
      // pixels before its right edge (a 32-pixel icon: at 17).
      {"icon 32", 32, false, true, false, {0, 0, 32, 32}, {17, 0, 60, 20}},
      {"icon 20 pressed", 20, false, true, true, {1, 1, 21, 21}, {5, 0, 60, 20}},
      {"icon at the right", 16, true, true, false, {44, 0, 60, 16}, {0, 0, 41, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = core::PlanLamp(item, c.side, c.lampRight, c.icons, c.pressed);
    EXPECT_EQ(l.lamp, c.lamp);
    EXPECT_EQ(l.caption, c.caption);
  }
}

TEST(SkinLampLayout, CaptionPlacement) {
  const SkinRect area{5, 0, 65, 20};
  EXPECT_EQ(core::PlaceLampCaption(area, 30, 12, core::LampAlign::kLeft, false), (SkinRect{5, 4, 35, 16}));
  EXPECT_EQ(core::PlaceLampCaption(area, 30, 12, core::LampAlign::kCenter, false), (SkinRect{20, 4, 50, 16}));
  EXPECT_EQ(core::PlaceLampCaption(area, 30, 12, core::LampAlign::kRight, true), (SkinRect{36, 5, 66, 17}));
}

TEST(SkinLampLayout, CheckFromSetCheck) {
  EXPECT_EQ(core::LampCheckFromWParam(0), 0);
  EXPECT_EQ(core::LampCheckFromWParam(1), 1);
  EXPECT_EQ(core::LampCheckFromWParam(2), 1);  // indeterminate lights the lamp
  EXPECT_EQ(core::LampCheckFromWParam(3), 0);
  EXPECT_EQ(core::LampCheckFromWParam(~0ull), 0);
}

TEST(SkinGroupBoxLayout, CaptionPositions) {
  const SkinRect box{1, 1, 199, 99};
  struct Case {
    int align;
    SkinRect caption;
  };
  const Case cases[] = {
      {0, {11, 1, 51, 15}},   {1, {80, 1, 120, 15}},
      {2, {149, 1, 189, 15}}, {5, {11, 1, 51, 15}},  // unknown alignment is left
      {-1, {11, 1, 51, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    auto g = core::PlanGroupBox(box, 40, 14, c.align);
    EXPECT_EQ(g.caption, c.caption);
    EXPECT_EQ(g.frame, (SkinRect{1, 8, 199, 99}));
  }
  auto none = core::PlanGroupBox(box, 0, 0, 0);
  EXPECT_EQ(none.frame, box);
  EXPECT_EQ(none.caption.Width(), 0);
  EXPECT_EQ(core::ClampGroupAlign(2), 2);
  EXPECT_EQ(core::ClampGroupAlign(3), 0);
}

}  // namespace
