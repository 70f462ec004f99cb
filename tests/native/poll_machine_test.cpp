// The request side of a current-generation device link: queue elements,
// the poll, its time-out and resends, the give-up and the packet pacing,
// against a fake clock and a recording port.
//
// Expected frames carry CRCs computed independently (pymodbus's computeCRC
// and a separate bitwise CRC in Python), in wire order.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "crc/crc.h"
#include "device/modbus_parser.h"
#include "device/poll_machine.h"
#include "device/queued_frame.h"

namespace {

using Bytes = std::vector<uint8_t>;
using core::FrameQueue;
using core::PacketRoute;
using core::PollMachine;
using core::QueuedFrame;
using core::TimerOutcome;

constexpr uint16_t kPort = 3;  // slave address 3
constexpr uint32_t kPtCode = 0x1101;
constexpr uint32_t kUmCode = 0x1601;
constexpr uint32_t kLedCode = 0x0401;
constexpr uint32_t kTbxCode = 0xA120;

const Bytes kPollGroupA = {0x03, 0x04, 0x03, 0xEB, 0x00, 0x19, 0x40, 0x52};
const Bytes kPollLed = {0x03, 0x04, 0x13, 0x87, 0x00, 0x13, 0x04, 0x88};
const Bytes kWrite44 = {0x03, 0x06, 0x00, 0x2C, 0x00, 0x01, 0x88, 0x21};
const Bytes kWrite1002 = {0x03, 0x06, 0x03, 0xEA, 0x00, 0x01, 0x68, 0x58};
const Bytes kWrite5503 = {0x03, 0x06, 0x15, 0x7F, 0x00, 0x01, 0x7C, 0x3C};

// Window timers on a simulated clock: periodic until killed, as real ones
// are; starting a running timer restarts it.
class FakeClock : public core::ILinkTimers {
public:
  void StartTimer(int id, uint32_t ms) override { timers[id] = {ms, now + ms}; }
  void KillTimer(int id) override { timers.erase(id); }
  void StartAt(int id, uint64_t firstDue, uint32_t period) { timers[id] = {period, firstDue}; }
  bool Running(int id) const { return timers.count(id) != 0; }
  uint32_t Period(int id) const { return Running(id) ? timers.at(id).period : 0; }

  // Moves the clock to `until`, firing each timer when due, in time order.
  template <typename Fire>
  void RunUntil(uint64_t until, Fire fire) {
    for (;;) {
      int id = 0;
      uint64_t due = until + 1;
      for (const auto& t : timers) {
        if (t.second.due < due) {
          due = t.second.due;
          id = t.first;
        }
      }
      if (due > until) break;
      now = due;
      timers[id].due += timers[id].period;
      fire(id);
    }
    now = until;
  }

  struct Timer {
    uint32_t period;
    uint64_t due;
  };
  std::map<int, Timer> timers;
  uint64_t now = 0;
};

class FakePort : public core::ILinkPort {
public:
  bool WriteFrame(const uint8_t* bytes, uint32_t length) override {
    writes.emplace_back(bytes, bytes + length);
    if (clock) times.push_back(clock->now);
    return succeed;
  }
  std::vector<Bytes> writes;
  std::vector<uint64_t> times;
  const FakeClock* clock = nullptr;
  bool succeed = true;
};

// A device window: the machine, its timers, its port, the poll tick of the
// main frame and the Modbus library, which frames a request
// and hands it back at once.
class Link {
public:
  static constexpr int kTickId = 100;

  explicit Link(uint32_t code, uint16_t port = kPort) : machine(code, port, clock, wire) { wire.clock = &clock; }

  void StartTicks(uint64_t firstTick, uint32_t period) { clock.StartAt(kTickId, firstTick, period); }

  void Tick() {
    core::ModbusRequest request;
    if (machine.OnPollTick(&request)) Frame(request);
  }

  PacketRoute Frame(const core::ModbusRequest& request) {
    Bytes f(request.begin(), request.end());
    AppendModbusCrc(f);
    return machine.OnModbusPacket(f.data(), static_cast<uint32_t>(f.size()));
  }

  void RunUntil(uint64_t until) {
    clock.RunUntil(until, [this](int id) {
      if (id == kTickId) {
        Tick();
        return;
      }
      const TimerOutcome o = machine.OnTimer(id, firmwareDialogOpen);
      if (o == TimerOutcome::kNoResponse) noResponseAt.push_back(clock.now);
    });
  }

  FakeClock clock;
  FakePort wire;
  PollMachine machine;
  bool firmwareDialogOpen = false;
  std::vector<uint64_t> noResponseAt;
};

QueuedFrame Q(const Bytes& b) {
  QueuedFrame f;
  EXPECT_TRUE(QueuedFrame::Make(b.data(), b.size(), &f));
  return f;
}

TEST(QueuedFrame, HoldsUpToTwoHundredBytes) {
  QueuedFrame f;
  const Bytes max(200, 0xAB);
  ASSERT_TRUE(QueuedFrame::Make(max.data(), max.size(), &f));
  EXPECT_EQ(f.length, 200u);
  EXPECT_EQ(f.tag, 0);
  const Bytes tooLong(201, 0xAB);
  EXPECT_FALSE(QueuedFrame::Make(tooLong.data(), tooLong.size(), &f));
  EXPECT_FALSE(QueuedFrame::Make(max.data(), 0, &f));
  EXPECT_FALSE(QueuedFrame::Make(nullptr, 8, &f));
  EXPECT_EQ(f.length, 200u) << "a refused frame leaves the element untouched";

  const QueuedFrame w = Q(kWrite44);
  EXPECT_EQ(w.bytes[7], 0x21);
  for (size_t i = 8; i < QueuedFrame::kMaxBytes; ++i) ASSERT_EQ(w.bytes[i], 0) << i;
}

// Equal means: the new frame's bytes equal the queued frame's first bytes.
TEST(QueuedFrame, SameRequestRule) {
  FrameQueue q;
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(kWrite5503)), FrameQueue::AppendResult::kAppended);
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(kWrite5503)), FrameQueue::AppendResult::kSameAsLast);
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(kWrite44)), FrameQueue::AppendResult::kAppended);
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(kWrite5503)), FrameQueue::AppendResult::kAppended)
      << "only the last frame counts";
  EXPECT_EQ(q.Count(), 3u);
  const Bytes prefix(kWrite5503.begin(), kWrite5503.begin() + 4);
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(prefix)), FrameQueue::AppendResult::kSameAsLast);
  const Bytes longer = {0x03, 0x06, 0x15, 0x7F, 0x00, 0x01, 0x7C, 0x3C, 0x00};
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(longer)), FrameQueue::AppendResult::kSameAsLast)
      << "the queued frame is zero behind its length";

  ASSERT_TRUE(q.PopHead());
  EXPECT_EQ(q.Head()->bytes[3], 0x2C);
  q.Clear();
  EXPECT_FALSE(q.PopHead());
  EXPECT_EQ(q.Head(), nullptr);

  for (size_t i = 0; i < FrameQueue::kCapacity; ++i) ASSERT_TRUE(q.Append(Q(kWrite44)));
  EXPECT_FALSE(q.Append(Q(kWrite44)));
  EXPECT_EQ(q.AppendUnlessSameAsLast(Q(kWrite5503)), FrameQueue::AppendResult::kFull);
}

TEST(PollMachine, PollTableAndRequests) {
  const struct {
    uint32_t code;
    uint16_t start;
    uint16_t count;
  } cases[] = {
      {0x0100, 4999, 19}, {0x050A, 4999, 19}, {0x0601, 4999, 29}, {0x0613, 4999, 29},
      {0x1101, 1003, 25}, {0x1134, 1003, 25}, {0x1301, 993, 25},  {0x2336, 993, 25},
      {0x1601, 46, 18},   {0x2705, 46, 18},   {0xA120, 12, 13},   {0xA220, 12, 13},
  };
  for (const auto& c : cases) {
    core::PollRange s;
    ASSERT_TRUE(core::PollRangeFor(c.code, &s)) << std::hex << c.code;
    EXPECT_EQ(s.startRegister, c.start) << std::hex << c.code;
    EXPECT_EQ(s.count, c.count) << std::hex << c.code;
  }
  EXPECT_FALSE(core::PollRangeFor(0x0337, nullptr));

  // Requests as framed by the library, against independent CRCs.
  const struct {
    uint32_t code;
    Bytes frame;
  } frames[] = {
      {kTbxCode, {0x03, 0x04, 0x00, 0x0C, 0x00, 0x0D, 0xF0, 0x2E}},
      {kPtCode, kPollGroupA},
      {0x1301, {0x03, 0x04, 0x03, 0xE1, 0x00, 0x19, 0x60, 0x50}},
      {kLedCode, kPollLed},
      {0x0601, {0x03, 0x04, 0x13, 0x87, 0x00, 0x1D, 0x85, 0x4C}},
      {kUmCode, {0x03, 0x04, 0x00, 0x2E, 0x00, 0x12, 0x11, 0xEC}},
  };
  for (const auto& f : frames) {
    Link link(f.code);
    link.Tick();
    ASSERT_EQ(link.wire.writes.size(), 1u) << std::hex << f.code;
    EXPECT_EQ(link.wire.writes[0], f.frame) << std::hex << f.code;
  }
  const core::ModbusRequest request = core::BuildWriteRegisterRequest(3, 44, 1);
  Bytes write(request.begin(), request.end());
  AppendModbusCrc(write);
  EXPECT_EQ(write, kWrite44);
}

// A poll is written with the 3000 ms time-out; until its reply comes the
// next tick sends nothing. A code without a poll never polls, nor does a
// window without a port.
TEST(PollMachine, PollsOnlyWhenTheLastPollWasAnswered) {
  Link link(kPtCode);
  EXPECT_TRUE(link.machine.Ready());
  link.Tick();
  EXPECT_FALSE(link.machine.Ready());
  EXPECT_EQ(link.clock.Period(core::kReplyTimerId), 3000u);
  EXPECT_EQ(link.machine.CommandQueue().Count(), 1u);
  link.Tick();
  EXPECT_EQ(link.wire.writes.size(), 1u);

  link.machine.OnPollReply();
  EXPECT_TRUE(link.machine.Ready());
  EXPECT_FALSE(link.clock.Running(core::kReplyTimerId));
  EXPECT_TRUE(link.machine.CommandQueue().Empty());
  link.Tick();
  EXPECT_EQ(link.wire.writes.size(), 2u);

  Link unknown(0x0337);
  unknown.Tick();
  EXPECT_FALSE(unknown.machine.Ready());
  EXPECT_TRUE(unknown.wire.writes.empty());
  Link fromFile(kPtCode, 0);
  EXPECT_FALSE(fromFile.machine.Ready());
  fromFile.Tick();
  fromFile.machine.ResendCommand();
  EXPECT_TRUE(fromFile.wire.writes.empty());
}

// A silent device: four resends 3 s apart, then the give-up at the fifth
// time-out with the packet timer stopped and the ready flag clear.
TEST(PollMachine, SilentDeviceGetsFourResendsThenGivesUp) {
  Link link(kPtCode);
  link.Tick();
  link.RunUntil(20000);
  EXPECT_EQ(link.wire.times, (std::vector<uint64_t>{0, 3000, 6000, 9000, 12000}));
  for (const Bytes& w : link.wire.writes) EXPECT_EQ(w, kPollGroupA);
  EXPECT_EQ(link.noResponseAt, (std::vector<uint64_t>{15000}));
  EXPECT_FALSE(link.machine.Ready());
  EXPECT_FALSE(link.clock.Running(core::kReplyTimerId));
  EXPECT_FALSE(link.clock.Running(core::kPacketTimerId));
  EXPECT_EQ(link.machine.RetryCount(), 4);

  EXPECT_EQ(std::wstring(core::kNoResponseText),
            L"There is no response from the device.\nCommunication is disconnected.");
  EXPECT_EQ(std::wstring(core::kNoResponseCaption), L"No response");

  link.machine.QueuePanelPacket(kWrite5503.data(), 8, core::PanelQueueing::kAppendOnly);
  link.machine.OnNoResponseConfirmed();
  EXPECT_TRUE(link.machine.CommandQueue().Empty());
  EXPECT_TRUE(link.machine.PacketQueue().Empty());
  link.machine.Disconnect();
  EXPECT_EQ(link.machine.PortNumber(), 0);
  link.StartTicks(21000, 1000);
  link.RunUntil(30000);
  EXPECT_EQ(link.wire.writes.size(), 5u) << "a disconnected window writes nothing";
}

// With the ticks running (every 2 s here), every resend lets the next tick
// poll again. The poll asked for again is the one still waiting, so the
// command queue keeps one poll however many time-outs pass, and one reply
// retires it.
TEST(PollMachine, RepeatedPollsDoNotPileUp) {
  Link link(kPtCode);
  link.StartTicks(0, 2000);
  link.RunUntil(13000);
  // 0 poll, 3000 resend, 4000 poll again, 7000 resend, 8000 poll ...
  EXPECT_EQ(link.wire.times, (std::vector<uint64_t>{0, 3000, 4000, 7000, 8000, 11000, 12000}));
  EXPECT_EQ(link.machine.CommandQueue().Count(), 1u);
  EXPECT_EQ(link.machine.RetryCount(), 3);

  link.machine.OnPollReply();
  EXPECT_TRUE(link.machine.CommandQueue().Empty());
  EXPECT_EQ(link.machine.RetryCount(), 0);
  link.RunUntil(14000);
  EXPECT_EQ(link.wire.times.back(), 14000u);
  EXPECT_EQ(link.machine.CommandQueue().Count(), 1u);
  link.machine.OnPollReply();
  link.machine.OnPollReply();  // a late reply to a resend finds nothing to retire
  EXPECT_TRUE(link.machine.CommandQueue().Empty());
  EXPECT_TRUE(link.noResponseAt.empty());
}

// While the firmware dialog exists a time-out resends nothing and the
// time-out is not restarted; the count still grows.
TEST(PollMachine, FirmwareDialogSuppressesResends) {
  Link link(kPtCode);
  link.firmwareDialogOpen = true;
  link.Tick();
  link.RunUntil(20000);
  EXPECT_EQ(link.wire.writes.size(), 1u);
  EXPECT_EQ(link.machine.RetryCount(), 1);
  EXPECT_FALSE(link.clock.Running(core::kReplyTimerId));
  EXPECT_FALSE(link.machine.Ready());
}

// Run and stop writes go out at once when alone, otherwise after the
// packet timer; identical ones are all kept. Other requests are merged with
// an equal last one and wait for the packet timer, which the next poll
// write starts (LED, shaker and TBX codes only).
TEST(PollMachine, PacketRoutingAndPacing) {
  Link um(kUmCode);
  EXPECT_EQ(um.machine.OnModbusPacket(kWrite44.data(), 8), PacketRoute::kRunStop);
  EXPECT_EQ(um.wire.writes, (std::vector<Bytes>{kWrite44}));
  EXPECT_TRUE(um.machine.PacketQueue().Empty());
  um.wire.succeed = false;
  EXPECT_EQ(um.machine.OnModbusPacket(kWrite44.data(), 8), PacketRoute::kRunStop);
  EXPECT_EQ(um.machine.PacketQueue().Count(), 1u) << "a failed write keeps its frame";
  EXPECT_FALSE(um.clock.Running(core::kPacketTimerId));
  EXPECT_EQ(um.machine.OnModbusPacket(kWrite44.data(), 8), PacketRoute::kRunStop);
  EXPECT_EQ(um.machine.PacketQueue().Count(), 2u);
  EXPECT_EQ(um.clock.Period(core::kPacketTimerId), 500u);
  um.wire.succeed = true;
  um.RunUntil(500);
  EXPECT_EQ(um.machine.PacketQueue().Count(), 1u);
  EXPECT_FALSE(um.clock.Running(core::kPacketTimerId)) << "one frame per firing";
  // The UM poll write does not start the packet timer.
  um.Tick();
  EXPECT_FALSE(um.clock.Running(core::kPacketTimerId));

  Link led(kLedCode);
  EXPECT_EQ(led.machine.OnModbusPacket(kWrite5503.data(), 8), PacketRoute::kOther);
  EXPECT_EQ(led.machine.OnModbusPacket(kWrite5503.data(), 8), PacketRoute::kOther);
  EXPECT_EQ(led.machine.PacketQueue().Count(), 1u);
  EXPECT_TRUE(led.wire.writes.empty());
  EXPECT_FALSE(led.clock.Running(core::kPacketTimerId));
  led.Tick();
  EXPECT_EQ(led.wire.writes, (std::vector<Bytes>{kPollLed}));
  EXPECT_EQ(led.clock.Period(core::kPacketTimerId), 500u);
  led.RunUntil(500);
  EXPECT_EQ(led.wire.writes, (std::vector<Bytes>{kPollLed, kWrite5503}));
  EXPECT_EQ(led.wire.times.back(), 500u);
  EXPECT_TRUE(led.machine.PacketQueue().Empty());

  Link pt(kPtCode);
  EXPECT_EQ(pt.machine.OnModbusPacket(kWrite1002.data(), 8), PacketRoute::kRunStop);
  const Bytes tooLong(201, 0x03);
  EXPECT_EQ(pt.machine.OnModbusPacket(tooLong.data(), 201), PacketRoute::kRefused);
  EXPECT_EQ(pt.machine.OnModbusPacket(kWrite1002.data(), 0), PacketRoute::kRefused);
  const Bytes shortFrame = {0x03, 0x06};
  EXPECT_EQ(pt.machine.OnModbusPacket(shortFrame.data(), 2), PacketRoute::kOther);
  pt.machine.PacketQueue().Clear();
  pt.machine.SendQueuedPacket();  // empty queue: nothing
  EXPECT_EQ(pt.wire.writes.size(), 1u);
}

// Panels: LED-style panels only append; PT, UM and TBX dialogs write a
// lone frame at once (also a dropped duplicate of a lone frame whose write
// failed), else start the packet timer.
TEST(PollMachine, PanelQueueing) {
  using enum_t = core::FrameQueue::AppendResult;
  constexpr enum_t kAppended = enum_t::kAppended, kSameAsLast = enum_t::kSameAsLast, kFull = enum_t::kFull;
  Link led(kLedCode);
  EXPECT_EQ(led.machine.QueuePanelPacket(kWrite5503.data(), 8, core::PanelQueueing::kAppendOnly), kAppended);
  EXPECT_EQ(led.machine.QueuePanelPacket(kWrite5503.data(), 8, core::PanelQueueing::kAppendOnly), kSameAsLast);
  EXPECT_EQ(led.machine.PacketQueue().Count(), 1u);
  EXPECT_TRUE(led.wire.writes.empty());

  Link pt(kPtCode);
  pt.wire.succeed = false;
  EXPECT_EQ(pt.machine.QueuePanelPacket(kWrite5503.data(), 8, core::PanelQueueing::kWriteLoneFrame), kAppended);
  EXPECT_EQ(pt.machine.QueuePanelPacket(kWrite5503.data(), 8, core::PanelQueueing::kWriteLoneFrame), kSameAsLast);
  EXPECT_EQ(pt.wire.writes.size(), 2u);
  EXPECT_EQ(pt.machine.PacketQueue().Count(), 1u);
  pt.wire.succeed = true;
  EXPECT_EQ(pt.machine.QueuePanelPacket(kWrite44.data(), 8, core::PanelQueueing::kWriteLoneFrame), kAppended);
  EXPECT_EQ(pt.wire.writes.size(), 2u);
  EXPECT_EQ(pt.clock.Period(core::kPacketTimerId), 500u);
  pt.RunUntil(500);
  EXPECT_EQ(pt.wire.writes.back(), kWrite5503);
  EXPECT_EQ(pt.machine.PacketQueue().Count(), 1u);
  const Bytes tooLong(201, 0x03);
  EXPECT_EQ(pt.machine.QueuePanelPacket(tooLong.data(), 201, core::PanelQueueing::kWriteLoneFrame), kFull);
}

// The parser and the machine together: a poll reply that arrives in two
// pieces retires the poll and lets the next tick poll again.
TEST(PollMachine, PollReplyFromTheParser) {
  Link link(kTbxCode);
  core::ModbusReplyParser parser(kTbxCode, link.machine.SlaveAddress());
  link.Tick();
  link.RunUntil(3000);
  ASSERT_EQ(link.machine.RetryCount(), 1);

  Bytes reply = {0x03, 0x04, 0x1A};
  for (int i = 0; i < 26; ++i) reply.push_back(static_cast<uint8_t>(i * 7 + 1));
  reply.push_back(0xC1);
  reply.push_back(0xE4);
  auto apply = [&](const std::vector<core::ParseAction>& actions) {
    for (const auto& a : actions)
      if (a.kind == core::ParseActionKind::kPollReply) link.machine.OnPollReply();
  };
  apply(parser.OnReceive(reply.data(), 10, true));
  EXPECT_EQ(link.machine.RetryCount(), 1);
  EXPECT_EQ(link.machine.CommandQueue().Count(), 1u);
  apply(parser.OnReceive(reply.data() + 10, reply.size() - 10, true));
  EXPECT_TRUE(link.machine.Ready());
  EXPECT_EQ(link.machine.RetryCount(), 0);
  EXPECT_TRUE(link.machine.CommandQueue().Empty());
  EXPECT_FALSE(link.clock.Running(core::kReplyTimerId));
  link.Tick();
  EXPECT_EQ(link.wire.writes.size(), 3u);
}

}  // namespace
