// The progress dialog's animated line.
#include "shell/progress_text.h"

#include <gtest/gtest.h>

TEST(ProgressText, DotsCycleByModeWhileTheBarIsNotFull) {
  const wchar_t* expected[3][3] = {
      {L"Saving data. Please wait.", L"Saving data. Please wait..", L"Saving data. Please wait..."},
      {L"Loading data. Please wait.", L"Loading data. Please wait..", L"Loading data. Please wait..."},
      {L"Exporting data. Please wait.", L"Exporting data. Please wait..", L"Exporting data. Please wait..."},
  };
  for (uint16_t mode = 0; mode < 3; ++mode) {
    uint16_t phase = 0;
    for (int step = 0; step < 7; ++step) {  // more than one round
      SCOPED_TRACE(testing::Message() << "mode " << mode << " step " << step);
      const core::DotStep s = core::NextDotStep(mode, phase, 10, 100);
      EXPECT_EQ(s.text, expected[mode][step % 3]);
      EXPECT_EQ(s.nextPhase, (step + 1) % 3);
      EXPECT_TRUE(s.again);
      phase = s.nextPhase;
    }
  }
}

TEST(ProgressText, StopsOnceTheBarIsFull) {
  struct Case {
    int pos, upper;
    bool again;
  } cases[] = {
      {0, 0, false},  // range 0..0: one step only
      {99, 100, true}, {100, 100, false}, {150, 100, false}, {0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << "/" << c.upper);
    const core::DotStep s = core::NextDotStep(core::kProgressSaving, 0, c.pos, c.upper);
    EXPECT_EQ(s.again, c.again);
    EXPECT_EQ(s.text, L"Saving data. Please wait.");  // the last step still changes the text
  }
}

TEST(ProgressText, UnknownModeShowsNothingAndStrayPhaseRestarts) {
  EXPECT_EQ(core::ProgressBaseText(3), L"");
  EXPECT_EQ(core::NextDotStep(3, 1, 0, 100).text, L"");
  const core::DotStep s = core::NextDotStep(core::kProgressLoading, 9, 0, 100);
  EXPECT_EQ(s.text, L"Loading data. Please wait.");
  EXPECT_EQ(s.nextPhase, 1);
}
