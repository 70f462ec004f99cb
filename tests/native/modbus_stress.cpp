// The long run of the reply parser's stress test: as many rounds as fit in
// the time given, every family at slave addresses 3, 4, 6, 16 and 132,
// faults in half the rounds, panel requests through the dialog's pending
// requests; prints the figures by family and by slave address and fails
// when a good reply the damage did not touch was lost, or a panel reply was
// misread or reached no request beyond what CRC collisions (and, at the
// requests, two waiting requests of its shape) explain.
//   modbus_stress [--minutes M] [--seed S] [--faults PERCENT]
// --faults 0 runs clean rounds only: the rate at which a good reply is lost
// to a frame that its own data holds by chance.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modbus_line.h"

namespace {

// A device runs this many rounds, then a fresh one takes over: what is kept
// for the score stays small.
constexpr int kRoundsPerDevice = 20000;

}  // namespace

int main(int argc, char** argv) {
  double minutes = 3;
  uint64_t seed = 1;
  uint32_t faults = 50;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) {
      minutes = std::atof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--faults") && i + 1 < argc) {
      faults = static_cast<uint32_t>(std::min(100, std::max(0, std::atoi(argv[++i]))));
    } else {
      std::fprintf(stderr, "usage: modbus_stress [--minutes M] [--seed S] [--faults PERCENT]\n");
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::duration<double>(minutes * 60);
  constexpr size_t kFamilies = std::size(line::kFamilyCodes);
  line::Tally byFamily[kFamilies];
  constexpr size_t kSlaveCount = std::size(line::kSlaves);
  line::Tally bySlave[kSlaveCount];
  uint64_t rounds = 0;
  for (uint64_t pass = 0; pass == 0 || std::chrono::steady_clock::now() < until; ++pass) {
    for (size_t f = 0; f < kFamilies; ++f) {
      for (size_t k = 0; k < kSlaveCount; ++k) {
        const uint8_t slave = line::kSlaves[k];
        line::Seeded source(seed * 1000003 + pass * 101 + f * 17 + slave);
        line::Device device(line::kFamilyCodes[f], slave, source, faults);
        for (int r = 0; r < kRoundsPerDevice; ++r) device.Round();
        rounds += kRoundsPerDevice;
        const line::Tally t = device.Finish();
        byFamily[f].Add(t);
        bySlave[k].Add(t);
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  line::Tally total;
  for (size_t f = 0; f < kFamilies; ++f) {
    std::printf("%-6s %s\n", line::kFamilyNames[f], byFamily[f].Line().c_str());
    total.Add(byFamily[f]);
  }
  for (size_t k = 0; k < kSlaveCount; ++k) std::printf("slave %-3u %s\n", line::kSlaves[k], bySlave[k].Line().c_str());
  std::printf("all    %s\n", total.Line().c_str());
  std::printf(
      "%llu rounds in %.0f s (seed %llu, faults in %u%%); clean replies carrying a frame with a good CRC inside: %llu, "
      "lost in clean rounds: %llu (%.3f per million clean replies)\n",
      static_cast<unsigned long long>(rounds), seconds, static_cast<unsigned long long>(seed), faults,
      static_cast<unsigned long long>(total.chanceFrames), static_cast<unsigned long long>(total.lostClean),
      total.clean ? 1e6 * double(total.lostClean) / double(total.clean) : 0.0);
  const bool sound = total.lost == 0 && total.misreadUnexplained == 0 && total.panelLostUnexplained == 0 &&
                     total.panelMisreadUnexplained == 0;
  std::printf("%s\n", sound ? "sound: no untouched reply lost, none misread beyond CRC collisions"
                            : "FAULT: untouched replies lost or misread");
  return sound ? 0 : 1;
}
