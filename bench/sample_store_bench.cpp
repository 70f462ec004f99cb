// The memory of a device window's samples: a store filled to 1,000,000
// samples, as a long recording makes it, reports the heap it holds per
// sample (the goal is at most 48 bytes) and the process's resident size per
// sample. A second case keeps a full store recording one sample at a time,
// with the reads a paint and a save make, and reports what the heap grew by
// beyond the new samples' own bytes: the cost a window adds with time. A
// third does the same through a window's whole poll path.
//
//   build/bench/bench/sample_store_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "crc/crc.h"
#include "device/decoders.h"
#include "device/modbus_parser.h"
#include "device/poll_machine.h"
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

// A window's whole poll path, for as long as the benchmark runs: the poll
// request noted by the parser, the reply parsed, its status block decoded
// and the sample stored. What the heap grows by beyond the samples' chunks
// is what the window costs with time besides its samples.
void BM_PollPathKeepsFlat(benchmark::State& state) {
  constexpr uint32_t kModel = 0x0500;  // a PT controller
  constexpr uint8_t kSlave = 5;
  core::PollRange range;
  if (!core::PollRangeFor(kModel, &range)) {
    state.SkipWithError("no poll range");
    return;
  }
  const core::ModbusRequest body = core::BuildReadInputRegistersRequest(kSlave, range.startRegister, range.count);
  std::vector<uint8_t> request(body.begin(), body.end());
  std::vector<uint8_t> reply = {kSlave, 4, static_cast<uint8_t>(2 * range.count)};
  reply.resize(3 + 2 * range.count, 0);
  for (std::vector<uint8_t>* frame : {&request, &reply}) {
    const uint16_t crc = ::Crc16Modbus(frame->data(), frame->size());
    frame->push_back(static_cast<uint8_t>(crc));
    frame->push_back(static_cast<uint8_t>(crc >> 8));
  }
  core::ModbusReplyParser parser(kModel, kSlave);
  SampleStore store;
  const core::LocalStamp when{true, 2026, 12, 15, 12, 0, 0};
  uint32_t polls = 0;
  auto poll = [&] {
    parser.OnRequestSent(request.data(), request.size());
    for (const core::ParseAction& action : parser.OnReceive(reply.data(), reply.size(), false)) {
      core::StatusBlock block;
      core::DecodedStatus decoded;
      if (action.kind == core::ParseActionKind::kPollReply && core::StatusBlockOfRegisters(action.registers, &block) &&
          core::DecodeStatusBlock(block, action.data.data(), action.data.size(), kModel, when, &decoded))
        store.Append(decoded.sample);
    }
    ++polls;
  };
  poll();  // the first poll makes what every later one reuses
  const uint32_t warm = store.Count();
  const size_t base = StartHeapWatch();
  for (auto _ : state) poll();
  const uint32_t added = store.Count() - warm;
  const double grown = static_cast<double>(g_heapNow.load() - base);
  const double chunks =
      static_cast<double>((store.Count() + SampleStore::kChunkRecords - 1) / SampleStore::kChunkRecords -
                          (warm + SampleStore::kChunkRecords - 1) / SampleStore::kChunkRecords);
  const double samplesOwn = chunks * SampleStore::kChunkRecords * sizeof(SampleRecord);
  if (added + 1 != polls) state.SkipWithError("a poll stored no sample");
  state.counters["samples_added"] = added;
  state.counters["heap_beyond_samples_B"] = grown > samplesOwn ? grown - samplesOwn : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PollPathKeepsFlat)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
