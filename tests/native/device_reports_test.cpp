// The devices' reports to the data server and the remote commands they
// carry out, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/device_reports.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(DeviceReports, LedStatusReport) {
  core::StatusRecord s;
  s.SetU8(41, 0x01);  // running
  s.SetU8(42, 0xFF);  // an LED record never sets it; the mask still applies
  core::SampleRecord sample;
  sample.setValue = 2500;
  sample.presentValue = 2450;
  const Bytes payload = core::BuildStatusReportPayload(0x0401, s, sample);
  EXPECT_EQ(payload,
            Cat({Text("TR:"), {0x01}, Text(",TS:"), {0x09, 0xC4}, Text(",TP:"), {0x09, 0x92}, Text(",STS:"), {0x10}}));
  const Bytes frame = core::BuildStatusReport(1001, 0x0401, s, sample);
  ASSERT_EQ(frame.size(), 37u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 14),
            (Bytes{2, 0x20, 0, 0, 0, 0, 0x03, 0xE9, 0, 0, 0x04, 0x01, 0, 22}));
  EXPECT_EQ(frame.back(), 0x03);
}

TEST(DeviceReports, PayloadShapesByFamily) {
  core::StatusRecord s;
  core::SampleRecord sample;
  struct Case {
    uint32_t code;
    const char* starts;
    size_t length;
  } cases[] = {{0x0602, "TR:", 39}, {0x1301, "TR:", 24}, {0x2201, "TR:", 24}, {0x1601, "TR:", 39},
               {0x2701, "RR:", 22}, {0xA120, "RR:", 22}, {0x9999, "", 0}};
  for (const Case& c : cases) {
    const Bytes p = core::BuildStatusReportPayload(c.code, s, sample);
    EXPECT_EQ(p.size(), c.length) << std::hex << c.code;
    EXPECT_EQ(std::string(p.begin(), p.begin() + std::min<size_t>(3, p.size())), c.starts) << std::hex << c.code;
  }
}

TEST(DeviceReports, EventReportAndDirection) {
  uint8_t run[4] = {0, 0, 0, 0x02};
  core::ApplyEventDirection(run, 1);
  EXPECT_EQ(run[0], 0x80);
  core::ApplyEventDirection(run, 0);
  EXPECT_EQ(run[0], 0x00) << "any other direction inverts the bit";
  core::ApplyEventDirection(run, 0);
  EXPECT_EQ(core::BuildEventReport(1001, 0x1301, run),
            (Bytes{2, 0x26, 0, 0, 0, 0, 0x03, 0xE9, 0, 0, 0x13, 0x01, 0, 4, 0x80, 0, 0, 0x02, 3}));
}

TEST(DeviceReports, ServerReplyOfARunningShaker) {
  core::StatusRecord s;
  s.SetU8(40, 0x01);
  EXPECT_EQ(core::ServerReplyByte(0x0601, s), 0x01);
  s.SetU8(40, 0x07);
  EXPECT_EQ(core::ServerReplyByte(0x0401, s), 0x15);
  EXPECT_EQ(core::ServerReplyByte(0x0502, s), 0x00);
  EXPECT_EQ(core::ServerReplyByte(0x1301, s), 0x00);
}

TEST(DeviceReports, RemoteCommandWrites) {
  struct Case {
    uint32_t code;
    uint8_t command, argument;
    bool writes;
    uint16_t reg, value;
  } cases[] = {
      {0x0401, 1, 1, true, 5503, 1}, {0x0401, 1, 5, true, 5503, 0}, {0x0502, 1, 1, false, 0, 0},
      {0x0601, 1, 0, true, 5503, 0}, {0x1101, 1, 1, true, 1002, 1}, {0x1301, 1, 1, true, 992, 1},
      {0x2201, 1, 1, true, 992, 1},  {0x1601, 1, 1, true, 44, 1},   {0x1601, 2, 1, true, 45, 1},
      {0xA220, 2, 1, true, 14, 1},   {0xA220, 1, 1, false, 0, 0},   {0x0401, 2, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    uint16_t reg = 0, value = 7;
    EXPECT_EQ(core::RemoteCommandWrite(c.code, c.command, c.argument, &reg, &value), c.writes) << std::hex << c.code;
    if (c.writes) {
      EXPECT_EQ(reg, c.reg);
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(DeviceReports, OldGenerationStatusReport) {
  core::StatusRecord s;
  s.SetF64(0, 37.5);
  s.SetF64(8, 36.25);
  s.SetU8(40, 0x0C);
  s.SetU8(41, 0x01);
  const Bytes f = core::BuildOldStatusReport(2001, 150, true, s);
  EXPECT_EQ(Bytes(f.begin() + 14, f.end() - 1),
            Cat({Text("TR:"), {1}, Text(",TS:"), {0x0E, 0xA6}, Text(",TP:"), {0x0E, 0x29}, Text(",STS:"), {0x0C}}));
  EXPECT_EQ(Bytes(f.begin() + 6, f.begin() + 12), (Bytes{0x07, 0xD1, 0, 0, 0, 150}));
  const Bytes longForm = core::BuildOldStatusReport(2001, 185, true, s);
  EXPECT_EQ(longForm.size(), 15u + 39u);
  EXPECT_EQ(core::BuildOldStatusReport(2001, 250, false, s).size(), 15u);
}

TEST(DeviceReports, OldGenerationEvents) {
  EXPECT_EQ(core::BuildOldEventReport(2001, 150, true, 5, 1),
            (Bytes{2, 0x26, 0, 0, 0, 0, 0x07, 0xD1, 0, 0, 0, 150, 3, 1, 1, 5, 3}));
  EXPECT_EQ(core::BuildOldEventReport(2001, 150, false, 0, 0).size(), 16u);

  core::OldEventDetector d;
  core::StatusRecord s;
  EXPECT_FALSE(d.Check(150, s, true).due) << "the first status only arms";
  s.SetU8(40, 0x04);  // index 150 runs on bit 2
  auto r = d.Check(150, s, true);
  EXPECT_TRUE(r.due);
  EXPECT_EQ(r.code, 1);
  s.SetU8(40, 0x0C);
  s.SetU8(41, 0x01);  // while byte 1 bit 0 is set nothing is due
  EXPECT_FALSE(d.Check(150, s, true).due);
  s.SetU8(41, 0x00);
  s.SetU8(40, 0x00);
  r = d.Check(101, s, true);  // index 101 runs on bit 0: only bit 3 changed
  EXPECT_TRUE(r.due);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(core::OldEventCode(101, s), 0);
  s.SetU8(40, 0x09);
  EXPECT_EQ(core::OldEventCode(101, s), 5);
}

}  // namespace
