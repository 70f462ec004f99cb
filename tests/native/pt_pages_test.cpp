// The PT dialog's logic against frames computed by hand: requests of the
// Basic page and its timer window on a fake clock, replies, notices, PID.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "crc/crc.h"
#include "panels/pt_basic.h"
#include "panels/pt_host.h"
#include "panels/pt_map.h"
#include "panels/panel_requests.h"
#include "panels/pt_timer_window.h"
#include "pt_frame_text.h"

using namespace core;

namespace {

std::string Hex(std::vector<uint8_t> b) { return PtFrameHex(std::move(b)); }
std::string Frame(const PtRequest& r) { return Hex(PtRequestBytes(1, r)); }

StatusRecord Status(std::initializer_list<std::pair<size_t, uint8_t>> bytes, double sv = 0.0, double pv = 0.0) {
  StatusRecord r;
  PutF64LE(r.bytes, sv);
  PutF64LE(r.bytes + 8, pv);
  for (const auto& b : bytes) r.bytes[b.first] |= b.second;
  return r;
}

// Fires the page's armed timers in time order and keeps the frames sent.
struct Clock {
  uint32_t now = 0;
  std::multimap<uint32_t, uint32_t> due;  // time -> timer id
  std::vector<std::pair<uint32_t, std::string>> sent;
  void Take(const PtBasicEffects& fx) {
    for (const auto& t : fx.timers) due.insert({now + t.second, t.first});
    for (const auto& r : fx.requests) sent.push_back({now, Frame(r)});
  }
  void Run(PtBasicPage& page, const PtBasicHost& host, uint32_t until) {
    while (!due.empty() && due.begin()->first <= until) {
      now = due.begin()->first;
      const uint32_t id = due.begin()->second;
      due.erase(due.begin());
      page.OnTimer(id, host);
      Take(page.TakeEffects());
    }
    now = until;
  }
};

}  // namespace

TEST(PtMap, RangeRequestsAndReplies) {
  RegisterSpan span;
  ASSERT_TRUE(PtRangeRead(0x1101, &span));
  EXPECT_EQ("01 04 04 10 00 08 F1 39", Frame(PtRequest::Read(span.startRegister, span.count, 1)));
  ASSERT_TRUE(PtRangeRead(0x1301, &span));
  EXPECT_EQ("01 04 04 06 00 08 10 FD", Frame(PtRequest::Read(span.startRegister, span.count, 1)));
  EXPECT_FALSE(PtRangeRead(0xF301, &span));

  uint8_t data[16];
  PutF64LE(data, 150.7);
  PutF64LE(data + 8, -20.9);
  PtRange range;
  ASSERT_TRUE(ParsePtRange(data, 16, &range));
  EXPECT_EQ(150, range.graphHigh);
  EXPECT_EQ(-20, range.graphLow);
  EXPECT_DOUBLE_EQ(-20.9, range.low);
  EXPECT_FALSE(ParsePtRange(data, 15, &range));
  PutF64LE(data, 1e300);
  ASSERT_TRUE(ParsePtRange(data, 16, &range));
  EXPECT_EQ(2147483647, range.graphHigh);
  PutF64LE(data, std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(ParsePtRange(data, 16, &range));

  // Blocks: even and short enough for a queue element; anything else gives
  // no bytes at all.
  const std::vector<uint8_t> block(248, 0);
  EXPECT_EQ(151u, PtRequestBytes(1, PtRequest::WriteBlock(1048, block.data(), 144, 37)).size());
  EXPECT_FALSE(PtBlockWritable(block.data(), 248));
  EXPECT_TRUE(PtRequestBytes(1, PtRequest::WriteBlock(1048, block.data(), 248, 37)).empty());
  EXPECT_TRUE(PtRequestBytes(1, PtRequest::WriteBlock(1048, block.data(), 3, 37)).empty());
}

TEST(PtMap, RoutingAndFunctionCodes) {
  PtRouteState basic{0, true, false, false, true};
  PtRouteState program{1, false, true, false, false};
  struct Case {
    uint16_t kind;
    const PtRouteState& st;
    PtReceiver to;
  } cases[] = {
      {1, basic, PtReceiver::kRange},   {2, basic, PtReceiver::kBasic}, {2, program, PtReceiver::kNone},
      {4, basic, PtReceiver::kBasic},   {8, basic, PtReceiver::kNone},  {8, program, PtReceiver::kProgram},
      {17, basic, PtReceiver::kNone},   {32, basic, PtReceiver::kNone}, {35, basic, PtReceiver::kPid},
      {35, program, PtReceiver::kNone}, {41, basic, PtReceiver::kNone}, {0, basic, PtReceiver::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(c.to, PtRouteReply(c.kind, c.st)) << c.kind;
  // A 4-byte function-16 echo is no wait time; a read reply is no echo.
  EXPECT_FALSE(PtKindAcceptsFunction(pt_kind::kOnTimeRead, 16));
  EXPECT_TRUE(PtKindAcceptsFunction(pt_kind::kOnTimeRead, 4));
  EXPECT_FALSE(PtKindAcceptsFunction(pt_kind::kPidWriteFirst, 4));
  EXPECT_TRUE(PtKindAcceptsFunction(pt_kind::kBasicWrite, 6));
}

TEST(PtBasic, WritesBySeries) {
  PtBasicHost host;
  // 77.0 F on group B: 25.0 C to 980 as a double.
  host.fahrenheit = true;
  PtBasicPage b(0x1301);
  b.Create(host);
  b.TakeEffects();
  b.OnValueEntered(2111, 770, host);
  auto fx = b.TakeEffects();
  ASSERT_EQ(1u, fx.requests.size());
  EXPECT_EQ("01 10 03 D4 00 04 08 00 00 00 00 00 00 39 40 93 68", Frame(fx.requests[0]));
  // Series 0x21 RUN: 1047 := 1 first, the run write queued behind it.
  host.fahrenheit = false;
  PtBasicPage s(0x2101);
  s.Create(host);
  s.OnKey(2123);
  fx = s.TakeEffects();
  ASSERT_EQ(2u, fx.requests.size());
  EXPECT_EQ("01 06 04 17 00 01 F9 3E", Frame(fx.requests[0]));
  EXPECT_EQ("01 06 03 E0 00 01 49 B8", Frame(fx.requests[1]));
  // General setting on group A: register 3 := the digit.
  PtBasicPage a(0x1101);
  a.Create(host);
  a.OnValueEntered(2111, 5, host);
  EXPECT_EQ(Frame(PtRequest::Write(3, 5, 2)), Frame(a.TakeEffects().requests.at(0)));
}

TEST(PtBasic, ProgramModeOnOpen) {
  PtNoticeQueue notices;
  PtBasicHost host;
  host.notices = &notices;
  // Group A, program mode, stopped: 1001 := 2 at 500 ms; its echo ends state 1.
  PtBasicPage a(0x1101);
  a.Create(host);
  Clock clock;
  a.OnStatus(Status({{58, 0x80}}), host);
  clock.Take(a.TakeEffects());
  EXPECT_EQ(PtRunCommand::kWaitFixedMode, a.RunCommand());
  clock.Run(a, host, 1000);
  ASSERT_EQ(1u, clock.sent.size());
  EXPECT_EQ(500u, clock.sent[0].first);
  EXPECT_EQ("01 06 03 E9 00 02 D9 BB", clock.sent[0].second);
  const uint8_t echo[] = {6, 0x03, 0xE9, 0, 2};
  a.OnReadReply(2, 6, echo, 5, host);
  EXPECT_EQ(PtRunCommand::kNormal, a.RunCommand());
  // Group B running a program: the Program page is asked for at 500 ms, and
  // the page ignores everything meanwhile.
  PtBasicPage b(0x1301);
  b.Create(host);
  b.OnStatus(Status({{58, 0x84}}), host);
  auto fx = b.TakeEffects();
  ASSERT_EQ(1u, fx.timers.size());
  EXPECT_EQ(std::make_pair(1u, 500u), fx.timers[0]);
  EXPECT_EQ(PtRunCommand::kInactive, b.RunCommand());
  b.OnTimer(1, host);
  EXPECT_EQ(std::vector<uint16_t>({1100}), b.TakeEffects().pageRequests);
}

TEST(PtBasic, StatusFollowsAndNotices) {
  PtNoticeQueue notices;
  PtBasicHost host;
  host.notices = &notices;
  PtBasicPage b(0x1301);
  b.Create(host);
  EXPECT_EQ("10.0", b.Panel(1).DisplayText());  // no range yet
  b.OnStatus(Status({}, 25.0), host);
  EXPECT_EQ("25.0", b.Panel(1).DisplayText());
  EXPECT_TRUE(b.Key(3).shown);
  EXPECT_FALSE(b.Key(4).shown);
  b.OnStatus(Status({{58, 0x04}}, 25.0), host);  // running
  EXPECT_FALSE(b.Key(3).shown);
  EXPECT_TRUE(b.Key(4).shown);
  EXPECT_FALSE(b.PanelItem(3).shown);
  // A notice condition that sets twice is queued once; its end while its
  // popup shows closes the popup without removing the next notice.
  b.OnStatus(Status({{58, 0x04}, {59, 0xA0}}), host);
  EXPECT_EQ(2u, notices.List().Size());
  uint16_t code = 99;
  ASSERT_TRUE(notices.TakeShow(&code));
  EXPECT_EQ(2, code);
  b.TakeEffects();
  b.OnStatus(Status({{58, 0x04}, {59, 0x20}}), host);
  auto fx = b.TakeEffects();
  ASSERT_EQ(1u, fx.hostTimers.size());
  EXPECT_EQ(pt_host_timer::kCloseEnded, fx.hostTimers[0].first);
  EXPECT_EQ(2u, notices.List().Size());  // still there until the popup goes
  notices.PopupDestroyed();
  EXPECT_EQ(1u, notices.List().Size());
  EXPECT_EQ(0, notices.List().Head());
  // The range pair replaces the default bounds.
  host.hasRange = true;
  host.rangeLow = -30.0;
  host.rangeHigh = 200.0;
  b.Refresh(host);
  EXPECT_EQ(200, b.Panel(1).Maximum());
  EXPECT_EQ(-30, b.Panel(1).Minimum());
}

// The scale changes before the range pair has come: the set value, the
// process value and the bounds move into the new scale.
TEST(PtBasic, ScaleChangeWithoutRangeReshowsValuesAndBounds) {
  for (uint32_t model : {0x1101u, 0x1301u, 0x2301u}) {
    PtBasicHost host;
    PtBasicPage b(model);
    b.Create(host);
    b.OnStatus(Status({}, 37.0, 30.0), host);
    const int sv = model == 0x1101 ? 0 : 1;
    EXPECT_EQ("37.0", b.Panel(sv).DisplayText());
    host.fahrenheit = true;
    b.Refresh(host);
    EXPECT_EQ("98.6", b.Panel(sv).DisplayText()) << std::hex << model;
    EXPECT_EQ(-58, b.Panel(sv).Minimum());
    EXPECT_EQ(482, b.Panel(sv).Maximum());
    EXPECT_EQ(PtPanelValueText(b.Panel(2).Kind(), 86.0), b.Panel(2).DisplayText());
    host.fahrenheit = false;
    b.Refresh(host);
    EXPECT_EQ("37.0", b.Panel(sv).DisplayText());
    EXPECT_EQ(250, b.Panel(sv).Maximum());
  }
}

TEST(PtNotices, QueueRules) {
  PtNoticeQueue q;
  EXPECT_FALSE(q.ShouldArmShow());
  q.Enable();
  q.ConditionSet(2);
  q.ConditionSet(1);
  q.ConditionSet(2);
  EXPECT_EQ(2u, q.List().Size());
  uint16_t code = 0;
  ASSERT_TRUE(q.TakeShow(&code));
  EXPECT_FALSE(q.TakeShow(&code));    // one popup at a time
  EXPECT_FALSE(q.ConditionEnded(1));  // a waiting notice ends: removed, popup stays
  EXPECT_EQ(1u, q.List().Size());
  q.PopupDestroyed();
  q.Closed();
  q.ConditionSet(1);
  EXPECT_FALSE(q.ShouldArmShow());  // busy for a second after a close
  q.BusyEnded();
  EXPECT_TRUE(q.ShouldArmShow());
}

TEST(PtTimerWindow, ReadsAndSaves) {
  PtTimerWindow w(0x1101);
  w.OnStatus(Status({{59, 0x00}}));
  auto fx = w.TakeEffects();
  ASSERT_EQ(1u, fx.requests.size());
  EXPECT_EQ(Frame(PtRequest::Read(994, 2, 4)), Frame(fx.requests[0]));
  w.OnTimer(kPtTimerFirstReadTimer);
  EXPECT_EQ(Frame(PtRequest::Read(996, 2, 6)), Frame(w.TakeEffects().requests.at(0)));
  const uint8_t t[] = {0x10, 0x0E, 0, 0};  // 3600 s
  w.OnReadReply(4, 4, t, 4);
  EXPECT_EQ("01:00", w.Panel(0).DisplayText());
  w.OnReadReply(6, 16, t, 4);  // an echo is no time
  EXPECT_EQ(-1, w.OffTime());

  // 01:30 on, 00:10 off and the off switch on: writes at 0, 1000 and 1500 ms.
  w.OnValueEntered(kPtTimerPanelOn, 90);
  w.OnValueEntered(kPtTimerPanelOff, 10);
  w.Panel(1).OnToggle(kPtToggleOnId);
  w.OnKey(kPtTimerSaveKey);
  fx = w.TakeEffects();
  ASSERT_EQ(1u, fx.requests.size());
  EXPECT_EQ("01 10 03 E2 00 02 04 18 15 00 00 7F AA", Frame(fx.requests[0]));
  EXPECT_EQ(std::make_pair(kPtTimerSaveStepTimer, 1000u), fx.timers.at(0));
  EXPECT_FALSE(fx.closed);
  w.OnTimer(kPtTimerSaveStepTimer);
  fx = w.TakeEffects();
  EXPECT_EQ(Frame(PtRequest::WriteBlock(996, std::vector<uint8_t>{0x58, 0x02, 0, 0}.data(), 4, 5)),
            Frame(fx.requests.at(0)));
  EXPECT_EQ(std::make_pair(kPtTimerSaveStepTimer, 500u), fx.timers.at(0));
  w.OnTimer(kPtTimerSaveStepTimer);
  fx = w.TakeEffects();
  EXPECT_EQ(Frame(PtRequest::Write(999, 1, 5)), Frame(fx.requests.at(0)));
  EXPECT_TRUE(fx.closed);
  EXPECT_EQ(1u, fx.switchBits);

  // Group B registers; only the off time changed: no wait at all.
  PtTimerWindow b(0x1301);
  b.OnStatus(Status({{59, 0x04}}));
  b.TakeEffects();
  b.OnValueEntered(kPtTimerPanelOff, 5);
  b.OnKey(kPtTimerSaveKey);
  fx = b.TakeEffects();
  EXPECT_EQ(Frame(PtRequest::WriteBlock(986, std::vector<uint8_t>{0x2C, 0x01, 0, 0}.data(), 4, 5)),
            Frame(fx.requests.at(0)));
  EXPECT_TRUE(fx.closed);
  EXPECT_EQ(2u, fx.switchBits);
}

TEST(PtPid, ReadWriteAndEcho) {
  std::vector<uint8_t> data(144, 0);
  PutF64LE(data.data(), 1.000012);
  std::vector<std::string> texts = DecodePidRead(data.data(), 144);
  ASSERT_EQ(18u, texts.size());
  EXPECT_EQ("1.0001", texts[0]);
  EXPECT_EQ("0.0000", texts[1]);
  EXPECT_EQ("0.0000", DecodePidRead(data.data(), 12)[1]);  // a part of a value stays 0
  EXPECT_EQ("01 04 04 18 00 48 71 0B", Frame(PtRequest::Read(PidSetRegister(0), kPidRegisters, 33)));

  std::vector<std::string> boxes(18, "0.5");
  std::vector<uint8_t> block;
  int bad = -1;
  ASSERT_TRUE(EncodePidWrite(boxes, &block, &bad));
  EXPECT_EQ(0.5, GetF64LE(block.data() + 8 * 17));
  for (const char* t : {"abc", "", "1.5x", "inf", "nan", "1e999"}) {
    boxes[4] = t;
    EXPECT_FALSE(EncodePidWrite(boxes, &block, &bad)) << t;
    EXPECT_EQ(4, bad);
  }
  boxes[4] = " -2.5e1 ";
  EXPECT_TRUE(EncodePidWrite(boxes, &block, &bad));

  const uint8_t ok[] = {0x10, 0x04, 0xA8, 0x00};
  const uint8_t other[] = {0x10, 0x04, 0x60, 0x00};
  EXPECT_TRUE(PidWriteSucceeded(39, ok, 4));
  EXPECT_FALSE(PidWriteSucceeded(39, other, 4));
  EXPECT_FALSE(PidWriteSucceeded(38, ok, 4));
}

TEST(PtSettings, Bounds) {
  const PtSettings d = BoundPtSettings(false, 0, false, 0, false, 0);
  EXPECT_EQ(0x78u, d.triggerKey);
  EXPECT_EQ(5u, d.triggerCount);
  EXPECT_EQ(0x5A5A, d.firmwareGuard);
  const PtSettings s = BoundPtSettings(true, 0x7B, true, 3, true, 0x1234);
  EXPECT_EQ(0x7Bu, s.triggerKey);
  EXPECT_EQ(3u, s.triggerCount);
  EXPECT_EQ(0x1234, s.firmwareGuard);
  const PtSettings bad = BoundPtSettings(true, 0x41, true, 0, true, 0x10000);
  EXPECT_EQ(0x78u, bad.triggerKey);
  EXPECT_EQ(5u, bad.triggerCount);
  EXPECT_EQ(0x5A5A, bad.firmwareGuard);
  PtPidTrigger trigger{0x78, 3};
  EXPECT_FALSE(trigger.OnKey(0x78, 0));
  EXPECT_FALSE(trigger.OnKey(0x41, 0));  // other keys neither count nor reset
  EXPECT_FALSE(trigger.OnKey(0x78, 2));  // the Config page never counts
  EXPECT_FALSE(trigger.OnKey(0x78, 1));
  EXPECT_TRUE(trigger.OnKey(0x78, 1));
  EXPECT_EQ(0u, trigger.pressed);
}
