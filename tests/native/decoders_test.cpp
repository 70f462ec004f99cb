// The five status decoders against register blocks written out by hand from
// the register tables: registers are big-endian, while doubles, floats and
// 32-bit counters inside them are little-endian byte runs. Expected records
// and samples are hand-written byte images too (doubles from Python's
// struct.pack('<d', v)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "device/decoders.h"

using namespace core;

namespace {

std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> out;
  int nibble = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else
      continue;  // spaces and separators
    if (nibble < 0) {
      nibble = v;
    } else {
      out.push_back(static_cast<uint8_t>(nibble * 16 + v));
      nibble = -1;
    }
  }
  return out;
}

std::string Hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[p[i] >> 4]);
    s.push_back(digits[p[i] & 15]);
  }
  return s;
}

std::string Hex(const StatusRecord& r) { return Hex(r.bytes, StatusRecord::kSize); }

std::string Hex(const SampleRecord& r) {
  uint8_t raw[SampleRecord::kSize];
  r.ToBytes(raw);
  return Hex(raw, sizeof raw);
}

// Hex of the hand-written image, without separators.
std::string Image(const std::string& spaced) {
  const std::vector<uint8_t> b = Bytes(spaced);
  return Hex(b.data(), b.size());
}

std::string Zeros(int n) { return std::string(2 * n, '0'); }

LocalStamp Stamp() {
  LocalStamp t;
  t.valid = true;
  t.year = 2024;
  t.month = 5;
  t.day = 6;
  t.hour = 7;
  t.minute = 8;
  t.second = 9;
  return t;
}

const char* kStampHex = "18 05 06 07 08 09 0000";
const char* kNoStampHex = "00 00 00 ff ff ff 0000";

DecodedStatus MustDecode(StatusBlock block, const std::vector<uint8_t>& data, uint32_t model,
                         const LocalStamp& when = LocalStamp()) {
  DecodedStatus out;
  EXPECT_EQ(StatusBlockRegisters(block) * 2, data.size()) << "the hand-written block has the wrong size";
  EXPECT_TRUE(DecodeStatusBlock(block, data.data(), data.size(), model, when, &out));
  return out;
}

// ---- Hand-written blocks -----------------------------------------------------

// LED, double model: SV 25.37, PV 24.5, output 50, register 9 0x1234, timers
// 5400.7 s and 5e9 s, status word 0x0102.
const char* kLedBlock = "1f85eb51b85e3940 0000000000803840 0032 1234 33333333b318b540 000000205fa0f241 0102";

// Shaker: SV 37.25, PV 12.5, registers 8 and 9, timers 3600 and -1,
// registers 18-28 as tagged bytes (24-25 are eeee eeee and must vanish).
const char* kShakerBlock =
    "0000000000a04240 0000000000002940 0064 01f4 000000000020ac40 000000000000f0bf "
    "a1b2 c3d4 0258 0257 100e 0000 eeee eeee 0005 0006 0007";

// PT, normal form: SV 100, PV 90, output register 50, register 9 0a0b,
// times -90 and 7200 as i32, registers 14..24 tagged. Register 22 is 1c1d
// (program bit clear).
const char* kPtNormalBlock =
    "0000000000005940 0000000000805640 0032 0a0b a6ffffff 201c0000 "
    "0c0d 0e2f 1011 1213 1415 1617 1819 1a1b 1c1d 1e1f 2021";

// The same with the program bit (bit 7 of register 22's high byte) set.
const char* kPtNormalBlockBit7 =
    "0000000000005940 0000000000805640 0032 0a0b a6ffffff 201c0000 "
    "0c0d 0e2f 1011 1213 1415 1617 1819 1a1b 9c1d 1e1f 2021";

// PT, program form: registers 0-3 program words, SV 37.25 (4-7), program
// temperature 12.5 (8-11), PV 24.5 (12-15), register 16 80, 1000 (17-18),
// 3600 (19-20), registers 21-24 tagged; register 22 = 8521.
const char* kPtProgramBlock =
    "0001 0002 0003 0004 0000000000a04240 0000000000002940 0000000000803840 "
    "0050 e8030000 100e0000 0506 8521 0708 090a";

// UM: SV 37.25, PV 24.5, register 8 0258, register 9 0257, times 3600 and
// -90, status bytes 21 06 14 08, register 16 01ff, register 17 unused.
const char* kUmBlock = "0000000000a04240 0000000000803840 0258 0257 100e0000 a6ffffff 2106 1408 01ff eeee";

// TBX: register 0 30, 1 on, 2 unused, 3 SV 300, 4 a1a2, 5 PV 295, 6 -100,
// 7-12 tagged (byte 51 is 05, byte 52 09).
const char* kTbxBlock = "001e 0001 ffff 012c a1a2 0127 ff9c 0019 0002 0304 0005 0607 0509";

// ---- Per-family layouts --------------------------------------------------------

TEST(DecodeBlock19, DoubleModelRecordAndSample) {
  const DecodedStatus d = MustDecode(StatusBlock::kLed19, Bytes(kLedBlock), 0x0101, Stamp());
  EXPECT_EQ(Image("1f85eb51b85e3940 0000000000803840 32000000 34120000 33333333b318b540 "
                  "000000205fa0f241 02010000") +
                Zeros(20),
            Hex(d.status));
  // 2537, 2450, heating 50, register 9, 5400 s, 5e9 s saturated, S.40-59.
  EXPECT_EQ(Image(std::string("e909 9209 32 00 3412 18150000 ffffff7f 0201") + Zeros(18) + kStampHex), Hex(d.sample));
  // The typed view reads the same fields.
  const LedStatus v = LedStatus::FromRecord(d.status);
  EXPECT_EQ(0x1234u, v.register9);
  EXPECT_EQ(0x0102u, v.statusWord);
}

TEST(DecodeBlock19, FloatModelsReadRegisters0To1And4To5Only) {
  // Registers 2-3 and 6-7 hold junk that a double read would pick up.
  const auto block = Bytes(
      "c3f5ca41 ffffffff 0000c441 deadbeef 0032 1234 33333333b318b540 "
      "000000205fa0f241 0102");
  for (uint32_t model : {0x0301u, 0x0303u, 0x0311u, 0x0313u}) {
    const DecodedStatus d = MustDecode(StatusBlock::kLed19, block, model);
    // The float 25.37 widened, and 24.5.
    EXPECT_EQ(Image("00000060b85e3940 0000000000803840"), Hex(d.status).substr(0, 32)) << model;
    EXPECT_EQ(2537, d.sample.setValue);
    EXPECT_EQ(2450, d.sample.presentValue);
  }
  // A neighbouring model reads doubles: the junk makes it a NaN, which the
  // sample keeps as 0.
  const DecodedStatus d = MustDecode(StatusBlock::kLed19, block, 0x0304);
  EXPECT_TRUE(std::isnan(d.status.GetF64(0)));
  EXPECT_EQ(0, d.sample.setValue);
}

TEST(DecodeBlock29, ShakerRecordAndSample) {
  const DecodedStatus d = MustDecode(StatusBlock::kShaker29, Bytes(kShakerBlock), 0x0601);
  EXPECT_EQ(Image("0000000000a04240 0000000000002940 64000000 f4010000 000000000020ac40 "
                  "000000000000f0bf a1b2c3d4 0258 0257 100e0000 00050006 0007") +
                Zeros(6),
            Hex(d.status));
  // The shaker keeps no value at sample bytes 6-7.
  EXPECT_EQ(Image(std::string("8d0e e204 64 00 0000 100e0000 ffffffff "
                              "a1b2c3d4 0258 0257 100e0000 00050006 0007 0000") +
                  kNoStampHex),
            Hex(d.sample));
}

TEST(DecodeBlock25, GroupNormalForm) {
  const DecodedStatus d = MustDecode(StatusBlock::kPt25, Bytes(kPtNormalBlock), 0x1101);
  EXPECT_FALSE(IsPtLayoutB(d.status));
  EXPECT_EQ(Image("0000000000005940 0000000000805640 3c000000 00000000 00000000008056c0 "
                  "000000000020bc40 0a0b000000000000 1213 00000000 1011 0c0d 0e2f 00000000"),
            Hex(d.status));
  // Output: register 50 -> record 60 -> sample 72.
  EXPECT_EQ(Image(std::string("1027 2823 48 00 0000 a6ffffff 201c0000 "
                              "0a0b000000000000 1213 00000000 1011 0c0d 0e2f") +
                  kNoStampHex),
            Hex(d.sample));
}

TEST(DecodeBlock25, GroupProgramForm) {
  const DecodedStatus d = MustDecode(StatusBlock::kPt25, Bytes(kPtProgramBlock), 0x1321);
  EXPECT_TRUE(IsPtLayoutB(d.status));
  EXPECT_EQ(Image("0000000000a04240 0000000000803840 50000000 e8030000 0000000000002940 "
                  "000000000020ac40 0001000200030004 090a 00000000 0708 0506 8521 00000000"),
            Hex(d.status));
  // Output 80 (no factor in the record) x 1.2 = 96; bytes 6-7 the low half
  // of 1000; the program temperature 12.5 truncated.
  EXPECT_EQ(Image(std::string("8d0e 9209 60 00 e803 0c000000 100e0000 "
                              "0001000200030004 090a 00000000 0708 0506 8521") +
                  kNoStampHex),
            Hex(d.sample));
}

TEST(DecodeBlock25, ProgramBitSwitchesLayoutBlockByBlock) {
  // The program block read with the bit clear is taken as the normal form.
  std::vector<uint8_t> cleared = Bytes(kPtProgramBlock);
  cleared[44] = 0x05;
  for (uint32_t model : {0x1101u, 0x1336u}) {
    EXPECT_TRUE(IsPtLayoutB(MustDecode(StatusBlock::kPt25, Bytes(kPtProgramBlock), model).status));
    const DecodedStatus back = MustDecode(StatusBlock::kPt25, cleared, model);
    EXPECT_FALSE(IsPtLayoutB(back.status));
    EXPECT_EQ(Image("0001000200030004"), Hex(back.status).substr(0, 16));
    EXPECT_EQ(Image("0080 3840"), Hex(back.status).substr(112, 8));  // registers 14-15 -> 56-59
  }
}

TEST(DecodeBlock25, SeriesLayoutIgnoresTheProgramBit) {
  for (uint32_t model : {0x2101u, 0x2214u, 0x2336u}) {
    const DecodedStatus d = MustDecode(StatusBlock::kPt25, Bytes(kPtNormalBlockBit7), model);
    EXPECT_EQ(Image("0000000000005940 0000000000805640 3c000000 00000000 00000000008056c0 "
                    "000000000020bc40 0a0b000000000000 2021 000000000000 0c0d0e2f 00000000"),
              Hex(d.status))
        << model;
  }
}

TEST(DecodeBlock18, TemperatureAndSpeedModels) {
  const auto block = Bytes(kUmBlock);
  const DecodedStatus t = MustDecode(StatusBlock::kUm18, block, 0x1601);
  EXPECT_EQ(Image("0000000000a04240 0000000000803840 00000000 57020000 000000000020ac40 "
                  "00000000008056c0 21061408 0258 01") +
                Zeros(17),
            Hex(t.status));
  EXPECT_EQ(Image(std::string("8d0e 9209 00 00 5702 100e0000 a6ffffff 21061408 0258 01") + Zeros(13) + kNoStampHex),
            Hex(t.sample));

  // Speed only: registers 8 and 9 are the values, taken without scaling.
  const DecodedStatus s = MustDecode(StatusBlock::kUm18, block, 0x2703);
  EXPECT_EQ(Image("0000000000c08240 0000000000b88240 00000000 00000000 000000000020ac40 "
                  "00000000008056c0 21061408 0000 01") +
                Zeros(17),
            Hex(s.status));
  EXPECT_EQ(Image(std::string("5802 5702 00 00 0000 100e0000 a6ffffff 21061408 0000 01") + Zeros(13) + kNoStampHex),
            Hex(s.sample));
}

TEST(DecodeBlock13, TbxModels) {
  const auto block = Bytes(kTbxBlock);
  const DecodedStatus a = MustDecode(StatusBlock::kTbx13, block, 0xA120);
  EXPECT_EQ(Image("0000000000c07240 0000000000707240 00000000 9cffffff 0000000000000000 "
                  "0000000000003e40 01 001900020304000506070509 a1a2") +
                Zeros(9),
            Hex(a.status));
  EXPECT_EQ(Image(std::string("2c01 2701 00 00 9cff 00000000 1e000000 "
                              "01 001900020304000506070509 a1a2 0000000000") +
                  kNoStampHex),
            Hex(a.sample));

  // 0xA220 has no timer fields.
  const DecodedStatus b = MustDecode(StatusBlock::kTbx13, block, 0xA220);
  EXPECT_EQ(Image("0000000000c07240 0000000000707240 00000000 9cffffff") + Zeros(17) +
                Image("001900020304000506070509 a1a2") + Zeros(9),
            Hex(b.status));
}

// ---- Refusals and clamps -----------------------------------------------------

TEST(StatusDecoders, ShortBlocksAndNullsAreRefused) {
  const StatusBlock blocks[] = {StatusBlock::kLed19, StatusBlock::kShaker29, StatusBlock::kPt25, StatusBlock::kUm18,
                                StatusBlock::kTbx13};
  const std::vector<uint8_t> big(64, 0x5a);
  for (StatusBlock block : blocks) {
    const size_t need = StatusBlockRegisters(block) * 2;
    DecodedStatus out;
    out.status.SetU8(0, 0x77);
    // One byte short, and an empty block.
    EXPECT_FALSE(DecodeStatusBlock(block, big.data(), need - 1, 0x0101, LocalStamp(), &out));
    EXPECT_FALSE(DecodeStatusBlock(block, big.data(), 0, 0x0101, LocalStamp(), &out));
    EXPECT_FALSE(DecodeStatusBlock(block, nullptr, need, 0x0101, LocalStamp(), &out));
    EXPECT_EQ(0x77, out.status.GetU8(0)) << "a refused block leaves the output alone";
    EXPECT_FALSE(DecodeStatusBlock(block, big.data(), need, 0x0101, LocalStamp(), nullptr));
    // Exactly the registers, or more, is decoded.
    EXPECT_TRUE(DecodeStatusBlock(block, big.data(), need, 0x0101, LocalStamp(), &out));
    EXPECT_TRUE(DecodeStatusBlock(block, big.data(), big.size(), 0x0101, LocalStamp(), &out));
  }
  StatusBlock b = StatusBlock::kLed19;
  EXPECT_TRUE(StatusBlockOfRegisters(25, &b));
  EXPECT_EQ(StatusBlock::kPt25, b);
  EXPECT_FALSE(StatusBlockOfRegisters(20, &b));
  EXPECT_EQ(StatusBlock::kPt25, b);

  // The named entry points are the same decoders.
  const auto led = Bytes(kLedBlock);
  DecodedStatus out;
  EXPECT_FALSE(DecodeBlock19(led.data(), 37, 0x0101, LocalStamp(), &out));
  EXPECT_TRUE(DecodeBlock19(led.data(), 38, 0x0101, LocalStamp(), &out));
  EXPECT_FALSE(DecodeBlock29(led.data(), 38, 0x0601, LocalStamp(), &out));
  EXPECT_FALSE(DecodeBlock25(led.data(), 38, 0x1101, LocalStamp(), &out));
  EXPECT_TRUE(DecodeBlock18(led.data(), 38, 0x1601, LocalStamp(), &out));
  EXPECT_TRUE(DecodeBlock13(led.data(), 26, 0xA120, LocalStamp(), &out));
}

TEST(StatusDecoders, SampleValuesTruncateAndSaturate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int16_t hundredths;  // sample bytes 0-1 from the set value
    int32_t seconds;     // sample bytes 8-11 from the first timer
  };
  const Case cases[] = {
      {25.37, 2537, 25},
      {-0.005, 0, 0},
      {0.29, 29, 0},  // x 1000 / 10 gives 29; x 100 would give 28
      {-0.29, -29, 0},
      {2.01, 200, 2},
      {5400.7, 32767, 5400},
      {-1.9, -190, -1},
      {327.67, 32767, 327},
      {327.68, 32767, 327},
      {-327.68, -32768, -327},
      {-327.69, -32768, -327},
      {5e9, 32767, 2147483647},
      {-5e9, -32768, -2147483647 - 1},
      {nan, 0, 0},
      {inf, 32767, 2147483647},
      {-inf, -32768, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = Bytes(kLedBlock);
    PutF64LE(block.data(), c.value);       // registers 0-3
    PutF64LE(block.data() + 20, c.value);  // registers 10-13
    const DecodedStatus d = MustDecode(StatusBlock::kLed19, block, 0x0101);
    EXPECT_EQ(c.hundredths, d.sample.setValue) << c.value;
    EXPECT_EQ(c.seconds, d.sample.time1) << c.value;
  }

  // Plain values above 32767 (TBX set value 40000) saturate as well.
  std::vector<uint8_t> tbx = Bytes(kTbxBlock);
  tbx[6] = 0x9c;
  tbx[7] = 0x40;
  EXPECT_EQ(32767, MustDecode(StatusBlock::kTbx13, tbx, 0xA120).sample.setValue);

  // PT sample output is the record's byte 16 x 1.2: 240 would be 288, kept as 255.
  std::vector<uint8_t> pt = Bytes(kPtProgramBlock);
  pt[33] = 0xf0;
  EXPECT_EQ(255, MustDecode(StatusBlock::kPt25, pt, 0x1101).sample.heating);
}

TEST(StatusDecoders, StampWithoutLocalTime) {
  LocalStamp t = Stamp();
  t.year = 1999;
  EXPECT_EQ(99, MustDecode(StatusBlock::kLed19, Bytes(kLedBlock), 0x0101, t).sample.year);
  const SampleRecord none = MustDecode(StatusBlock::kLed19, Bytes(kLedBlock), 0x0101).sample;
  EXPECT_EQ(Image(kNoStampHex), Hex(none).substr(72));
}

// ---- Run bits ------------------------------------------------------------------

StatusRecord WithBytes(std::initializer_list<std::pair<size_t, uint8_t>> set) {
  StatusRecord r;
  for (const auto& p : set) r.SetU8(p.first, p.second);
  return r;
}

TEST(CheckRunBits, SetOnRiseInvertOnFall) {
  // Group B: S.59 bit 7 rises -> rb3 bit 1 set, direction 1.
  uint8_t rs[4] = {};
  EventCheck e = CheckRunBits(0x1311, StatusRecord(), WithBytes({{59, 0x80}}), rs);
  EXPECT_TRUE(e.report);
  EXPECT_FALSE(e.separateValue);
  EXPECT_EQ(1, e.direction);
  EXPECT_EQ(0x02, rs[3]);

  // UM: S.41 bits 1 and 3 both fall; both map to rb3 bit 1, which is
  // inverted twice and stays; the direction is the last change's.
  uint8_t um[4] = {0, 0, 0, 0x02};
  e = CheckRunBits(0x1611, WithBytes({{41, 0x0a}}), StatusRecord(), um);
  EXPECT_TRUE(e.report);
  EXPECT_EQ(0, e.direction);
  EXPECT_EQ(0x02, um[3]);

  // Unchanged bits, and codes without run bits, report nothing.
  uint8_t none[4] = {};
  EXPECT_FALSE(CheckRunBits(0x1311, WithBytes({{59, 0x80}}), WithBytes({{59, 0x80}}), none).report);
  EXPECT_FALSE(CheckRunBits(0x0336, StatusRecord(), WithBytes({{40, 0xff}}), none).report);
  EXPECT_EQ(0, none[2] | none[3]);
}

TEST(CheckRunBits, FamilyRows) {
  struct Case {
    uint32_t model;
    size_t byte;
    uint8_t mask;
    uint8_t rb2;
    uint8_t rb3;
  };
  const Case cases[] = {
      {0x0101, 40, 0x02, 0x00, 0x01}, {0x0401, 40, 0x01, 0x08, 0x00}, {0x0423, 40, 0x08, 0x00, 0x01},
      {0x0505, 40, 0x10, 0x00, 0x04}, {0x0505, 40, 0x04, 0x00, 0x08}, {0x1101, 59, 0x20, 0x08, 0x00},
      {0x1301, 59, 0x20, 0x00, 0x08}, {0x2101, 57, 0x04, 0x08, 0x00}, {0x2301, 57, 0x04, 0x00, 0x08},
      {0x2201, 57, 0x02, 0x00, 0x02}, {0x2701, 40, 0x20, 0x00, 0x80}, {0x1601, 43, 0x01, 0x02, 0x00},
      {0xA220, 51, 0x02, 0x00, 0x20}, {0xA220, 51, 0x04, 0x00, 0x00}, {0xA120, 51, 0x04, 0x00, 0x40},
  };
  for (const Case& c : cases) {
    uint8_t rs[4] = {};
    const EventCheck e = CheckRunBits(c.model, StatusRecord(), WithBytes({{c.byte, c.mask}}), rs);
    EXPECT_EQ(c.rb2, rs[2]) << std::hex << c.model;
    EXPECT_EQ(c.rb3, rs[3]) << std::hex << c.model;
    EXPECT_EQ(c.rb2 != 0 || c.rb3 != 0, e.report) << std::hex << c.model;
  }
}

TEST(CheckRunBits, ShakerReportsItsOwnValue) {
  uint8_t rs[4] = {};
  EventCheck e = CheckRunBits(0x0601, StatusRecord(), WithBytes({{40, 0x05}}), rs);
  EXPECT_TRUE(e.report);
  EXPECT_TRUE(e.separateValue);
  EXPECT_EQ(0x11, e.value[0]);
  EXPECT_EQ(1, e.direction);
  EXPECT_EQ(0, rs[0] | rs[1] | rs[2] | rs[3]);
  // Everything stopped: value 0, direction 0; other bits of S.40 don't count.
  e = CheckRunBits(0x0613, WithBytes({{40, 0x02}}), WithBytes({{40, 0xf8}}), rs);
  EXPECT_TRUE(e.report);
  EXPECT_EQ(0, e.value[0]);
  EXPECT_EQ(0, e.direction);
  EXPECT_FALSE(CheckRunBits(0x0613, WithBytes({{40, 0x01}}), WithBytes({{40, 0xf9}}), rs).report);
}

// ---- The document's sequence -------------------------------------------------

std::vector<uint8_t> ShakerBlockWithS40(uint8_t s40) {
  std::vector<uint8_t> b = Bytes(kShakerBlock);
  b[36] = s40;  // register 18's high byte is record byte 40
  return b;
}

TEST(StatusDecoder, FirstShakerDecodeNeverReports) {
  StatusDecoder dec(0x0601);
  DecodeContext ctx;
  ctx.reporting = true;
  DecodeOutcome out;
  ASSERT_TRUE(dec.Decode(StatusBlock::kShaker29, ShakerBlockWithS40(0x01).data(), 58, ctx, &out));
  EXPECT_FALSE(out.event.report);
  EXPECT_TRUE(dec.FirstDecodeDone());
  EXPECT_EQ(Hex(out.status), Hex(dec.Current()));

  ASSERT_TRUE(dec.Decode(StatusBlock::kShaker29, ShakerBlockWithS40(0x00).data(), 58, ctx, &out));
  EXPECT_TRUE(out.event.report);
  EXPECT_EQ(0, out.event.direction);

  // Outside the reporting state no check runs, but the first decode still
  // counts as done.
  StatusDecoder quiet(0x0601);
  ctx.reporting = false;
  ASSERT_TRUE(quiet.Decode(StatusBlock::kShaker29, ShakerBlockWithS40(0x01).data(), 58, ctx, &out));
  EXPECT_FALSE(out.event.report);
  ctx.reporting = true;
  ASSERT_TRUE(quiet.Decode(StatusBlock::kShaker29, ShakerBlockWithS40(0x00).data(), 58, ctx, &out));
  EXPECT_TRUE(out.event.report);
}

TEST(StatusDecoder, RefusedBlockChangesNothing) {
  StatusDecoder dec(0x0601);
  DecodeContext ctx;
  ctx.reporting = true;
  DecodeOutcome out;
  const auto block = ShakerBlockWithS40(0x01);
  EXPECT_FALSE(dec.Decode(StatusBlock::kShaker29, block.data(), 57, ctx, &out));
  EXPECT_FALSE(dec.FirstDecodeDone());
  EXPECT_EQ(Zeros(64), Hex(dec.Current()));
}

TEST(StatusDecoder, LedRunBitUpdatesRunState) {
  StatusDecoder dec(0x0101);
  DecodeContext ctx;
  ctx.reporting = true;
  DecodeOutcome out;
  std::vector<uint8_t> block = Bytes(kLedBlock);
  block[37] = 0x02;  // register 18 low byte -> S.40 bit 1
  ASSERT_TRUE(dec.Decode(StatusBlock::kLed19, block.data(), 38, ctx, &out));
  EXPECT_TRUE(out.event.report);  // an LED device has no first-decode exception
  EXPECT_EQ(0x01, dec.RunState()[3]);
}

// ---- Notices through the decoder ---------------------------------------------

std::vector<uint8_t> PtBlockWithS59(uint8_t s59) {
  std::vector<uint8_t> b = Bytes(kPtNormalBlock);
  b[31] = s59;  // register 15's low byte is record byte 59 in the normal form
  return b;
}

TEST(StatusDecoder, PtNoticeOpensThePanelThenReachesIt) {
  StatusDecoder dec(0x1101);
  DecodeContext ctx;
  DecodeOutcome out;
  ASSERT_TRUE(dec.Decode(StatusBlock::kPt25, PtBlockWithS59(0x00).data(), 50, ctx, &out));
  EXPECT_FALSE(out.noticeRequested);

  // The bit rises while the PT dialog is open: nothing.
  NoticeList list;
  NoticeDialog dialog;
  dialog.list = &list;
  dialog.page = 0;
  ctx.noticeDialog = &dialog;
  ASSERT_TRUE(dec.Decode(StatusBlock::kPt25, PtBlockWithS59(0x80).data(), 50, ctx, &out));
  EXPECT_FALSE(out.noticeRequested);
  EXPECT_FALSE(dec.HandOverNotice(StatusBlock::kPt25, &dialog).appended);
  EXPECT_TRUE(list.Empty());

  // Closed: it falls, then rises again; the view is asked to open the panel.
  ctx.noticeDialog = nullptr;
  ASSERT_TRUE(dec.Decode(StatusBlock::kPt25, PtBlockWithS59(0x00).data(), 50, ctx, &out));
  ASSERT_TRUE(dec.Decode(StatusBlock::kPt25, PtBlockWithS59(0x80).data(), 50, ctx, &out));
  EXPECT_TRUE(out.noticeRequested);
  NoticeHandOver h = dec.HandOverNotice(StatusBlock::kPt25, nullptr);
  EXPECT_TRUE(h.startOpenPanelTimer);
  EXPECT_FALSE(dec.HandOverNotice(StatusBlock::kPt25, nullptr).startOpenPanelTimer);

  // The panel is open (page 1) at the next decode: the notice is listed and shown.
  dialog.page = 1;
  ctx.noticeDialog = &dialog;
  ASSERT_TRUE(dec.Decode(StatusBlock::kPt25, PtBlockWithS59(0x80).data(), 50, ctx, &out));
  h = dec.HandOverNotice(StatusBlock::kPt25, &dialog);
  EXPECT_TRUE(h.appended);
  EXPECT_TRUE(h.startShowTimer);
  EXPECT_EQ(2, h.code);
  EXPECT_EQ(1u, list.Size());
  EXPECT_FALSE(dec.Latch().Latched());
}

TEST(StatusDecoder, UmLockFlagOnlyWithTheDialog) {
  StatusDecoder dec(0x1601);
  DecodeContext ctx;
  DecodeOutcome out;
  std::vector<uint8_t> block = Bytes(kUmBlock);  // status byte 43 = 0x08
  ASSERT_TRUE(dec.Decode(StatusBlock::kUm18, block.data(), 36, ctx, &out));
  EXPECT_FALSE(out.setLockFlag);

  NoticeList list;
  NoticeDialog dialog;
  dialog.list = &list;
  ctx.noticeDialog = &dialog;
  ASSERT_TRUE(dec.Decode(StatusBlock::kUm18, block.data(), 36, ctx, &out));
  EXPECT_TRUE(out.setLockFlag);
  EXPECT_EQ(0u, out.lockFlag);
  block[31] = 0x00;
  ASSERT_TRUE(dec.Decode(StatusBlock::kUm18, block.data(), 36, ctx, &out));
  EXPECT_TRUE(out.setLockFlag);
  EXPECT_EQ(1u, out.lockFlag);
}

}  // namespace
