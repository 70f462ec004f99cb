// The YModem sender over a simulated 115200 baud line on a fake clock: how
// long a 256 KiB image takes against the time its bytes need on the line.
// The receiver answers 1 ms after a frame's last byte. The reader's wake-up
// is the argument: 0 wakes on arrival (as the program's port does), 10 and
// 150 model readers that look in fixed steps.
//
// Counters: seconds (fake time of the transfer), line_seconds (the bytes'
// own time on the line) and ratio (their quotient; the goal is at most 1.10).
#include <benchmark/benchmark.h>

#include "ymodem/ymodem.h"
#include "ymodem_line.h"

namespace {

// 10 bits per byte at 115200 baud is 86.8 µs; the fake line counts whole
// microseconds, so it runs 0.2 % slower, which leaves the ratio as it is.
constexpr uint64_t kByteUs = 87;

void BM_SendImage(benchmark::State& state) {
  const uint64_t stepUs = static_cast<uint64_t>(state.range(0)) * 1000;
  const std::vector<uint8_t> image = ymtest::Image(256 * 1024);
  double seconds = 0, lineSeconds = 0;
  for (auto _ : state) {
    ymtest::FakeClock clock;
    ymtest::YModemLine line(clock);
    line.byteUs = kByteUs;
    line.replyDelayUs = 1000;
    line.readStepUs = stepUs;
    line.answer = ymtest::YModemLine::WellBehaved('C');
    line.Send({'C'}, 1000);
    ymtest::MemoryStream stream(image);
    std::atomic<uint32_t> blocks{0};
    core::YModemTx tx(line, clock, &blocks);
    const uint64_t startUs = 1000;
    if (tx.SendFile(stream, "fw.bin", 30000) != 0) {
      state.SkipWithError("transfer failed");
      return;
    }
    seconds = static_cast<double>(clock.us - startUs) / 1e6;
    lineSeconds = static_cast<double>(line.BytesWritten() * kByteUs) / 1e6;
    benchmark::DoNotOptimize(blocks.load());
  }
  state.counters["seconds"] = seconds;
  state.counters["line_seconds"] = lineSeconds;
  state.counters["ratio"] = seconds / lineSeconds;
}
BENCHMARK(BM_SendImage)->Arg(0)->Arg(10)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
