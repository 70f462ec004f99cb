// The Modbus reply parser against any bytes in any pieces, for every family,
// and against a device's line with faults chosen by the fuzzer.
//
// The first byte chooses. Even: raw bytes. Input: family choice, the reads
// the device was asked for, then pieces (a length byte and that many bytes
// each) as the port delivers them. Invariants beyond no crash:
// - every byte given is accounted for: taken in a frame, dropped, or held;
// - after a pass at most one unfinished frame is held (fewer than 260
//   bytes), and it starts with the slave address;
// - a status block carries the family's byte count, a panel read an even
//   count no larger than a read asked for;
// - whatever came before, after the reply time-out a good status reply is
//   taken at once, whole.
// Odd: the line of the stress test (tests/native/modbus_line.h), every
// choice in it (family, slave address, requests, register data, faults,
// read sizes) taken from the input. Invariant: no good reply that the
// faults left whole on the line is lost, and the panel replies handed out
// are the untouched ones in the order sent, apart from what a frame whose
// CRC held by chance explains; and at the dialog's pending requests, every
// untouched panel reply reaches its own request, apart from what such a
// frame or two waiting requests of its shape explain.
#include <cstdint>
#include <vector>

#include "crc/crc.h"
#include "device/modbus_parser.h"
#include "fuzz_support.h"
#include "modbus_line.h"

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

// The line's choices from the fuzzer's bytes; 0 once they run out.
class FuzzSource : public line::Source {
public:
  explicit FuzzSource(fuzz::Input& in) : m_in(in) {}
  uint32_t Below(uint32_t n) override {
    if (n <= 1) return 0;
    return (n <= 256 ? m_in.U8() : m_in.U16()) % n;
  }

private:
  fuzz::Input& m_in;
};

void FuzzLine(fuzz::Input& in) {
  FuzzSource source(in);
  const uint32_t code = line::kFamilyCodes[source.Below(std::size(line::kFamilyCodes))];
  const uint8_t slave = line::kSlaves[source.Below(std::size(line::kSlaves))];
  line::Device device(code, slave, source);
  for (int round = 0; round < 64 && !in.Empty(); ++round) device.Round();
  const line::Tally t = device.Finish();
  fuzz::Check(device.Parser().HeldCount() == 0, "nothing held once the line is idle");
  fuzz::Check(t.lost == 0, "no untouched good reply lost");
  fuzz::Check(t.misreadUnexplained == 0, "panel replies handed out in the order sent");
  fuzz::Check(t.panelLostUnexplained == 0 && t.panelMisreadUnexplained == 0,
              "every untouched panel reply reaches its own request");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  if (in.U8() & 1) {
    FuzzLine(in);
    return 0;
  }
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
  for (const core::ParseAction& a : parser.OnReplyTimeout(true)) accounted += BytesOf(a);
  fuzz::Check(parser.HeldCount() == 0, "the time-out leaves nothing held");
  fuzz::Check(accounted == given, "every byte taken or dropped once the line is idle");
  std::vector<uint8_t> good = {kSlave, 4, status};
  for (uint8_t i = 0; i < status; ++i) good.push_back(static_cast<uint8_t>(i * 13 + 5));
  AppendModbusCrc(good);
  const auto actions = parser.OnReceive(good.data(), good.size(), true);
  fuzz::Check(actions.size() == 1 && actions[0].kind == core::ParseActionKind::kPollReply &&
                  actions[0].data == std::vector<uint8_t>(good.begin() + 3, good.end() - 2),
              "a good reply after the time-out is taken whole");
  return 0;
}
