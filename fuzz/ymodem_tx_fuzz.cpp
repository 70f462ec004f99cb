// The YModem sender against a receiver whose every answer comes from the
// input. Beyond not crashing: the sender ends (the fake clock bounds every
// wait) with 0 or one of its codes; with whole writes every frame it writes
// is EOT or a whole block with its number's complement and a right check,
// and data block numbers only step by one or repeat; success means the
// whole image went out.
#include <cstddef>
#include <cstdint>

#include "crc/crc.h"
#include "fuzz_support.h"
#include "ymodem/ymodem.h"
#include "ymodem_line.h"

namespace {

bool KnownCode(int r) {
  switch (r) {
    case core::kYmOk:
    case core::kYmReadError:
    case core::kYmTimeout:
    case core::kYmRefused:
    case core::kYmProtocol:
    case core::kYmCancelled: return true;
  }
  return false;
}

bool WellFormed(const std::vector<uint8_t>& b) {
  if (b.size() == 1) return b[0] == core::YModemTx::EOT;
  if (b.size() < 3 || static_cast<uint8_t>(b[1] ^ b[2]) != 0xFF) return false;
  const size_t blockSize = b[0] == core::YModemTx::STX ? 1024 : 128;
  if (b.size() == 3 + blockSize + 2) {
    const uint16_t crc = Crc16Xmodem(b.data() + 3, blockSize);
    return b[3 + blockSize] == (crc >> 8) && b[4 + blockSize] == (crc & 0xFF);
  }
  if (b.size() != 3 + blockSize + 1) return false;
  uint8_t sum = 0;
  for (size_t i = 0; i < blockSize; ++i) sum = static_cast<uint8_t>(sum + b[3 + i]);
  return b[3 + blockSize] == sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  ymtest::FakeClock clock;
  ymtest::YModemLine line(clock);
  line.byteUs = in.U8() & 1 ? 87 : 0;
  line.maxPerWrite = in.U8() & 1 ? 200 : 0;
  const size_t imageSize = in.U16() % 3000;
  line.Send(in.Bytes(in.U8() % 4), 1000);
  line.answer = [&in, &line](size_t, const ymtest::Frame&) {
    const uint8_t choice = in.U8();
    // Receivers that switch to CRC frames when they send 'C'.
    std::vector<uint8_t> reply = in.Bytes(choice % 5);
    for (uint8_t b : reply)
      if (b == 'C') line.checksumFrames = false;
    return reply;
  };
  line.checksumFrames = false;
  ymtest::MemoryStream image(ymtest::Image(imageSize));
  std::atomic<uint32_t> blocks{0};
  core::YModemTx tx(line, clock, &blocks);
  const int r = tx.SendFile(image, "fuzz.bin", 30000);
  fuzz::Check(KnownCode(r), "a known result");
  // With whole writes every write is one frame: judge each.
  if (line.maxPerWrite == 0) {
    int last = -1;
    for (const std::vector<uint8_t>& w : line.Writes()) {
      fuzz::Check(WellFormed(w), "well-formed frame");
      if (w.size() == 1) continue;
      const int number = w[1];
      if (last >= 0 && number != 0) fuzz::Check(number == last || number == ((last + 1) & 0xFF), "block order");
      last = number;
    }
  }
  if (r == 0) fuzz::Check(line.BytesWritten() >= imageSize, "whole image sent");
  return 0;
}
