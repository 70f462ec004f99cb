#include <gtest/gtest.h>

#include <string>

#include "ymodem/launcher_rx.h"

using core::LauncherEvent;
using core::LauncherRx;
using Events = std::vector<LauncherEvent>;
using Bytes = std::vector<uint8_t>;

namespace {

Events Feed(LauncherRx& rx, const Bytes& bytes, int port = 5) {
  return rx.OnSerialData(port, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Bytes kEcho = core::BuildUpdateModeWrite(5);

}  // namespace

TEST(LauncherRx, GuardWriteFrame) {
  EXPECT_EQ(core::BuildUpdateModeWrite(5, 0x5A5A), (Bytes{0x05, 0x06, 0x05, 0x38, 0x5A, 0x5A, 0xB3, 0xD4}));
  EXPECT_EQ(core::kFwUpdateGuard, 0x5A5A);
}

// The echo wait: deliveries in order, and whether launcher mode came on.
TEST(LauncherRx, EchoWait) {
  Bytes otherValue = core::BuildUpdateModeWrite(5, 0x1234);
  Bytes badCrc = kEcho;
  badCrc[7] ^= 0xFF;
  // A function-6 echo of another register carrying the guard value.
  Bytes otherRegister = {0x05, 0x06, 0x05, 0x39, 0x5A, 0x5A, 0xE2, 0x14};
  Bytes poll = {0x05, 0x04, 0x02, 0x00, 0x01, 0x00, 0x00};
  struct Case {
    const char* what;
    std::vector<Bytes> deliveries;
    bool launcher;
  };
  const Case cases[] = {
      {"whole echo", {kEcho}, true},
      {"echo in two pieces", {Bytes(kEcho.begin(), kEcho.begin() + 3), Bytes(kEcho.begin() + 3, kEcho.end())}, true},
      {"echo byte by byte",
       {Bytes{kEcho[0]}, Bytes{kEcho[1]}, Bytes{kEcho[2]}, Bytes{kEcho[3]}, Bytes{kEcho[4]}, Bytes{kEcho[5]},
        Bytes{kEcho[6]}, Bytes{kEcho[7]}},
       true},
      {"another value", {otherValue}, false},
      {"another register", {otherRegister}, false},
      {"bad CRC, then the echo", {Concat({badCrc, kEcho})}, true},
      {"noise before the echo", {Concat({Bytes{0xFF, 0x00, 0x11}, kEcho})}, true},
      {"exception 0x84 drops 5, echo behind it", {Concat({Bytes{0x05, 0x84, 0x02, 0xC2, 0xC1}, kEcho})}, true},
      {"function 5 frame taken out, echo behind it",
       {Concat({Bytes{0x05, 0x05, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00}, kEcho})},
       true},
      {"a poll reply empties the buffer", {Concat({poll, kEcho})}, false},
      {"echo of another slave", {core::BuildUpdateModeWrite(6)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRx rx(5);
    Events all;
    for (const Bytes& d : c.deliveries) {
      const Events e = Feed(rx, d);
      all.insert(all.end(), e.begin(), e.end());
    }
    EXPECT_EQ(rx.LauncherMode(), c.launcher);
    EXPECT_EQ(all, c.launcher ? Events{LauncherEvent::kEchoAccepted} : Events{});
  }
}

TEST(LauncherRx, OnlyItsOwnPort) {
  LauncherRx rx(5);
  EXPECT_TRUE(Feed(rx, kEcho, 6).empty());
  EXPECT_EQ(rx.Buffered(), 0u);
  EXPECT_FALSE(rx.LauncherMode());
  EXPECT_EQ(Feed(rx, kEcho, 5), Events{LauncherEvent::kEchoAccepted});
}

TEST(LauncherRx, LauncherReplies) {
  const Bytes ack = {0x02, 0x06, '0', 0x03};
  const Bytes nak = {0x02, 0x07, 0x00, 0x03};
  struct Case {
    const char* what;
    std::vector<Bytes> deliveries;
    Events events;
  };
  const Case cases[] = {
      {"ack", {ack}, {LauncherEvent::kAck}},
      {"nak", {nak}, {LauncherEvent::kNak}},
      {"ack in pieces", {Bytes{0x02, 0x06}, Bytes{'0', 0x03}}, {LauncherEvent::kAck}},
      {"noise, then nak and ack",
       {Concat({Bytes{0x55, 0x02, 0x09}, nak, ack})},
       {LauncherEvent::kNak, LauncherEvent::kAck}},
      {"unknown reply", {Bytes{0x02, 0x06, '1', 0x03}}, {}},
      {"02 without 03 at [3] is resynchronised", {Bytes{0x02, 0x02, 0x06, '0', 0x03}}, {LauncherEvent::kAck}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRx rx(5);
    ASSERT_EQ(Feed(rx, kEcho), Events{LauncherEvent::kEchoAccepted});
    Events all;
    for (const Bytes& d : c.deliveries) {
      const Events e = Feed(rx, d);
      all.insert(all.end(), e.begin(), e.end());
    }
    EXPECT_EQ(all, c.events);
  }
}

// Three deliveries that start with 'C' are counted; the fourth starts the
// transfer, after which nothing more is taken until it ends.
TEST(LauncherRx, FourthCStartsTransfer) {
  LauncherRx rx(5);
  Feed(rx, kEcho);
  for (uint32_t i = 1; i <= 3; ++i) {
    EXPECT_TRUE(Feed(rx, Bytes{'C'}).empty());
    EXPECT_EQ(rx.StartDeliveries(), i);
  }
  EXPECT_EQ(Feed(rx, Bytes{'C', 'C'}), Events{LauncherEvent::kStartTransfer});
  EXPECT_TRUE(rx.TransferPending());
  EXPECT_TRUE(Feed(rx, Bytes{0x02, 0x06, '0', 0x03}).empty());
  rx.TransferEnded();
  EXPECT_FALSE(rx.TransferPending());
  EXPECT_EQ(rx.StartDeliveries(), 0u);
  EXPECT_EQ(Feed(rx, Bytes{0x02, 0x06, '0', 0x03}), Events{LauncherEvent::kAck});
}

TEST(LauncherRx, BufferIsBounded) {
  LauncherRx rx(5);
  Feed(rx, kEcho);
  // 02 and 1500 bytes of no 0x03 at [3]: at most 1024 bytes are ever kept.
  Bytes flood(1500, 0x02);
  Feed(rx, flood);
  EXPECT_LE(rx.Buffered(), LauncherRx::kBufferSize);
  for (int i = 0; i < 3; ++i) Feed(rx, Bytes(700, 0x02));
  EXPECT_LE(rx.Buffered(), LauncherRx::kBufferSize);
  EXPECT_EQ(Feed(rx, Bytes{0x06, '0', 0x03}).size(), 1u);
}
