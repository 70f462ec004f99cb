// The family views of the StatusRecord against byte images written out by
// hand from the layout tables (1.0 = 00..f03f, 2.0 = 00..0040, 0.5 =
// 00..e03f, -2.0 = 00..00c0 as little-endian doubles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "device/records.h"

using namespace core;

namespace {

std::string Hex(const StatusRecord& r) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : r.bytes) {
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 15]);
  }
  return s;
}

std::string Zeros(int n) { return std::string(2 * n, '0'); }

const std::string kOne = "000000000000f03f";
const std::string kTwo = "0000000000000040";
const std::string kHalf = "000000000000e03f";
const std::string kMinusTwo = "00000000000000c0";

template <typename View>
void ExpectImage(const View& view, const std::string& image) {
  ASSERT_EQ(128u, image.size());
  const StatusRecord r = view.ToRecord();
  EXPECT_EQ(image, Hex(r));
  // Reading the record back gives a view that writes the same bytes.
  EXPECT_EQ(image, Hex(View::FromRecord(r).ToRecord()));
}

TEST(StatusRecord, LedAndShakerLayouts) {
  LedStatus led;
  led.setValue = 1.0;
  led.presentValue = 2.0;
  led.heatingOutput = 0x11223344;
  led.register9 = 0x1234;
  led.timer1Seconds = 0.5;
  led.timer2Seconds = -2.0;
  led.statusWord = 0xA1B2C3D4;
  ExpectImage(led, kOne + kTwo + "44332211" + "34120000" + kHalf + kMinusTwo + "d4c3b2a1" + Zeros(20));

  ShakerStatus sh;
  sh.setValue = 1.0;
  sh.presentValue = 2.0;
  sh.register8 = 8;
  sh.register9 = 9;
  sh.timer1Seconds = 0.5;
  sh.timer2Seconds = -2.0;
  const uint8_t r18[4] = {1, 2, 3, 4}, r22[4] = {9, 10, 11, 12}, r26[4] = {13, 14, 15, 16};
  std::copy(r18, r18 + 4, sh.wireReg18to19);
  sh.wireReg20[0] = 5;
  sh.wireReg20[1] = 6;
  sh.wireReg21[0] = 7;
  sh.wireReg21[1] = 8;
  std::copy(r22, r22 + 4, sh.wireReg22to23);
  std::copy(r26, r26 + 4, sh.wireReg26to27);
  sh.wireReg28[0] = 0x11;
  sh.wireReg28[1] = 0x12;
  ExpectImage(sh, kOne + kTwo + "08000000" + "09000000" + kHalf + kMinusTwo + "01020304" + "0506" + "0708" +
                      "090a0b0c" + "0d0e0f10" + "1112" + Zeros(6));
}

TEST(StatusRecord, PtLayouts) {
  PtStatusA a;
  a.setValue = 1.0;
  a.presentValue = 2.0;
  a.heatingOutput = -12;
  a.time1 = 0.5;
  a.time2 = -2.0;
  a.wireReg9[0] = 0x91, a.wireReg9[1] = 0x92;
  a.wireReg17[0] = 0x71, a.wireReg17[1] = 0x72;
  a.wireReg16[0] = 0x61, a.wireReg16[1] = 0x62;
  a.wireReg14[0] = 0x41, a.wireReg14[1] = 0x42;
  a.wireReg15[0] = 0x51, a.wireReg15[1] = 0x52;
  ExpectImage(a, kOne + kTwo + "f4ffffff" + Zeros(4) + kHalf + kMinusTwo + "9192" + Zeros(6) + "7172" + Zeros(4) +
                     "6162" + "4142" + "5152" + Zeros(4));
  EXPECT_FALSE(IsPtLayoutB(a.ToRecord()));

  PtStatusB b;
  b.setValue = 1.0;
  b.presentValue = 2.0;
  b.register16 = 0x0102;
  for (int i = 0; i < 4; ++i) b.wireReg17to18[i] = static_cast<uint8_t>(0xA1 + i);
  for (int i = 0; i < 8; ++i) b.wireReg8to11[i] = static_cast<uint8_t>(0xB1 + i);
  b.time2 = 0.5;
  for (int i = 0; i < 8; ++i) b.wireReg0to3[i] = static_cast<uint8_t>(0xC1 + i);
  b.wireReg24[0] = 0xD1, b.wireReg24[1] = 0xD2;
  b.wireReg23[0] = 0xE1, b.wireReg23[1] = 0xE2;
  b.wireReg21[0] = 0xF1, b.wireReg21[1] = 0xF2;
  b.wireReg22[0] = 0x80, b.wireReg22[1] = 0x01;
  ExpectImage(b, kOne + kTwo + "02010000" + "a1a2a3a4" + "b1b2b3b4b5b6b7b8" + kHalf + "c1c2c3c4c5c6c7c8" + "d1d2" +
                     Zeros(4) + "e1e2" + "f1f2" + "8001" + Zeros(4));
  EXPECT_TRUE(IsPtLayoutB(b.ToRecord()));

  PtStatusC c;
  c.setValue = 1.0;
  c.presentValue = 2.0;
  c.heatingOutput = 7;
  c.time1 = 0.5;
  c.time2 = -2.0;
  c.wireReg9[0] = 0x91, c.wireReg9[1] = 0x92;
  c.wireReg24[0] = 0x24, c.wireReg24[1] = 0x25;
  const uint8_t r14[4] = {0x41, 0x42, 0x51, 0x52};
  std::copy(r14, r14 + 4, c.wireReg14to15);
  ExpectImage(c, kOne + kTwo + "07000000" + Zeros(4) + kHalf + kMinusTwo + "9192" + Zeros(6) + "2425" + Zeros(6) +
                     "41425152" + Zeros(4));
}

TEST(StatusRecord, UmAndTbxLayouts) {
  UmStatus um;
  um.setValue = 1.0;
  um.presentValue = 2.0;
  um.register9 = 0x0A0B;
  um.time1 = 0.5;
  um.time2 = -2.0;
  const uint8_t st[4] = {1, 2, 3, 4};
  std::copy(st, st + 4, um.status);
  um.wireReg8[0] = 0x88, um.wireReg8[1] = 0x89;
  um.reg16High = 0x16;
  ExpectImage(um, kOne + kTwo + Zeros(4) + "0b0a0000" + kHalf + kMinusTwo + "01020304" + "8889" + "16" + Zeros(17));

  TbxStatus tbx;
  tbx.setValue = 1.0;
  tbx.presentValue = 2.0;
  tbx.register6 = -2;
  tbx.register0 = 0.5;
  tbx.register1Set = 1;
  for (int i = 0; i < 12; ++i) tbx.wireReg7to12[i] = static_cast<uint8_t>(0x71 + i);
  tbx.wireReg4[0] = 0x41, tbx.wireReg4[1] = 0x42;
  ExpectImage(tbx, kOne + kTwo + Zeros(4) + "feffffff" + Zeros(8) + kHalf + "01" + "7172737475767778797a7b7c" + "4142" +
                       Zeros(9));
}

TEST(StatusRecord, AccessOutsideTheRecordIsHarmless) {
  StatusRecord r;
  for (uint8_t& b : r.bytes) b = 0xEE;
  r.SetF64(57, 1.0);
  r.SetU32(61, 1);
  r.SetU16(63, 1);
  r.SetU8(64, 1);
  r.SetBytes(60, r.bytes, 5);
  r.SetU32(SIZE_MAX - 1, 1);
  EXPECT_EQ(std::string(128, 'e'), Hex(r));
  EXPECT_EQ(0.0, r.GetF64(57));
  EXPECT_EQ(0u, r.GetU32(SIZE_MAX - 2));
  EXPECT_EQ(0u, r.Dword(16));
  EXPECT_EQ(0xEEEEEEEEu, r.Dword(15));
  uint8_t out[5] = {1, 1, 1, 1, 1};
  r.GetBytes(60, out, 5);
  EXPECT_EQ(0, out[0] | out[4]);
}

}  // namespace
