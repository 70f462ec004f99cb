// The program editor's core: the ".lmr" profile codec, the step table's cell
// conversions and the runner driven by status updates into a recording sink.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "logs/profile_file.h"
#include "panels/program_runner.h"
#include "panels/step_cells.h"

namespace {

using core::ProfileStep;
using core::ProgramRunner;

// ---- Profile file ---------------------------------------------------------------

TEST(ProfileFile, TwentyBytesLoadThreeStepsTheLastBorrowingFromTheOneBefore) {
  const std::vector<uint8_t> file = {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x41, 0x14, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x36, 0x42, 0x05, 0x00, 0x00, 0x00};
  std::vector<ProfileStep> steps;
  ASSERT_TRUE(core::DecodeProfile(file.data(), file.size(), &steps));
  ASSERT_EQ(steps.size(), 3u);
  const struct {
    uint16_t minutes;
    float temp;
  } want[] = {{10, 30.0f}, {20, 45.5f}, {5, 45.5f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i].minutes, want[i].minutes) << i;
    EXPECT_EQ(steps[i].temperature, want[i].temp) << i;
  }
  // The two whole steps written again give the file's first 16 bytes
  // (computed by hand: 10 = 0x000A, 30.0f = 0x41F00000, 45.5f = 0x42360000).
  const std::vector<uint8_t> again = core::EncodeProfile({steps[0], steps[1]});
  EXPECT_EQ(again, std::vector<uint8_t>(file.begin(), file.begin() + 16));
}

TEST(ProfileFile, ShortEmptyAndOverlongFiles) {
  std::vector<ProfileStep> steps{{7, 1.0f}};
  // Under 8 bytes: a zeroed record takes what the file has.
  const uint8_t three[] = {0x2C, 0x01, 0x99};
  ASSERT_TRUE(core::DecodeProfile(three, sizeof three, &steps));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].minutes, 300);
  EXPECT_EQ(steps[0].temperature, 0.0f);
  ASSERT_TRUE(core::DecodeProfile(nullptr, 0, &steps));
  EXPECT_TRUE(steps.empty());
  // The most steps whose count x 9 loops fits 16 bits loads; one byte more
  // is refused and the old steps stay.
  std::vector<uint8_t> big(core::kMaxProfileBytes, 0);
  ASSERT_TRUE(core::DecodeProfile(big.data(), big.size(), &steps));
  EXPECT_EQ(steps.size(), 7281u);
  EXPECT_LE(steps.size() * 9, 65535u);
  steps = {{7, 1.0f}};
  big.push_back(0);
  EXPECT_FALSE(core::DecodeProfile(big.data(), big.size(), &steps));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].minutes, 7);
}

TEST(ProfileFile, ExtensionRule) {
  const struct {
    const wchar_t* chosen;
    const wchar_t* path;
  } cases[] = {{L"abc", L"abc.lmr"},
               {L"abc.lmr", L"abc.lmr"},
               {L"abc.lmr.bak", L"abc.lmr.bak"},
               {L"ABC.LMR", L"ABC.LMR.lmr"},
               {L"C:\\x.lmrdir\\p", L"C:\\x.lmrdir\\p"}};
  for (const auto& c : cases) EXPECT_EQ(core::ProfilePathFor(c.chosen), c.path) << c.chosen;
}

// ---- Cells ----------------------------------------------------------------------

TEST(StepCells, CommitsClampTypedNumbers) {
  const struct {
    const wchar_t* typed;
    const wchar_t* minutes;
    const wchar_t* temp;
  } cases[] = {
      {L"0", L"1", L"0.0"},
      {L"-5", L"1", L"-5.0"},
      {L"abc", L"1", L"0.0"},
      {L"2500", L"2000", L"300.0"},
      {L"12.7", L"12", L"12.7"},
      {L"-400", L"1", L"-300.0"},
      {L"301", L"301", L"300.0"},
      {L"nan", L"1", L"0.0"},
      {L"1e999", L"1", L"300.0"},
      {L"-1e999", L"1", L"-300.0"},
      {L"99999999999999999999", L"2000", L"300.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::CommitMinutesText(c.typed), c.minutes) << c.typed;
    EXPECT_EQ(core::CommitTempText(c.typed), c.temp) << c.typed;
  }
}

TEST(StepCells, ReadsAndLoopCount) {
  EXPECT_EQ(core::ReadStepNumberCell(L""), 0);
  EXPECT_EQ(core::ReadStepNumberCell(L"21"), 21);
  EXPECT_EQ(core::ReadMinutesCell(L"5000"), 5000);
  EXPECT_EQ(core::ReadMinutesCell(L"99999"), 0xFFFF);
  EXPECT_TRUE(std::isnan(core::ReadTempCell(L"nan")));
  EXPECT_EQ(core::ReadTempCell(L"45.5"), 45.5f);
  const core::StepCellTexts t = core::FormatStepCells(3, ProfileStep{5000, 30.0f});
  EXPECT_EQ(t.number, L"3");
  EXPECT_EQ(t.minutes, L"5000");
  EXPECT_EQ(t.temperature, L"30.0");
  const struct {
    const wchar_t* text;
    uint16_t loops;
  } loops[] = {{L"0", 1}, {L"10", 1}, {L"", 1}, {L"abc", 1}, {L"9", 9}, {L"2", 2}, {L"-3", 1}};
  for (const auto& c : loops) EXPECT_EQ(core::ParseLoopCount(c.text), c.loops) << c.text;
}

// ---- Runner ---------------------------------------------------------------------

struct RecordingSink : core::IProgramRunnerSink {
  std::vector<std::wstring> log;
  std::vector<int> kinds;
  std::vector<bool> runningStates;
  std::vector<uint16_t> runRequests;
  std::vector<double> setValues;
  std::vector<bool> floatForms;
  int oldKeyPresses = 0;
  std::vector<double> oldSetValues;

  void AppendLog(const std::wstring& text, int kind) override {
    log.push_back(text);
    kinds.push_back(kind);
  }
  void SetRunningState(bool running) override { runningStates.push_back(running); }
  void RequestRunState(uint16_t value) override { runRequests.push_back(value); }
  void RequestWriteSetValue(double celsius, bool floatForm) override {
    setValues.push_back(celsius);
    floatForms.push_back(floatForm);
  }
  void PressOldRunStopKey() override { ++oldKeyPresses; }
  void RequestOldSetValue(double shown) override { oldSetValues.push_back(shown); }
  size_t Count(const std::wstring& text) const {
    size_t n = 0;
    for (const auto& l : log) n += l == text;
    return n;
  }
};

struct RunnerFixture : ::testing::Test {
  RecordingSink sink;
  ProgramRunner runner{sink};
  void SetUp() override { runner.SetDevice({1, 0x101, 0}); }
  void Start(const std::vector<ProfileStep>& steps, const wchar_t* loops = L"1") {
    std::wstring error;
    ASSERT_EQ(runner.Start(steps, loops, &error), ProgramRunner::StartResult::kStarted) << error;
  }
  void Ticks(int n, double pv, bool running = true, double sv = 30.0) {
    for (int i = 0; i < n; ++i) runner.OnStatus(sv, pv, running);
  }
};

TEST_F(RunnerFixture, OneMinuteStepAtItsSetPointCompletesAfterSixtyUpdates) {
  Start({{1, 30.0f}});
  EXPECT_EQ(sink.runRequests, (std::vector<uint16_t>{1}));
  Ticks(1, 30.0);
  const std::vector<std::wstring> first = {L"Calculating step for control", L"Operation Start",
                                           L"Total Loop: 1/ Current Step: 1", L"reached the Set-point",
                                           L"Step Control"};
  EXPECT_EQ(sink.log, first);
  Ticks(58, 30.0);
  EXPECT_TRUE(runner.Running());
  EXPECT_EQ(runner.StepTime(), 59u);
  Ticks(1, 30.0);
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(sink.log.back(), L"Operation Complete.");
  EXPECT_EQ(sink.log[sink.log.size() - 2], L"Completion of Step Control.");
  EXPECT_EQ(sink.runRequests, (std::vector<uint16_t>{1, 0}));
  EXPECT_EQ(sink.runningStates, (std::vector<bool>{true, false}));
  EXPECT_TRUE(sink.setValues.empty()) << "the device already holds 30.0";
  Ticks(5, 30.0);
  EXPECT_EQ(sink.Count(L"Total Loop: 1/ Current Step: 1"), 1u);
  EXPECT_EQ(sink.runRequests.size(), 2u);
}

TEST_F(RunnerFixture, BandResetsBeforeTheLatchAndNotAfter) {
  Start({{2, 30.0f}});
  Ticks(5, 30.2);
  EXPECT_EQ(runner.StepTime(), 5u);
  Ticks(1, 30.5);  // exactly 0.5 away is out of the band
  EXPECT_EQ(runner.InBandCount(), 0);
  EXPECT_EQ(runner.StepTime(), 0u);
  Ticks(10, 29.6);
  Ticks(30, 40.0);
  EXPECT_EQ(runner.StepTime(), 40u);
  EXPECT_EQ(sink.Count(L"reached the Set-point"), 2u);
}

TEST_F(RunnerFixture, SetValueWrittenInCelsiusAndInTheModelsForm) {
  runner.SetDevice({1, 0x101, 1});
  Start({{1, 86.0f}});
  Ticks(1, 20.0, true, 25.0);
  ASSERT_EQ(sink.setValues.size(), 1u);
  EXPECT_DOUBLE_EQ(sink.setValues[0], 30.0);
  EXPECT_FALSE(sink.floatForms[0]);
  Ticks(1, 20.0, true, 30.0);
  EXPECT_EQ(sink.setValues.size(), 1u) << "equal set value: nothing more written";

  // A float model keeps 30.1 as a single: the record's widened single must
  // count as equal, or the value would be written on every update.
  RecordingSink floatSink;
  ProgramRunner floatRunner(floatSink);
  floatRunner.SetDevice({1, 0x302, 0});
  std::wstring error;
  ASSERT_EQ(floatRunner.Start({{1, 30.1f}}, L"1", &error), ProgramRunner::StartResult::kStarted);
  floatRunner.OnStatus(static_cast<double>(30.1f), 20.0, true);
  floatRunner.OnStatus(30.1, 20.0, true);
  EXPECT_TRUE(floatSink.setValues.empty());
  floatRunner.OnStatus(25.0, 20.0, true);
  ASSERT_EQ(floatSink.setValues.size(), 1u);
  EXPECT_TRUE(floatSink.floatForms[0]);
}

TEST_F(RunnerFixture, LoopCountTextAndStepsAcrossLoops) {
  const struct {
    const wchar_t* text;
    uint16_t loops;
  } cases[] = {{L"abc", 1}, {L"9", 9}};
  for (const auto& c : cases) {
    RecordingSink s;
    ProgramRunner r(s);
    r.SetDevice({1, 0x101, 0});
    std::wstring error;
    ASSERT_EQ(r.Start({{1, 30.0f}, {1, 30.0f}}, c.text, &error), ProgramRunner::StartResult::kStarted);
    EXPECT_EQ(r.TotalSteps(), 2 * c.loops);
    uint16_t highest = 0;
    for (int i = 0; i < 200 * 9 && r.Running(); ++i) {
      r.OnStatus(30.0, 30.0, true);
      if (r.CurrentStep() > highest) highest = r.CurrentStep();
    }
    EXPECT_FALSE(r.Running()) << c.text;
    EXPECT_EQ(highest, 2 * c.loops) << c.text;
    EXPECT_EQ(s.Count(L"Completion of Step Control."), 2u * c.loops) << c.text;
    EXPECT_EQ(s.Count(L"Operation Complete."), 1u) << c.text;
  }
}

TEST_F(RunnerFixture, StopsAtTheEquipmentAreRecommandedTwiceThenEndTheRun) {
  Start({{5, 30.0f}});
  Ticks(3, 30.0);
  for (int stop = 1; stop <= 2; ++stop) {
    Ticks(4, 30.0, false);  // one red line and one run command per stop
    EXPECT_EQ(sink.Count(L"Equipment operating force"), static_cast<size_t>(stop));
    EXPECT_EQ(sink.runRequests.size(), 1u + stop);
    EXPECT_EQ(sink.kinds.back(), core::kRunLogRed);
    Ticks(1, 30.0);
  }
  EXPECT_TRUE(runner.Running());
  Ticks(2, 30.0, false);
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(sink.log.back(), L"Operation stopped at the equipment");
  EXPECT_EQ(sink.kinds.back(), core::kRunLogRed);
  EXPECT_EQ(sink.runRequests, (std::vector<uint16_t>{1, 1, 1})) << "no stop is sent";
  EXPECT_EQ(sink.runningStates.back(), false);
}

TEST_F(RunnerFixture, UserStopAndWaitingForTheDevice) {
  Start({{5, 30.0f}});
  Ticks(3, 30.0, false);  // waiting: no band, no forced run
  EXPECT_EQ(runner.CurrentStep(), 0);
  EXPECT_EQ(sink.Count(L"Equipment operating force"), 0u);
  Ticks(12, 30.0);
  runner.Stop();
  EXPECT_EQ(sink.log.back(), L"Operation Stop by User");
  EXPECT_EQ(sink.runRequests.back(), 0);
  Start({{5, 30.0f}});
  Ticks(1, 31.0);
  EXPECT_EQ(runner.StepTime(), 0u) << "a new Start waits for the band again";
}

TEST_F(RunnerFixture, StartRefusesStepsThatCannotRun) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    uint32_t code;
    ProfileStep bad;
  } cases[] = {{0x101, {0, 30.0f}},   {0x101, {2001, 30.0f}}, {0x101, {1, nan}},
               {0x101, {1, -300.5f}}, {0x501, {1, 6.0f}},     {0x601, {1, 61.0f}}};
  for (const auto& c : cases) {
    RecordingSink s;
    ProgramRunner r(s);
    r.SetDevice({1, c.code, 0});
    std::wstring error;
    EXPECT_EQ(r.Start({{1, 0.0f}, c.bad}, L"1", &error), ProgramRunner::StartResult::kBadStep) << c.bad.minutes;
    EXPECT_NE(error.find(L"Step 2"), std::wstring::npos) << error;
    EXPECT_FALSE(r.Running());
    EXPECT_TRUE(s.log.empty() && s.runRequests.empty());
  }
  std::wstring error;
  EXPECT_EQ(runner.Start({}, L"1", &error), ProgramRunner::StartResult::kNoSteps);
}

TEST_F(RunnerFixture, OldGenerationPressesTheKeyOnlyWhenNeeded) {
  runner.SetDevice({2, 5, 0});
  runner.OnStatus(30.0, 30.0, true);
  Start({{1, 30.0f}});
  EXPECT_EQ(sink.oldKeyPresses, 0) << "already running";
  Ticks(60, 30.0);
  EXPECT_EQ(sink.oldSetValues.size(), 60u);
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(sink.oldKeyPresses, 1) << "stopped at the end";
}

TEST(ProgramStatus, FiveLines) {
  const std::wstring text = core::ProgramStatusText(29.5, 30.0, 0, true, 1, 2, 3, 4, L"abc.lmr");
  EXPECT_EQ(text,
            L" \u25B6 Process Temp.  :  29.5 C\n \u25B6 Set Temp.  :  30.0 C\t\u25B6 State  : Running\n"
            L" \u25B6 Loop/Total Loop  :  1/2\n \u25B6 Step/Total Step  :  3/4\n \u25B6 Profile Name  :  abc.lmr");
}

}  // namespace
