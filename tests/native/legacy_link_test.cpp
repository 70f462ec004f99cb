// The old-generation link: the seven-segment decoder, the page parser, the
// key engine on scripted displays, pacing, the poll query and its resends.
// Device frames are built here byte by byte; the patterns are those of the
// displays' own table, not of the decoder under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "legacy/legacy_frame.h"
#include "legacy/legacy_link.h"
#include "legacy/seven_segment.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Displays as pattern bytes, offset 0 (rightmost character) first.
using Display = std::array<uint8_t, 4>;
constexpr Display kOnLabel = {0x87, 0x2B, 0xA3, 0xFF};   // " on.t"
constexpr Display kOffLabel = {0x87, 0x0E, 0x8E, 0xA3};  // "off.t"
constexpr Display kLock = {0x85, 0xA7, 0xA3, 0xC7};      // "lock"
constexpr Display kBlankDisplay = {0xFF, 0xFF, 0xFF, 0xFF};
// "250 " as the process value shows: a blank at the right, digits left of it.
constexpr Display kProcessValue = {0xFF, 0x40, 0x12, 0x24};

// The HHMM digits of a time display (patterns of the digits 0..9).
Display TimeDisplay(int hhmm) {
  static const uint8_t digit[10] = {0x40, 0x79, 0x24, 0x30, 0x19, 0x12, 0x02, 0x78, 0x00, 0x10};
  Display d{};
  for (int i = 0; i < 4; ++i, hhmm /= 10) d[i] = digit[hhmm % 10];
  return d;
}

void PutBE32(Bytes* f, size_t at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) (*f)[at + i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

void Close(Bytes* f) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 2 < f->size(); ++i) sum += (*f)[i];
  (*f)[f->size() - 2] = static_cast<uint8_t>(sum >> 8);
  (*f)[f->size() - 1] = static_cast<uint8_t>(sum);
}

struct Page {
  uint8_t page = '2';
  Display main = kProcessValue;
  Display second = kBlankDisplay;
  uint8_t n = 44;
  std::vector<std::pair<size_t, int32_t>> values;  // offset -> 32-bit big-endian
  std::vector<std::pair<size_t, uint8_t>> flags;   // offset -> byte
};

Bytes Make(const Page& p) {
  Bytes f(p.n + 10u, 0);
  const uint8_t head[] = {0x00, 0xAA, 0x01, 0xAA, p.n, 0, 0, p.page};
  std::copy(head, head + 8, f.begin());
  for (int i = 0; i < 4; ++i) {
    if (8u + i < 8u + p.n) f[8 + i] = p.main[i];
    if (12u + i < 8u + p.n) f[12 + i] = p.second[i];
  }
  for (const auto& v : p.values) PutBE32(&f, v.first, v.second);
  for (const auto& b : p.flags) f[b.first] = b.second;
  Close(&f);
  return f;
}

class FakeTimers : public core::ILinkTimers {
public:
  void StartTimer(int id, uint32_t ms) override { running[id] = ms; }
  void KillTimer(int id) override { running.erase(id); }
  bool Runs(int id) const { return running.count(id) != 0; }
  std::map<int, uint32_t> running;
};

class FakePort : public core::ILinkPort {
public:
  bool WriteFrame(const uint8_t* bytes, uint32_t length) override {
    writes.emplace_back(bytes, bytes + length);
    return ok;
  }
  std::vector<Bytes> writes;
  bool ok = true;
};

struct Link {
  FakeTimers timers;
  FakePort port;
  core::LegacyLink link{5, timers, port};
  core::LegacyParseContext context{1000, true, 1};

  // Feeds the page and parses once; the paced answer is written at once.
  core::LegacyParseResult Feed(const Page& p) { return FeedBytes(Make(p)); }
  core::LegacyParseResult FeedBytes(const Bytes& b) {
    link.Receive(b.data(), b.size());
    core::LegacyParseResult r = link.ParseReceived(context);
    if (r.answerDeferred) link.OnAnswerTimer(context.nowMs);
    return r;
  }
  // Key and byte 6 of the last answer written.
  uint8_t LastKey() const { return port.writes.back()[8]; }
  uint8_t LastBusy() const { return port.writes.back()[6]; }
  core::LegacyRequests& Req() { return link.Requests(); }
};

// ---- Seven-segment decoder -----------------------------------------------------

TEST(SevenSegment, DecodesTheDisplaysAndTellsDigits) {
  const core::CAnalysisFND fnd;
  struct Case {
    Display bytes;  // offsets 0..3
    const char* text;
  };
  const Case cases[] = {
      {kOnLabel, " on.t"},
      {kOffLabel, "off.t"},
      {kLock, "lock"},
      {{0x40, 0x30, 0xA4, 0xF9}, "12.30."},
      {{0x01, 0xC0, 0xC0, 0xC0}, "000"},  // 0x01 shows nothing
      {{0x88, 0x8C, 0xAF, 0xE3}, "urpa"},
      {{0x21, 0x80, 0x90, 0xFF}, " 9.8.d."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, fnd.DecodeDisplay(c.bytes.data()));
  }
  EXPECT_EQ("on.t", core::TrimBlanks(fnd.DecodeDisplay(kOnLabel.data())));
  EXPECT_EQ("1230", core::WithoutPoints("12.30."));
  EXPECT_EQ("", fnd.DecodeDisplay(nullptr));

  for (uint8_t digit : {0x40, 0x79, 0x24, 0x30, 0x19, 0x12, 0x02, 0x78, 0x00, 0x10, 0xFF}) {
    EXPECT_TRUE(fnd.IsValidPattern(digit)) << int(digit);
  }
  for (uint8_t other : {0xC0, 0xF9, 0xA4, 0x7F, 0x87, 0x01}) EXPECT_FALSE(fnd.IsValidPattern(other)) << int(other);
  EXPECT_TRUE(fnd.IsKnownPattern(0x7F));
  EXPECT_TRUE(fnd.IsKnownPattern(0xC0 & 0x7F));
  EXPECT_FALSE(fnd.IsKnownPattern(0x07));
  // Any argument is masked to seven bits before the lookup.
  EXPECT_TRUE(fnd.IsKnownPattern(0xFF));
  EXPECT_TRUE(fnd.IsKnownPattern(0xFFFFFF40u));
  EXPECT_FALSE(fnd.IsKnownPattern(0x12345687u));
}

// ---- Pages --------------------------------------------------------------------

TEST(LegacyLink, ValuesPageBuiltByHandDecodes) {
  Link l;
  l.Req().m_bOnTimeRequest = 0;
  Page status;
  status.flags = {{23, 1}, {29, 1}, {31, 1}, {33, 0}};
  ASSERT_TRUE(l.Feed(status).newPage);
  Page values;
  values.page = '3';
  values.second = TimeDisplay(130);  // a digit at offset 14: the timer counts
  // PV 25.37, SV -1.50, heating 55.55 % (-> 55 x 1.2 = 66), ON 90 min, OFF 0.
  values.values = {{23, 2537}, {28, -150}, {33, 5555}, {43, 90}, {48, 0}};
  const core::LegacyParseResult r = l.Feed(values);
  ASSERT_TRUE(r.storeSample);
  const core::StatusRecord& s = l.link.Status();
  EXPECT_DOUBLE_EQ(25.37, s.GetF64(8));
  EXPECT_DOUBLE_EQ(-1.5, s.GetF64(0));
  EXPECT_EQ(66u, s.GetU32(16));
  EXPECT_EQ(0u, s.GetU32(20));
  EXPECT_DOUBLE_EQ(5400.0, s.GetF64(24));
  EXPECT_DOUBLE_EQ(0.0, s.GetF64(32));
  // Byte 0: offset 31; byte 1: run (23), 0x20 (29), ON set and running.
  EXPECT_EQ(0x01, s.GetU8(40));
  EXPECT_EQ(0x01 | 0x20 | 0x04 | 0x40, s.GetU8(41));

  core::LocalStamp when{true, 2024, 5, 6, 7, 8, 9};
  const core::SampleRecord sample = core::LegacySampleOf(s, when);
  EXPECT_EQ(2537, sample.presentValue);
  EXPECT_EQ(-150, sample.setValue);  // rounded away from zero, as the positive values
  EXPECT_EQ(66, sample.heating);
  EXPECT_EQ(5400, sample.time1);
  EXPECT_EQ(0, sample.time2);
  EXPECT_EQ(0x01, sample.status[0]);
  EXPECT_EQ(0x65, sample.status[1]);
  EXPECT_EQ((std::vector<int>{24, 5, 6, 7, 8, 9}),
            (std::vector<int>{sample.year, sample.month, sample.day, sample.hour, sample.minute, sample.second}));

  // The same values again: only answered, not decoded or stored.
  l.port.writes.clear();
  values.values = {{23, 9999}};
  const core::LegacyParseResult again = l.Feed(values);
  EXPECT_TRUE(again.taken);
  EXPECT_FALSE(again.newPage);
  EXPECT_FALSE(again.storeSample);
  EXPECT_DOUBLE_EQ(25.37, l.link.Status().GetF64(8));
  ASSERT_EQ(1u, l.port.writes.size());
  EXPECT_EQ(0xFF, l.LastKey());
}

TEST(LegacyLink, TimerBitsFollowTheDisplayAndTheOffTimer) {
  struct Case {
    const char* name;
    Display main;
    Display second;
    int32_t on, off;
    uint8_t bits;  // status byte 1
  };
  const Case cases[] = {
      {"ON set, counting", kProcessValue, TimeDisplay(100), 5, 0, 0x45},
      {"ON set, not counting", kProcessValue, {0, 0, 0x87, 0}, 5, 0, 0x04},
      {"ON set, label shown: bits kept", kOnLabel, {0, 0, 0x87, 0}, 5, 0, 0x04},
      {"OFF only, counting", kProcessValue, TimeDisplay(100), 0, 7, 0x88},
      {"both zero", kProcessValue, TimeDisplay(100), 0, 0, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Link l;
    Page p;
    p.page = '3';
    p.main = c.main;
    p.second = c.second;
    p.values = {{43, c.on}, {48, c.off}};
    l.Feed(p);
    EXPECT_EQ(c.bits, l.link.Status().GetU8(41));
  }
}

TEST(LegacyLink, CorruptFramesAreDroppedAndTheNextGoodOneTaken) {
  Link l;
  Page good;
  good.page = '3';
  good.values = {{23, 4200}};
  Bytes bad = Make(good);
  bad[30] ^= 0x40;  // wrong checksum
  Bytes negative = Make(good);
  negative[4] = 0xF0;  // n < 0
  Bytes stream = {0x55};
  for (const Bytes* part : {&bad, &negative}) stream.insert(stream.end(), part->begin(), part->end());
  const Bytes whole = Make(good);
  stream.insert(stream.end(), whole.begin(), whole.end());
  const core::LegacyParseResult r = l.FeedBytes(stream);
  ASSERT_TRUE(r.taken);
  EXPECT_TRUE(r.storeSample);
  EXPECT_DOUBLE_EQ(42.0, l.link.Status().GetF64(8));
  EXPECT_EQ(0u, l.link.Buffered());
  EXPECT_EQ(1u, l.port.writes.size());  // one answer, for the good frame only

  // A frame cut short, then a whole one: the whole one is not held back.
  Link cut;
  Bytes head = Make(good);
  head.resize(20);
  head.insert(head.end(), whole.begin(), whole.end());
  EXPECT_TRUE(cut.FeedBytes(head).storeSample);
}

TEST(LegacyLink, ShortFrameReadsZerosPastItsEnd) {
  Link l;
  Page values;
  values.page = '3';
  values.n = 4;  // the displays' first bytes, nothing of the values
  Page next;
  next.page = '2';
  next.values = {{23, 0x11111111}, {28, 0x22222222}, {33, 0x33333333}, {43, 0x44}, {48, 0x55}};
  Bytes both = Make(values);
  const Bytes after = Make(next);
  both.insert(both.end(), after.begin(), after.end());
  l.link.Receive(both.data(), both.size());
  const core::LegacyParseResult r = l.link.ParseReceived(l.context);
  ASSERT_TRUE(r.storeSample);
  EXPECT_EQ(0.0, l.link.Status().GetF64(8));
  EXPECT_EQ(0.0, l.link.Status().GetF64(0));
  EXPECT_EQ(0u, l.link.Status().GetU32(16));
  EXPECT_EQ(0.0, l.link.Status().GetF64(24));
  EXPECT_EQ(after.size(), l.link.Buffered());  // one frame a call
}

TEST(LegacyLink, ReceiveBufferKeepsTheNewestBytes) {
  Link l;
  Bytes noise(3000, 0x55);
  l.link.Receive(noise.data(), noise.size());
  EXPECT_EQ(core::kLegacyReceiveCapacity, l.link.Buffered());
  for (int i = 0; i < 3; ++i) l.link.Receive(noise.data(), 700);
  EXPECT_EQ(core::kLegacyReceiveCapacity, l.link.Buffered());
  Page p;
  p.page = '3';
  p.values = {{23, 100}};
  EXPECT_TRUE(l.Feed(p).storeSample);
  EXPECT_EQ(0u, l.link.Buffered());
}

// ---- Key engine ---------------------------------------------------------------

TEST(LegacyKeyEngine, StepsTowardTheWantedTime) {
  core::LegacyRequests r;
  r.m_nKeyState = 1;
  // 03:00 shown, 01:30 wanted: FB, F9 four times, then FA while more than
  // 600 s away; the display moves by the device's own steps meanwhile.
  int32_t shown = 10800;
  const int32_t wanted = 5400;
  std::vector<uint8_t> keys;
  while (keys.size() < 40) {
    const uint8_t key = core::LegacyStepKey(shown, wanted, &r);
    keys.push_back(key);
    if (key == core::kLegacyKeyConfirm) break;
    shown -= key == core::kLegacyKeyDownFast ? 600 : 60;
  }
  std::vector<uint8_t> expected = {0xFB, 0xF9, 0xF9, 0xF9, 0xF9};
  // 10800 - 5 x 60 = 10500: FA (600 s) until at most 600 s remain ...
  for (int32_t s = 10500; s - wanted > 600; s -= 600) expected.push_back(0xFA);
  // ... then single steps down to equality (10500 - 8 x 600 = 5700: 5 steps).
  for (int i = 0; i < 5; ++i) expected.push_back(0xFB);
  expected.push_back(0xF7);
  EXPECT_EQ(expected, keys);
  EXPECT_EQ(2, r.m_nKeyState);
  EXPECT_EQ(0, r.m_nKeySteps);

  // Below the wanted time: the up keys; within 600 s only the first one.
  core::LegacyRequests up;
  up.m_nKeyState = 1;
  EXPECT_EQ(0xEF, core::LegacyStepKey(0, 3600, &up));
  EXPECT_EQ(0xED, core::LegacyStepKey(60, 3600, &up));
  up.m_nKeySteps = 5;
  EXPECT_EQ(0xEE, core::LegacyStepKey(120, 3600, &up));
  EXPECT_EQ(0xEF, core::LegacyStepKey(3000, 3600, &up));
  EXPECT_EQ(0, up.m_nKeySteps);

  EXPECT_EQ(5400, core::LegacyShownSeconds("0130"));
  EXPECT_EQ(10800, core::LegacyShownSeconds("0300"));
  EXPECT_EQ(0, core::LegacyShownSeconds("on.t"));
}

// The ON time set on scripted displays: the label is looked for, the value
// stepped, confirmed, and the request ends when the device reports it.
TEST(LegacyKeyEngine, SetsTheOnTimeFromTheDisplays) {
  Link l;
  l.Req().m_bOnTimeRequest = 1;
  l.Req().m_nOnTimeSec = 5400;

  Page status;  // the process value shows: step to the next display
  l.Feed(status);
  EXPECT_EQ(0xFE, l.LastKey());
  EXPECT_EQ(1, l.LastBusy());

  Page label;  // the ON label: stepping starts (from the next page on)
  label.page = '3';
  label.main = kOnLabel;
  label.second = TimeDisplay(300);
  label.values = {{43, 180}};
  Page labelStatus = label;
  labelStatus.page = '2';
  l.Feed(label);  // a values page does not start the search
  EXPECT_EQ(0, l.Req().m_nKeyState);
  l.Feed(labelStatus);
  EXPECT_EQ(1, l.Req().m_nKeyState);

  // 03:00 shown: FB, then F9 (steps 2), paced.
  l.context.nowMs = 2000;
  l.Feed(label);
  EXPECT_EQ(0xFB, l.LastKey());
  label.page = '1';
  label.second = TimeDisplay(259);
  l.Feed(label);
  EXPECT_EQ(0xF9, l.LastKey());
  EXPECT_EQ(2, l.Req().m_nKeySteps);
  EXPECT_NE(0u, l.link.PaceDelay());

  // The poll tick carries the next press, command 1.
  l.link.SetReady(true);
  l.port.writes.clear();
  ASSERT_TRUE(l.link.OnPollTick(3000, true));
  ASSERT_EQ(1u, l.port.writes.size());
  EXPECT_EQ(1, l.port.writes[0][6]);
  EXPECT_EQ(0xF9, l.port.writes[0][8]);

  // 01:30 shown: confirm, state 2; the values page still holds the old time.
  label.page = '2';
  label.second = TimeDisplay(130);
  l.Feed(label);
  EXPECT_EQ(0xF7, l.LastKey());
  EXPECT_EQ(2, l.Req().m_nKeyState);
  label.page = '3';
  l.Feed(label);
  EXPECT_EQ(0, l.Req().m_nKeyState);  // 180 min stored, not 90: looked for again
  EXPECT_EQ(1u, l.Req().m_bOnTimeRequest);

  // The device stored it: found, confirmed, done.
  label.values = {{43, 90}};
  label.page = '2';
  l.Feed(label);
  EXPECT_EQ(1, l.Req().m_nKeyState);
  label.page = '3';
  l.Feed(label);
  EXPECT_EQ(0xF7, l.LastKey());
  EXPECT_EQ(0u, l.Req().m_bOnTimeRequest);
  EXPECT_EQ(0, l.Req().m_nOnTimeSec);
  EXPECT_EQ(0, l.Req().m_nKeyState);
}

TEST(LegacyKeyEngine, LockDropsTheRequest) {
  for (int16_t state : {0, 1}) {
    SCOPED_TRACE(state);
    Link l;
    l.Req().m_bOnTimeRequest = 1;
    l.Req().m_nOnTimeSec = 600;
    l.Req().m_bOffTimeRequest = 1;
    l.Req().m_nOffTimeSec = 1200;
    l.Req().m_nKeyState = state;
    Page p;
    p.main = kLock;
    l.Feed(p);
    EXPECT_EQ(0u, l.Req().m_bOnTimeRequest);
    EXPECT_EQ(0, l.Req().m_nKeyState);
    // State 0 drops every timer request, stepping only its own.
    EXPECT_EQ(state == 0 ? 0u : 1u, l.Req().m_bOffTimeRequest);
    EXPECT_EQ(0xFF, l.LastKey());
  }
}

TEST(LegacyKeyEngine, OffTimerWaitsForTheOnRequest) {
  Link l;
  l.Req().m_bOnTimeRequest = 1;  // pending, but with no time: nothing is stepped
  l.Req().m_bOffTimeRequest = 1;
  l.Req().m_nOffTimeSec = 600;
  Page p;
  p.main = kOffLabel;
  l.Feed(p);
  EXPECT_EQ(0, l.Req().m_nKeyState);
  l.Req().m_bOnTimeRequest = 0;
  p.page = '3';
  l.Feed(p);  // a values page does not start the search
  EXPECT_EQ(0, l.Req().m_nKeyState);
  p.page = '2';
  l.Feed(p);
  EXPECT_EQ(1, l.Req().m_nKeyState);
}

TEST(LegacyKeyEngine, RunStopWaitsForTheProcessValue) {
  Link l;
  l.Req().m_bRunStopRequest = 1;
  Page p;
  p.page = '2';
  l.Feed(p);
  EXPECT_EQ(0xFF, l.LastKey());  // only on a values page
  p.page = '3';
  p.main = kOnLabel;
  l.Feed(p);
  EXPECT_EQ(0xFE, l.LastKey());
  EXPECT_EQ(1u, l.Req().m_bRunStopRequest);
  p.page = '2';
  l.Feed(p);
  p.page = '3';
  p.main = {0xC0, 0x24, 0x12, 0x30};  // "352" then "0" with bit 7 set at the right
  l.Feed(p);
  EXPECT_EQ(0x7F, l.LastKey());
  EXPECT_EQ(1, l.LastBusy());
  EXPECT_EQ(0u, l.Req().m_bRunStopRequest);
  // A running ON timer does not hold the press back.
  Link timer;
  timer.Req().m_bRunStopRequest = 1;
  p.values = {{43, 30}};
  timer.Feed(p);
  EXPECT_EQ(0x7F, timer.LastKey());
}

// ---- Pacing -------------------------------------------------------------------------

TEST(LegacyPacing, DelayTable) {
  struct Case {
    uint32_t previous, now, last, categories, delay;
  };
  const Case cases[] = {
      {0, 5000, 4000, 1, 100},                               // the first wait
      {100, 5000, 4990, 1, 150},                             // 190 -> at most 150
      {100, 5000, 4930, 1, 130},                             // 200 - 70
      {100, 5000, 4899, 1, 100},                             // 99 -> at least 100
      {100, 5000, 4990, 2, 140},                             // 180 -> at most 150 - 10
      {100, 5000, 4920, 2, 110},                             // 200 - 80 - 10
      {100, 5000, 1000, 1, 100}, {100, 5000, 6000, 1, 100},  // a clock that went back reads as a long gap
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.delay, core::LegacyPaceDelay(c.previous, c.now, c.last, c.categories))
        << c.previous << " " << c.now << " " << c.last << " " << c.categories;
  }
}

TEST(LegacyPacing, PacedAnswerWaitsForItsTimerAndHoldsTheFramesBehind) {
  Link l;
  l.Req().m_bOnTimeRequest = 1;
  l.Req().m_nOnTimeSec = 60;
  l.Req().m_nKeyState = 1;
  Page a;
  a.page = '1';
  a.main = kOnLabel;
  a.second = TimeDisplay(300);
  Page b = a;
  b.page = '2';
  Bytes both = Make(a);
  const Bytes second = Make(b);
  both.insert(both.end(), second.begin(), second.end());
  l.link.Receive(both.data(), both.size());
  const core::LegacyParseResult r = l.link.ParseReceived(l.context);
  ASSERT_TRUE(r.answerDeferred);
  EXPECT_TRUE(l.port.writes.empty());
  EXPECT_EQ(100u, l.timers.running.at(core::kLegacyAnswerTimerId));
  EXPECT_FALSE(l.link.ParseReceived(l.context).taken);  // held
  l.link.OnAnswerTimer(1100);
  ASSERT_EQ(1u, l.port.writes.size());
  EXPECT_EQ(0xFB, l.LastKey());
  EXPECT_FALSE(l.timers.Runs(core::kLegacyAnswerTimerId));
  EXPECT_EQ(1100u, l.link.LastSendTick());
  EXPECT_TRUE(l.link.ParseReceived(l.context).taken);
}

// ---- The poll ---------------------------------------------------------------------

TEST(LegacyPoll, SetValueGoesOnceWithCommandTwoAndTheKeyKept) {
  Link l;
  l.Req().m_bOnTimeRequest = 1;
  l.Req().m_nOnTimeSec = 5400;
  l.Req().m_nKeyState = 1;
  Page p;
  p.main = kOnLabel;
  p.second = TimeDisplay(300);
  l.link.Receive(Make(p).data(), Make(p).size());  // shows 03:00
  l.link.ParseReceived(l.context);
  l.link.OnAnswerTimer(1000);
  l.Req().m_bSetValueRequest = 1;
  l.Req().m_nSetValue = 4000;
  l.port.writes.clear();
  ASSERT_TRUE(l.link.OnPollTick(2000, true));
  ASSERT_EQ(1u, l.port.writes.size());
  const Bytes& q = l.port.writes[0];
  EXPECT_EQ(14u, q.size());
  EXPECT_EQ(2, q[6]);
  EXPECT_EQ(0xF9, q[8]);  // the second press of the stepping
  EXPECT_EQ(0x0F, q[9]);
  EXPECT_EQ(0xA0, q[10]);
  EXPECT_TRUE(core::CheckLegacyFrame(q.data(), q.size()));
  EXPECT_EQ(0u, l.Req().m_bSetValueRequest);
  Page ack;
  ack.page = '1';
  l.Feed(ack);  // retires the query
  l.link.SetReady(true);
  l.Req().m_nKeyState = 0;
  ASSERT_TRUE(l.link.OnPollTick(3000, true));
  EXPECT_EQ(0, l.port.writes.back()[6]);
}

TEST(LegacyPoll, SilentDeviceIsResentFourTimesThenGivenUp) {
  Link l;
  ASSERT_TRUE(l.link.OnPollTick(0, true));
  EXPECT_FALSE(l.link.OnPollTick(0, true));  // not ready until answered or resent
  EXPECT_EQ(3000u, l.timers.running.at(core::kReplyTimerId));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(core::TimerOutcome::kHandled, l.link.OnTimer(core::kReplyTimerId, true));
    EXPECT_TRUE(l.link.Ready());
    EXPECT_TRUE(l.link.OnPollTick(0, true));  // the same query is not queued again
  }
  EXPECT_EQ(1u, l.link.CommandQueue().Count());
  EXPECT_EQ(9u, l.port.writes.size());  // the query, then each resend and tick
  EXPECT_EQ(core::TimerOutcome::kNoResponse, l.link.OnTimer(core::kReplyTimerId, true));
  EXPECT_FALSE(l.link.Ready());
  l.link.OnNoResponseConfirmed();
  EXPECT_TRUE(l.link.CommandQueue().Empty());

  // A page resets the count; page '1' retires the query; '3' makes it ready.
  Link r;
  r.link.OnPollTick(0, true);
  r.link.OnTimer(core::kReplyTimerId, true);
  EXPECT_EQ(1, r.link.RetryCount());
  Page ack;
  ack.page = '1';
  r.Feed(ack);
  EXPECT_EQ(0, r.link.RetryCount());
  EXPECT_TRUE(r.link.CommandQueue().Empty());
  r.link.SetReady(false);
  Page values;
  values.page = '3';
  r.Feed(values);
  EXPECT_TRUE(r.link.Ready());
  EXPECT_FALSE(r.timers.Runs(core::kReplyTimerId));
}

TEST(LegacyPoll, UnknownModelAndNoPortSendNothing) {
  Link l;
  EXPECT_FALSE(l.link.OnPollTick(0, false));
  EXPECT_FALSE(l.link.Ready());
  FakeTimers t;
  FakePort p;
  core::LegacyLink none(0, t, p);
  EXPECT_FALSE(none.Ready());
  none.SetReady(true);
  EXPECT_FALSE(none.OnPollTick(0, true));
  const Bytes frame = Make(Page{});
  none.Receive(frame.data(), frame.size());
  EXPECT_FALSE(none.ParseReceived({}).taken);
  EXPECT_TRUE(p.writes.empty());
}

TEST(LegacyPoll, PacketsWaitForTheirTimer) {
  Link l;
  const uint8_t frame[] = {1, 2, 3};
  EXPECT_TRUE(l.link.QueuePacket(frame, 3));
  EXPECT_TRUE(l.link.QueuePacket(frame, 3));  // the same again is not queued twice
  EXPECT_EQ(1u, l.link.PacketQueue().Count());
  l.link.OnPollTick(0, true);
  EXPECT_EQ(500u, l.timers.running.at(core::kPacketTimerId));
  l.port.writes.clear();
  EXPECT_EQ(core::TimerOutcome::kHandled, l.link.OnTimer(core::kPacketTimerId, true));
  ASSERT_EQ(1u, l.port.writes.size());
  EXPECT_EQ(3u, l.port.writes[0].size());
  EXPECT_TRUE(l.link.PacketQueue().Empty());
  EXPECT_EQ(core::TimerOutcome::kNotOurs, l.link.OnTimer(99, true));
  l.link.Disconnect();
  EXPECT_TRUE(l.timers.running.empty());
  EXPECT_FALSE(l.link.QueuePacket(frame, 3));
}

}  // namespace
