// CRC values here were computed independently (a separate bitwise
// implementation in Python, and pymodbus for the Modbus ones).
#include "crc/crc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) {
    out.push_back(static_cast<uint8_t>(b));
  }
  return out;
}

std::vector<uint8_t> Ascii(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct CrcCase {
  const char* name;
  std::vector<uint8_t> data;
  uint16_t modbus;
  uint16_t xmodem;
};

const std::vector<CrcCase>& CrcCases() {
  static const std::vector<CrcCase> cases = {
      {"read holding 10 at 0", Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}), 0xCDC5, 0x0A38},
      {"other slave", Bytes({0x11, 0x03, 0x00, 0x00, 0x00, 0x0A}), 0x5DC7, 0x10BC},
      {"model code query", Bytes({0x01, 0x04, 0x0F, 0x9F, 0x00, 0x01}), 0xF002, 0x5C61},
      {"check string", Ascii("123456789"), 0x4B37, 0x31C3},
      {"one zero byte", Bytes({0x00}), 0x40BF, 0x0000},
      {"ten 0xFF", std::vector<uint8_t>(10, 0xFF), 0x8441, 0x47D8},
      {"write 37.5 at 5999",
       Bytes({0x01, 0x10, 0x17, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x42, 0x40}), 0x5526,
       0x95E3},
  };
  return cases;
}

TEST(Crc, MatchesIndependentVectors) {
  for (const CrcCase& c : CrcCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.modbus, Crc16Modbus(c.data.data(), c.data.size()));
    EXPECT_EQ(c.xmodem, Crc16Xmodem(c.data.data(), c.data.size()));
  }
}

TEST(Crc, EmptyInputGivesInitialValue) {
  EXPECT_EQ(0xFFFF, Crc16Modbus(nullptr, 0));
  EXPECT_EQ(0x0000, Crc16Xmodem(nullptr, 0));
}

TEST(Crc, AppendPutsLowByteFirst) {
  std::vector<uint8_t> frame = Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A});
  AppendModbusCrc(frame);
  EXPECT_EQ(Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}), frame);
}

TEST(Crc, CheckAcceptsEveryGoodFrameAndRejectsAnyFlippedBit) {
  for (const CrcCase& c : CrcCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> frame = c.data;
    AppendModbusCrc(frame);
    ASSERT_TRUE(CheckModbusCrc(frame.data(), frame.size()));
    for (size_t i = 0; i < frame.size(); ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        std::vector<uint8_t> bad = frame;
        bad[i] = static_cast<uint8_t>(bad[i] ^ (1 << bit));
        EXPECT_FALSE(CheckModbusCrc(bad.data(), bad.size())) << "byte " << i << " bit " << bit;
      }
    }
  }
}

TEST(Crc, CheckRejectsFramesTooShortToHoldAddressAndCrc) {
  // 0xFFFF is the CRC of nothing: a bare two-byte FF FF must not pass.
  const std::vector<uint8_t> ff = Bytes({0xFF, 0xFF});
  EXPECT_FALSE(CheckModbusCrc(ff.data(), 2));
  EXPECT_FALSE(CheckModbusCrc(ff.data(), 1));
  EXPECT_FALSE(CheckModbusCrc(ff.data(), 0));
  EXPECT_FALSE(CheckModbusCrc(nullptr, 8));
  // The shortest acceptable frame: one byte and its CRC (00 -> BF 40).
  const std::vector<uint8_t> shortest = Bytes({0x00, 0xBF, 0x40});
  EXPECT_TRUE(CheckModbusCrc(shortest.data(), shortest.size()));
}

TEST(Crc, CheckLooksOnlyAtTheGivenLength) {
  std::vector<uint8_t> frame = Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD, 0x99});
  EXPECT_TRUE(CheckModbusCrc(frame.data(), 8));
  EXPECT_FALSE(CheckModbusCrc(frame.data(), 9));
}

}  // namespace
