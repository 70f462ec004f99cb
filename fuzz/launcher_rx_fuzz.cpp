// The firmware dialog's receive logic fed arbitrary reads of its own port
// and of another. Beyond not crashing: the buffer never holds more than
// 1024 bytes, another port's reads change nothing, the echo is accepted at
// most once and before any boot-loader event, and nothing follows the start
// of a transfer until it ends.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "ymodem/launcher_rx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  core::LauncherRx rx(5);
  int echoes = 0;
  bool transfer = false;
  while (!in.Empty()) {
    const uint8_t choice = in.U8();
    const int port = (choice & 0x80) ? 6 : 5;
    if ((choice & 0x7F) == 0x7F) {
      rx.TransferEnded();
      transfer = false;
      continue;
    }
    const std::vector<uint8_t> bytes = in.Bytes(choice & 0x3F ? (choice & 0x3F) : 1500);
    const size_t before = rx.Buffered();
    const bool wasLauncher = rx.LauncherMode();
    const auto events = rx.OnSerialData(port, bytes.data(), static_cast<uint32_t>(bytes.size()));
    fuzz::Check(rx.Buffered() <= core::LauncherRx::kBufferSize, "buffer bounded");
    if (port != 5) fuzz::Check(events.empty() && rx.Buffered() == before, "other port ignored");
    for (core::LauncherEvent e : events) {
      fuzz::Check(!transfer, "nothing after the transfer starts");
      if (e == core::LauncherEvent::kEchoAccepted) {
        fuzz::Check(!wasLauncher && ++echoes == 1, "one echo");
      } else {
        fuzz::Check(rx.LauncherMode(), "boot-loader events only in launcher mode");
      }
      if (e == core::LauncherEvent::kStartTransfer) transfer = true;
    }
    fuzz::Check(transfer == rx.TransferPending(), "transfer flag");
  }
  return 0;
}
