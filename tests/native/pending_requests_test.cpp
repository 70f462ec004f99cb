// A dialog's pending requests against replies that come, come late, come
// twice, come for nothing or never come: each reply goes to the request it
// answers or nowhere, and a lost one never shifts the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "panels/pending_requests.h"
#include "panels/pt_map.h"
#include "panels/pt_program_block.h"
#include "panels/pt_program_page.h"

using namespace core;

namespace {

constexpr uint32_t kBaud = 9600;
constexpr uint8_t kSlave = 6;

// The request bytes as the dialog frames them (no CRC).
std::vector<uint8_t> FrameOf(const PanelRequest& r) {
  std::vector<uint8_t> f = {kSlave, r.function, 0, 0, 0, 0};
  PutU16BE(f.data() + 2, r.reg);
  PutU16BE(f.data() + 4, r.word);
  return f;
}

// Replies as the document hands them over: a read's register data, an
// echo from its function code on (7 bytes for function 6, the first 4 for
// function 16).
struct Reply {
  uint8_t function;
  std::vector<uint8_t> data;
};
Reply ReadReply(uint32_t bytes, uint8_t fill = 0) { return Reply{4, std::vector<uint8_t>(bytes, fill)}; }
Reply Echo(uint8_t function, uint16_t reg, uint16_t word) {
  std::vector<uint8_t> e(7, 0);
  e[0] = function;
  PutU16BE(e.data() + 1, reg);
  PutU16BE(e.data() + 3, word);
  if (function == 16) e.resize(4);
  return Reply{function, e};
}

// The PT Basic timer window's two same-length reads, written 500 ms apart.
const PanelRequest kOnRead = PanelRequest::Read(pt_kind::kOnTimeRead, 994, 2);
const PanelRequest kOffRead = PanelRequest::Read(pt_kind::kOffTimeRead, 996, 2);

struct Step {
  enum What { kAsk, kWrite, kReply } what;
  uint32_t at;
  PanelRequest request;  // kAsk, kWrite
  Reply reply;           // kReply
  uint16_t answered;     // kReply: the kind it must go to (0: none)
};
Step Ask(const PanelRequest& r) { return Step{Step::kAsk, 0, r, {}, 0}; }
Step Write(uint32_t at, const PanelRequest& r) { return Step{Step::kWrite, at, r, {}, 0}; }
Step Arrive(uint32_t at, const Reply& reply, uint16_t answered) { return Step{Step::kReply, at, {}, reply, answered}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<uint16_t> left;  // the kinds still waiting at the end
};

TEST(PendingRequests, EachReplyGoesToTheRequestItAnswersOrNowhere) {
  const PanelRequest rangeB = PanelRequest::Read(pt_kind::kRange, 1030, 8);
  const PanelRequest switchOn = PanelRequest::WriteRegister(pt_kind::kOnTimeWrite, 998, 1);
  const PanelRequest switchOff = PanelRequest::WriteRegister(pt_kind::kOffTimeWrite, 999, 0);
  const PanelRequest timeWrite = PanelRequest::WriteRegisters(pt_kind::kOnTimeWrite, 994, 2);
  const uint32_t t = PanelReplyTimeMs(9, kBaud);
  const uint32_t timeout = PanelReplyTimeoutMs(9, kBaud);
  const std::vector<Case> cases = {
      {"both replies come", {Ask(kOnRead), Write(0, kOnRead), Arrive(30, ReadReply(4), 4), Ask(kOffRead),
                             Write(500, kOffRead), Arrive(530, ReadReply(4), 6)}, {}},
      // The first reply is lost: the second is not read as the first's.
      {"lost reply to the first of two same-length reads",
       {Ask(kOnRead), Write(0, kOnRead), Ask(kOffRead), Write(500, kOffRead), Arrive(530, ReadReply(4), 6)}, {}},
      // Both reads went out at once: an in-order device answers the first first.
      {"same-length replies in order", {Ask(kOnRead), Ask(kOffRead), Write(0, kOnRead), Write(1, kOffRead),
                                         Arrive(40, ReadReply(4), 4), Arrive(60, ReadReply(4), 6)}, {}},
      // A slow reply with no newer request of its length is still its own.
      {"a slow reply", {Ask(kOnRead), Write(1000, kOnRead), Ask(rangeB), Write(1100, rangeB),
                        Arrive(1000 + 4 * t, ReadReply(4), 4)}, {1}},
      {"a reply at its time-out is taken", {Ask(kOnRead), Write(1000, kOnRead), Arrive(1000 + timeout, ReadReply(4), 4)},
       {}},
      {"a reply after its time-out is not",
       {Ask(kOnRead), Write(1000, kOnRead), Arrive(1001 + timeout, ReadReply(4), 0)}, {}},
      // Within its reply time a request keeps its reply even after a newer
      // one of the same length went out; past it, it gives way.
      {"same length, the first at its reply time", {Ask(kOnRead), Ask(kOffRead), Write(0, kOnRead),
                                                     Write(t - 10, kOffRead), Arrive(t, ReadReply(4), 4)}, {6}},
      {"same length, the first past its reply time", {Ask(kOnRead), Ask(kOffRead), Write(0, kOnRead),
                                                       Write(t - 10, kOffRead), Arrive(t + 1, ReadReply(4), 6)}, {}},
      {"the tick count wraps", {Ask(kOnRead), Write(0xFFFFFFF0u, kOnRead), Arrive(0x20, ReadReply(4), 4)}, {}},
      // Nothing was asked of that length: dropped, the read waits on.
      {"stray reply of another length", {Ask(kOnRead), Write(0, kOnRead), Arrive(20, ReadReply(16), 0)}, {4}},
      {"stray reply with nothing waiting", {Arrive(20, ReadReply(4), 0)}, {}},
      {"a request not yet written is not answered", {Ask(rangeB), Arrive(20, ReadReply(16), 0)}, {1}},
      {"bytes read before the write", {Ask(kOnRead), Write(100, kOnRead), Arrive(99, ReadReply(4), 0)}, {4}},
      {"a read never takes an echo", {Ask(kOnRead), Write(0, kOnRead), Arrive(20, Echo(6, 994, 2), 0)}, {4}},
      // Echoes say which write they answer: the switch write whose echo
      // was lost is passed over, and times out later.
      {"lost echo before another write's", {Ask(switchOn), Ask(switchOff), Write(0, switchOn), Write(5, switchOff),
                                            Arrive(40, Echo(6, 999, 0), 5)}, {3}},
      {"an echo of another value answers nothing", {Ask(switchOn), Write(0, switchOn), Arrive(20, Echo(6, 998, 0), 0)},
       {3}},
      {"block write echo by its register", {Ask(timeWrite), Ask(switchOn), Write(0, timeWrite), Write(3, switchOn),
                                            Arrive(20, Echo(16, 994, 2), 3), Arrive(40, Echo(6, 998, 1), 3)}, {}},
      {"a function-16 echo of another register", {Ask(timeWrite), Write(0, timeWrite), Arrive(20, Echo(16, 996, 2), 0)},
       {3}},
      // A later reply lets the one whose time-out passed go first.
      {"expired requests go before a later reply",
       {Ask(rangeB), Write(0, rangeB), Ask(kOnRead), Write(2000, kOnRead), Arrive(4000, ReadReply(16), 0)}, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PendingRequests pending;
    for (const Step& s : c.steps) {
      switch (s.what) {
        case Step::kAsk: pending.Append(s.request); break;
        case Step::kWrite: {
          const std::vector<uint8_t> f = FrameOf(s.request);
          pending.OnWritten(f.data(), f.size(), s.at, kBaud);
          break;
        }
        case Step::kReply: {
          const auto a = pending.TakeReply(s.reply.function, s.reply.data.data(),
                                           static_cast<uint32_t>(s.reply.data.size()), s.at);
          EXPECT_EQ(a.matched, s.answered != 0) << "reply at " << s.at;
          EXPECT_EQ(a.kind, s.answered) << "reply at " << s.at;
          break;
        }
      }
    }
    pending.Expire(0);  // times before every write: nothing more goes
    EXPECT_EQ(pending.Kinds(), PendingRequestList(c.left.begin(), c.left.end()));
  }
}

TEST(PendingRequests, TimesFollowTheReplyAndTheLine) {
  // 250 ms, then the reply and a status reply ahead of it at 11 bits a byte.
  EXPECT_EQ(PanelReplyTimeMs(9, 9600), 250u + 80u);     // (9 + 60) x 11 / 9.6 = 79.06
  EXPECT_EQ(PanelReplyTimeMs(179, 9600), 250u + 274u);  // a program block
  EXPECT_EQ(PanelReplyTimeMs(9, 19200), 250u + 40u);
  EXPECT_EQ(PanelReplyTimeMs(9, 0), PanelReplyTimeMs(9, 9600));
  EXPECT_EQ(PanelReplyTimeMs(179, 110), 250u + 23900u);
  // The time-out: the poll's 3000 ms and the reply's own line time.
  EXPECT_EQ(PanelReplyTimeoutMs(9, 9600), 3000u + 11u);
  EXPECT_EQ(PanelReplyTimeoutMs(179, 9600), 3000u + 206u);
  // The timer window's second read goes out 500 ms after the first: the
  // first gives way before the second's reply can come.
  EXPECT_LT(PanelReplyTimeMs(kOnRead.ReplyFrameBytes(), 9600), 500u);
  EXPECT_EQ(kOnRead.ReplyFrameBytes(), 9u);
  EXPECT_EQ(PanelRequest::WriteRegister(2, 1002, 1).ReplyFrameBytes(), 8u);
}

TEST(PendingRequests, OneFrameWrittenStartsOneRequest) {
  PendingRequests pending;
  pending.Append(kOnRead);
  pending.Append(kOnRead);  // asked again before the first went out
  const std::vector<uint8_t> f = FrameOf(kOnRead);
  // The status poll and other requests' frames start nothing.
  const std::vector<uint8_t> poll = {kSlave, 4, 0x03, 0xEB, 0, 25};
  pending.OnWritten(poll.data(), poll.size(), 0, kBaud);
  pending.OnWritten(f.data(), 5, 0, kBaud);  // too short to say which request it is
  EXPECT_FALSE(pending.Requests()[0].written);
  pending.OnWritten(f.data(), f.size(), 10, kBaud);
  EXPECT_TRUE(pending.Requests()[0].written);
  EXPECT_FALSE(pending.Requests()[1].written);
  const Reply r = ReadReply(4);
  EXPECT_TRUE(pending.TakeReply(4, r.data.data(), 4, 20).matched);
  // The second frame was never written: its request cannot be answered.
  EXPECT_FALSE(pending.TakeReply(4, r.data.data(), 4, 30).matched);
  EXPECT_EQ(pending.Size(), 1u);
}

TEST(PendingRequests, AnExceptionTakesOutTheRequestItRefused) {
  PendingRequests pending;
  const PanelRequest write = PanelRequest::WriteRegister(2, 992, 1);
  auto written = [&](const PanelRequest& r, uint32_t at) {
    const std::vector<uint8_t> f = FrameOf(r);
    pending.OnWritten(f.data(), f.size(), at, kBaud);
  };
  for (const PanelRequest& r : {write, kOnRead, kOffRead}) pending.Append(r);
  EXPECT_FALSE(pending.DropRefused(0, 4));  // nothing went out yet
  written(write, 100);
  written(kOnRead, 100);
  // Refusing function 4 answers the read, not the write before it.
  EXPECT_TRUE(pending.DropRefused(110, 4));
  EXPECT_EQ(pending.Kinds(), (PendingRequestList{2, 6}));
  EXPECT_FALSE(pending.DropRefused(120, 4));  // the read left was never written
  EXPECT_TRUE(pending.DropRefused(120, 6));
  EXPECT_EQ(pending.Kinds(), (PendingRequestList{6}));
  // A refusal held up by a busy line past its reply time is still the
  // oldest read's: the device answers in order.
  written(kOffRead, 1000);
  pending.Append(kOnRead);
  written(kOnRead, 1500);
  EXPECT_TRUE(pending.DropRefused(1900, 4));
  EXPECT_EQ(pending.Kinds(), (PendingRequestList{4}));
}

// A damaged frame says nothing sure about whose it was. It marks a request
// of its shape only; the marked request still takes its own reply when
// that comes whole after all, and gives way at once to a newer request of
// its shape when the next reply is theirs.
TEST(PendingRequests, DamageMarksARequestOfItsShapeOnly) {
  const PanelRequest range = PanelRequest::Read(pt_kind::kRange, 1030, 8);
  const PanelRequest write = PanelRequest::WriteRegister(2, 992, 1);
  const Reply on = ReadReply(4, 0x11);
  struct DamageCase {
    const char* name;
    uint8_t function;
    uint32_t count;
    uint32_t at;              // when the damaged frame came
    uint16_t charged;         // the kind it marks (0: none)
    uint32_t secondWriteAt;   // kOffRead written then (0: never)
    uint32_t replyAt;         // a whole 4-byte read reply comes then
    uint16_t replyGoesTo;     // the kind it answers
  };
  const DamageCase cases[] = {
      // The damaged frame was noise: the ON read's own reply still lands.
      {"noise of the ON read's shape, then its reply", 4, 4, 20, pt_kind::kOnTimeRead, 0, 40, pt_kind::kOnTimeRead},
      {"noise of the ON read's shape, its reply late", 4, 4, 20, pt_kind::kOnTimeRead, 0, 2500, pt_kind::kOnTimeRead},
      // Other shapes mark nothing of the reads.
      {"a damaged 16-byte read", 4, 16, 20, pt_kind::kRange, 0, 40, pt_kind::kOnTimeRead},
      {"a damaged 6-byte read nobody asked for", 4, 6, 20, 0, 0, 40, pt_kind::kOnTimeRead},
      {"a damaged echo", 6, 0, 20, 2, 0, 40, pt_kind::kOnTimeRead},
      {"a damaged block-write echo nobody asked for", 16, 0, 20, 0, 0, 40, pt_kind::kOnTimeRead},
      // The ON read's reply really was damaged, and the OFF read went out
      // at once behind it: the next reply is the OFF read's, even within
      // the ON read's reply time.
      {"the ON reply damaged, the OFF read right behind", 4, 4, 20, pt_kind::kOnTimeRead, 30, 60,
       pt_kind::kOffTimeRead},
      // Damage before the write answered nothing.
      {"damage before the write", 4, 4, 0, 0, 0, 40, pt_kind::kOnTimeRead},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    PendingRequests pending;
    for (const PanelRequest& r : {kOnRead, range, write, kOffRead}) pending.Append(r);
    for (const PanelRequest& r : {kOnRead, range, write}) {
      const std::vector<uint8_t> f = FrameOf(r);
      pending.OnWritten(f.data(), f.size(), 10, kBaud);
    }
    EXPECT_EQ(pending.DamagedRequestKind(c.at, c.function, c.count), c.charged);
    EXPECT_EQ(pending.ChargeDamage(c.at, c.function, c.count), c.charged != 0);
    if (c.secondWriteAt) {
      const std::vector<uint8_t> f = FrameOf(kOffRead);
      pending.OnWritten(f.data(), f.size(), c.secondWriteAt, kBaud);
    }
    const PendingRequests::Answer a = pending.TakeReply(4, on.data.data(), 4, c.replyAt);
    EXPECT_TRUE(a.matched);
    EXPECT_EQ(a.kind, c.replyGoesTo);
  }
  // One damaged frame marks one request: a second of the same shape marks
  // the next one, and none is left to mark after that.
  PendingRequests pending;
  for (const PanelRequest& r : {kOnRead, kOffRead}) {
    pending.Append(r);
    const std::vector<uint8_t> f = FrameOf(r);
    pending.OnWritten(f.data(), f.size(), 10, kBaud);
  }
  EXPECT_TRUE(pending.ChargeDamage(20, 4, 4));
  EXPECT_TRUE(pending.Requests()[0].damaged);
  EXPECT_FALSE(pending.Requests()[1].damaged);
  EXPECT_TRUE(pending.ChargeDamage(20, 4, 4));
  EXPECT_FALSE(pending.ChargeDamage(20, 4, 4));
  EXPECT_EQ(pending.Size(), 2u);
  // A read whose queue was emptied before it went out goes; the written stay.
  pending.Append(range);
  pending.DropUnwritten();
  EXPECT_EQ(pending.Kinds(), (PendingRequestList{pt_kind::kOnTimeRead, pt_kind::kOffTimeRead}));
}

// The Program page asks for program 3's block, then (the device changed
// its selection) for program 4's. Whatever is lost, a block is stored as
// the program its read asked for.
TEST(PendingRequests, AProgramBlockIsLabelledByTheReadThatAskedForIt) {
  struct Arrival {
    uint32_t at;
    int program;  // whose block the device sends (0: none)
  };
  struct BlockCase {
    const char* name;
    uint32_t secondWrite;
    std::vector<Arrival> replies;
    int stored;  // the program the buffer holds in the end
  };
  const std::vector<BlockCase> cases = {
      {"both come", 1000, {{200, 3}, {1200, 4}}, 4},
      {"program 3's is lost", 1000, {{1200, 4}}, 4},
      {"program 4's is lost", 1000, {{200, 3}}, 3},
      // Program 3's reply comes after program 4's read went out, still in
      // its own time: it stays program 3's.
      {"program 3's comes late", 100, {{300, 3}}, 3},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtProgramPage page(0x1301);
    PtNoticeQueue notices;
    uint16_t programNo = 0;
    PtProgramBuffer buffer;
    PtProgramHost host;
    host.notices = &notices;
    host.programNo = &programNo;
    host.buffer = &buffer;
    page.Create(host);
    PendingRequests pending;
    std::vector<PanelRequest> asked;
    auto take = [&] {
      for (const PtRequest& r : page.TakeEffects().requests) {
        if (r.op != PtRequest::Op::kRead) continue;
        asked.push_back(PanelRequest::Read(r.kind, r.reg, r.value, r.tag));
        pending.Append(asked.back());
      }
    };
    auto status = [&](uint16_t program) {
      StatusRecord s;
      s.bytes[58] = 0x80;
      PutU16BE(s.bytes + 40, program);
      page.OnStatus(s, host);
      take();
    };
    status(3);
    status(3);
    ASSERT_EQ(asked.size(), 1u);
    std::vector<uint8_t> f = FrameOf(asked[0]);
    pending.OnWritten(f.data(), f.size(), 0, kBaud);
    status(4);
    ASSERT_EQ(asked.size(), 2u);
    f = FrameOf(asked[1]);
    pending.OnWritten(f.data(), f.size(), c.secondWrite, kBaud);
    for (const Arrival& a : c.replies) {
      ProgramBlock b = DefaultProgramBlock(PtSeries::kGroupB);
      b.paraTemperature1 = 10.0 * a.program;  // which program's block it is
      const std::vector<uint8_t> wire = BuildProgramBlock(PtSeries::kGroupB, b);
      const auto answer = pending.TakeReply(4, wire.data(), static_cast<uint32_t>(wire.size()), a.at);
      ASSERT_TRUE(answer.matched);
      PtProgramHost replyHost = host;
      replyHost.blockProgram = answer.tag;
      page.OnReadReply(answer.kind, 4, wire.data(), static_cast<uint32_t>(wire.size()), replyHost);
      EXPECT_EQ(buffer.program, a.program) << "reply at " << a.at;
      EXPECT_EQ(buffer.block.paraTemperature1, 10.0 * a.program);
    }
    EXPECT_EQ(buffer.program, c.stored);
  }
}

}  // namespace
