// Keep-awake decisions against a fake power library and a recording
// settings file: which platform calls happen, which keys are written and in
// which order.
#include "shell/power_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::ApplyPowerPolicy;
using core::PowerTimeouts;

struct FakePower : core::IPowerScheme {
  bool loaded = true, hasSet = true, readOk = true, setOk = true;
  PowerTimeouts current{1200, 600, 300};
  std::vector<std::string> calls;
  std::vector<PowerTimeouts> applied;

  bool IsLoaded() const override { return loaded; }
  bool HasSetActive() override {
    calls.push_back("HasSetActive");
    return hasSet;
  }
  bool ReadCurrent(PowerTimeouts* ac) override {
    calls.push_back("ReadCurrent");
    if (readOk) *ac = current;
    return readOk;
  }
  bool SetActive(const PowerTimeouts& ac) override {
    calls.push_back("SetActive");
    applied.push_back(ac);
    if (setOk) current = ac;
    return setOk;
  }
  void Release() override { calls.push_back("Release"); }
};

// Records every write in order, then passes it on.
struct RecordingIni : IIniStore {
  MemoryIniStore store;
  std::vector<std::wstring> writes;  // "KEY=value"

  explicit RecordingIni(const std::wstring& text) : store(text) {}
  std::wstring Read(const std::wstring& s, const std::wstring& k) const override { return store.Read(s, k); }
  bool Write(const std::wstring& s, const std::wstring& k, const std::wstring& v) override {
    writes.push_back(k + L"=" + v);
    return store.Write(s, k, v);
  }
  std::wstring Get(const wchar_t* key) const { return store.Read(L"PWR_MANAGER", key); }
};

const wchar_t kUserValuesInForce[] = L"[PWR_MANAGER]\r\nCHECK_USER_DEFINE_ROLL_BACK=1\r\n";
const wchar_t kProgramValuesInForce[] =
    L"[PWR_MANAGER]\r\nSPIN_DOWN_TIME_OUT=900\r\nVIDEO_TIME_OUT=600\r\nIDLE_TIME_OUT=1800\r\n"
    L"CHECK_USER_DEFINE_ROLL_BACK=0\r\n";

}  // namespace

TEST(PowerPolicy, StateTable) {
  using Calls = std::vector<std::string>;
  using Writes = std::vector<std::wstring>;
  const Calls kFull = {"HasSetActive", "ReadCurrent", "SetActive", "Release"};
  const Calls kNone = {"HasSetActive"};
  struct Case {
    const char* name;
    std::wstring file;
    bool keepAwake;
    Calls calls;
    Writes writes;
  } cases[] = {
      {"flag 1, start: save, set never, flag 0",
       kUserValuesInForce,
       true,
       kFull,
       {L"SPIN_DOWN_TIME_OUT=1200", L"VIDEO_TIME_OUT=600", L"IDLE_TIME_OUT=300", L"CHECK_USER_DEFINE_ROLL_BACK=0"}},
      {"flag 1, end: leave the user's values", kUserValuesInForce, false, kNone, {}},
      {"flag 0, start: keep the saved values", kProgramValuesInForce, true, kNone, {}},
      {"flag 0, end: restore, flag 1", kProgramValuesInForce, false, kFull, {L"CHECK_USER_DEFINE_ROLL_BACK=1"}},
      {"no file, start", L"", true, kNone, {}},
      {"no file, end", L"", false, kNone, {}},
      {"empty flag, end", L"[PWR_MANAGER]\r\nCHECK_USER_DEFINE_ROLL_BACK=\r\n", false, kNone, {}},
      {"flag 7 counts as the user's values",
       L"[PWR_MANAGER]\r\nCHECK_USER_DEFINE_ROLL_BACK=7\r\n",
       true,
       kFull,
       {L"SPIN_DOWN_TIME_OUT=1200", L"VIDEO_TIME_OUT=600", L"IDLE_TIME_OUT=300", L"CHECK_USER_DEFINE_ROLL_BACK=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePower power;
    RecordingIni ini(c.file);
    const std::wstring before = ini.store.ToText();
    EXPECT_TRUE(ApplyPowerPolicy(c.keepAwake, power, ini));
    EXPECT_EQ(power.calls, c.calls);
    EXPECT_EQ(ini.writes, c.writes);
    if (c.writes.empty()) {
      EXPECT_EQ(ini.store.ToText(), before);  // no file is ever created
    }
  }
}

TEST(PowerPolicy, AppliesNeverThenTheSavedValues) {
  FakePower power;  // the system: the user's monitor time-out is 600 s
  RecordingIni ini(kUserValuesInForce);
  for (int run = 0; run < 2; ++run) {  // two regular runs save and restore the same values
    SCOPED_TRACE(run);
    FakePower start = power;
    ASSERT_TRUE(ApplyPowerPolicy(true, start, ini));
    ASSERT_EQ(start.applied.size(), 1u);
    EXPECT_EQ(start.applied[0].spinDown, 0u);
    EXPECT_EQ(start.applied[0].video, 0u);
    EXPECT_EQ(start.applied[0].idle, 0u);
    EXPECT_EQ(ini.Get(L"VIDEO_TIME_OUT"), L"600");
    EXPECT_EQ(ini.Get(L"CHECK_USER_DEFINE_ROLL_BACK"), L"0");

    FakePower end = start;  // a new object at the frame's end, same system
    end.calls.clear();
    end.applied.clear();
    ASSERT_TRUE(ApplyPowerPolicy(false, end, ini));
    ASSERT_EQ(end.applied.size(), 1u);
    EXPECT_EQ(end.applied[0].spinDown, 1200u);
    EXPECT_EQ(end.applied[0].video, 600u);
    EXPECT_EQ(end.applied[0].idle, 300u);
    EXPECT_EQ(ini.Get(L"CHECK_USER_DEFINE_ROLL_BACK"), L"1");
    power.current = end.current;
  }
}

TEST(PowerPolicy, FailuresChangeNothingAndWriteNothing) {
  struct Case {
    const char* name;
    void (*breakIt)(FakePower&);
    std::vector<std::string> calls;
  } cases[] = {
      {"library missing", [](FakePower& p) { p.loaded = false; }, {}},
      {"set function missing", [](FakePower& p) { p.hasSet = false; }, {"HasSetActive", "Release"}},
      {"reading fails", [](FakePower& p) { p.readOk = false; }, {"HasSetActive", "ReadCurrent", "Release"}},
      {"setting fails", [](FakePower& p) { p.setOk = false; }, {"HasSetActive", "ReadCurrent", "SetActive", "Release"}},
  };
  for (const Case& c : cases) {
    for (bool keepAwake : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (keepAwake ? ", start" : ", end"));
      FakePower power;
      c.breakIt(power);
      RecordingIni ini(keepAwake ? kUserValuesInForce : kProgramValuesInForce);
      EXPECT_FALSE(ApplyPowerPolicy(keepAwake, power, ini));
      EXPECT_EQ(power.calls, c.calls);
      EXPECT_TRUE(ini.writes.empty());
    }
  }
}

TEST(PowerPolicy, LargeTimeoutsSurviveTheDecimalText) {
  FakePower power;
  power.current = {0xFFFFFFFFu, 3000000000u, 86400u};
  RecordingIni ini(kUserValuesInForce);
  ASSERT_TRUE(ApplyPowerPolicy(true, power, ini));
  EXPECT_EQ(ini.Get(L"SPIN_DOWN_TIME_OUT"), L"-1");
  FakePower end = power;
  end.applied.clear();
  ASSERT_TRUE(ApplyPowerPolicy(false, end, ini));
  ASSERT_EQ(end.applied.size(), 1u);
  EXPECT_EQ(end.applied[0].spinDown, 0xFFFFFFFFu);
  EXPECT_EQ(end.applied[0].video, 3000000000u);
  EXPECT_EQ(end.applied[0].idle, 86400u);
}
