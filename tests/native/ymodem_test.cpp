#include <gtest/gtest.h>

#include <string>

#include "crc/crc.h"
#include "ymodem/ymodem.h"
#include "ymodem_line.h"

using core::YModemTx;
using ymtest::FakeClock;
using ymtest::Frame;
using ymtest::MemoryStream;
using ymtest::YModemLine;

namespace {

struct Transfer {
  FakeClock clock;
  YModemLine line{clock};
  std::atomic<uint32_t> blocks{0};
  YModemTx tx{line, clock, &blocks};
};

uint16_t CrcOf(const Frame& f) {
  const size_t n = f.bytes.size();
  return static_cast<uint16_t>((f.bytes[n - 2] << 8) | f.bytes[n - 1]);
}

}  // namespace

TEST(YModem, CrcOfCheckString) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc16Xmodem(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);
}

// The 2500-byte image named "FW_V2.BIN" (byte k = k mod 251), frame by frame.
TEST(YModem, SendsImageAsBatchOfOne) {
  Transfer r;
  r.line.answer = YModemLine::WellBehaved('C');
  r.line.Send({'C'}, 5000);
  MemoryStream image(ymtest::Image(2500));
  ASSERT_EQ(r.tx.SendFile(image, "FW_V2.BIN", 30000), 0);

  const auto& frames = r.line.Frames();
  ASSERT_EQ(frames.size(), 9u);
  // Block 0: SOH 00 FF, the lowered name, NUL, "2500", zeros.
  std::vector<uint8_t> block0(128, 0);
  const std::string header = std::string("fw_v2.bin") + '\0' + "2500";
  std::copy(header.begin(), header.end(), block0.begin());
  ASSERT_EQ(frames[0].bytes.size(), 133u);
  EXPECT_EQ(std::vector<uint8_t>(frames[0].bytes.begin(), frames[0].bytes.begin() + 3),
            (std::vector<uint8_t>{0x01, 0x00, 0xFF}));
  EXPECT_EQ(std::vector<uint8_t>(frames[0].bytes.begin() + 3, frames[0].bytes.end() - 2), block0);
  EXPECT_EQ(CrcOf(frames[0]), 0x6D50);

  struct Expected {
    uint8_t kind, number;
    size_t data;
    uint16_t crc;
  };
  const Expected table[] = {{0x02, 1, 1024, 0x9590}, {0x02, 2, 1024, 0x6E89}, {0x01, 3, 128, 0x4926},
                            {0x01, 4, 128, 0x31D3},  {0x01, 5, 128, 0xCDA9},  {0x01, 6, 68, 0xD316}};
  const std::vector<uint8_t> image2500 = ymtest::Image(2500);
  size_t offset = 0;
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Frame& f = frames[i + 1];
    const Expected& e = table[i];
    const size_t blockSize = e.kind == 0x02 ? 1024 : 128;
    ASSERT_EQ(f.bytes.size(), 3 + blockSize + 2);
    EXPECT_EQ(f.bytes[0], e.kind);
    EXPECT_EQ(f.bytes[1], e.number);
    EXPECT_EQ(f.bytes[2], static_cast<uint8_t>(~e.number));
    for (size_t k = 0; k < blockSize; ++k) {
      const uint8_t want = k < e.data ? image2500[offset + k] : 0x1A;
      ASSERT_EQ(f.bytes[3 + k], want) << k;
    }
    EXPECT_EQ(CrcOf(f), e.crc);
    offset += e.data;
  }
  EXPECT_EQ(frames[7].bytes, std::vector<uint8_t>{0x04});
  // The empty block 0 closes the batch.
  std::vector<uint8_t> closing = {0x01, 0x00, 0xFF};
  closing.resize(133, 0);
  EXPECT_EQ(frames[8].bytes, closing);
  EXPECT_EQ(r.blocks.load(), 9u);
}

TEST(YModem, ChecksumModeWhenStartIsNak) {
  Transfer r;
  r.line.checksumFrames = true;
  r.line.answer = YModemLine::WellBehaved(YModemTx::NAK);
  r.line.Send({YModemTx::NAK}, 1000);
  MemoryStream image(ymtest::Image(2500));
  ASSERT_EQ(r.tx.SendFile(image, "fw.bin", 30000), 0);
  const Frame& block1 = r.line.Frames().at(1);
  ASSERT_EQ(block1.bytes.size(), 3u + 1024 + 1);
  EXPECT_EQ(block1.bytes.back(), 0xFA);
}

// A receiver that starts with NAK and answers a block with 'C' gets the same
// block again in CRC mode.
TEST(YModem, NakThenCResendsInCrcMode) {
  Transfer r;
  r.line.checksumFrames = true;
  r.line.Send({YModemTx::NAK}, 1000);
  auto rest = YModemLine::WellBehaved('C');
  r.line.answer = [&](size_t index, const Frame& f) -> std::vector<uint8_t> {
    if (index == 0) {
      r.line.checksumFrames = false;
      return {'C'};
    }
    return rest(index, f);
  };
  MemoryStream image(ymtest::Image(300));
  ASSERT_EQ(r.tx.SendFile(image, "a.bin", 30000), 0);
  const auto& frames = r.line.Frames();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].bytes.size(), 132u);
  EXPECT_EQ(frames[1].bytes.size(), 133u);
  EXPECT_EQ(std::vector<uint8_t>(frames[0].bytes.begin(), frames[0].bytes.end() - 1),
            std::vector<uint8_t>(frames[1].bytes.begin(), frames[1].bytes.end() - 2));
  EXPECT_TRUE(r.tx.CrcMode());
}

// 'G': no ACK awaited after data blocks; the receiver's restart byte may come
// at once and is not lost.
TEST(YModem, StreamModeSendsBlocksBackToBack) {
  Transfer r;
  r.line.byteUs = 87;
  r.line.Send({'G'}, 1000);
  r.line.answer = [](size_t index, const Frame& f) -> std::vector<uint8_t> {
    if (index == 0) return {'G'};
    if (f.bytes[0] == YModemTx::EOT) return {YModemTx::ACK, 'G'};
    return {};
  };
  MemoryStream image(ymtest::Image(8 * 1024));
  ASSERT_EQ(r.tx.SendFile(image, "g.bin", 30000), 0);
  const auto& frames = r.line.Frames();
  ASSERT_EQ(frames.size(), 1u + 8 + 1 + 1);
  EXPECT_EQ(r.line.OutCalls(), frames.size());
  // Data blocks follow one another on the line with no gap.
  for (size_t i = 2; i <= 8; ++i) EXPECT_EQ(frames[i].endUs - frames[i - 1].endUs, 1029u * 87) << i;
}

TEST(YModem, NamesThatFitBlock0) {
  struct Case {
    size_t nameLength;
    uint32_t size;
    int result;
  };
  const Case cases[] = {
      {118, 1234567, 0}, {119, 1234567, core::kYmNameTooLong}, {120, 1234567, core::kYmNameTooLong}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLength);
    const std::string name(c.nameLength, 'N');
    uint8_t block[128];
    ASSERT_EQ(YModemTx::MakeBlock0(name.c_str(), c.size, block), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(block[126], 0);
    EXPECT_EQ(block[127], 0);
    if (c.nameLength) {
      EXPECT_EQ(block[0], 'n');
    }
  }
  uint8_t block[128];
  ASSERT_EQ(YModemTx::MakeBlock0("DIR\\SUB\\A.BIN", 7, block), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block)), "dir/sub/a.bin");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + 14), "7");
}

// Ways the receiver fails the transfer, each ending with its code.
TEST(YModem, Failures) {
  struct Case {
    const char* what;
    std::function<void(Transfer&)> setUp;
    int result;
    std::function<void(Transfer&)> check;
  };
  auto start = [](Transfer& r) { r.line.Send({'C'}, 1000); };
  const Case cases[] = {
      {"ten NAKs to block 0",
       [&](Transfer& r) {
         start(r);
         r.line.answer = [](size_t, const Frame&) { return std::vector<uint8_t>{YModemTx::NAK}; };
       },
       core::kYmRefused, [](Transfer& r) { EXPECT_EQ(r.line.OutCalls(), 10u); }},
      {"CAN CAN at the ACK wait",
       [&](Transfer& r) {
         start(r);
         r.line.answer = [](size_t, const Frame&) { return std::vector<uint8_t>{YModemTx::CAN, YModemTx::CAN}; };
       },
       core::kYmCancelled, [](Transfer& r) { EXPECT_LT(r.clock.NowMs(), 1000u); }},
      {"CAN CAN with a pause between",
       [&](Transfer& r) {
         start(r);
         r.line.answer = [&r](size_t, const Frame& f) {
           r.line.Send({YModemTx::CAN}, f.endUs + 300000);
           return std::vector<uint8_t>{YModemTx::CAN};
         };
       },
       core::kYmCancelled, [](Transfer& r) { EXPECT_LT(r.clock.NowMs(), 1000u); }},
      {"CAN CAN in a block",
       [&](Transfer& r) {
         start(r);
         r.line.maxPerWrite = 100;
         r.line.answer = YModemLine::WellBehaved('C');
         r.line.onPartial = [](size_t index, size_t) {
           return index == 1 ? std::vector<uint8_t>{YModemTx::CAN, YModemTx::CAN} : std::vector<uint8_t>{};
         };
       },
       core::kYmCancelled, [](Transfer& r) { EXPECT_EQ(r.line.Frames().size(), 1u); }},
      {"silence", [](Transfer&) {}, core::kYmTimeout,
       [](Transfer& r) {
         EXPECT_EQ(r.clock.NowMs(), 11000u);
         EXPECT_EQ(r.line.BytesWritten(), 0u);
       }},
      {"wrong restart byte",
       [&](Transfer& r) {
         start(r);
         r.line.answer = [](size_t, const Frame&) { return std::vector<uint8_t>{YModemTx::ACK, 'X'}; };
       },
       core::kYmProtocol, [](Transfer& r) { EXPECT_EQ(r.line.Frames().size(), 1u); }},
      {"no answer to a block", [&](Transfer& r) { start(r); }, core::kYmTimeout,
       [](Transfer& r) { EXPECT_EQ(r.clock.NowMs(), 10001u); }},
      {"read error", [](Transfer& r) { r.line.readError = core::kYmReadError; }, core::kYmReadError, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer r;
    c.setUp(r);
    MemoryStream image(ymtest::Image(2500));
    // A short start wait is raised to 11 s.
    EXPECT_EQ(r.tx.SendFile(image, "fw.bin", 1000), c.result);
    if (c.check) c.check(r);
  }
}

// An image that cannot be read fails before anything goes out, whenever the
// first read fails; a later failure ends the transfer with -300 as well.
TEST(YModem, UnreadableImage) {
  for (int failAt : {0, 1}) {
    SCOPED_TRACE(failAt);
    Transfer r;
    r.line.Send({'C'}, 1000);
    r.line.answer = YModemLine::WellBehaved('C');
    MemoryStream image(ymtest::Image(2500));
    image.failAtRead = failAt;
    EXPECT_EQ(r.tx.SendFile(image, "fw.bin", 30000), core::kYmFileError);
    if (failAt == 0) {
      EXPECT_EQ(r.line.BytesWritten(), 0u);
    }
  }
}

TEST(YModem, CodeTexts) {
  EXPECT_STREQ(core::YModemCodeText(core::kYmCancelled), "cancelled by the receiver");
  EXPECT_STREQ(core::YModemCodeText(-999), "unknown");
}
