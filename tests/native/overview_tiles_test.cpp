// The all-states overview's arithmetic: tile places, content height and
// scroll bar, scrolling, titles, value texts and run bits by model code,
// and the look of a tile's buttons.
#include <gtest/gtest.h>

#include <cstdint>

#include "panels/overview_tiles.h"

namespace {

using core::OverviewScrollCode;

TEST(OverviewLayout, FourTilesARow) {
  const struct {
    size_t k;
    int left, top;
  } cases[] = {{0, 0, 0}, {1, 164, 0}, {2, 328, 0}, {3, 492, 0}, {4, 0, 73}, {24, 0, 438}};
  for (const auto& c : cases) {
    EXPECT_EQ(core::OverviewTilePlace(c.k).left, c.left) << c.k;
    EXPECT_EQ(core::OverviewTilePlace(c.k).top, c.top) << c.k;
  }
}

TEST(OverviewLayout, ContentHeightAndScrollBar) {
  const struct {
    size_t tiles;
    int content, maximum, page;
  } cases[] = {
      {0, 438, 438, 438},  {5, 438, 438, 438}, {24, 438, 438, 438}, {25, 510, 438, 366},  // the seventh row
      {48, 875, 438, 1},    // the last content whose page stays above 0
      {49, 948, 947, 438},  // from two areas on the page would vanish
  };
  for (const auto& c : cases) {
    const int h = core::OverviewContentHeight(c.tiles);
    EXPECT_EQ(h, c.content) << c.tiles;
    const core::OverviewScrollBar bar = core::OverviewScrollRange(h);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, c.maximum) << c.tiles;
    EXPECT_EQ(bar.page, c.page) << c.tiles;
    EXPECT_GT(bar.page, 0);
    // The bar scrolls as far as the content reaches (within a pixel of the
    // rule the bar keeps below two areas).
    EXPECT_NEAR(bar.maximum - bar.page + 1, h - 438, 1) << c.tiles;
  }
}

TEST(OverviewLayout, Scrolling) {
  const struct {
    int position, content;
    OverviewScrollCode code;
    int thumb, expected;
  } cases[] = {
      {0, 510, OverviewScrollCode::LineDown, 0, 5},         {70, 510, OverviewScrollCode::LineDown, 0, 72},
      {72, 510, OverviewScrollCode::PageDown, 0, 72},       {3, 510, OverviewScrollCode::LineUp, 0, 0},
      {10, 510, OverviewScrollCode::PageUp, 0, 5},          {0, 510, OverviewScrollCode::ThumbTrack, 40, 40},
      {0, 510, OverviewScrollCode::ThumbPosition, 500, 72}, {0, 438, OverviewScrollCode::LineDown, 0, 0},
      {30, 948, OverviewScrollCode::Other, 0, 30},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::OverviewScrollTo(c.position, c.content, c.code, c.thumb), c.expected)
        << c.position << " " << static_cast<int>(c.code);
}

TEST(OverviewTile, TitleAndValues) {
  EXPECT_EQ(core::OverviewTileTitle(L"Lumo 100", 1003), L"Lumo 100 - 3");
  EXPECT_EQ(core::OverviewTileTitle(L"Old", 2010), L"Old - 10");

  core::SampleRecord s;
  s.setValue = 2500;
  s.presentValue = -150;
  const struct {
    uint32_t code;
    int scale;
    const wchar_t *pv, *sv;
  } cases[] = {{0x1105, 0, L"-1.5", L"25.0"},
               {0x1105, 1, L"29.3", L"77.0"},
               {0xA120, 1, L"-150", L"2500"},
               {0x2703, 0, L"-150", L"2500"},
               {0x601, 0, L"-1.5", L"25.0"}};
  for (const auto& c : cases) {
    const core::OverviewTileValues v = core::OverviewValuesOf(c.code, s, c.scale);
    EXPECT_EQ(v.processValue, c.pv) << c.code;
    EXPECT_EQ(v.setValue, c.sv) << c.code;
  }
  core::SampleRecord tbx;
  tbx.setValue = 350;
  EXPECT_EQ(core::OverviewValuesOf(0xA220, tbx, 0).setValue, L"350");
}

TEST(OverviewTile, RunAndStopLockBitsByModel) {
  const struct {
    uint32_t code;
    int byte, bit;  // the status byte (0-19) and bit of the run bit
    bool hasLock;
  } cases[] = {{0x1101, 18, 2, false}, {0x1336, 18, 2, false}, {0x2201, 16, 0, false},
               {0x2702, 0, 2, false},  {0xA120, 12, 0, false}, {0x101, 1, 0, true},
               {0x601, 1, 0, true},    {0x1602, 1, 0, true},   {23, 1, 0, true}};
  for (const auto& c : cases) {
    core::SampleRecord s;
    s.status[c.byte] = static_cast<uint8_t>(1 << c.bit);
    EXPECT_TRUE(core::OverviewValuesOf(c.code, s, 0).run) << c.code;
    s.status[c.byte] = 0;
    s.status[1] = 0x02;  // word 1 bit 9
    EXPECT_EQ(core::OverviewValuesOf(c.code, s, 0).stopLock, c.hasLock) << c.code;
    EXPECT_FALSE(core::OverviewValuesOf(c.code, s, 0).run) << c.code;
  }
}

TEST(OverviewTile, ButtonsFollowTheSamples) {
  core::OverviewTileButtons stopped;
  auto look = stopped.OnSample(false, false);
  EXPECT_TRUE(look.runStateChanged);
  EXPECT_FALSE(look.showStop);
  EXPECT_FALSE(look.lampLit);
  EXPECT_FALSE(stopped.OnSample(false, false).runStateChanged);
  look = stopped.OnSample(true, false);
  EXPECT_TRUE(look.runStateChanged);
  EXPECT_TRUE(look.showStop);
  EXPECT_TRUE(look.lampLit);
  // The stop lock changes only STOP's enabled state, while running.
  look = stopped.OnSample(true, true);
  EXPECT_FALSE(look.runStateChanged);
  EXPECT_TRUE(look.stopLockChanged);
  EXPECT_FALSE(look.stopEnabled);
  EXPECT_FALSE(stopped.OnSample(true, true).stopLockChanged);
  look = stopped.OnSample(true, false);
  EXPECT_TRUE(look.stopLockChanged);
  EXPECT_TRUE(look.stopEnabled);

  core::OverviewTileButtons running;
  look = running.OnSample(true, false);
  EXPECT_TRUE(look.runStateChanged);
  EXPECT_TRUE(look.showStop);
  EXPECT_TRUE(running.Seen());
}

}  // namespace
