// The memory of a device window's samples: a store filled to 1,000,000
// samples, as a long recording makes it, reports the heap it holds per
// sample (the goal is at most 48 bytes) and the process's resident size per
// sample. A second case keeps a full store recording one sample at a time,
// with the reads a paint and a save make, and reports what the heap grew by
// beyond the new samples' own bytes: the cost a window adds with time.
//
//   build/bench/bench/sample_store_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "device/records.h"
#include "device/sample_store.h"
#include "heap_watch.h"

namespace {

using core::SampleRecord;
using core::SampleStore;

constexpr uint32_t kMillion = 1000000;

SampleRecord Sample(uint32_t i) {
  SampleRecord r;
  r.setValue = 3700;
  r.presentValue = static_cast<int16_t>(3600 + i % 200);
  r.time1 = static_cast<int32_t>(i);
  r.second = static_cast<uint8_t>(i % 60);
  return r;
}

void BM_StoreOfAMillionSamples(benchmark::State& state) {
  double heapPerSample = 0, rssPerSample = 0;
  for (auto _ : state) {
    const size_t base = StartHeapWatch();
    const double rssBefore = PeakRssMiB();
    {
      SampleStore store;
      for (uint32_t i = 0; i < kMillion; ++i) store.Append(Sample(i));
      benchmark::DoNotOptimize(store.Count());
      heapPerSample = static_cast<double>(g_heapNow.load() - base) / kMillion;
      // The peak resident size only rises, so only the first iteration
      // shows it; later ones show none.
      const double rss = (PeakRssMiB() - rssBefore) * 1024.0 * 1024.0 / kMillion;
      if (rss > rssPerSample) rssPerSample = rss;
    }
  }
  state.counters["heap_B_per_sample"] = heapPerSample;
  state.counters["goal_B_per_sample"] = 48;
  state.counters["rss_B_per_sample"] = rssPerSample;
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_StoreOfAMillionSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

// A full window keeps recording: each new sample is stored, the newest
// screenful (1,000 samples) is copied out as a paint does, and one sample
// read as a save does. The heap may grow by the new samples' chunks alone.
void BM_FullWindowKeepsRecording(benchmark::State& state) {
  SampleStore store;
  for (uint32_t i = 0; i < kMillion; ++i) store.Append(Sample(i));
  std::vector<SampleRecord> screen(1000);
  const size_t base = StartHeapWatch();
  uint32_t added = 0;
  for (auto _ : state) {
    store.Append(Sample(kMillion + added));
    ++added;
    const uint32_t count = store.Count();
    benchmark::DoNotOptimize(store.CopyRange(count - 999, screen.size(), screen.data()));
    SampleRecord r;
    benchmark::DoNotOptimize(store.Get(count / 2, &r));
  }
  const double grown = static_cast<double>(g_heapNow.load() - base);
  // Chunks come whole: the samples' own share is what their chunks hold.
  const double chunks =
      static_cast<double>((kMillion + added + SampleStore::kChunkRecords - 1) / SampleStore::kChunkRecords -
                          (kMillion + SampleStore::kChunkRecords - 1) / SampleStore::kChunkRecords);
  const double samplesOwn = chunks * SampleStore::kChunkRecords * sizeof(SampleRecord);
  state.counters["samples_added"] = added;
  state.counters["heap_beyond_samples_B"] = grown > samplesOwn ? grown - samplesOwn : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullWindowKeepsRecording)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
