// Panel replies through the reply parser and the dialog's pending requests,
// as the document drives them: a stray byte or a false head on the line
// costs no good reply, on any slave address, and a reply held back behind a
// false head still reaches the request it answers.
//
// The slave address is the COM port's number, and a stray address byte
// before a reply reads as a head whose function is the address: on slave 6
// a write echo head, on 16 a block-write echo head, on 4 a 4-byte read head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "crc/crc.h"
#include "device/modbus_parser.h"
#include "panels/panel_reply_route.h"
#include "panels/pending_requests.h"

using namespace core;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kBaud = 9600;

Bytes WithCrc(Bytes b) {
  AppendModbusCrc(b);
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A device window's line with one family dialog: requests written at given
// times, bytes read at given times, every panel action carried out on the
// dialog's requests.
class PanelLine {
public:
  PanelLine(uint32_t model, uint8_t slave) : m_parser(model, slave), m_slave(slave) {}

  void Write(const PanelRequest& r, uint32_t at) {
    m_pending.Append(r);
    m_pending.Settle(true, FrameFate::kQueued);
    Bytes frame = {m_slave, r.function, 0, 0, 0, 0};
    PutU16BE(frame.data() + 2, r.reg);
    PutU16BE(frame.data() + 4, r.word);
    frame = WithCrc(frame);
    m_parser.OnRequestSent(frame.data(), frame.size());
    m_pending.OnWritten(frame.data(), frame.size(), at, kBaud);
  }
  void Receive(const Bytes& bytes, uint32_t at) { Route(m_parser.OnReceive(bytes.data(), bytes.size(), true, at)); }
  // The line went quiet with bytes held.
  void Idle() { Route(m_parser.OnReplyTimeout(true)); }

  Bytes Reply(const PanelRequest& r, uint8_t fill) const {
    if (r.function == 4) {
      Bytes f = {m_slave, 4, static_cast<uint8_t>(2 * r.word)};
      f.resize(3 + 2 * r.word, fill);
      return WithCrc(f);
    }
    Bytes f = {m_slave, r.function, 0, 0, 0, 0};
    PutU16BE(f.data() + 2, r.reg);
    PutU16BE(f.data() + 4, r.word);
    return WithCrc(f);
  }
  Bytes Status(uint8_t fill) const {
    const uint8_t n = StatusBlockBytes(m_parser.Family());
    Bytes f = {m_slave, 4, n};
    f.resize(3 + n, fill);
    return WithCrc(f);
  }

  // What reached the dialog, in order: "kind" per reply handed on,
  // "status" per status block, "restart" per UM read started over.
  const std::vector<std::string>& Seen() const { return m_seen; }
  const PendingRequests& Pending() const { return m_pending; }

private:
  void Route(const std::vector<ParseAction>& actions) {
    for (const ParseAction& a : actions) {
      if (a.kind == ParseActionKind::kPollReply) m_seen.push_back("status");
      const PanelRoute r = RoutePanelAction(a, m_pending);
      if (r.what == PanelRoute::Do::kDeliver) m_seen.push_back(std::to_string(r.kind));
      if (r.what == PanelRoute::Do::kRestartUmRead) m_seen.push_back("restart");
    }
  }

  ModbusReplyParser m_parser;
  PendingRequests m_pending;
  uint8_t m_slave;
  std::vector<std::string> m_seen;
};

// PT timer window: ON and OFF time reads (same shape) and the switch write;
// a block write of the ON time; UM and TBX reads and writes.
const PanelRequest kOnRead = PanelRequest::Read(4, 994, 2);
const PanelRequest kOffRead = PanelRequest::Read(6, 996, 2);
const PanelRequest kSwitch = PanelRequest::WriteRegister(3, 998, 1);
const PanelRequest kOnTimeWrite = PanelRequest::WriteRegisters(3, 994, 2);
const PanelRequest kUmSettingsRead = PanelRequest::Read(6, 100, 2);  // a kind whose damage restarts the read
const PanelRequest kUmWrite = PanelRequest::WriteRegister(5, 120, 7);
const PanelRequest kTbxRead = PanelRequest::Read(3, 40, 2);

TEST(PanelReplies, AStrayAddressByteCostsNoPanelReply) {
  const struct {
    const char* what;
    uint32_t model;
    uint8_t slave;
    PanelRequest request;
  } cases[] = {
      {"PT slave 6, read", 0x1101, 6, kOnRead},
      {"PT slave 6, write echo", 0x1101, 6, kSwitch},
      {"PT slave 16, read", 0x2201, 16, kOnRead},
      {"PT slave 16, block-write echo", 0x2201, 16, kOnTimeWrite},
      {"PT slave 4, read", 0x2201, 4, kOnRead},
      {"UM slave 4, read", 0x1601, 4, kUmSettingsRead},
      {"UM slave 6, write echo", 0x1601, 6, kUmWrite},
      {"TBX slave 6, read", 0xA120, 6, kTbxRead},
      {"PT slave 3, read", 0x1101, 3, kOnRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PanelLine line(c.model, c.slave);
    line.Write(c.request, 0);
    // A second request of the same shape waits behind: the reply is still
    // the first one's.
    line.Write(c.request, 20);
    line.Receive(Cat({{c.slave}, line.Reply(c.request, 0x21)}), 40);
    line.Receive(line.Status(0x33), 60);
    EXPECT_EQ(line.Seen(), (std::vector<std::string>{std::to_string(c.request.kind), "status"}));
    EXPECT_EQ(line.Pending().Size(), 1u);
  }
}

TEST(PanelReplies, AFalseHeadHoldsAReplyButLosesItNot) {
  // 03 04 32: a status block's count. The ON reply waits inside the 55
  // bytes the false head claims; the OFF read (of the same shape) goes out
  // meanwhile. Freed by the next status block or by the line's quiet, the
  // reply is still the ON read's: it came before the OFF read went out.
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "freed by the quiet" : "freed by the next status block");
    PanelLine line(0x1101, 3);
    line.Write(kOnRead, 0);
    line.Receive(Cat({{3, 4, 50}, line.Reply(kOnRead, 0x21)}), 40);
    EXPECT_EQ(line.Seen(), std::vector<std::string>{});
    line.Write(kOffRead, 500);
    if (quiet) line.Idle();
    line.Receive(line.Status(0x33), 1000);
    line.Receive(line.Reply(kOffRead, 0x22), 1040);
    EXPECT_EQ(line.Seen(), (std::vector<std::string>{"4", "status", "6"}));
    EXPECT_TRUE(line.Pending().Empty());
  }
  // 06 04 04 on slave 6: a 4-byte read head ahead of the ON reply.
  PanelLine six(0x1101, 6);
  six.Write(kOnRead, 0);
  six.Receive(Cat({{6, 4, 4}, six.Reply(kOnRead, 0x21)}), 40);
  six.Receive(six.Status(0x33), 200);
  EXPECT_EQ(six.Seen(), (std::vector<std::string>{"4", "status"}));
}

TEST(PanelReplies, ADamagedReplyStillCostsItsOwnRequest) {
  // The ON reply comes damaged and the OFF read goes out at once: the next
  // reply of that shape is the OFF read's, inside the ON read's reply time.
  PanelLine pt(0x1101, 3);
  pt.Write(kOnRead, 0);
  Bytes damaged = pt.Reply(kOnRead, 0x21);
  damaged[4] ^= 0x10;
  pt.Receive(damaged, 30);
  pt.Write(kOffRead, 60);
  pt.Receive(pt.Reply(kOffRead, 0x22), 90);
  EXPECT_EQ(pt.Seen(), (std::vector<std::string>{"6"}));

  // A damaged UM settings read starts that read over; what was written
  // stays for its own reply.
  PanelLine um(0x1601, 4);
  um.Write(kUmWrite, 0);
  um.Write(kUmSettingsRead, 10);
  damaged = um.Reply(kUmSettingsRead, 0x21);
  damaged[5] ^= 0x01;
  um.Receive(damaged, 40);
  um.Receive(um.Reply(kUmWrite, 0), 60);
  EXPECT_EQ(um.Seen(), (std::vector<std::string>{"restart", "5"}));
}

TEST(PanelReplies, AReplyDelayedByAFloodIsReadAgainstItsOwnRequest) {
  // 2000 bytes of false heads of the ON read's very shape, their CRCs bad,
  // before the ON reply: 2.3 s of line time, past its reply time.
  PanelLine line(0x1101, 3);
  line.Write(kOnRead, 0);
  line.Write(kSwitch, 0);
  Bytes flood;
  while (flood.size() < 2000) {
    const Bytes head = {3, 4, 4, 0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0x00, 3, 6, 0x03};
    flood.insert(flood.end(), head.begin(), head.end());
  }
  for (size_t at = 0; at < flood.size(); at += 100) {
    line.Receive(Bytes(flood.begin() + long(at), flood.begin() + long(std::min(flood.size(), at + 100))),
                 static_cast<uint32_t>(at * 11 * 1000 / kBaud));
  }
  line.Receive(line.Reply(kOnRead, 0x21), 2400);
  line.Receive(line.Reply(kSwitch, 0), 2420);
  EXPECT_EQ(line.Seen(), (std::vector<std::string>{"4", "3"}));
}

}  // namespace
