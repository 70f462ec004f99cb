// Expected frames and CRCs were computed independently (Python struct and a
// separate CRC implementation, cross-checked with pymodbus).
#include "modbus/ModbusMngr.h"

#include "bytes/bytes.h"
#include "crc/crc.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(std::initializer_list<int> list) {
  Bytes out;
  for (int b : list) {
    out.push_back(static_cast<uint8_t>(b));
  }
  return out;
}

// ---- Byte helpers ----------------------------------------------------------

TEST(Bytes, IntegersLandInTheStatedOrder) {
  uint8_t buf[8] = {};
  PutU16BE(buf, 0x176F);
  EXPECT_EQ(B({0x17, 0x6F}), Bytes(buf, buf + 2));
  EXPECT_EQ(0x176F, GetU16BE(buf));
  PutU16LE(buf, 0x176F);
  EXPECT_EQ(B({0x6F, 0x17}), Bytes(buf, buf + 2));
  EXPECT_EQ(0x176F, GetU16LE(buf));
  PutU32BE(buf, 0x89ABCDEFu);
  EXPECT_EQ(B({0x89, 0xAB, 0xCD, 0xEF}), Bytes(buf, buf + 4));
  EXPECT_EQ(0x89ABCDEFu, GetU32BE(buf));
  PutU32LE(buf, 0x89ABCDEFu);
  EXPECT_EQ(B({0xEF, 0xCD, 0xAB, 0x89}), Bytes(buf, buf + 4));
  EXPECT_EQ(0x89ABCDEFu, GetU32LE(buf));
  PutI64LE(buf, -2);
  EXPECT_EQ(B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), Bytes(buf, buf + 8));
  EXPECT_EQ(-2, GetI64LE(buf));
  PutI64LE(buf, INT64_MIN);
  EXPECT_EQ(B({0, 0, 0, 0, 0, 0, 0, 0x80}), Bytes(buf, buf + 8));
  EXPECT_EQ(INT64_MIN, GetI64LE(buf));
}

TEST(Bytes, FloatsAreIeeeLittleEndian) {
  uint8_t buf[8] = {};
  PutF64LE(buf, 37.5);
  EXPECT_EQ(B({0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x42, 0x40}), Bytes(buf, buf + 8));
  EXPECT_EQ(37.5, GetF64LE(buf));
  PutF32LE(buf, 37.5f);
  EXPECT_EQ(B({0x00, 0x00, 0x16, 0x42}), Bytes(buf, buf + 4));
  EXPECT_EQ(37.5f, GetF32LE(buf));
}

TEST(Bytes, TruncationIsDefinedForEveryDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    int64_t i64;
    int32_t i32;
    int16_t i16;
  };
  const Case cases[] = {
      {90.9, 90, 90, 90},
      {-1.5, -1, -1, -1},
      {-0.9, 0, 0, 0},
      {nan, 0, 0, 0},
      {inf, INT64_MAX, INT32_MAX, INT16_MAX},
      {-inf, INT64_MIN, INT32_MIN, INT16_MIN},
      {32767.9, 32767, 32767, INT16_MAX},
      {32768.0, 32768, 32768, INT16_MAX},
      {-32768.9, -32768, -32768, INT16_MIN},
      {-32769.0, -32769, -32769, INT16_MIN},
      {2147483647.9, 2147483647, INT32_MAX, INT16_MAX},
      {2147483648.0, 2147483648LL, INT32_MAX, INT16_MAX},
      {-2147483648.9, -2147483648LL, INT32_MIN, INT16_MIN},
      {-2147483649.0, -2147483649LL, INT32_MIN, INT16_MIN},
      {9223372036854775808.0, INT64_MAX, INT32_MAX, INT16_MAX},              // 2^63
      {-9223372036854775808.0, INT64_MIN, INT32_MIN, INT16_MIN},             // -2^63 fits
      {9223372036854774784.0, 9223372036854774784LL, INT32_MAX, INT16_MAX},  // largest below 2^63
      {1e300, INT64_MAX, INT32_MAX, INT16_MAX},
      {-1e300, INT64_MIN, INT32_MIN, INT16_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.v);
    EXPECT_EQ(c.i64, TruncToI64(c.v));
    EXPECT_EQ(c.i32, TruncToI32(c.v));
    EXPECT_EQ(c.i16, TruncToI16(c.v));
  }
}

TEST(Bytes, NarrowingToSingleRoundsToNearestAndOverflowsToInfinity) {
  const float inf = std::numeric_limits<float>::infinity();
  const double maxF = FLT_MAX;
  EXPECT_EQ(37.5f, NarrowToF32(37.5));
  EXPECT_EQ(0.1f, NarrowToF32(0.1));
  EXPECT_EQ(FLT_MAX, NarrowToF32(maxF));
  EXPECT_EQ(FLT_MAX, NarrowToF32(maxF + std::ldexp(1.0, 102)));  // below the halfway point
  EXPECT_EQ(inf, NarrowToF32(maxF + std::ldexp(1.0, 103)));      // halfway rounds to even: up
  EXPECT_EQ(-inf, NarrowToF32(-1e39));
  EXPECT_EQ(inf, NarrowToF32(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(std::isnan(NarrowToF32(std::numeric_limits<double>::quiet_NaN())));
}

// ---- Request builder ---------------------------------------------------------

struct Call {
  void* owner;
  Bytes frame;  // request plus CRC, as the packet library finishes it
  int frameLength;
};

std::vector<Call> g_calls;

void CapturingMaker(void* owner, const uint8_t* request, int frameLength) {
  Bytes frame(request, request + (frameLength - 2));
  AppendModbusCrc(frame);
  g_calls.push_back({owner, frame, frameLength});
}

class ModbusBuilder : public testing::Test {
protected:
  void SetUp() override {
    g_calls.clear();
    SetModbusPacketMaker(&CapturingMaker);
  }
  void TearDown() override { SetModbusPacketMaker(nullptr); }

  int m_owner = 0;  // only its address matters
  CMODBusMngr m_mngr;
};

TEST_F(ModbusBuilder, ValueRequestIsFramedByteForByte) {
  ASSERT_TRUE(m_mngr.MakeWriteValueRequest(&m_owner, 5999, 1, false, 37.5));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(&m_owner, g_calls[0].owner);
  EXPECT_EQ(17, g_calls[0].frameLength);
  EXPECT_EQ(B({0x01, 0x10, 0x17, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x42, 0x40, 0x26, 0x55}),
            g_calls[0].frame);
}

TEST_F(ModbusBuilder, ValueEncodingFollowsTheRegister) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int reg;
    bool floatForm;
    double value;
    Bytes payload;
  };
  const Case cases[] = {
      {5999, false, 37.5, B({0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x42, 0x40})},
      {5999, true, 37.5, B({0x00, 0x00, 0x16, 0x42, 0x00, 0x00, 0x00, 0x00})},
      {28, false, 1.0, B({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})},
      {36, true, -2.0, B({0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00})},
      {980, true, 1e39, B({0x00, 0x00, 0x80, 0x7F, 0x00, 0x00, 0x00, 0x00})},  // overflows to +inf
      {990, false, -1.5, B({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xBF})},
      {6009, false, 90.9, B({0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
      {6009, false, -1.5, B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {6009, false, nan, B({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
      {6017, true, 90.9, B({0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},    // float form ignored
      {6027, false, 1e300, B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},  // clamps
      {6027, false, 65536.0, B({0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00})},
      // A register outside the known groups takes the value as a double.
      {100, false, 37.5, B({0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x42, 0x40})},
      {6010, true, 37.5, B({0x00, 0x00, 0x16, 0x42, 0x00, 0x00, 0x00, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "register " << c.reg << " value " << c.value);
    const Bytes request = CMODBusMngr::BuildWriteValueRequest(c.reg, 0x07, c.floatForm, c.value);
    ASSERT_EQ(15u, request.size());
    Bytes header = B({0x07, 0x10, 0, 0, 0x00, 0x04, 0x08});
    PutU16BE(header.data() + 2, static_cast<uint16_t>(c.reg));
    EXPECT_EQ(header, Bytes(request.begin(), request.begin() + 7));
    EXPECT_EQ(c.payload, Bytes(request.begin() + 7, request.end()));
  }
}

TEST_F(ModbusBuilder, IntegerRegisterFrameCarriesItsCrc) {
  ASSERT_TRUE(m_mngr.MakeWriteValueRequest(&m_owner, 6009, 1, false, 90.9));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(B({0x01, 0x10, 0x17, 0x79, 0x00, 0x04, 0x08, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5B, 0x8D}),
            g_calls[0].frame);
}

TEST_F(ModbusBuilder, BlockRequestIsFramedByteForByte) {
  const uint8_t seconds[4] = {0x11, 0x22, 0x33, 0x44};
  ASSERT_TRUE(m_mngr.MakeWriteBlockRequest(&m_owner, 41, seconds, 4, 0x0A));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(&m_owner, g_calls[0].owner);
  EXPECT_EQ(13, g_calls[0].frameLength);
  EXPECT_EQ(B({0x0A, 0x10, 0x00, 0x29, 0x00, 0x02, 0x04, 0x11, 0x22, 0x33, 0x44, 0xA5, 0x0C}), g_calls[0].frame);
}

TEST_F(ModbusBuilder, LargestBlockFillsAQueueElement) {
  Bytes data(190);
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<uint8_t>(i);
  }
  ASSERT_TRUE(m_mngr.MakeWriteBlockRequest(&m_owner, 0x1234, data.data(), 190, 3));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(199, g_calls[0].frameLength);
  const Bytes& f = g_calls[0].frame;
  ASSERT_EQ(199u, f.size());
  EXPECT_EQ(B({0x03, 0x10, 0x12, 0x34, 0x00, 95, 190}), Bytes(f.begin(), f.begin() + 7));
  EXPECT_EQ(data, Bytes(f.begin() + 7, f.end() - 2));
  EXPECT_TRUE(CheckModbusCrc(f.data(), f.size()));
}

TEST_F(ModbusBuilder, MalformedBlocksAreRefusedWithoutAFrame) {
  const Bytes data(256, 0x5A);
  struct Case {
    const char* why;
    int reg;
    const uint8_t* data;
    int length;
  };
  const Case cases[] = {
      {"odd length", 41, data.data(), 3},           {"odd length at the frame limit", 41, data.data(), 191},
      {"frame of 201 bytes", 41, data.data(), 192}, {"zero registers", 41, data.data(), 0},
      {"negative length", 41, data.data(), -2},     {"null data", 41, nullptr, 4},
      {"register below 0", -1, data.data(), 4},     {"register above 65535", 65536, data.data(), 4},
      {"huge length", 41, data.data(), INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(CMODBusMngr::BuildWriteBlockRequest(c.reg, c.data, c.length, 1).empty());
    EXPECT_FALSE(m_mngr.MakeWriteBlockRequest(&m_owner, c.reg, c.data, c.length, 1));
  }
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ModbusBuilder, ValueRequestOutsideTheRegisterSpaceIsRefused) {
  for (int reg : {-1, 65536, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(reg);
    EXPECT_TRUE(CMODBusMngr::BuildWriteValueRequest(reg, 1, false, 1.0).empty());
    EXPECT_FALSE(m_mngr.MakeWriteValueRequest(&m_owner, reg, 1, false, 1.0));
  }
  EXPECT_TRUE(g_calls.empty());
  // The top of the register space is still a register.
  EXPECT_TRUE(m_mngr.MakeWriteValueRequest(&m_owner, 65535, 1, false, 1.0));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(0xFF, g_calls[0].frame[2]);
  EXPECT_EQ(0xFF, g_calls[0].frame[3]);
}

TEST_F(ModbusBuilder, EachRequestReachesItsOwnerOnceInOrder) {
  int other = 0;
  const uint8_t block[2] = {0xAB, 0xCD};
  ASSERT_TRUE(m_mngr.MakeWriteValueRequest(&m_owner, 980, 2, true, 25.0));
  ASSERT_TRUE(m_mngr.MakeWriteBlockRequest(&other, 990, block, 2, 2));
  ASSERT_EQ(2u, g_calls.size());
  EXPECT_EQ(&m_owner, g_calls[0].owner);
  EXPECT_EQ(17, g_calls[0].frameLength);
  EXPECT_EQ(&other, g_calls[1].owner);
  EXPECT_EQ(11, g_calls[1].frameLength);
  EXPECT_EQ(B({0x02, 0x10, 0x03, 0xDE, 0x00, 0x01, 0x02, 0xAB, 0xCD}),
            Bytes(g_calls[1].frame.begin(), g_calls[1].frame.end() - 2));
}

TEST_F(ModbusBuilder, AHandBuiltRequestReachesTheMakerWithinTheFrameBounds) {
  // A function-6 write of register 1336 := 0x5AA5 to slave 3.
  const uint8_t write[6] = {0x03, 0x06, 0x05, 0x38, 0x5A, 0xA5};
  ASSERT_TRUE(DeliverModbusRequest(&m_owner, write, 6));
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ(&m_owner, g_calls[0].owner);
  EXPECT_EQ(8, g_calls[0].frameLength);
  EXPECT_EQ(B({0x03, 0x06, 0x05, 0x38, 0x5A, 0xA5}), Bytes(g_calls[0].frame.begin(), g_calls[0].frame.end() - 2));

  uint8_t big[CMODBusMngr::kMaxFrameLength] = {};
  EXPECT_TRUE(DeliverModbusRequest(&m_owner, big, CMODBusMngr::kMaxFrameLength - 2));
  EXPECT_EQ(CMODBusMngr::kMaxFrameLength, g_calls.back().frameLength);
  EXPECT_FALSE(DeliverModbusRequest(&m_owner, big, CMODBusMngr::kMaxFrameLength - 1));
  EXPECT_FALSE(DeliverModbusRequest(&m_owner, big, 0));
  EXPECT_FALSE(DeliverModbusRequest(&m_owner, nullptr, 6));
  EXPECT_EQ(2u, g_calls.size());
}

TEST_F(ModbusBuilder, NothingIsDeliveredWithoutAMaker) {
  SetModbusPacketMaker(nullptr);
  const uint8_t block[2] = {1, 2};
  EXPECT_FALSE(m_mngr.MakeWriteValueRequest(&m_owner, 5999, 1, false, 1.0));
  EXPECT_FALSE(m_mngr.MakeWriteBlockRequest(&m_owner, 41, block, 2, 1));
  EXPECT_FALSE(DeliverModbusRequest(&m_owner, block, 2));
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
