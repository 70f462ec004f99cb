// "Setup.ini": the defaults a missing file gets, and the values read back.
#include "shell/setup_ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ini/ini.h"

namespace {

TEST(SetupIni, DefaultsAreWrittenInOrderUnderGeneral) {
  MemoryIniStore ini;
  ASSERT_TRUE(core::WriteDefaultSetup(ini, L"1.0.0.1"));
  const std::vector<std::wstring> expected = {L"[GENERAL]", L"VERSION=1.0.0.1", L"TIME_SPAN=1000", L"TEMP_SCALE=0"};
  EXPECT_EQ(ini.Document().Lines(), expected);

  const core::SetupValues v = core::ReadSetup(ini);
  EXPECT_EQ(v.pollPeriodMs, 1000);
  EXPECT_EQ(v.tempScale, 0);
}

TEST(SetupIni, DefaultsGoAfterUnrelatedContent) {
  // A version the program cannot read stays readable as text, and an
  // empty version still writes the key.
  MemoryIniStore ini(L"[OTHER]\r\nA=1\r\n");
  ASSERT_TRUE(core::WriteDefaultSetup(ini, L""));
  EXPECT_EQ(ini.Read(L"GENERAL", L"VERSION"), L"");
  EXPECT_EQ(ini.ToText(), L"[OTHER]\r\nA=1\r\n[GENERAL]\r\nVERSION=\r\nTIME_SPAN=1000\r\nTEMP_SCALE=0\r\n");
}

TEST(SetupIni, TimeSpanIsKeptWhenSaneAndFallsBackOtherwise) {
  struct Case {
    const wchar_t* text;
    uint16_t period;
  } cases[] = {
      {L"1000", 1000},     {L"2000", 2000},   {L"5000", 5000},  {L"60000", 60000}, {L"100", 100},
      {L" 10000 ", 10000}, {L"0", 1000},      {L"", 1000},      {L"-1", 1000},     {L"-2000", 1000},
      {L"99", 1000},       {L"60001", 1000},  {L"65536", 1000}, {L"70000", 1000},  {L"99999999999", 1000},
      {L"abc", 1000},      {L"2000ms", 2000},
  };
  for (const Case& c : cases) {
    MemoryIniStore ini(std::wstring(L"[GENERAL]\r\nTIME_SPAN=") + c.text + L"\r\nTEMP_SCALE=0\r\n");
    EXPECT_EQ(core::ReadSetup(ini).pollPeriodMs, c.period) << "case " << (&c - cases);
  }
  MemoryIniStore noKey(L"[GENERAL]\r\nTEMP_SCALE=1\r\n");
  EXPECT_EQ(core::ReadSetup(noKey).pollPeriodMs, 1000);
  EXPECT_EQ(core::PollPeriodFromTimeSpan(INT_MIN), 1000);
  EXPECT_EQ(core::PollPeriodFromTimeSpan(INT_MAX), 1000);
}

TEST(SetupIni, TempScaleZeroIsCelsiusAnythingElseFahrenheit) {
  struct Case {
    const wchar_t* text;
    uint16_t scale;
  } cases[] = {{L"0", 0}, {L"", 0}, {L"x", 0}, {L"1", 1}, {L"2", 1}, {L"-1", 1}, {L"65536", 1}};
  for (const Case& c : cases) {
    MemoryIniStore ini(std::wstring(L"[GENERAL]\r\nTEMP_SCALE=") + c.text + L"\r\n");
    EXPECT_EQ(core::ReadSetup(ini).tempScale, c.scale);
  }
}

}  // namespace
