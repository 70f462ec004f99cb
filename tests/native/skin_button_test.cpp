// The skinned button's state-to-image table, strip cells and caption layout.
#include "skin/button_states.h"

#include <gtest/gtest.h>

#include <ostream>

namespace core {
// Readable failure output for rectangles.
inline void PrintTo(const SkinRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace core

namespace {

using core::BtnState;
using core::BtnVariant;

TEST(SkinButtonStates, ImageForEveryStripSizeAndState) {
  struct Row {
    int states;
    int disabled, pressed, hover, normal;  // main program
    int updaterDisabled;                   // the only cell where the updater differs
  };
  const Row rows[] = {
      {1, 0, 0, 0, 0, 0},
      {2, 1, 1, 0, 0, 0},
      {3, 2, 1, 0, 0, 2},
      {4, 3, 2, 1, 0, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.states);
    EXPECT_EQ(core::BtnStripImage(r.states, core::kBtnDisabled), r.disabled);
    EXPECT_EQ(core::BtnStripImage(r.states, core::kBtnPressed), r.pressed);
    EXPECT_EQ(core::BtnStripImage(r.states, core::kBtnHover), r.hover);
    EXPECT_EQ(core::BtnStripImage(r.states, core::kBtnNormal), r.normal);
    EXPECT_EQ(core::BtnStripImage(r.states, core::kBtnDisabled, BtnVariant::Updater), r.updaterDisabled);
    EXPECT_EQ(core::BtnStripImage(r.states, core::kBtnPressed, BtnVariant::Updater), r.pressed);
  }
}

TEST(SkinButtonStates, StripCountOutsideOneToFourStaysDefined) {
  EXPECT_EQ(core::ClampBtnStates(0), 1);
  EXPECT_EQ(core::ClampBtnStates(-3), 1);
  EXPECT_EQ(core::ClampBtnStates(7), 4);
  EXPECT_EQ(core::BtnStateWidth(200, 0), 200);  // no division by zero
  EXPECT_EQ(core::BtnStripImage(9, core::kBtnDisabled), 3);
  EXPECT_EQ(core::BtnStripImage(4, static_cast<BtnState>(17)), 0);
}

TEST(SkinButtonStates, StateFromItemFlags) {
  EXPECT_EQ(core::BtnStateFromItem(true, true, true), core::kBtnDisabled);
  EXPECT_EQ(core::BtnStateFromItem(false, true, true), core::kBtnPressed);
  EXPECT_EQ(core::BtnStateFromItem(false, false, true), core::kBtnHover);
  EXPECT_EQ(core::BtnStateFromItem(false, false, false), core::kBtnNormal);
}

TEST(SkinButtonStates, CellsOfA200By50FourImageStrip) {
  const int w = core::BtnStateWidth(200, 4);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(core::BtnStripCell(core::BtnStripImage(4, core::kBtnDisabled), w, 50), (core::SkinRect{150, 0, 200, 50}));
  EXPECT_EQ(core::BtnStripCell(core::BtnStripImage(4, core::kBtnPressed), w, 50), (core::SkinRect{100, 0, 150, 50}));
  // 88 x 22 with 3 images: integer division leaves the last pixel unused.
  EXPECT_EQ(core::BtnStateWidth(88, 3), 29);
}

TEST(SkinButtonStates, LooksOfTheTwoPrograms) {
  EXPECT_STREQ(core::BtnSkinLookFor(BtnVariant::Main).fontFace, L"Microsoft Sans Serif");
  EXPECT_STREQ(core::BtnSkinLookFor(BtnVariant::Updater).fontFace, L"Verdana");
  EXPECT_FALSE(core::BtnSkinLookFor(BtnVariant::Main).notifyWithZeroId);
  EXPECT_TRUE(core::BtnSkinLookFor(BtnVariant::Updater).notifyWithZeroId);
}

TEST(SkinButtonCaption, Layouts) {
  using core::CaptionFormat;
  const core::SkinRect rc{0, 10, 80, 30};
  struct Case {
    const wchar_t* text;
    bool twoLines, center;
    std::vector<std::wstring> parts;
    std::vector<core::SkinRect> rects;
    CaptionFormat format;
  };
  const Case cases[] = {
      {L"OK", false, true, {L"OK"}, {rc}, CaptionFormat::kCenteredLine},
      {L"OK", false, false, {L"OK"}, {rc}, CaptionFormat::kLeftLine},
      {L"RUN\nSTOP", true, true, {L"RUN", L"STOP"}, {{0, 8, 80, 20}, {0, 20, 80, 32}}, CaptionFormat::kCenteredLine},
      {L"RUN\nSTOP", true, false, {L"RUN", L"STOP"}, {{0, 8, 80, 20}, {0, 20, 80, 32}}, CaptionFormat::kLeftLine},
      {L"RUN\n", true, true, {L"RUN"}, {{0, 8, 80, 20}}, CaptionFormat::kCenteredLine},
      {L"RUN\nSTOP", false, true, {L"RUN\nSTOP"}, {rc}, CaptionFormat::kCenteredTopLines},
      {L"RUN\nSTOP", false, false, {L"RUN\nSTOP"}, {rc}, CaptionFormat::kLeftLine},
      // A line feed in first place does not count: one line.
      {L"\nSTOP", true, true, {L"\nSTOP"}, {rc}, CaptionFormat::kCenteredLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text=" << c.text << " two=" << c.twoLines << " center=" << c.center);
    const std::wstring text = c.text;
    auto pieces = core::PlanBtnCaption(text, rc, c.twoLines, c.center);
    ASSERT_EQ(pieces.size(), c.parts.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(text.substr(pieces[i].begin, pieces[i].length), c.parts[i]);
      EXPECT_EQ(pieces[i].rect, c.rects[i]);
      EXPECT_EQ(pieces[i].format, c.format);
    }
  }
  EXPECT_TRUE(core::PlanBtnCaption(L"", rc, true, true).empty());
}

}  // namespace
