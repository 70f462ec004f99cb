// The Modbus reply parser against any bytes in any pieces, for every family.
//
// Input: family choice, the reads the device was asked for, then pieces
// (a length byte and that many bytes each) as the port delivers them.
// Invariants beyond no crash:
// - every byte given is accounted for: taken in a frame, dropped, or held;
// - after a pass at most one unfinished frame is held (fewer than 260
//   bytes), and it starts with the slave address;
// - a status block carries the family's byte count, a panel read an even
//   count no larger than a read asked for;
// - whatever came before, after the reply time-out a good status reply is
//   taken at once, whole.
#include <cstdint>
#include <vector>

#include "crc/crc.h"
#include "device/modbus_parser.h"
#include "fuzz_support.h"

namespace {

constexpr uint8_t kSlave = 3;
constexpr uint32_t kCodes[] = {0x0401, 0x0601, 0x1101, 0x2301, 0x1601, 0xA120, 0x0337};

size_t BytesOf(const core::ParseAction& a) {
  switch (a.kind) {
    case core::ParseActionKind::kPollReply: return a.data.size() + 5;
    case core::ParseActionKind::kPanelReply: return a.form == core::ReplyForm::kRead ? a.size + 5 : 8;
    case core::ParseActionKind::kException: return 5;
    case core::ParseActionKind::kDropped:
    case core::ParseActionKind::kPopPending: return a.droppedBytes;  // an undeliverable reply's bytes
    case core::ParseActionKind::kUmReadFailure: break;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint32_t code = kCodes[in.U8() % (sizeof kCodes / sizeof kCodes[0])];
  core::ModbusReplyParser parser(code, kSlave);
  const core::LinkFamily family = core::LinkFamilyOf(code);
  const uint8_t status = core::StatusBlockBytes(family);

  uint32_t largestAsk = 0;
  const uint8_t asks = in.U8() % 6;
  for (uint8_t i = 0; i < asks; ++i) {
    const uint16_t registers = in.U8() % 130;
    const uint8_t request[6] = {kSlave, 4, 0, 0x10, 0, static_cast<uint8_t>(registers)};
    parser.OnRequestSent(request, sizeof request);
    if (registers * 2u > largestAsk) largestAsk = registers * 2u;
  }

  size_t given = 0, accounted = 0;
  while (!in.Empty()) {
    const bool deliverable = in.U8() & 1;
    const std::vector<uint8_t> piece = in.Bytes(in.U8());
    given += piece.size();
    for (const core::ParseAction& a : parser.OnReceive(piece.data(), piece.size(), deliverable)) {
      accounted += BytesOf(a);
      if (a.kind == core::ParseActionKind::kPollReply) {
        const bool ledBranch = family == core::LinkFamily::kLed || family == core::LinkFamily::kShaker;
        fuzz::Check(ledBranch ? (a.data.size() == 38 || a.data.size() == 58) : a.data.size() == status,
                    "status block of the family's size");
        fuzz::Check(a.registers * 2u == a.data.size(), "registers match the data");
      }
      if (a.kind == core::ParseActionKind::kPanelReply && a.form == core::ReplyForm::kRead) {
        fuzz::Check(a.size % 2 == 0 && a.size <= largestAsk && a.data.size() == a.size, "panel read as asked");
      }
    }
    fuzz::Check(parser.HeldCount() < 260, "at most one unfinished frame held");
    fuzz::Check(parser.HeldCount() == 0 || parser.Held()[0] == kSlave, "held bytes start at the slave address");
    fuzz::Check(accounted + parser.HeldCount() == given, "every byte taken, dropped or held");
  }

  if (family == core::LinkFamily::kNone) return 0;
  parser.OnReplyTimeout();
  fuzz::Check(parser.HeldCount() == 0, "the time-out clears what is held");
  std::vector<uint8_t> good = {kSlave, 4, status};
  for (uint8_t i = 0; i < status; ++i) good.push_back(static_cast<uint8_t>(i * 13 + 5));
  AppendModbusCrc(good);
  const auto actions = parser.OnReceive(good.data(), good.size(), true);
  fuzz::Check(actions.size() == 1 && actions[0].kind == core::ParseActionKind::kPollReply &&
                  actions[0].data == std::vector<uint8_t>(good.begin() + 3, good.end() - 2),
              "a good reply after the time-out is taken whole");
  return 0;
}
