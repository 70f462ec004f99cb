// Equipment detection: the whole step sequence against a fake port, fake
// timers on a fake clock and scripted devices. Expected Modbus frames carry
// CRCs computed with pymodbus; legacy checksums were summed by hand and in
// Python.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crc/crc.h"
#include "detect/detection.h"

namespace {

using Bytes = std::vector<uint8_t>;
using core::DetectionMode;
using core::DetectionResult;
using core::EquipmentDetection;
using core::ModelScan;

// ---- Frames -----------------------------------------------------------------

// Requests of COM1 (slave 1).
const Bytes kAsk0F9F = {0x01, 0x04, 0x0F, 0x9F, 0x00, 0x01, 0x02, 0xF0};
const Bytes kAsk0001 = {0x01, 0x04, 0x00, 0x01, 0x00, 0x01, 0x60, 0x0A};
const Bytes kLegacyQuery = {0x01, 0xAA, 0x00, 0xAA, 0x04, 0x00, 0x00, 0x30, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x88};
const Bytes kLegacyAnswer = {0x01, 0xAA, 0x00, 0xAA, 0x01, 0x00, 0x00, 0x01, 0xFF, 0x02, 0x56};

// Replies of slave 1.
const Bytes kModel0500 = {0x01, 0x04, 0x02, 0x05, 0x00, 0xBA, 0x60};
const Bytes kModelA120 = {0x01, 0x04, 0x02, 0xA1, 0x20, 0xC1, 0x78};
const Bytes kModel0400 = {0x01, 0x04, 0x02, 0x04, 0x00, 0xBB, 0xF0};  // not in the catalogue
const Bytes kException02 = {0x01, 0x84, 0x02, 0xC2, 0xC1};
const Bytes kHoldingReply = {0x01, 0x03, 0x02, 0x05, 0x00, 0xBB, 0x14};  // right CRC, wrong function

Bytes BadCrc(Bytes frame) {
  frame.back() ^= 0x01;
  return frame;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A 54-byte device frame (44 data bytes, zero but for the index at offset 20).
Bytes DeviceFrame(uint8_t page, uint8_t index, uint16_t checksum) {
  Bytes f = {0x00, 0xAA, 0x01, 0xAA, 44, 0x00, 0x00, page};
  f.resize(52, 0);
  f[20] = index;
  f.push_back(static_cast<uint8_t>(checksum >> 8));
  f.push_back(static_cast<uint8_t>(checksum));
  return f;
}
const Bytes kPage1Index148 = DeviceFrame('1', 148, 0x0246);
const Bytes kPage1Index4 = DeviceFrame('1', 4, 0x01B6);  // 4 is not an old model
const Bytes kPage2 = DeviceFrame('2', 0, 0x01B3);
const Bytes kPage3 = DeviceFrame('3', 0, 0x01B4);

bool IsModbusRead(const Bytes& f, uint16_t reg) {
  return f.size() == 8 && f[1] == 0x04 && f[2] == (reg >> 8) && f[3] == (reg & 0xFF);
}
bool IsLegacyQuery(const Bytes& f) { return f.size() == 14 && f[0] == 0x01 && f[1] == 0xAA; }
bool IsLegacyAnswer(const Bytes& f) { return f.size() == 11 && f[0] == 0x01 && f[1] == 0xAA; }

// ---- The fake world -----------------------------------------------------------

struct Written {
  int port;
  Bytes bytes;
  int baud;  // the speed the port was open at, 0 when closed
  uint32_t at;
};

struct Opened {
  int port, baud, byteSize, parity, stopBits;
  uint32_t at;
};

struct Ended {
  bool found;
  DetectionResult result;
  uint32_t at;
};

// Answers a frame the computer wrote with zero or more reads (chunks), each
// delivered as one hand-over from the reader.
using Device = std::function<std::vector<Bytes>(const Bytes& written)>;

class Rig : public core::IDetectionPort, public core::IDetectionTimers, public core::IDetectionHost {
public:
  explicit Rig(int port = 1, DetectionMode mode = DetectionMode::kPortArrival) : m_port(port), m_mode(mode) {}

  void Create() {
    det = std::make_unique<EquipmentDetection>(m_port, m_mode, *this, *this, *this);
    det->Start();
  }

  // Runs the clock to t, firing timers and deliveries in time order.
  void RunUntil(uint32_t t) {
    for (;;) {
      uint32_t next = UINT32_MAX;
      int timer = -1;
      for (const auto& [id, tm] : timers) {
        if (tm.due < next) {
          next = tm.due;
          timer = id;
        }
      }
      const bool delivery = !deliveries.empty() && deliveries.begin()->first <= next;
      if (delivery) next = deliveries.begin()->first;
      if (next > t) break;
      now = next;
      if (delivery) {
        const Bytes bytes = deliveries.begin()->second;
        deliveries.erase(deliveries.begin());
        if (IsPortOpen(m_openPort)) det->OnDataReceived(bytes.data(), static_cast<int>(bytes.size()));
      } else {
        timers[timer].due += timers[timer].period;  // periodic, like a window timer
        det->OnTimer(timer);
      }
    }
    now = t;
  }
  void RunToEnd() { RunUntil(30000); }

  std::vector<Bytes> WrittenFrames() const {
    std::vector<Bytes> all;
    for (const Written& w : writes) all.push_back(w.bytes);
    return all;
  }

  // IDetectionPort
  bool IsPortOpen(int port) override { return port != 0 && port == m_openPort; }
  int OpenPort(int port, int baud, int byteSize, int parity, int stopBits) override {
    opens.push_back({port, baud, byteSize, parity, stopBits, now});
    EXPECT_TRUE(port >= 1 && port <= 260) << port;
    if (openFails) return 0;
    m_openPort = port;
    m_baud = baud;
    return port;
  }
  void ClosePort(int port) override {
    EXPECT_TRUE(port >= 1 && port <= 260) << port;
    closes.push_back(port);
    if (port == m_openPort) m_openPort = 0;
    m_baud = 0;
  }
  bool WritePort(int port, const uint8_t* bytes, size_t count) override {
    EXPECT_TRUE(port >= 1 && port <= 260) << port;
    const Bytes frame(bytes, bytes + count);
    writes.push_back({port, frame, IsPortOpen(port) ? m_baud : 0, now});
    if (!IsPortOpen(port)) return false;
    if (device) {
      uint32_t delay = 20;
      for (const Bytes& chunk : device(frame)) {
        deliveries.emplace(now + delay, chunk);
        delay += 15;
      }
    }
    return true;
  }
  void MakeModbusPacket(const uint8_t* request, int frameLength) override {
    Bytes frame(request, request + frameLength - 2);
    AppendModbusCrc(frame);
    det->OnModbusPacket(frame.data(), frameLength);  // a sent message: during the call
  }

  // IDetectionTimers
  void StartTimer(int id, uint32_t periodMs) override { timers[id] = {now + periodMs, periodMs}; }
  void StopTimer(int id) override { timers.erase(id); }

  // IDetectionHost
  void ShowDetectionWindow() override { shows.push_back(now); }
  void RedrawStatusText() override { texts.push_back(det->StatusText()); }
  void OnDetectionEnd(const DetectionResult* result) override {
    ends.push_back({result != nullptr, result ? *result : DetectionResult{}, now});
  }

  // Opens the port as the Connection dialog would, at the user's speed.
  void PreOpen(int baud) {
    m_openPort = m_port;
    m_baud = baud;
  }
  int OpenPortNumber() const { return m_openPort; }
  int Baud() const { return m_baud; }

  std::unique_ptr<EquipmentDetection> det;
  Device device;
  bool openFails = false;
  uint32_t now = 0;
  struct Timer {
    uint32_t due, period;
  };
  std::map<int, Timer> timers;
  std::multimap<uint32_t, Bytes> deliveries;
  std::vector<Opened> opens;
  std::vector<int> closes;
  std::vector<Written> writes;
  std::vector<uint32_t> shows;
  std::vector<std::wstring> texts;
  std::vector<Ended> ends;

private:
  int m_port;
  DetectionMode m_mode;
  int m_openPort = 0;
  int m_baud = 0;
};

// A current-generation device: what it sends back for a read of 0x0F9F and
// for a read of 0x0001 (each a list of reads; empty: silence).
Device ModbusDevice(std::vector<Bytes> at0F9F, std::vector<Bytes> at0001) {
  return [=](const Bytes& w) -> std::vector<Bytes> {
    if (IsModbusRead(w, 0x0F9F)) return at0F9F;
    if (IsModbusRead(w, 0x0001)) return at0001;
    return {};
  };
}

// An old-generation device: the query brings page '1', each answer the next
// page, up to the last one.
Device LegacyDevice(std::vector<Bytes> pages) {
  auto next = std::make_shared<size_t>(0);
  return [=](const Bytes& w) -> std::vector<Bytes> {
    if (IsLegacyQuery(w))
      *next = 0;
    else if (!IsLegacyAnswer(w))
      return {};
    if (*next >= pages.size()) return {};
    return {pages[(*next)++]};
  };
}

// ---- The sequence ---------------------------------------------------------------

TEST(Detection, FindsACurrentModelAt0F9FAndLeavesThePortOpen) {
  Rig rig;
  rig.device = ModbusDevice({kModel0500}, {});
  rig.Create();
  ASSERT_EQ(1u, rig.opens.size());
  EXPECT_EQ(1, rig.opens[0].port);
  EXPECT_EQ(9600, rig.opens[0].baud);
  EXPECT_EQ(8, rig.opens[0].byteSize);
  EXPECT_EQ(0, rig.opens[0].parity);
  EXPECT_EQ(0, rig.opens[0].stopBits);
  EXPECT_TRUE(rig.shows.empty());  // hidden until the first tick

  rig.RunToEnd();
  EXPECT_EQ(std::vector<uint32_t>{700}, rig.shows);
  ASSERT_EQ(1u, rig.writes.size());
  EXPECT_EQ(kAsk0F9F, rig.writes[0].bytes);
  EXPECT_EQ(2100u, rig.writes[0].at);
  EXPECT_EQ(9600, rig.writes[0].baud);
  // The complete text shows for one tick (2800), the outcome follows 1 s later.
  const std::vector<std::wstring> texts = {L">> USB device detection.", L">> USB device detection..",
                                           L">> USB device detection...", L">> Check the model of complete"};
  EXPECT_EQ(texts, rig.texts);
  ASSERT_EQ(1u, rig.ends.size());
  EXPECT_TRUE(rig.ends[0].found);
  EXPECT_EQ(3800u, rig.ends[0].at);
  EXPECT_EQ(1, rig.ends[0].result.generation);
  EXPECT_EQ(0, rig.ends[0].result.mode);
  EXPECT_EQ(1, rig.ends[0].result.port);
  EXPECT_EQ(0x0500u, rig.ends[0].result.model);
  EXPECT_TRUE(rig.closes.empty());
  EXPECT_EQ(1, rig.OpenPortNumber());
  EXPECT_EQ(9600, rig.Baud());
  EXPECT_TRUE(rig.timers.empty());
}

// What the device does to the two Modbus queries, and how detection ends.
TEST(Detection, ModbusAnswersAndFaults) {
  struct Case {
    const char* name;
    std::vector<Bytes> at0F9F, at0001;
    bool found;
    uint32_t model;
    size_t modbusQueries;
  };
  const Case cases[] = {
      {"exception, then the code at 0x0001", {kException02}, {kModelA120}, true, 0xA120, 2},
      {"silence, then the code at 0x0001", {}, {kModel0500}, true, 0x0500, 2},
      {"bad CRC is no answer", {BadCrc(kModel0500)}, {kModel0500}, true, 0x0500, 2},
      {"bad CRC on an exception", {BadCrc(kException02)}, {kModel0500}, true, 0x0500, 2},
      {"another function is no answer", {kHoldingReply}, {kModel0500}, true, 0x0500, 2},
      // A code the catalogue does not know ends at once: no further query.
      {"unknown code", {kModel0400}, {kModel0500}, false, 0, 1},
      {"unknown code on the second query", {}, {kModel0400}, false, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.device = ModbusDevice(c.at0F9F, c.at0001);
    rig.Create();
    rig.RunToEnd();
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_EQ(c.found, rig.ends[0].found);
    std::vector<Bytes> expected = {kAsk0F9F, kAsk0001};
    expected.resize(c.modbusQueries);
    EXPECT_EQ(expected, rig.WrittenFrames());  // never the legacy query
    if (c.found) {
      EXPECT_EQ(1, rig.ends[0].result.generation);
      EXPECT_EQ(c.model, rig.ends[0].result.model);
      EXPECT_TRUE(rig.closes.empty());
      EXPECT_EQ(1, rig.OpenPortNumber());
    } else {
      EXPECT_EQ(L">> Unknown USB Device", rig.texts.back());
      EXPECT_EQ(std::vector<int>{1}, rig.closes);
      EXPECT_EQ(0, rig.OpenPortNumber());
      // One tick shows the text, the outcome comes 1 s after it.
      EXPECT_EQ(rig.writes.back().at + 700 + 1000, rig.ends[0].at);
    }
  }
}

TEST(Detection, SilentPortGetsThreeQueriesTheLastAt19200) {
  Rig rig;
  rig.Create();
  rig.RunToEnd();
  ASSERT_EQ(3u, rig.writes.size());
  EXPECT_EQ(kAsk0F9F, rig.writes[0].bytes);
  EXPECT_EQ(kAsk0001, rig.writes[1].bytes);
  EXPECT_EQ(kLegacyQuery, rig.writes[2].bytes);
  EXPECT_EQ(2100u, rig.writes[0].at);
  EXPECT_EQ(4200u, rig.writes[1].at);
  EXPECT_EQ(6300u, rig.writes[2].at);
  EXPECT_EQ(9600, rig.writes[1].baud);
  EXPECT_EQ(19200, rig.writes[2].baud);
  ASSERT_EQ(2u, rig.opens.size());
  EXPECT_EQ(19200, rig.opens[1].baud);
  EXPECT_EQ(8, rig.opens[1].byteSize);
  EXPECT_EQ(0, rig.opens[1].parity);
  EXPECT_EQ(0, rig.opens[1].stopBits);
  EXPECT_EQ(6300u, rig.opens[1].at);
  // Closed before the reopen and at the end.
  EXPECT_EQ((std::vector<int>{1, 1}), rig.closes);
  ASSERT_EQ(1u, rig.ends.size());
  EXPECT_FALSE(rig.ends[0].found);
  EXPECT_EQ(8700u, rig.ends[0].at);
  EXPECT_EQ(L">> Unknown USB Device", rig.texts.back());
  EXPECT_EQ(0, rig.OpenPortNumber());
  EXPECT_TRUE(rig.timers.empty());

  // The outcome is given once; late timer calls and bytes change nothing.
  rig.det->OnTimer(EquipmentDetection::kTimerEnd);
  rig.det->OnTimer(EquipmentDetection::kTimerStep);
  rig.det->OnDataReceived(kModel0500.data(), static_cast<int>(kModel0500.size()));
  EXPECT_EQ(1u, rig.ends.size());
  EXPECT_EQ(3u, rig.writes.size());
}

TEST(Detection, FindsAnOldModelByTheLegacyQuery) {
  Rig rig;
  rig.device = LegacyDevice({kPage1Index148, kPage2, kPage3});
  rig.Create();
  rig.RunToEnd();
  // The query, then each page answered with no key.
  EXPECT_EQ((std::vector<Bytes>{kAsk0F9F, kAsk0001, kLegacyQuery, kLegacyAnswer, kLegacyAnswer, kLegacyAnswer}),
            rig.WrittenFrames());
  for (size_t i = 2; i < rig.writes.size(); ++i) EXPECT_EQ(19200, rig.writes[i].baud);
  ASSERT_EQ(1u, rig.ends.size());
  EXPECT_TRUE(rig.ends[0].found);
  EXPECT_EQ(2, rig.ends[0].result.generation);
  EXPECT_EQ(148u, rig.ends[0].result.model);
  EXPECT_EQ(1, rig.ends[0].result.port);
  EXPECT_EQ(L">> Check the model of complete", rig.texts.back());
  EXPECT_EQ(std::vector<int>{1}, rig.closes);  // only the close before the reopen
  EXPECT_EQ(1, rig.OpenPortNumber());
  EXPECT_EQ(19200, rig.Baud());
}

TEST(Detection, LegacyAnswersThatFindNothing) {
  Bytes badSum = kPage1Index148;
  badSum.back() ^= 0x01;
  struct Case {
    const char* name;
    std::vector<Bytes> pages;
    size_t answers;
  };
  const Case cases[] = {
      // Ends at once: pages after it are neither answered nor taken.
      {"unknown old model index", {kPage1Index4, kPage2, kPage3}, 1},
      // Without a known index a values page completes nothing.
      {"values page without an index", {kPage3}, 1},
      {"status and values pages only", {kPage2, kPage3}, 2},
      {"page 1 with a bad checksum", {badSum, kPage2, kPage3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.device = LegacyDevice(c.pages);
    rig.Create();
    rig.RunToEnd();
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_FALSE(rig.ends[0].found);
    const std::vector<Bytes> written = rig.WrittenFrames();
    EXPECT_EQ(3 + c.answers, written.size());
    EXPECT_EQ(c.answers, static_cast<size_t>(std::count(written.begin(), written.end(), kLegacyAnswer)));
    EXPECT_EQ(0, rig.OpenPortNumber());
  }
}

// ---- Received bytes -------------------------------------------------------------

TEST(Detection, GarbageIsDroppedAndSplitRepliesAreJoined) {
  Bytes flood(5000, 0x01);  // the slave address over and over: each is a false start
  Bytes countNegative = {0x01, 0x04, 0x80, 0x05, 0x00, 0x00, 0x00};
  struct Case {
    const char* name;
    std::vector<Bytes> reads;
  };
  const Case cases[] = {
      {"noise before the reply", {Cat({{0x55, 0xFF, 0x00}, kModel0500})}},
      // Starts with the slave address but frames nothing: the reply behind it counts.
      {"false start in the same read", {Cat({{0x01, 0x10, 0x33}, kModel0500})}},
      {"byte count that fits no reply", {Cat({countNegative, kModel0500})}},
      {"bad reply, then a good one", {Cat({BadCrc(kModel0500), kModel0500})}},
      {"one byte per read", {{0x01}, {0x04}, {0x02}, {0x05}, {0x00}, {0xBA}, {0x60}}},
      {"split after the count", {{0x01, 0x04, 0x02}, {0x05, 0x00, 0xBA, 0x60}}},
      {"more than a buffer of noise", {flood, flood, kModel0500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    size_t most = 0;
    rig.device = [&](const Bytes& w) { return IsModbusRead(w, 0x0F9F) ? c.reads : std::vector<Bytes>{}; };
    rig.Create();
    for (uint32_t t = 0; t < 6000 && rig.ends.empty(); t += 5) {
      rig.RunUntil(t);
      most = std::max(most, rig.det->BufferedBytes());
    }
    rig.RunToEnd();
    EXPECT_LT(most, 7u);  // never more than the start of one reply waits
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_TRUE(rig.ends[0].found);
    EXPECT_EQ(0x0500u, rig.ends[0].result.model);
    EXPECT_EQ(std::vector<Bytes>{kAsk0F9F}, rig.WrittenFrames());
  }
}

TEST(Detection, LegacyGarbageAndSplitFrames) {
  // False syncs claiming 127 data bytes, over and over: each waits for its
  // length, fails its checksum and is stepped over.
  Bytes falseSyncs;
  for (int i = 0; i < 40; ++i) falseSyncs.insert(falseSyncs.end(), {0x00, 0xAA, 0x01, 0xAA, 0x7F, 0x00});
  const Bytes head(kPage1Index148.begin(), kPage1Index148.begin() + 30);
  const Bytes tail(kPage1Index148.begin() + 30, kPage1Index148.end());
  struct Case {
    const char* name;
    std::vector<Bytes> page1;
  };
  const Case cases[] = {
      {"noise and a negative length first", {Cat({{0x55, 0x00, 0xAA, 0x01, 0xAA, 0xF0}, kPage1Index148})}},
      {"split page", {head, tail}},
      {"false syncs first", {falseSyncs, kPage1Index148}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    size_t most = 0;
    auto pages = LegacyDevice({kPage1Index148, kPage2, kPage3});
    rig.device = [&](const Bytes& w) {
      std::vector<Bytes> reads = pages(w);
      if (IsLegacyQuery(w)) reads = c.page1;
      return reads;
    };
    rig.Create();
    for (uint32_t t = 0; t < 9000 && rig.ends.empty(); t += 5) {
      rig.RunUntil(t);
      most = std::max(most, rig.det->BufferedBytes());
    }
    rig.RunToEnd();
    EXPECT_LE(most, 136u);  // one frame's worth at most waits
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_TRUE(rig.ends[0].found);
    EXPECT_EQ(148u, rig.ends[0].result.model);
  }
}

// ---- Modes and ports ------------------------------------------------------------

TEST(Detection, ConnectionDialogModeUsesTheOpenPortThenReopensAt19200) {
  for (bool legacyDevice : {false, true}) {
    SCOPED_TRACE(legacyDevice ? "old-generation device" : "nothing connected");
    Rig rig(3, DetectionMode::kConnectionDialog);
    rig.PreOpen(38400);
    if (legacyDevice) rig.device = LegacyDevice({kPage1Index148, kPage2, kPage3});
    rig.Create();
    EXPECT_TRUE(rig.opens.empty());  // the Connection dialog opened it
    rig.RunToEnd();
    EXPECT_EQ(std::vector<uint32_t>{700}, rig.shows);
    EXPECT_EQ(L">> Equipment Model Checking.", rig.texts.at(0));
    EXPECT_EQ(L">> Equipment Model Checking...", rig.texts.at(2));
    ASSERT_GE(rig.writes.size(), 3u);
    // The Modbus queries at the user's speed, to slave 3.
    EXPECT_EQ((Bytes{0x03, 0x04, 0x0F, 0x9F, 0x00, 0x01, 0x03, 0x12}), rig.writes[0].bytes);
    EXPECT_EQ(38400, rig.writes[0].baud);
    EXPECT_EQ(38400, rig.writes[1].baud);
    EXPECT_EQ(kLegacyQuery, rig.writes[2].bytes);
    EXPECT_EQ(19200, rig.writes[2].baud);
    ASSERT_EQ(1u, rig.opens.size());
    EXPECT_EQ(19200, rig.opens[0].baud);
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_EQ(legacyDevice, rig.ends[0].found);
    if (legacyDevice) {
      EXPECT_EQ(1, rig.ends[0].result.mode);
      EXPECT_EQ(3, rig.ends[0].result.port);
      EXPECT_EQ(19200, rig.Baud());
    } else {
      EXPECT_EQ(L">> Unknown equipment", rig.texts.back());
      EXPECT_EQ(0, rig.OpenPortNumber());
    }
  }
}

// A port that was already open when it arrived is someone else's (a device
// window's): detection leaves it open at its speed, whatever it finds.
TEST(Detection, ArrivalOnAPortAlreadyOpenNeverClosesIt) {
  for (bool answers : {false, true}) {
    SCOPED_TRACE(answers ? "a device answers" : "silence");
    Rig rig;
    rig.PreOpen(9600);
    if (answers) rig.device = ModbusDevice({kModel0400}, {});  // unknown: ends at once
    rig.Create();
    rig.RunToEnd();
    EXPECT_FALSE(rig.det->OwnsPort());
    EXPECT_TRUE(rig.opens.empty()) << "no reopen at 19200";
    EXPECT_TRUE(rig.closes.empty());
    EXPECT_EQ(1, rig.OpenPortNumber());
    EXPECT_EQ(9600, rig.Baud());
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_FALSE(rig.ends[0].found);
  }
}

TEST(Detection, SlaveAddressIsThePortsLowByteButNeverBroadcast) {
  EXPECT_EQ(1, core::ModbusSlaveForPort(1));
  EXPECT_EQ(255, core::ModbusSlaveForPort(255));
  EXPECT_EQ(0, core::ModbusSlaveForPort(256));
  EXPECT_EQ(1, core::ModbusSlaveForPort(257));
  EXPECT_EQ(4, core::ModbusSlaveForPort(260));
  EXPECT_EQ(0, core::ModbusSlaveForPort(0));
  EXPECT_EQ(0, core::ModbusSlaveForPort(261));
  EXPECT_EQ(0, core::ModbusSlaveForPort(-1));

  {
    SCOPED_TRACE("COM258 asks slave 2 and takes its reply");
    Rig rig(258);
    rig.device = ModbusDevice({{0x02, 0x04, 0x02, 0x05, 0x00, 0xFE, 0x60}}, {});
    rig.Create();
    rig.RunToEnd();
    EXPECT_EQ(std::vector<Bytes>{(Bytes{0x02, 0x04, 0x0F, 0x9F, 0x00, 0x01, 0x02, 0xC3})}, rig.WrittenFrames());
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_TRUE(rig.ends[0].found);
    EXPECT_EQ(258, rig.ends[0].result.port);
  }
  {
    SCOPED_TRACE("COM256 sends no Modbus query, and still finds an old model");
    Rig rig(256);
    // A device that would answer any address, broadcast included.
    auto legacy = LegacyDevice({kPage1Index148, kPage2, kPage3});
    rig.device = [&](const Bytes& w) {
      return w.size() == 8 ? std::vector<Bytes>{{0x00, 0x04, 0x02, 0x05, 0x00, 0x87, 0xA0}} : legacy(w);
    };
    rig.Create();
    rig.RunToEnd();
    const std::vector<Bytes> written = rig.WrittenFrames();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(kLegacyQuery, written[0]);
    EXPECT_EQ(6300u, rig.writes[0].at);  // the same time as after two silent queries
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_TRUE(rig.ends[0].found);
    EXPECT_EQ(2, rig.ends[0].result.generation);
    EXPECT_EQ(256, rig.ends[0].result.port);
  }
  for (int port : {0, 261, 999}) {
    SCOPED_TRACE(port);
    Rig rig(port);
    rig.Create();
    rig.RunUntil(6400);  // past the legacy step
    const Bytes pages = Cat({kPage1Index148, kPage3});
    rig.det->OnDataReceived(pages.data(), static_cast<int>(pages.size()));
    rig.RunToEnd();
    EXPECT_TRUE(rig.opens.empty());  // no port table holds that number
    EXPECT_TRUE(rig.writes.empty());
    EXPECT_TRUE(rig.closes.empty());
    ASSERT_EQ(1u, rig.ends.size());
    EXPECT_FALSE(rig.ends[0].found);
  }
}

TEST(Detection, PortThatWillNotOpenEndsAsUnknown) {
  Rig rig;
  rig.openFails = true;
  rig.device = ModbusDevice({kModel0500}, {kModel0500});
  rig.Create();
  rig.RunToEnd();
  ASSERT_EQ(2u, rig.opens.size());  // 9600, then the try at 19200
  EXPECT_EQ(9600, rig.opens[0].baud);
  EXPECT_EQ(19200, rig.opens[1].baud);
  EXPECT_TRUE(rig.closes.empty());
  ASSERT_EQ(1u, rig.ends.size());
  EXPECT_FALSE(rig.ends[0].found);
  EXPECT_EQ(8700u, rig.ends[0].at);
}

TEST(Detection, StopEndsEveryTimer) {
  Rig rig;
  rig.Create();
  rig.RunUntil(2200);  // the first query waits for its answer
  EXPECT_EQ(2u, rig.timers.size());
  rig.det->Stop();
  EXPECT_TRUE(rig.timers.empty());
}

// ---- The model reply parser on its own --------------------------------------------

TEST(Detection, ModelReplyParser) {
  struct Case {
    const char* name;
    Bytes buffer;
    uint8_t slave;
    ModelScan scan;
    size_t consumed;
    uint16_t code;
  };
  const Case cases[] = {
      {"model", kModel0500, 1, ModelScan::kModel, 7, 0x0500},
      {"model, more behind it", Cat({kModel0500, {0x01}}), 1, ModelScan::kModel, 7, 0x0500},
      {"exception", kException02, 1, ModelScan::kException, 5, 0},
      {"empty", {}, 1, ModelScan::kNeedMore, 0, 0},
      {"address only", {0x01}, 1, ModelScan::kNeedMore, 0, 0},
      {"no count yet", {0x01, 0x04}, 1, ModelScan::kNeedMore, 0, 0},
      {"one byte short", Bytes(kModel0500.begin(), kModel0500.end() - 1), 1, ModelScan::kNeedMore, 0, 0},
      {"exception one byte short", {0x01, 0x84, 0x02, 0xC2}, 1, ModelScan::kNeedMore, 0, 0},
      {"noise up to the address", {0x55, 0x66, 0x01, 0x04}, 1, ModelScan::kSkip, 2, 0},
      {"another slave's reply", {0x07, 0x04, 0x02, 0x13, 0x01, 0xFD, 0xC0}, 1, ModelScan::kSkip, 4, 0},
      {"bad CRC", BadCrc(kModel0500), 1, ModelScan::kSkip, 1, 0},
      {"byte count 0", {0x01, 0x04, 0x00, 0x12, 0x34}, 1, ModelScan::kSkip, 1, 0},
      {"byte count 4", {0x01, 0x04, 0x04}, 1, ModelScan::kSkip, 1, 0},
      {"byte count negative", {0x01, 0x04, 0xFE}, 1, ModelScan::kSkip, 1, 0},
      {"other function", kHoldingReply, 1, ModelScan::kSkip, 1, 0},
      {"no address to answer", Cat({{0x00}, kModel0500}), 0, ModelScan::kSkip, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::ModelReply r = core::ParseModelReply(c.buffer.data(), c.buffer.size(), c.slave);
    EXPECT_EQ(c.scan, r.scan);
    EXPECT_EQ(c.consumed, r.consumed);
    EXPECT_EQ(c.code, r.modelCode);
  }
  EXPECT_EQ(2, core::ParseModelReply(kException02.data(), kException02.size(), 1).exceptionCode);
}

}  // namespace
