// The reply parser of a current-generation device link: framing, resync,
// CRC, the family branches and the pending-request pops.
//
// Every frame below carries its CRC as computed independently (pymodbus's
// computeCRC and a separate bitwise CRC in Python), written out in wire
// order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "crc/crc.h"
#include "device/modbus_parser.h"

namespace {

using Bytes = std::vector<uint8_t>;
using core::LinkFamily;
using core::ModbusReplyParser;
using core::ParseAction;
using core::ParseActionKind;

constexpr uint8_t kSlave = 3;
constexpr uint32_t kPtCode = 0x1101;
constexpr uint32_t kUmCode = 0x1601;
constexpr uint32_t kTbxCode = 0xA120;
constexpr uint32_t kLedCode = 0x0401;
constexpr uint32_t kShakerCode = 0x0601;

// Register data 7i + seed, the pattern the frames below were computed over.
Bytes Pattern(size_t n, int seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + seed);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Status block: address, 4, count, data, CRC.
Bytes Status(uint8_t slave, uint8_t count, int seed, uint8_t crcLo, uint8_t crcHi) {
  return Cat({{slave, 4, count}, Pattern(count, seed), {crcLo, crcHi}});
}

const Bytes kPtStatus1 = Status(kSlave, 50, 1, 0x4B, 0xFB);
const Bytes kPtStatus2 = Status(kSlave, 50, 2, 0xBB, 0x60);
const Bytes kLedStatus = Status(kSlave, 38, 1, 0x6C, 0x41);
const Bytes kShakerStatus = Status(kSlave, 58, 1, 0xAB, 0xBA);
const Bytes kUmStatus = Status(kSlave, 36, 1, 0x56, 0x98);
const Bytes kTbxStatus = Status(kSlave, 26, 1, 0xC1, 0xE4);
const Bytes kOtherSlaveStatus = Status(5, 50, 1, 0x1E, 0xE6);
const Bytes kPtRead = {kSlave, 4, 4, 0x00, 0x01, 0x00, 0x02, 0x08, 0x45};
const Bytes kUmRead = {kSlave, 4, 2, 0x00, 0x2A, 0x41, 0x2F};
const Bytes kEcho6 = {kSlave, 6, 0x03, 0xE0, 0x00, 0x01, 0x48, 0x5A};
const Bytes kEcho16 = {kSlave, 0x10, 0x17, 0x6F, 0x00, 0x04, 0xF5, 0x81};
const Bytes kException84 = {kSlave, 0x84, 0x02, 0x63, 0x01};
const Bytes kLedEcho = {kSlave, 6, 0x00, 0x2C, 0x00, 0x01, 0x88, 0x21};

Bytes Corrupt(Bytes b, size_t at) {
  b.at(at) ^= 0x5A;
  return b;
}

Bytes FlipCount(Bytes b, uint8_t bit) {
  b.at(2) ^= bit;
  return b;
}

// One line per action, so that a test states the whole outcome of a pass
// in order.
std::string Describe(const std::vector<ParseAction>& actions) {
  std::string s;
  for (const ParseAction& a : actions) {
    if (!s.empty()) s += ' ';
    switch (a.kind) {
      case ParseActionKind::kPollReply: s += "poll(" + std::to_string(a.registers) + ")"; break;
      case ParseActionKind::kPanelReply:
        s += "reply(" + std::to_string(static_cast<int>(a.form)) + "," + std::to_string(a.size) + ")";
        break;
      case ParseActionKind::kPopPending: {
        static const char* const reasons[] = {"crc", "exception", "undeliverable"};
        s += std::string("pop(") + reasons[static_cast<int>(a.popReason)] + ")";
        break;
      }
      case ParseActionKind::kUmReadFailure: s += "umfail"; break;
      case ParseActionKind::kException:
        s += "exception(" + std::to_string(a.function) + "," + std::to_string(a.exceptionCode) +
             (a.crcOk ? ")" : ",badcrc)");
        break;
      case ParseActionKind::kDropped: {
        static const char* const reasons[] = {"slave",    "count",    "crc",      "function",
                                              "unrouted", "nofamily", "overflow", "cut"};
        s +=
            std::string("drop(") + reasons[static_cast<int>(a.dropReason)] + "," + std::to_string(a.droppedBytes) + ")";
        break;
      }
    }
  }
  return s;
}

std::vector<ParseAction> Feed(ModbusReplyParser& p, const Bytes& b, bool deliverable = true) {
  return p.OnReceive(b.data(), b.size(), deliverable);
}

// The device was asked for `registers` input registers (a panel's read):
// replies of up to twice as many bytes may come back.
void AskRead(ModbusReplyParser& p, uint16_t registers) {
  Bytes request = {kSlave, 4, 0x00, 0x10, static_cast<uint8_t>(registers >> 8), static_cast<uint8_t>(registers)};
  AppendModbusCrc(request);
  p.OnRequestSent(request.data(), request.size());
}

// A panel write of this function went out: its echo is awaited.
void AskWrite(ModbusReplyParser& p, uint8_t function) {
  Bytes request = {kSlave, function, 0x00, 0x10, 0x00, 0x01};
  AppendModbusCrc(request);
  p.OnRequestSent(request.data(), request.size());
}

TEST(LinkFamily, ModelCodesByFamily) {
  const struct {
    uint32_t code;
    LinkFamily family;
  } cases[] = {
      {0x0100, LinkFamily::kLed},    {0x010A, LinkFamily::kLed},    {0x010B, LinkFamily::kNone},
      {0x0423, LinkFamily::kLed},    {0x0424, LinkFamily::kNone},   {0x050A, LinkFamily::kLed},
      {0x0335, LinkFamily::kLed},    {0x0336, LinkFamily::kNone},   {0x0339, LinkFamily::kNone},
      {0x0601, LinkFamily::kShaker}, {0x0613, LinkFamily::kShaker}, {0x0605, LinkFamily::kNone},
      {0x1101, LinkFamily::kPt},     {0x1134, LinkFamily::kPt},     {0x1135, LinkFamily::kNone},
      {0x1336, LinkFamily::kPt},     {0x2101, LinkFamily::kPt},     {0x2329, LinkFamily::kPt},
      {0x2336, LinkFamily::kPt},     {0x2337, LinkFamily::kNone},   {0x1601, LinkFamily::kUm},
      {0x1624, LinkFamily::kUm},     {0x2705, LinkFamily::kUm},     {0x2706, LinkFamily::kNone},
      {0xA120, LinkFamily::kTbx},    {0xA220, LinkFamily::kTbx},    {0xA121, LinkFamily::kNone},
      {0x0, LinkFamily::kNone},      {0x10601, LinkFamily::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(core::LinkFamilyOf(c.code), c.family) << std::hex << c.code;
}

// Each family's status block is a poll reply carrying the register data
// and the model code for the decoder.
TEST(ModbusReplyParser, StatusBlockOfEachFamily) {
  const struct {
    uint32_t code;
    const Bytes& frame;
    uint16_t registers;
  } cases[] = {
      {kLedCode, kLedStatus, 19}, {kShakerCode, kShakerStatus, 29}, {kPtCode, kPtStatus1, 25},
      {0x2301, kPtStatus1, 25},   {kUmCode, kUmStatus, 18},         {kTbxCode, kTbxStatus, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ModbusReplyParser p(c.code, kSlave);
    const auto actions = Feed(p, c.frame);
    ASSERT_EQ(Describe(actions), "poll(" + std::to_string(c.registers) + ")");
    EXPECT_EQ(actions[0].data, Pattern(c.registers * 2u, 1));
    EXPECT_EQ(actions[0].modelCode, c.code);
    EXPECT_EQ(p.HeldCount(), 0u);
  }
}

// Cut at every point, a status block waits for its rest and is taken out
// whole when the rest arrives.
TEST(ModbusReplyParser, SplitFrameWaitsForItsRest) {
  for (size_t cut = 1; cut < kPtStatus1.size(); ++cut) {
    SCOPED_TRACE(cut);
    ModbusReplyParser p(kPtCode, kSlave);
    const Bytes head(kPtStatus1.begin(), kPtStatus1.begin() + cut);
    const Bytes tail(kPtStatus1.begin() + cut, kPtStatus1.end());
    EXPECT_EQ(Describe(Feed(p, head)), "");
    EXPECT_EQ(p.HeldCount(), cut);
    const auto actions = Feed(p, tail);
    ASSERT_EQ(Describe(actions), "poll(25)");
    EXPECT_EQ(actions[0].data, Pattern(50, 1));
  }
  // Echoes and exceptions wait for their full length as well.
  ModbusReplyParser p(kPtCode, kSlave);
  EXPECT_EQ(Describe(Feed(p, Bytes(kEcho6.begin(), kEcho6.begin() + 7))), "");
  EXPECT_EQ(Describe(Feed(p, Bytes(kEcho6.begin() + 7, kEcho6.end()))), "reply(1,7)");
  EXPECT_EQ(Describe(Feed(p, Bytes(kException84.begin(), kException84.begin() + 3))), "");
  EXPECT_EQ(Describe(Feed(p, Bytes(kException84.begin() + 3, kException84.end()))), "exception(132,2) pop(exception)");
}

// Several frames in one arrival are all taken out in the same pass, each
// framed by its own function code and byte count.
TEST(ModbusReplyParser, SeveralFramesInOneArrival) {
  ModbusReplyParser p(kPtCode, kSlave);
  AskRead(p, 2);
  auto actions = Feed(p, Cat({kPtStatus1, kPtStatus2}));
  ASSERT_EQ(Describe(actions), "poll(25) poll(25)");
  EXPECT_EQ(actions[0].data, Pattern(50, 1));
  EXPECT_EQ(actions[1].data, Pattern(50, 2));

  // A short read reply between two status blocks: a loop that kept the
  // first frame's count would misframe the ones behind it.
  actions = Feed(p, Cat({kPtRead, kPtStatus1, kEcho16, kEcho6, Bytes(kPtStatus2.begin(), kPtStatus2.begin() + 20)}));
  EXPECT_EQ(Describe(actions), "reply(0,4) poll(25) reply(2,4) reply(1,7)");
  EXPECT_EQ(p.HeldCount(), 20u);
  EXPECT_EQ(Describe(Feed(p, Bytes(kPtStatus2.begin() + 20, kPtStatus2.end()))), "poll(25)");
}

TEST(ModbusReplyParser, PanelReplyData) {
  ModbusReplyParser p(kPtCode, kSlave);
  AskRead(p, 2);
  auto actions = Feed(p, Cat({kPtRead, kEcho6, kEcho16}));
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].form, core::ReplyForm::kRead);
  EXPECT_EQ(actions[0].data, (Bytes{0x00, 0x01, 0x00, 0x02}));
  EXPECT_EQ(actions[0].size, 4u);
  // From the function code on, with the bytes the frame has: the size of a
  // single-write echo never reaches past its CRC.
  EXPECT_EQ(actions[0].function, 4);
  EXPECT_EQ(actions[1].form, core::ReplyForm::kWriteSingle);
  EXPECT_EQ(actions[1].function, 6);
  EXPECT_EQ(actions[1].data, (Bytes{0x06, 0x03, 0xE0, 0x00, 0x01, 0x48, 0x5A}));
  EXPECT_EQ(actions[1].size, 7u);
  EXPECT_EQ(actions[2].function, 16);
  EXPECT_EQ(actions[2].form, core::ReplyForm::kWriteMultiple);
  EXPECT_EQ(actions[2].data, (Bytes{0x10, 0x17, 0x6F, 0x00, 0x04, 0xF5, 0x81}));
  EXPECT_EQ(actions[2].size, 4u);
}

// Bytes before the slave address, and whole frames of another slave, are
// skipped; the reply behind them is parsed at once.
TEST(ModbusReplyParser, ResynchronisesOnTheSlaveAddress) {
  ModbusReplyParser p(kPtCode, kSlave);
  EXPECT_EQ(Describe(Feed(p, Cat({{0x00, 0xFF, 0x7E, 0x12}, kPtStatus1}))), "drop(slave,4) poll(25)");
  EXPECT_EQ(Describe(Feed(p, Cat({kOtherSlaveStatus, kPtStatus2}))), "drop(slave,55) poll(25)");
  EXPECT_EQ(Describe(Feed(p, {0x11, 0x22})), "drop(slave,2)");
  EXPECT_EQ(p.HeldCount(), 0u);
}

// A damaged frame at the head costs its address byte; the scan goes on
// behind it and the good reply there is parsed in the same pass, whatever
// its kind. Its request is told once the scan has passed the whole frame.
TEST(ModbusReplyParser, CorruptHeadFrameIsAFalseStart) {
  ModbusReplyParser p(kPtCode, kSlave);
  AskWrite(p, 6);
  AskWrite(p, 16);
  // A damaged status block is the poll's: no panel request pays for it.
  EXPECT_EQ(Describe(Feed(p, Cat({Corrupt(kPtStatus1, 20), kPtStatus2}))), "drop(crc,1) drop(slave,54) poll(25)");

  // A damaged write echo costs its request and does not block the
  // buffer: the status block behind it, even one arriving later, is read.
  EXPECT_EQ(Describe(Feed(p, Corrupt(kEcho6, 4))), "drop(crc,1) drop(slave,1) drop(function,1) drop(slave,5) pop(crc)");
  EXPECT_EQ(p.HeldCount(), 0u);
  EXPECT_EQ(Describe(Feed(p, Cat({Corrupt(kEcho16, 7), kPtStatus1}))), "drop(crc,1) drop(slave,7) pop(crc) poll(25)");
}

// A function byte hit by noise (04 to 05), or another slave's reply whose
// data ends in our address and an exception function, cost no good reply
// behind them in the same read.
TEST(ModbusReplyParser, DamagedHeadCostsNoReplyBehindIt) {
  Bytes hit = kPtStatus1;
  hit[1] = 0x05;
  ModbusReplyParser pt(kPtCode, kSlave);
  EXPECT_EQ(Describe(Feed(pt, Cat({hit, kPtStatus2}))), "drop(function,1) drop(slave,54) poll(25)");

  // Slave 4 beside slave 9: 09 04 04 00 00 04 83 CRC, then slave 4's reply.
  Bytes other = {9, 4, 4, 0x00, 0x00, 4, 0x83};
  AppendModbusCrc(other);
  Bytes ours = Cat({{4, 4, 38}, Pattern(38, 1)});
  AppendModbusCrc(ours);
  ModbusReplyParser four(kLedCode, 4);
  const auto actions = Feed(four, Cat({other, ours}));
  ASSERT_EQ(Describe(actions),
            "drop(slave,1) drop(count,1) drop(function,1) drop(slave,2) drop(crc,1) drop(slave,3) poll(19)");
  EXPECT_EQ(actions.back().data, Pattern(38, 1));
}

// What a CRC failure costs the family dialog's pending requests: a panel
// read or echo that a request in flight asked for tells its request (UM
// reads go to the read-failure rule); a damaged status block costs none, it
// is left to the reply time-out; nor does a frame of a shape nobody asked for.
TEST(ModbusReplyParser, CrcFailureRules) {
  const struct {
    uint32_t code;
    uint16_t readRegisters;  // the panel read in flight (0: none)
    uint8_t writeFunction;   // the panel write in flight (0: none)
    Bytes frame;
    const char* outcome;
  } cases[] = {
      {kPtCode, 2, 0, Corrupt(kPtRead, 4), "drop(crc,1) drop(slave,8) pop(crc)"},
      {kPtCode, 3, 0, Corrupt(kPtRead, 4), "drop(crc,1) drop(slave,8)"},
      {kPtCode, 2, 6, Corrupt(kPtStatus1, 54), "drop(crc,1) drop(slave,54)"},
      {kTbxCode, 2, 0, Corrupt(kPtRead, 8), "drop(crc,1) drop(slave,8) pop(crc)"},
      {kTbxCode, 2, 0, Corrupt(kTbxStatus, 3), "drop(crc,1) drop(slave,30)"},
      {kUmCode, 1, 0, Corrupt(kUmRead, 3), "drop(crc,1) drop(slave,6) umfail"},
      {kUmCode, 2, 0, Corrupt(kUmRead, 3), "drop(crc,1) drop(slave,6)"},
      {kUmCode, 1, 0, Corrupt(kUmStatus, 10), "drop(crc,1) drop(slave,40)"},
      {kUmCode, 0, 6, Corrupt(kEcho6, 5), "drop(crc,1) drop(slave,1) drop(function,1) drop(slave,5) pop(crc)"},
      {kUmCode, 0, 16, Corrupt(kEcho6, 5), "drop(crc,1) drop(slave,1) drop(function,1) drop(slave,5)"},
      {kLedCode, 0, 6, Corrupt(kLedStatus, 10), "drop(crc,1) drop(slave,42)"},
      {kShakerCode, 0, 6, Corrupt(kLedEcho, 6), "drop(crc,1) drop(slave,7)"},
  };
  for (const auto& c : cases) {
    ModbusReplyParser p(c.code, kSlave);
    if (c.readRegisters) AskRead(p, c.readRegisters);
    if (c.writeFunction) AskWrite(p, c.writeFunction);
    EXPECT_EQ(Describe(Feed(p, c.frame)), c.outcome) << std::hex << c.code;
    EXPECT_EQ(p.HeldCount(), 0u);
  }
}

TEST(ModbusReplyParser, UmReadFailureByHeadKind) {
  const struct {
    uint16_t kind;
    int timer;
  } cases[] = {{0, 0}, {5, 0}, {6, 13}, {7, 13}, {8, 0}, {9, 0}, {10, 14}, {13, 14}, {14, 15}, {15, 0}};
  for (const auto& c : cases) EXPECT_EQ(core::UmReadFailureTimer(c.kind), c.timer) << c.kind;
}

// Exception replies cost one pending request of the reply dialogs; the
// reply behind one in the same arrival is read at once.
TEST(ModbusReplyParser, ExceptionReplies) {
  ModbusReplyParser pt(kPtCode, kSlave);
  EXPECT_EQ(Describe(Feed(pt, Cat({kException84, kPtStatus1}))), "exception(132,2) pop(exception) poll(25)");
  // Taken only with a good CRC: a false one costs its address byte and no
  // request ...
  EXPECT_EQ(Describe(Feed(pt, Corrupt(kException84, 2))), "drop(crc,1) drop(slave,4)");
  // ... and a head cut short (03 83) takes nothing of the status block
  // behind it.
  EXPECT_EQ(Describe(Feed(pt, Cat({{kSlave, 0x83}, kPtStatus1}))), "drop(crc,1) drop(slave,1) poll(25)");

  // LED and shaker devices have no reply dialog: nothing to pop, and the
  // status block behind the exception is not lost.
  ModbusReplyParser led(kLedCode, kSlave);
  EXPECT_EQ(Describe(Feed(led, Cat({{kSlave, 0x84, 0x02, 0x63, 0x01}, kLedStatus}))), "exception(132,2) poll(19)");
}

// A head with a function code no reply starts with is a false start: its
// address byte goes, no request is popped, and the frames behind it are
// taken in the same pass.
TEST(ModbusReplyParser, UnknownFunctionIsAOneByteFalseStart) {
  ModbusReplyParser pt(kPtCode, kSlave);
  EXPECT_EQ(Describe(Feed(pt, Cat({{kSlave, 0x41, 0x00, 0x00}, kPtStatus1}))),
            "drop(function,1) drop(slave,3) poll(25)");
  // A stray address byte on an idle line, then one read holding the status
  // block and two panel replies: every one of them is taken.
  AskRead(pt, 2);
  EXPECT_EQ(Describe(Feed(pt, {kSlave})), "");
  EXPECT_EQ(Describe(Feed(pt, Cat({kPtStatus1, kPtRead, kEcho6}))), "drop(function,1) poll(25) reply(0,4) reply(1,7)");

  ModbusReplyParser led(kLedCode, kSlave);
  EXPECT_EQ(Describe(Feed(led, {kSlave, 0x03, 0x02, 0x00, 0x00})), "drop(function,1) drop(function,1) drop(slave,3)");
  // 03 B7 39 in front of an LED status block costs what FF B7 39 costs.
  EXPECT_EQ(Describe(Feed(led, Cat({{kSlave, 0xB7, 0x39}, kLedStatus}))), "drop(function,1) drop(slave,2) poll(19)");
  EXPECT_EQ(Describe(Feed(led, Cat({{0xFF, 0xB7, 0x39}, kLedStatus}))), "drop(slave,3) poll(19)");
}

// LED and shaker devices answer reads only with status blocks: another
// count is no frame start (only its address byte goes), and a write echo is
// framed and dropped, so neither delays the status block behind it.
TEST(ModbusReplyParser, LedFamilyFraming) {
  ModbusReplyParser p(kLedCode, kSlave);
  EXPECT_EQ(Describe(Feed(p, Cat({kUmRead, kLedStatus}))), "drop(count,1) drop(slave,6) poll(19)");
  EXPECT_EQ(Describe(Feed(p, Cat({kLedEcho, kShakerStatus}))), "drop(unrouted,8) poll(29)");
}

// A reply the dialog cannot take now (port closed, no dialog, another
// active device) still pops its request, so the dialog's next reply is
// read against its own kind.
TEST(ModbusReplyParser, UndeliverableReplyStillPops) {
  ModbusReplyParser p(kPtCode, kSlave);
  AskRead(p, 2);
  EXPECT_EQ(Describe(Feed(p, Cat({kPtRead, kEcho6, kEcho16, kPtStatus1}), false)),
            "pop(undeliverable) pop(undeliverable) pop(undeliverable) poll(25)");
  ModbusReplyParser um(kUmCode, kSlave);
  AskRead(um, 1);
  EXPECT_EQ(Describe(Feed(um, kUmRead, false)), "pop(undeliverable)");
}

// The receive buffer never holds more than its 1024 bytes, and an arrival
// larger than that loses none of its frames.
TEST(ModbusReplyParser, ReceiveBufferIsBounded) {
  ModbusReplyParser p(kPtCode, kSlave);
  Bytes many;
  for (int i = 0; i < 30; ++i) many.insert(many.end(), kPtStatus1.begin(), kPtStatus1.end());
  many.insert(many.end(), kPtStatus2.begin(), kPtStatus2.begin() + 30);
  ASSERT_GT(many.size(), ModbusReplyParser::kBufferSize);
  const auto actions = Feed(p, many);
  ASSERT_EQ(actions.size(), 30u);
  for (const ParseAction& a : actions) EXPECT_EQ(a.kind, ParseActionKind::kPollReply);
  EXPECT_EQ(p.HeldCount(), 30u);

  // A frame header that claims the largest byte count a read can ask for
  // waits for 259 bytes at most; what is held never exceeds the buffer.
  ModbusReplyParser q(kPtCode, kSlave);
  AskRead(q, 127);
  Bytes big = {kSlave, 4, 0xFE};
  big.resize(5000, 0x00);
  auto dropped = Feed(q, big);
  ASSERT_GE(dropped.size(), 3u);
  EXPECT_EQ(Describe({dropped[0]}), "drop(crc,1)");
  uint32_t skipped = 0, pops = 0;
  for (size_t i = 1; i < dropped.size(); ++i) {
    if (dropped[i].kind == ParseActionKind::kPopPending) {
      ++pops;
      continue;
    }
    EXPECT_EQ(dropped[i].dropReason, core::DropReason::kNotSlaveAddress);
    skipped += dropped[i].droppedBytes;
  }
  EXPECT_EQ(pops, 1u);
  EXPECT_EQ(skipped, 5000u - 1u);
  EXPECT_EQ(q.HeldCount(), 0u);

  // A device of no family parses nothing and keeps nothing.
  ModbusReplyParser none(0x0337, kSlave);
  EXPECT_EQ(Describe(Feed(none, kPtStatus1)), "drop(nofamily,55)");
  EXPECT_EQ(none.HeldCount(), 0u);
}

TEST(ModbusReplyParser, NoBytesNoPass) {
  ModbusReplyParser p(kPtCode, kSlave);
  EXPECT_TRUE(p.OnReceive(nullptr, 10, true).empty());
  EXPECT_TRUE(p.OnReceive(kPtStatus1.data(), 0, true).empty());
  EXPECT_EQ(p.HeldCount(), 0u);
}

// ---- Line noise --------------------------------------------------------------

struct Family {
  const char* name;
  uint32_t code;
  uint8_t statusBytes;
};
const Family kFamilies[] = {
    {"LED", kLedCode, 38}, {"shaker", kShakerCode, 58}, {"PT", kPtCode, 50}, {"UM", kUmCode, 36}, {"TBX", kTbxCode, 26},
};

// A status reply of the family; seed 3 puts the slave address into the
// first data byte, a false head inside the reply.
Bytes GoodStatus(const Family& f, int seed) {
  Bytes frame = Cat({{kSlave, 4, f.statusBytes}, Pattern(f.statusBytes, seed)});
  AppendModbusCrc(frame);
  return frame;
}

// The register data of every status block taken, in order.
std::vector<Bytes> Polls(const std::vector<ParseAction>& actions) {
  std::vector<Bytes> polls;
  for (const ParseAction& a : actions)
    if (a.kind == ParseActionKind::kPollReply) polls.push_back(a.data);
  return polls;
}

// Each read is one arrival. The good replies (seeds 1 and 2) must both be
// taken, in order, each in the read that completes it, and nothing waits
// behind the last one.
struct NoiseCase {
  const char* what;
  std::vector<Bytes> (*reads)(const Family& f);
  size_t firstReadTakes;  // good replies the first read completes; each later read completes one
};

const NoiseCase kNoiseCases[] = {
    {"noise 03 04 FF before a reply, one read",
     [](const Family& f) {
       return std::vector<Bytes>{Cat({{kSlave, 4, 0xFF}, GoodStatus(f, 1)}), GoodStatus(f, 2)};
     },
     1},
    {"noise 03 04 FE (larger than asked) before a reply",
     [](const Family& f) {
       return std::vector<Bytes>{Cat({{kSlave, 4, 0xFE}, GoodStatus(f, 1)}), GoodStatus(f, 2)};
     },
     1},
    {"noise 03 04 before a reply (its address read as the count)",
     [](const Family& f) {
       return std::vector<Bytes>{Cat({{kSlave, 4}, GoodStatus(f, 1)}), GoodStatus(f, 2)};
     },
     1},
    {"noise 03 06 (a false echo head) before a reply",
     [](const Family& f) {
       return std::vector<Bytes>{Cat({{kSlave, 6}, GoodStatus(f, 1)}), GoodStatus(f, 2)};
     },
     1},
    {"noise alone, then the reply in the next read",
     [](const Family& f) {
       return std::vector<Bytes>{{kSlave, 4, 0xFF}, GoodStatus(f, 1), GoodStatus(f, 2)};
     },
     0},
    {"a reply missing a middle byte, then two good ones",
     [](const Family& f) {
       Bytes cut = GoodStatus(f, 3);
       cut.erase(cut.begin() + 20);
       return std::vector<Bytes>{cut, GoodStatus(f, 1), GoodStatus(f, 2)};
     },
     0},
    {"a reply missing its last byte, then two good ones",
     [](const Family& f) {
       Bytes cut = GoodStatus(f, 4);
       cut.pop_back();
       return std::vector<Bytes>{cut, GoodStatus(f, 1), GoodStatus(f, 2)};
     },
     0},
    {"a reply cut short with a good one behind it in the same read",
     [](const Family& f) {
       const Bytes head = GoodStatus(f, 4);
       return std::vector<Bytes>{Cat({Bytes(head.begin(), head.begin() + 12), GoodStatus(f, 1)}), GoodStatus(f, 2)};
     },
     1},
    {"count bit 0x80 flipped, then two good ones",
     [](const Family& f) {
       return std::vector<Bytes>{FlipCount(GoodStatus(f, 3), 0x80), GoodStatus(f, 1), GoodStatus(f, 2)};
     },
     0},
    {"count bit 0x40 flipped, then two good ones",
     [](const Family& f) {
       return std::vector<Bytes>{FlipCount(GoodStatus(f, 4), 0x40), GoodStatus(f, 1), GoodStatus(f, 2)};
     },
     0},
    {"count bit 0x01 flipped, then two good ones",
     [](const Family& f) {
       return std::vector<Bytes>{FlipCount(GoodStatus(f, 4), 0x01), GoodStatus(f, 1), GoodStatus(f, 2)};
     },
     0},
};

TEST(ModbusReplyParser, LineNoiseCostsNoGoodReply) {
  for (const Family& f : kFamilies) {
    for (const NoiseCase& c : kNoiseCases) {
      SCOPED_TRACE(std::string(f.name) + ": " + c.what);
      ModbusReplyParser p(f.code, kSlave);
      const std::vector<Bytes> reads = c.reads(f);
      std::vector<Bytes> taken;
      for (size_t i = 0; i < reads.size(); ++i) {
        const std::vector<Bytes> polls = Polls(Feed(p, reads[i]));
        taken.insert(taken.end(), polls.begin(), polls.end());
        // A good reply is taken with the read that completes it, not when
        // later bytes push the damaged head out.
        EXPECT_EQ(polls.size(), i == 0 ? c.firstReadTakes : 1u) << "read " << i;
      }
      EXPECT_EQ(taken, (std::vector<Bytes>{Pattern(f.statusBytes, 1), Pattern(f.statusBytes, 2)}));
      EXPECT_EQ(p.HeldCount(), 0u);
    }
  }
}

// A reply's data may hold a whole frame with a good CRC by chance. While the
// reply is still arriving that frame is no reason to give the reply up: it
// is taken whole once its rest is there.
TEST(ModbusReplyParser, FrameInsideAStillArrivingReplyIsNotTaken) {
  const struct {
    const char* what;
    uint32_t code;
    uint8_t count;
    Bytes inside;
  } cases[] = {
      {"an exception inside a PT panel read", kPtCode, 40, kException84},
      {"an echo inside a PT panel read", kPtCode, 40, kEcho6},
      {"an echo inside an LED status block", kLedCode, 38, kEcho16},
      {"a read reply inside a UM status block", kUmCode, 36, kUmRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data = Pattern(c.count, 9);
    std::copy(c.inside.begin(), c.inside.end(), data.begin() + 5);
    Bytes reply = Cat({{kSlave, 4, c.count}, data});
    AppendModbusCrc(reply);
    ModbusReplyParser p(c.code, kSlave);
    AskRead(p, 20);
    AskRead(p, 1);
    const size_t cut = 3 + 5 + c.inside.size() + 2;
    EXPECT_EQ(Describe(Feed(p, Bytes(reply.begin(), reply.begin() + long(cut)))), "");
    const auto actions = Feed(p, Bytes(reply.begin() + long(cut), reply.end()));
    ASSERT_EQ(actions.size(), 1u) << Describe(actions);
    EXPECT_EQ(actions[0].data, data);
    EXPECT_EQ(p.HeldCount(), 0u);
  }
}

// A false head whose frame would reach past everything that came holds the
// good replies behind it until the reply time-out says the line went idle;
// then they are taken, and nothing is held.
TEST(ModbusReplyParser, ReplyTimeoutTakesWhatAHeadHeldBack) {
  ModbusReplyParser led(kLedCode, kSlave);
  EXPECT_EQ(Describe(Feed(led, Cat({{kSlave, 4, 58}, kLedStatus}))), "");
  EXPECT_EQ(Describe(led.OnReplyTimeout(true)), "drop(cut,1) drop(slave,2) poll(19)");
  EXPECT_EQ(led.HeldCount(), 0u);

  ModbusReplyParser pt(kPtCode, kSlave);
  AskRead(pt, 40);
  AskRead(pt, 2);
  EXPECT_EQ(Describe(Feed(pt, Cat({{kSlave, 4, 80}, kPtStatus1, kPtRead}))), "");
  EXPECT_EQ(Describe(pt.OnReplyTimeout(false)), "drop(cut,1) drop(slave,2) poll(25) pop(undeliverable)");
  EXPECT_EQ(pt.HeldCount(), 0u);
}

// A damaged frame is charged once however many false heads lie inside it,
// and false heads inside a damaged status block are its data: none of them
// costs a pending request.
TEST(ModbusReplyParser, DamagedFrameIsChargedOnce) {
  const struct {
    uint32_t code;
    uint8_t statusBytes;
    const char* pops;
  } cases[] = {{kPtCode, 50, ""}, {kTbxCode, 26, ""}, {kUmCode, 36, ""}, {kLedCode, 38, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // False heads of every kind inside the damaged reply.
    Bytes data = {kSlave, 0x41, kSlave, 0x84, 0x01, kSlave, 0x06, 0x00, kSlave, 0x04, 0x02, 0x00};
    data.resize(c.statusBytes, 0x11);
    Bytes bad = Cat({{kSlave, 4, c.statusBytes}, data, {0x00, 0x00}});
    ModbusReplyParser p(c.code, kSlave);
    AskRead(p, 1);
    AskWrite(p, 6);
    std::string pops;
    for (const ParseAction& a : Feed(p, Cat({bad, GoodStatus({"", c.code, c.statusBytes}, 1)}))) {
      if (a.kind == ParseActionKind::kPopPending || a.kind == ParseActionKind::kUmReadFailure) pops += Describe({a});
      EXPECT_NE(a.kind, ParseActionKind::kException);
      EXPECT_NE(a.kind, ParseActionKind::kPanelReply);
    }
    EXPECT_EQ(pops, c.pops);
    EXPECT_EQ(p.HeldCount(), 0u);
  }
}

// The byte counts a reply may carry follow the reads in flight: a panel
// read's reply is taken when no larger than asked, once per read.
TEST(ModbusReplyParser, ReadCountsFollowTheRequestsInFlight) {
  ModbusReplyParser p(kPtCode, kSlave);
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "drop(count,1) drop(slave,8)");  // nothing asked
  AskRead(p, 1);
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "drop(count,1) drop(slave,8)");  // 4 bytes, 2 asked
  AskRead(p, 2);
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "reply(0,4)");
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "drop(count,1) drop(slave,8)");  // that read was answered
  // Up to eight reads wait together, each for its own count ...
  AskRead(p, 2);
  for (int i = 0; i < 7; ++i) AskRead(p, 1);
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "reply(0,4)");
  // ... and with eight waiting the oldest unanswered one gives way.
  for (int i = 0; i < 9; ++i) AskRead(p, 1);
  AskRead(p, 2);
  for (int i = 0; i < 8; ++i) AskRead(p, 1);
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "drop(count,1) drop(slave,8)");
  // A reply answers only the read that asked for exactly its count: an
  // older one that asked for more stays for its own reply, also when the
  // shorter reply has no read of its own.
  ModbusReplyParser q(kPtCode, kSlave);
  AskRead(q, 4);
  AskRead(q, 2);
  Bytes eight = Cat({{kSlave, 4, 8}, Pattern(8, 1)});
  AppendModbusCrc(eight);
  EXPECT_EQ(Describe(Feed(q, kPtRead)), "reply(0,4)");
  EXPECT_EQ(Describe(Feed(q, kPtRead)), "reply(0,4)");
  EXPECT_EQ(Describe(Feed(q, eight)), "reply(0,8)");
  // Another slave's request, a write and the status read ask nothing.
  Bytes other = {5, 4, 0x00, 0x10, 0x00, 0x02};
  p.OnRequestSent(other.data(), other.size());
  Bytes status = {kSlave, 4, 0x03, 0xEB, 0x00, 0x19};
  p.OnRequestSent(status.data(), status.size());
  EXPECT_EQ(Describe(Feed(p, kPtRead)), "drop(count,1) drop(slave,8)");
  p.OnRequestSent(nullptr, 6);
}

// The reply time-out gives up a frame begun and never finished, so that
// the resent poll's reply is not read behind it.
TEST(ModbusReplyParser, ReplyTimeoutClearsAPartialFrame) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (const Bytes& partial : {Bytes{kSlave}, Bytes{kSlave, 0x06, 0x00}, Bytes{kSlave, 0x84}}) {
      ModbusReplyParser p(f.code, kSlave);
      EXPECT_EQ(Describe(Feed(p, partial)), "");
      uint32_t dropped = 0;
      for (const ParseAction& a : p.OnReplyTimeout(true)) {
        EXPECT_EQ(a.kind, ParseActionKind::kDropped);
        dropped += a.droppedBytes;
      }
      EXPECT_EQ(dropped, partial.size());
      EXPECT_EQ(p.HeldCount(), 0u);
      const auto actions = Feed(p, GoodStatus(f, 1));
      EXPECT_EQ(Describe(actions), "poll(" + std::to_string(f.statusBytes / 2) + ")");
    }
    ModbusReplyParser idle(f.code, kSlave);
    EXPECT_TRUE(idle.OnReplyTimeout(true).empty());
  }
}

}  // namespace
