// The update check's file digest (core SHA-1, read in 16,000-byte blocks)
// of a 64 MiB file, beside sha1sum over the same file in the same run. The
// ratio counter is sha1sum's time over ours: 1.0 is as fast as sha1sum.
//
//   build/bench/bench/update_sha1_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "update/file_sha1.h"

namespace {

namespace fs = std::filesystem;

const fs::path& BenchFile() {
  static const fs::path path = [] {
    const fs::path p = fs::temp_directory_path() / "update_sha1_bench.bin";
    std::ofstream out(p, std::ios::binary);
    std::string block(1 << 20, '\0');
    uint32_t x = 12345;
    for (int mib = 0; mib < 64; ++mib) {
      for (char& c : block) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
      }
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return p;
  }();
  return path;
}

double Sha1sumSeconds(std::string* digest) {
  const std::string cmd = "sha1sum '" + BenchFile().string() + "'";
  const auto t0 = std::chrono::steady_clock::now();
  FILE* p = popen(cmd.c_str(), "r");
  char buf[128] = {};
  if (p) {
    if (!fgets(buf, sizeof buf, p)) buf[0] = 0;
    pclose(p);
  }
  const auto t1 = std::chrono::steady_clock::now();
  *digest = std::string(buf).substr(0, 40);
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_CoreSha1Of64MiB(benchmark::State& state) {
  const fs::path& file = BenchFile();
  std::wstring ours;
  double oursSeconds = 0, theirsSeconds = 0;
  std::string theirs;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ours = core::ComputeFileSha1(file);
    const auto t1 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    state.PauseTiming();
    theirsSeconds += Sha1sumSeconds(&theirs);
    state.ResumeTiming();
  }
  if (std::string(ours.begin(), ours.end()) != theirs) state.SkipWithError("digest differs from sha1sum's");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * 1024 * 1024);
  state.counters["vs_sha1sum"] = theirsSeconds / oursSeconds;
}
BENCHMARK(BM_CoreSha1Of64MiB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
