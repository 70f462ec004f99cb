// The TBX bar gauge's arithmetic: segments from the picture size, the step,
// the clamp and which segments light.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "panels/tbx_gauge.h"

namespace {

using core::tbx::GaugeModel;
using Picture = GaugeModel::Picture;

// One letter per segment from 0 up: '.' unlit, '#' lit, '!' over the limit.
std::string Lights(const GaugeModel& g) {
  std::string s;
  for (int i = 0; i <= g.SegmentCount(); ++i) {
    switch (g.PictureOf(i)) {
      case Picture::kUnlit: s += '.'; break;
      case Picture::kLit: s += '#'; break;
      case Picture::kOverLimit: s += '!'; break;
      case Picture::kNone: s += ' '; break;
    }
  }
  return s;
}

TEST(TbxGauge, HorizontalSegmentsAndLights) {
  GaugeModel g(GaugeModel::kHorizontal);
  g.Layout(80, 8);
  EXPECT_EQ(g.SegmentCount(), 10);
  EXPECT_DOUBLE_EQ(g.Step(), 10);
  g.SetValue(45);
  EXPECT_EQ(Lights(g), "#####......");

  g.SetRange(50, 1500, 0);
  EXPECT_DOUBLE_EQ(g.Step(), 145);
  g.SetValue(50);
  EXPECT_EQ(Lights(g), "#..........");
  g.SetValue(1450);
  EXPECT_EQ(Lights(g), "###########");
  g.SetValue(10);  // below the minimum: shown as the minimum
  EXPECT_DOUBLE_EQ(g.Value(), 50);
  EXPECT_FALSE(g.SetValue(50));  // held already: no redraw
}

TEST(TbxGauge, VerticalOverLimitZone) {
  GaugeModel g(GaugeModel::kVertical);
  g.Layout(25, 1);
  ASSERT_EQ(g.SegmentCount(), 25);
  g.SetRange(0, 50, 20);
  EXPECT_DOUBLE_EQ(g.Step(), 2.5);
  EXPECT_DOUBLE_EQ(g.Maximum(), 62.5);
  g.SetValue(55);
  EXPECT_EQ(Lights(g), "#####################!!...");
  g.SetValue(70);
  EXPECT_DOUBLE_EQ(g.Value(), 62.5);
  EXPECT_EQ(Lights(g), "#####################!!!!!");
}

TEST(TbxGauge, MaximumBelowValueClampsBeforeExtension) {
  GaugeModel g(GaugeModel::kVertical);
  g.Layout(25, 1);
  g.SetValue(90);
  g.SetRange(0, 40, 20);
  EXPECT_DOUBLE_EQ(g.Value(), 40);
  EXPECT_DOUBLE_EQ(g.Maximum(), 50);
}

// Nothing divides by zero: each of these leaves the gauge unlit.
TEST(TbxGauge, DegenerateShapesLightNothing) {
  struct Case {
    const char* what;
    GaugeModel::Orientation o;
    int client, picture;
    double min, max;
    uint16_t limit;
    const char* lights;
  };
  const Case cases[] = {
      {"missing picture", GaugeModel::kHorizontal, 80, 0, 0, 100, 0, ""},
      {"picture larger than gauge", GaugeModel::kVertical, 27, 40, 0, 100, 20, ""},
      {"empty range", GaugeModel::kHorizontal, 80, 8, 30, 30, 0, "..........."},
      {"inverted range", GaugeModel::kHorizontal, 80, 8, 60, 30, 0, "..........."},
      {"limit segment 0", GaugeModel::kVertical, 25, 1, 0, 50, 0, ".........................."},
  };
  for (const Case& c : cases) {
    GaugeModel g(c.o);
    g.Layout(c.client, c.picture);
    g.SetRange(c.min, c.max, c.limit);
    g.SetValue(c.max);
    std::string lights = Lights(g);
    if (g.SegmentCount() == 0) lights = g.PictureOf(0) == Picture::kNone ? "" : "?";
    EXPECT_EQ(lights, c.lights) << c.what;
    EXPECT_TRUE(std::isfinite(g.Maximum())) << c.what;
  }
}

TEST(TbxGauge, PlacementFromTheFarEnd) {
  GaugeModel h(GaugeModel::kHorizontal);
  h.Layout(84, 8);  // 10 segments, 4 px of segment 0 show
  EXPECT_EQ(h.OffsetOf(10, 84, 8), 76);
  EXPECT_EQ(h.OffsetOf(0, 84, 8), -4);
  GaugeModel v(GaugeModel::kVertical);
  v.Layout(27, 1);
  EXPECT_EQ(v.OffsetOf(27, 27, 1), 0);
  EXPECT_EQ(v.OffsetOf(0, 27, 1), 27);
}

}  // namespace
