// Where the background picture's draws go for each style.
#include <gtest/gtest.h>

#include <vector>

#include "skin/skin_layout.h"

namespace {

// The slices of the 287 x 347 popup picture.
core::FrameSlices PopupSlices() {
  core::FrameSlices s;
  s.top = {72, 0, 155, 33};
  s.bottom = {72, 340, 155, 347};
  s.left = {0, 55, 7, 155};
  s.right = {279, 55, 287, 280};
  s.topLeft = {0, 0, 22, 33};
  s.topRight = {279, 0, 287, 33};
  s.bottomLeft = {0, 321, 20, 347};
  s.bottomRight = {266, 321, 287, 347};
  return s;
}

struct Draw {
  core::SkinOp op;
  int x, y;
  int srcLeft, srcTop;
};

void ExpectDraws(const std::vector<core::SkinDraw>& got, const std::vector<Draw>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].op, want[i].op) << i;
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    if (want[i].op == core::SkinOp::kSlice) {
      EXPECT_EQ(got[i].src.left, want[i].srcLeft) << i;
      EXPECT_EQ(got[i].src.top, want[i].srcTop) << i;
    }
  }
}

}  // namespace

TEST(SkinLayout, FrameOfAHundredPixelWideWindow) {
  using Op = core::SkinOp;
  const auto draws = core::PlanBackground(core::kBkFrame, 100, 230, 287, 347, PopupSlices(), true);
  ExpectDraws(draws, {
                         {Op::kFill, 0, 0, 0, 0},
                         {Op::kSlice, 0, 0, 72, 0},  // top edge at 0 and 83, the second clipped
                         {Op::kSlice, 83, 0, 72, 0},
                         {Op::kSlice, 0, 223, 72, 340},  // bottom edge 7 up from the border
                         {Op::kSlice, 83, 223, 72, 340},
                         {Op::kSlice, 0, 0, 0, 55},  // left edge every 100
                         {Op::kSlice, 0, 100, 0, 55},
                         {Op::kSlice, 0, 200, 0, 55},
                         {Op::kSlice, 92, 0, 279, 55},  // right edge every 225, 8 in
                         {Op::kSlice, 92, 225, 279, 55},
                         {Op::kSlice, 0, 0, 0, 0},  // corners
                         {Op::kSlice, 92, 0, 279, 0},
                         {Op::kSlice, 0, 204, 0, 321},
                         {Op::kSlice, 79, 204, 266, 321},
                         {Op::kCaption, 0, 0, 0, 0},
                     });
  EXPECT_EQ(draws.front().cx, 100);
  EXPECT_EQ(draws.front().cy, 230);
  EXPECT_EQ(draws[1].cx, 83);  // slices at their own size
  EXPECT_EQ(draws[1].cy, 33);
}

TEST(SkinLayout, FrameWithoutFillOrClientArea) {
  using Op = core::SkinOp;
  // Fill colour 0: nothing paints the middle. A client area of nothing skips
  // the edges but still draws the corners.
  const auto draws = core::PlanBackground(core::kBkFrame, 0, 0, 287, 347, PopupSlices(), false);
  ExpectDraws(draws, {
                         {Op::kSlice, 0, 0, 0, 0},
                         {Op::kSlice, -8, 0, 279, 0},
                         {Op::kSlice, 0, -26, 0, 321},
                         {Op::kSlice, -21, -26, 266, 321},
                         {Op::kCaption, 0, 0, 0, 0},
                     });
}

TEST(SkinLayout, EmptySliceStepsAreLeftOut) {
  // Unset slices (all zero) must not loop for ever.
  const auto draws = core::PlanBackground(core::kBkFrame, 300, 300, 287, 347, core::FrameSlices{}, true);
  ASSERT_EQ(draws.size(), 1u + 4u + 1u);
}

TEST(SkinLayout, TiledStretchedCentredAndUnknown) {
  using Op = core::SkinOp;
  ExpectDraws(core::PlanBackground(core::kBkTiled, 250, 150, 100, 80, {}, true), {{Op::kPicture, 0, 0, 0, 0},
                                                                                  {Op::kPicture, 100, 0, 0, 0},
                                                                                  {Op::kPicture, 200, 0, 0, 0},
                                                                                  {Op::kPicture, 0, 80, 0, 0},
                                                                                  {Op::kPicture, 100, 80, 0, 0},
                                                                                  {Op::kPicture, 200, 80, 0, 0}});
  EXPECT_TRUE(core::PlanBackground(core::kBkTiled, 250, 150, 0, 80, {}, true).empty());

  const auto stretched = core::PlanBackground(core::kBkStretched, 250, 150, 100, 80, {}, true);
  ExpectDraws(stretched, {{Op::kStretch, 0, 0, 0, 0}});
  EXPECT_EQ(stretched[0].cx, 250);
  EXPECT_EQ(stretched[0].cy, 150);

  // (101 - 200) / 2 rounds toward zero: -49, not -50.
  ExpectDraws(core::PlanBackground(core::kBkCentred, 101, 150, 200, 81, {}, true),
              {{Op::kDefaultErase, 0, 0, 0, 0}, {Op::kPicture, -49, 34, 0, 0}, {Op::kCaption, 0, 0, 0, 0}});

  EXPECT_TRUE(core::PlanBackground(4, 250, 150, 100, 80, PopupSlices(), true).empty());
  EXPECT_TRUE(core::PlanBackground(-1, 250, 150, 100, 80, PopupSlices(), true).empty());
}

TEST(SkinLayout, CaptionLineFeedRule) {
  EXPECT_TRUE(core::CaptionIsMultiLine(L"A\nB"));
  EXPECT_TRUE(core::CaptionIsMultiLine(L"Program\nEditor"));
  EXPECT_FALSE(core::CaptionIsMultiLine(L"\nAB"));
  EXPECT_FALSE(core::CaptionIsMultiLine(L"Connection"));
  EXPECT_FALSE(core::CaptionIsMultiLine(L""));
  EXPECT_TRUE(core::CaptionIsMultiLine(L"\n\n"));  // a second line feed after the first character
}
