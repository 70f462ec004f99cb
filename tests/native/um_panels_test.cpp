// The UM family's pure logic: frames checked against CRCs computed apart
// (Python), value texts by their place bitmaps, the key pad's entry rules,
// the main display's status steps, the notice flow and the reply routing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "panels/um_dialog.h"
#include "panels/um_field.h"
#include "panels/um_keypad.h"
#include "panels/um_main_display.h"
#include "panels/um_pages.h"
#include "panels/um_registers.h"

namespace {

using core::StatusRecord;
using core::UmField;
using core::UmKeyPad;
using core::UmSeries;
namespace um = core::um;

std::vector<uint8_t> Hex(const std::string& s) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < s.size(); i += 3)
    out.push_back(static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

// Frames with their send times, a fake clock advanced by the waits.
struct Wire {
  uint32_t now = 0;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> frames;
  void Run(const um::Requests& rs) {
    um::RunRequests(
        rs,
        [this](const um::Request& r) {
          frames.push_back({now, um::Frame(1, r)});
          return true;
        },
        [this](uint16_t ms) {
          now += ms;
          return true;
        });
  }
};

StatusRecord Status(std::initializer_list<std::pair<int, int>> bits) {
  StatusRecord r;
  for (auto [byte, bit] : bits) r.bytes[40 + byte] |= static_cast<uint8_t>(1u << bit);
  return r;
}

core::UmKeyPadEnv Env(UmSeries series) {
  core::UmKeyPadEnv env;
  env.series = series;
  env.rangeLoaded = true;
  env.limits.tempMin = 0, env.limits.tempMax = 100;
  env.limits.speedMin = 30, env.limits.speedMax = 300;
  env.limits.deviationMin = 0, env.limits.deviationMax = 10;
  env.limits.reg33Min = 0, env.limits.reg33Max = 500;
  return env;
}

UmKeyPad::Result Keys(UmKeyPad& pad, const std::string& digits) {
  UmKeyPad::Result r;
  for (char c : digits) r = pad.OnKey(static_cast<uint16_t>(3520 + (c - '0')));
  return r;
}

TEST(UmFrames, RequestsGiveTheDeviceFrames) {
  struct Case {
    um::Request request;
    const char* frame;
  } cases[] = {
      {um::Request::Read(um::kRegRange, um::kKindRange, 20), "01 04 00 03 00 14 00 05"},
      {um::Request::Read(um::kRegRange, um::kKindRange, 2), "01 04 00 03 00 02 81 CB"},
      {um::Request::Write(um::kRegNoticeAck, um::kKindNoticeAck, 1), "01 06 00 40 00 01 49 DE"},
      {um::Request::WriteTimer(5400), "01 10 00 29 00 02 04 18 15 00 00 26 B9"},
      {um::Request::WriteDouble(36, 3, 9.5), "01 10 00 24 00 04 08 00 00 00 00 00 00 23 40 DE CA"},
      {core::UmKey3120Request(), "01 06 00 41 00 01 18 1E"},
  };
  for (const Case& c : cases) EXPECT_EQ(um::Frame(1, c.request), Hex(c.frame)) << c.frame;
  EXPECT_TRUE(um::Frame(1, um::Request::Wait(500)).empty());
}

TEST(UmRange, EachSeriesNeedsItsWholeBlock) {
  std::vector<uint8_t> block(40, 0);
  PutF64LE(&block[0], 150.0);
  PutF64LE(&block[8], -10.0);
  PutU16BE(&block[32], 1500);
  PutU16BE(&block[34], 30);
  PutU16BE(&block[36], 900);
  um::Limits l;
  EXPECT_FALSE(um::ParseRange(UmSeries::kTempSpeed, block.data(), 39, &l));
  ASSERT_TRUE(um::ParseRange(UmSeries::kTempSpeed, block.data(), 40, &l));
  EXPECT_EQ(l.tempMax, 150.0);
  EXPECT_EQ(l.tempMin, -10.0);
  EXPECT_EQ(l.speedMax, 1500);
  EXPECT_EQ(l.reg33Max, 900);
  um::Limits s;
  EXPECT_FALSE(um::ParseRange(UmSeries::kSpeedOnly, block.data(), 3, &s));
  const uint8_t two[4] = {0x05, 0xDC, 0x00, 0x1E};
  ASSERT_TRUE(um::ParseRange(UmSeries::kSpeedOnly, two, 4, &s));
  EXPECT_EQ(s.speedMax, 1500);
  EXPECT_EQ(s.speedMin, 30);
  EXPECT_FALSE(um::ParseRange(UmSeries::kNone, block.data(), 40, &s));
}

// ---- value display -------------------------------------------------------

std::vector<int> Ids(const UmField& f) { return {f.PlaceIds().begin(), f.PlaceIds().begin() + f.Places()}; }

TEST(UmField, ValuesShowAsTheirPlaces) {
  struct Case {
    const char* what;
    uint16_t type, style;
    bool useText;
    double value;
    const char* text;
    std::vector<int> ids;
  } cases[] = {
      {"negative on type 0 shows 0.0 and the unit", 0, 0, false, -5.0, "", {0, 0, 101, 113, 101, 114}},
      {"NaN shows 0", 0, 0, false, NAN, "", {0, 0, 101, 113, 101, 114}},
      {"37.5 on type 7", 7, 1, false, 37.5, "", {0, 137, 141, 147, 139}},
      {"type 3 pads 7", 3, 11, true, 0, "7", {101, 101, 108}},
      {"type 2 pads 5", 2, 12, true, 0, "5", {101, 106}},
      {"MINUS on type 3 dashes", 3, 11, true, 0, "MINUS", {117, 117, 117}},
      {"MINUS on type 2 dashes", 2, 12, true, 0, "MINUS", {117, 117}},
      {"MINUS on the style-4 timer", 12, 4, true, 0, "MINUS", {165, 165, 165, 161, 165, 165}},
      {"7500 in hours and minutes", 12, 4, false, 7500, "", {134, 134, 136, 145, 134, 139}},
      {"3599 as minutes and seconds", 19, 10, false, 3599, "", {186, 190, 192, 186, 190}},
      {"register 32 = 1536", 12, 6, false, 1536, "", {136, 139, 145, 137, 140}},
      {"a long number keeps its right end", 3, 11, false, 123456, "", {105, 106, 107}},
      {"huge values clamp to 2147483647", 11, 2, false, 1e300, "", {137, 140, 138, 141}},
      // A negative value keeps its sign in every set, the small ones too.
      {"a minus in set B shows its dash", 11, 2, false, -5, "", {0, 0, 144, 139}},
      {"a minus in set C shows its dash", 14, 9, false, -99.9, "", {191, 190, 190, 193, 190}},
      {"a minus in set C' shows its dash", 14, 7, false, -99.9, "", {206, 205, 205, 208, 205, 209}},
      {"empty type 12 style 4", 12, 4, true, 0, "", {165, 165, 165, 161, 165, 165}},
      {"empty type 4 shows 0 and the unit", 4, 3, true, 0, "", {0, 0, 0, 101, 116}},
  };
  for (const Case& c : cases) {
    UmField f(c.type, c.style);
    if (c.useText) {
      f.SetText(false, c.text);
    } else {
      f.SetValue(c.value);
    }
    EXPECT_EQ(Ids(f), c.ids) << c.what;
  }
}

TEST(UmField, StyleFiveShowsSecondsAndSetsFollowFlags) {
  UmField f(12, 4);
  f.SetStyle(5);
  f.SetValue(45);
  EXPECT_EQ(Ids(f), (std::vector<int>{145, 138, 139}));
  UmField minus(4, 3);
  minus.alternate = true;
  minus.SetValue(-12);  // the alternate set's own dash
  EXPECT_EQ(Ids(minus), (std::vector<int>{0, 128, 119, 120, 133}));
  UmField b2(7, 1);
  b2.alternate = true;
  b2.SetValue(-5);
  EXPECT_EQ(b2.PlaceIds()[0], 0);  // "-5.0": the minus falls in place 1
  EXPECT_EQ(b2.PlaceIds()[1], 165);
  UmField blink(12, 4);
  blink.colonBlink = blink.colonPhase = true;
  blink.SetValue(3600);
  EXPECT_EQ(blink.PlaceIds()[3], 146);
  UmField unit(0, 0);
  unit.fahrenheit = true;
  unit.SetValue(77);
  EXPECT_EQ(unit.PlaceIds()[5], 115);
}

// ---- key pad -------------------------------------------------------------

TEST(UmKeyPad, TemperatureEntryReplacesRestartsAndClamps) {
  StatusRecord s;
  s.SetF64(0, 37.5);
  UmKeyPad pad(0, s, 0, Env(UmSeries::kTempSpeed));
  EXPECT_EQ(pad.Field(4)->ShownText(), "037");
  EXPECT_EQ(pad.Field(5)->ShownText(), "5");
  struct Step {
    char digit;
    const char* shown;
  } steps[] = {{'4', "004"}, {'2', "042"}, {'1', "421"}, {'9', "009"}};
  for (const Step& st : steps) {
    Keys(pad, std::string(1, st.digit));
    EXPECT_EQ(pad.Field(4)->ShownText(), st.shown) << st.digit;
  }
  Wire wire;
  const UmKeyPad::Result r = pad.OnKey(3533);
  EXPECT_TRUE(r.close);
  wire.Run(r.requests);
  ASSERT_EQ(wire.frames.size(), 1u);
  EXPECT_EQ(wire.frames[0].second, Hex("01 10 00 24 00 04 08 00 00 00 00 00 00 23 40 DE CA"));
  EXPECT_FALSE(pad.OnKey(3532).close) << "the close is given once";
}

TEST(UmKeyPad, WritesOfEachMode) {
  Wire speed;
  UmKeyPad one(1, StatusRecord{}, 0, Env(UmSeries::kTempSpeed));
  Keys(one, "5");
  speed.Run(one.OnKey(3533).requests);
  ASSERT_EQ(speed.frames.size(), 2u);
  EXPECT_EQ(speed.frames[0], (std::pair<uint32_t, std::vector<uint8_t>>{0, Hex("01 06 00 28 00 1E 89 CA")}));
  EXPECT_EQ(speed.frames[1], (std::pair<uint32_t, std::vector<uint8_t>>{500, Hex("01 06 00 2D 00 01 D8 03")}));

  UmKeyPad timer(2, StatusRecord{}, 0, Env(UmSeries::kTempSpeed));
  Keys(timer, "1");
  EXPECT_EQ(timer.Field(7)->ShownText(), "MINUS") << "digits do nothing while the timer is off";
  EXPECT_TRUE(timer.ButtonShown(16));
  timer.OnKey(3536);
  EXPECT_TRUE(timer.ButtonShown(17) && !timer.ButtonShown(16));
  Keys(timer, "1");
  timer.OnValueBoxClicked(3518);
  Keys(timer, "30");
  Wire t;
  t.Run(timer.OnKey(3533).requests);
  ASSERT_EQ(t.frames.size(), 2u);
  EXPECT_EQ(t.frames[0].second, Hex("01 10 00 29 00 02 04 18 15 00 00 26 B9"));
  EXPECT_EQ(t.frames[1], (std::pair<uint32_t, std::vector<uint8_t>>{500, Hex("01 06 00 2B 00 01 38 02")}));

  UmKeyPad zero(2, StatusRecord{}, 0, Env(UmSeries::kTempSpeed));
  zero.OnKey(3536);
  zero.OnKey(3530);
  const um::Requests zr = zero.OnKey(3533).requests;
  ASSERT_FALSE(zr.empty());
  EXPECT_EQ(zr[0], um::Request::WriteTimer(60)) << "0 h 0 min writes a minute";

  UmKeyPad five(5, StatusRecord{}, 0, Env(UmSeries::kTempSpeed));
  Keys(five, "75");
  EXPECT_EQ(five.Field(9)->ShownText(), "59");
  five.OnValueBoxClicked(3520);
  Keys(five, "7");
  const um::Requests fr = five.OnKey(3533).requests;
  ASSERT_EQ(fr.size(), 1u);
  EXPECT_EQ(fr[0], um::Request::Write(um::kReg32, um::kKind32, 59 * 60 + 7));
}

TEST(UmKeyPad, StartAndStopAskForNoticesOrWrites) {
  struct Case {
    const char* what;
    uint16_t mode, key;
    StatusRecord status;
    int notice;
    um::Request last;
  } cases[] = {
      {"start with 1.0 set: notice 0", 0, 3534, Status({{1, 0}}), 0, um::Request::WriteDouble(36, 3, 0)},
      {"start with 1.1 set: notice 3", 0, 3534, Status({{1, 1}}), 3, um::Request::WriteDouble(36, 3, 0)},
      {"start temperature", 0, 3534, StatusRecord{}, -1, um::Request::Write(44, 3, 1)},
      {"stop temperature", 0, 3535, Status({{0, 1}}), -1, um::Request::Write(44, 3, 0)},
      {"start speed", 1, 3534, StatusRecord{}, -1, um::Request::Write(45, 3, 1)},
  };
  for (const Case& c : cases) {
    UmKeyPad pad(c.mode, c.status, 0, Env(UmSeries::kTempSpeed));
    const UmKeyPad::Result r = pad.OnKey(c.key);
    EXPECT_EQ(r.notice, c.notice) << c.what;
    ASSERT_FALSE(r.requests.empty()) << c.what;
    EXPECT_EQ(r.requests.back(), c.last) << c.what;
    EXPECT_TRUE(r.close) << c.what;
  }
  UmKeyPad speedOnly(1, Status({{0, 2}, {0, 3}}), 0, Env(UmSeries::kSpeedOnly));
  EXPECT_TRUE(speedOnly.ButtonShown(15));
  const um::Requests stop = speedOnly.OnKey(3535).requests;
  ASSERT_EQ(stop.size(), 3u);
  EXPECT_EQ(stop.back(), um::Request::Write(43, 3, 0));
}

TEST(UmKeyPad, IdleCloseAtTheEleventhTick) {
  UmKeyPad pad(1, StatusRecord{}, 0, Env(UmSeries::kTempSpeed));
  for (int tick = 1; tick <= 10; ++tick) EXPECT_FALSE(pad.OnIdleTick()) << tick;
  EXPECT_TRUE(pad.OnIdleTick());
  EXPECT_FALSE(pad.OnIdleTick());
  UmKeyPad kept(1, StatusRecord{}, 0, Env(UmSeries::kTempSpeed));
  for (int tick = 1; tick <= 10; ++tick) kept.OnIdleTick();
  kept.OnKeyboardKey('4');  // keyboard digits do not hold it open
  EXPECT_TRUE(kept.OnIdleTick());
}

TEST(UmKeyPad, LimitedModesNeedUsableLimits) {
  core::UmKeyPadEnv env = Env(UmSeries::kTempSpeed);
  EXPECT_TRUE(core::UmKeyPadCanOpen(0, env));
  env.limits.tempMin = 200;
  EXPECT_FALSE(core::UmKeyPadCanOpen(0, env)) << "minimum above maximum";
  env.limits.tempMin = NAN;
  EXPECT_FALSE(core::UmKeyPadCanOpen(0, env));
  env.limits.reg33Min = 600;
  EXPECT_FALSE(core::UmKeyPadCanOpen(4, env));
  env.rangeLoaded = false;
  EXPECT_FALSE(core::UmKeyPadCanOpen(1, env));
  EXPECT_TRUE(core::UmKeyPadCanOpen(2, env));
  EXPECT_TRUE(core::UmKeyPadCanOpen(5, env));
}

// ---- main display --------------------------------------------------------

TEST(UmMainDisplay, TimerShowsRemainingTimeInItsStyle) {
  struct Case {
    double first, second;
    const char* shown;
    uint16_t style;
    bool phase;
  } cases[] = {{3600, 3541, ":59", 5, true}, {3600, 3540, "000:01", 4, false}};
  for (const Case& c : cases) {
    core::UmMainDisplay page(UmSeries::kTempSpeed);
    core::NoticeList notices;
    core::UmMainDispHost host;
    host.notices = &notices;
    StatusRecord r = Status({{0, 2}, {0, 3}, {3, 3}});
    r.SetF64(24, c.first);
    r.SetF64(32, c.second);
    page.OnStatus(r, host);
    const UmField& t = *page.Field(core::UmMainDisplay::kTimer);
    EXPECT_EQ(t.ShownText(), c.shown);
    EXPECT_EQ(t.Style(), c.style);
    EXPECT_EQ(t.colonPhase, c.phase);
  }
}

TEST(UmMainDisplay, SeriesLampsAndLock) {
  core::UmMainDisplay speedOnly(UmSeries::kSpeedOnly);
  EXPECT_EQ(speedOnly.Field(core::UmMainDisplay::kTempSet), nullptr);
  EXPECT_FALSE(speedOnly.LampDrawn(4));

  core::UmMainDisplay page(UmSeries::kTempSpeed);
  core::NoticeList notices;
  core::UmMainDispHost host;
  host.notices = &notices;
  host.fahrenheit = true;
  StatusRecord r;
  r.SetF64(0, 25.0);
  page.OnStatus(r, host);
  EXPECT_EQ(host.lockFlag, 1u) << "bit 3.3 clear on the first record";
  EXPECT_EQ(page.Field(core::UmMainDisplay::kTempSet)->ShownText(), "77.0");
  EXPECT_TRUE(page.Lamp(4));
  r.bytes[43] |= 0x08;
  r.bytes[46] = 1;
  page.OnStatus(r, host);
  EXPECT_EQ(host.lockFlag, 0u);
  EXPECT_FALSE(page.Lamp(6));
  EXPECT_TRUE(page.Field(core::UmMainDisplay::kSpeedSet)->clickable);
  r.bytes[43] &= ~0x08;
  host.keyPadOpen = true;
  EXPECT_TRUE(page.OnStatus(r, host).closeKeyPad);
  EXPECT_EQ(host.settingsLockMarker, 1u);
  EXPECT_FALSE(page.Field(core::UmMainDisplay::kTimer)->clickable);
  host.holdOff = true;
  r.SetF64(0, 30.0);
  page.OnStatus(r, host);
  EXPECT_EQ(page.Latest().GetF64(0), 25.0) << "a record in the hold-off is not even stored";
}

TEST(UmMainDisplay, NoticeBitsRaiseOnceAndClearTheirCode) {
  core::UmMainDisplay page(UmSeries::kTempSpeed);
  core::NoticeList notices;
  core::UmMainDispHost host;
  host.notices = &notices;
  host.rangeLoaded = true;
  page.OnStatus(Status({{1, 1}, {1, 3}}), host);
  EXPECT_EQ(notices.Size(), 1u);
  EXPECT_EQ(notices.Head(), 3);
  EXPECT_TRUE(page.OnStatus(Status({{1, 1}, {1, 3}, {2, 4}}), host).startNoticeTimer);
  EXPECT_EQ(notices.Size(), 2u);
  host.noticeOpen = true;
  const auto fx = page.OnStatus(Status({{2, 4}}), host);
  EXPECT_TRUE(fx.resumePolling);
  EXPECT_EQ(notices.Size(), 1u);
  EXPECT_EQ(notices.Head(), 5);
}

// ---- dialog --------------------------------------------------------------

struct FakeHost : core::UmDialogHost {
  std::vector<um::Request> sent;
  std::map<uint32_t, uint32_t> timers;
  std::vector<uint16_t> notices;
  int destroyedNotices = 0, refreshed = 0, keyPadDeletes = 0;
  bool keyPad = false, pageShown = true;
  int page = -1;
  core::UmDeviationLimits* devi = nullptr;
  core::UmDialogLogic* dialog = nullptr;

  bool Send(const um::Request& r) override {
    sent.push_back(r);
    return true;
  }
  void StartTimer(uint32_t id, uint32_t ms) override { timers[id] = ms; }
  void SetGraphRange(int, double, double) override {}
  void RefreshMainDisplay() override { ++refreshed; }
  bool PageExists(uint16_t p) const override { return page == p; }
  void CreatePage(uint16_t p) override { page = p; }
  void ShowPage(bool shown) override { pageShown = shown; }
  bool KeyPadOpen() const override { return keyPad; }
  void DestroyKeyPad() override {
    keyPad = false;
    ++keyPadDeletes;
  }
  void CreateNotice(uint16_t code) override { notices.push_back(code); }
  void DestroyNotice() override { ++destroyedNotices; }
  bool GeneralPageReply(uint16_t, const um::Reply&) override { return false; }
  bool SystemPageReply(uint16_t kind, const um::Reply& reply) override {
    if (!devi || kind < 10 || kind > 13) return false;
    for (const um::Request& r : devi->OnReply(kind - 10, reply)) dialog->Request(r);
    return true;
  }
  // Fires a started timer (each handler kills its own first).
  void Fire(uint32_t id) {
    ASSERT_TRUE(timers.count(id)) << id;
    timers.erase(id);
    dialog->OnTimer(id);
  }
};

um::Reply Read(const std::vector<uint8_t>& data) { return um::Reply{4, data.data(), data.size()}; }

TEST(UmDialog, RangeThenRegister35SetsRangeLoaded) {
  FakeHost host;
  core::UmDialogLogic d(0x1601, 0, &host);
  host.dialog = &d;
  d.RequestRangeData();
  const std::vector<uint8_t> shortBlock(38, 0);
  d.OnReadReply(Read(shortBlock));
  EXPECT_EQ(host.sent.size(), 1u) << "a short block is dropped after the pop";
  d.RequestRangeData();
  d.OnReadReply(Read(std::vector<uint8_t>(40, 0)));
  ASSERT_EQ(host.sent.size(), 3u);
  EXPECT_EQ(host.sent.back(), um::Request::Read(35, 2));
  EXPECT_FALSE(d.RangeLoaded());
  d.OnReadReply(Read({0x00, 0x02}));
  EXPECT_TRUE(d.RangeLoaded());
  EXPECT_EQ(d.StartStopKeySetting(), 2);
  EXPECT_EQ(d.OnReadReply(Read({0, 0})), um::kKindNone) << "an empty list pops kind 0";

  FakeHost h27;
  core::UmDialogLogic s(0x2701, 0, &h27);
  s.RequestRangeData();
  EXPECT_EQ(h27.sent[0], um::Request::Read(3, 1, 2));
  s.OnReadReply(Read({0x05, 0xDC, 0x00, 0x1E}));
  EXPECT_TRUE(s.RangeLoaded());
  EXPECT_EQ(h27.sent.size(), 1u);
}

// A dialog opened on the general settings has no limits: switching to a
// page that needs them asks for them, once they are there no more.
TEST(UmDialog, PagesThatNeedTheLimitsReadThemWhenOpenedLater) {
  for (uint16_t page : {uint16_t{0}, uint16_t{2}}) {
    FakeHost host;
    core::UmDialogLogic d(0x1601, 1, &host);
    host.dialog = &d;
    host.page = 1;
    d.SwitchPage(page);
    ASSERT_EQ(host.sent.size(), 1u) << page;
    EXPECT_EQ(host.sent[0], um::Request::Read(3, 1, 20)) << page;
    d.OnReadReply(Read(std::vector<uint8_t>(40, 0)));
    d.OnReadReply(Read({0x00, 0x00}));
    ASSERT_TRUE(d.RangeLoaded());
    host.sent.clear();
    d.SwitchPage(1);
    d.SwitchPage(page);
    ASSERT_EQ(host.sent.size(), 1u) << "the general page's own read only";
    EXPECT_EQ(host.sent[0], um::Request::Read(27, 6));
  }
}

TEST(UmDialog, DeviationPageReadsInTurnAndTellsEchoesByFunction) {
  FakeHost host;
  core::UmDialogLogic d(0x1601, 2, &host);
  core::UmDeviationLimits page(false);
  host.dialog = &d;
  host.devi = &page;
  d.Request(core::UmDeviationLimits::FirstRead());
  std::vector<uint8_t> dbl(8);
  PutF64LE(dbl.data(), 5.0);
  d.OnReadReply(Read(dbl));
  d.OnReadReply(Read({0x06, 0x00}));  // register 32 holds 1536: a value, not an echo
  EXPECT_EQ(page.Field(1).ShownText(), "25:36");
  d.OnReadReply(Read({0x00, 0x07}));
  d.OnReadReply(Read({0x00, 0x3C}));
  EXPECT_TRUE(page.Loaded());
  const std::vector<um::Request> want = {um::Request::Read(28, 10, 4), um::Request::Read(32, 11),
                                         um::Request::Read(33, 12), um::Request::Read(34, 13)};
  EXPECT_EQ(host.sent, want) << "each register read once";
  // A write echo reads the written register only.
  d.Request(um::Request::Write(32, 11, 59));
  const uint8_t echo[] = {0x06, 0x00, 0x20, 0x00, 0x3B};
  d.OnReadReply(um::Reply{6, echo, sizeof echo});
  EXPECT_EQ(host.sent.back(), um::Request::Read(32, 11));
  EXPECT_TRUE(d.Pending().size() == 1);
  d.OnReadReply(Read({0x00}));  // short: dropped after the pop
  EXPECT_TRUE(d.Pending().empty());
}

TEST(UmDialog, DamagedRepliesRetryOrDropTheHead) {
  struct Case {
    uint16_t head;
    core::UmDamagedReply result;
    uint32_t timer;
    um::Request reread;
  } cases[] = {
      {6, core::UmDamagedReply::kRetry, 13, um::Request::Read(27, 6)},
      {10, core::UmDamagedReply::kRetry, 14, um::Request::Read(28, 10, 4)},
      {13, core::UmDamagedReply::kRetry, 14, um::Request::Read(28, 10, 4)},
      {14, core::UmDamagedReply::kRetry, 15, um::Request::Read(35, 14)},
      {1, core::UmDamagedReply::kDroppedHead, 0, {}},
  };
  for (const Case& c : cases) {
    FakeHost host;
    core::UmDialogLogic d(0x1601, 2, &host);
    host.dialog = &d;
    d.Pending() = {c.head, 3};
    EXPECT_EQ(d.OnDamagedReply(), c.result) << c.head;
    if (c.timer == 0) {
      EXPECT_EQ(d.Pending().size(), 1u);
      continue;
    }
    EXPECT_TRUE(d.Pending().empty());
    EXPECT_EQ(host.timers[c.timer], 500u);
    host.Fire(c.timer);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], c.reread);
  }
}

TEST(UmDialog, NoticesOneAfterAnother) {
  FakeHost host;
  core::UmDialogLogic d(0x1601, 0, &host);
  host.dialog = &d;
  d.Notices().AppendUnique(3);
  d.Notices().AppendUnique(5);
  host.timers[1] = 10;
  host.Fire(1);
  EXPECT_EQ(host.notices, (std::vector<uint16_t>{3}));
  host.timers[1] = 10;
  host.Fire(1);
  EXPECT_EQ(host.notices.size(), 1u) << "no second popup while one is open";
  d.OnNoticeOk(5);  // the popup's OK of a device notice
  host.Fire(0);
  EXPECT_EQ(host.sent.back(), um::Request::Write(64, 15, 1));
  EXPECT_TRUE(d.HoldOff());
  host.Fire(3);
  EXPECT_EQ(d.Notices().Size(), 1u);
  EXPECT_EQ(d.Notices().Head(), 5);
  EXPECT_EQ(host.timers[2], 1000u);
  host.Fire(2);
  EXPECT_FALSE(d.HoldOff());
  host.timers[1] = 10;
  host.Fire(1);
  EXPECT_EQ(host.notices, (std::vector<uint16_t>{3, 5}));
}

TEST(UmDialog, ClearedBitAndKeyPadNoticesKeepTheNextCode) {
  FakeHost host;
  core::UmDialogLogic d(0x1601, 0, &host);
  host.dialog = &d;
  d.Notices().AppendUnique(5);
  d.Notices().AppendUnique(8);
  d.OpenNotify(5, true);
  d.Notices().Remove(5);  // the main display saw bit 2.4 clear
  d.ResumePolling();
  host.Fire(3);
  EXPECT_EQ(d.Notices().Size(), 1u);
  EXPECT_EQ(d.Notices().Head(), 8);
  for (const um::Request& r : host.sent) EXPECT_NE(r.reg, um::kRegNoticeAck);

  d.OpenNotify(0, false);  // the key pad's own notice
  d.OnNoticeOk(0);
  host.Fire(3);
  EXPECT_EQ(d.Notices().Head(), 8);
  EXPECT_TRUE(host.sent.empty()) << "a key-pad notice is closed without a write";
}

TEST(UmDialog, KeyPadCloseIsCarriedOutOnce) {
  FakeHost host;
  core::UmDialogLogic d(0x1601, 0, &host);
  host.dialog = &d;
  d.OnChildClosed(0, 1230);
  EXPECT_EQ(host.keyPadDeletes, 0) << "no key pad, nothing to do";
  host.keyPad = true;
  d.OnChildClosed(0, 1230);
  d.OnChildClosed(0, 1230);
  EXPECT_EQ(host.keyPadDeletes, 1);
  d.OnChildClosed(1, 3550);
  EXPECT_FALSE(host.timers.count(3)) << "a code with wParam other than 0 is ignored";
}

TEST(UmDialog, HandlerGuardDefersTheCloseUntilTheWaitReturns) {
  core::UmHandlerGuard guard;
  std::vector<std::vector<uint8_t>> sent;
  bool deleted = false;
  {
    core::UmHandlerGuard::Scope scope(guard);
    const um::Requests rs = {um::Request::Write(40, 3, 30), um::Request::Wait(500), um::Request::Write(45, 3, 1)};
    um::RunRequests(
        rs,
        [&](const um::Request& r) {
          sent.push_back(um::Frame(1, r));
          return true;
        },
        [&](uint16_t) {
          // The dialog is closed while the handler waits.
          if (guard.RequestClose()) deleted = true;
          return !guard.Closing();
        });
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(guard.TakeDueClose());
  EXPECT_FALSE(guard.TakeDueClose());
  EXPECT_EQ(sent.size(), 1u) << "no second write for a closed window";
}

TEST(UmPages, GeneralSettingsReadBOnceAndButtonsRespectTheLock) {
  core::UmGeneralSettings page;
  const std::vector<uint8_t> zero = {0, 0}, one = {0, 1}, echoLike = {0x06, 0x00};
  EXPECT_EQ(page.OnReply(6, Read(zero)), (um::Requests{um::Request::Read(24, 7)}));
  EXPECT_EQ(page.SettingA(), 0);
  EXPECT_TRUE(page.OnReply(7, Read(echoLike)).empty()) << "0x0600 read from 24 is a value";
  EXPECT_EQ(page.SettingB(), 1);
  EXPECT_TRUE(page.OnReply(6, Read(one)).empty()) << "24 is not read again";
  const uint8_t echo[] = {0x06, 0x00, 0x1B, 0x00, 0x01};
  EXPECT_EQ(page.OnReply(6, um::Reply{6, echo, sizeof echo}), (um::Requests{um::Request::Read(27, 6)}));
  EXPECT_EQ(page.OnButton(3211, false), (um::Requests{um::Request::Write(27, 6, 1)}));
  EXPECT_TRUE(page.OnButton(3211, true).empty());

  core::UmStartStopKey keys;
  uint8_t setting = 9;
  keys.OnReply(Read({0x00, 0x03}), &setting);
  EXPECT_EQ(setting, 3);
  EXPECT_EQ(keys.Value(), 3);
  EXPECT_EQ(keys.OnButton(3412, false), (um::Requests{um::Request::Write(35, 14, 2)}));
}

}  // namespace
