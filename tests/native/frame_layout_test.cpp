// The background picture's place on the main window.
#include "shell/frame_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(FrameLayout, BackgroundIsCentredAndClampedToTheCorner) {
  struct Case {
    int cw, ch, bw, bh, x, y;
  } cases[] = {
      {1024, 768, 400, 200, 227, 209},  // (1024-400-170)/2, (768-200-150)/2
      {571, 351, 400, 200, 0, 0},       // exactly fits: 1/2 rounds towards zero
      {573, 353, 400, 200, 1, 1},
      {300, 200, 400, 200, 0, 0},  // smaller than the picture: top-left
      {0, 0, 400, 200, 0, 0},
      {INT_MAX, INT_MAX, 0, 0, (INT_MAX - 170) / 2, (INT_MAX - 150) / 2},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
  };
  for (const Case& c : cases) {
    const core::BackgroundPoint p = core::BackgroundOrigin(c.cw, c.ch, c.bw, c.bh);
    EXPECT_EQ(p.x, c.x) << c.cw << "x" << c.ch;
    EXPECT_EQ(p.y, c.y) << c.cw << "x" << c.ch;
  }
}

}  // namespace
