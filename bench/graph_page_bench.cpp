// One print page of a trend graph at 3,600, 4,000 and 1,000,000 stored
// samples (pages of 1800, 1333 and 1798 samples):
// the copy of that page's samples out of the store, the page scene (grid,
// both series, legend, title) and the preview's readouts. A page's work
// follows its own samples (at most 1800), not the store: the cost per page
// sample must stay flat across the store's size, and only the page's samples
// are copied (counter "copied").
//
//   build/bench/bench/graph_page_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "device/records.h"
#include "device/sample_store.h"
#include "graph/graph_page.h"
#include "graph/graph_settings.h"

namespace {

const core::SampleStore& StoreOf(uint32_t n) {
  static std::unique_ptr<core::SampleStore> stores[3];
  const int slot = n == 3600 ? 0 : n <= 4000 ? 1 : 2;
  if (!stores[slot]) {
    stores[slot] = std::make_unique<core::SampleStore>();
    core::SampleRecord r;
    for (uint32_t i = 1; i <= n; ++i) {
      r.presentValue = static_cast<int16_t>(4000 + (i * 37) % 6000);
      r.setValue = static_cast<int16_t>(i / 500 % 2 ? 8000 : 3000);
      stores[slot]->Append(r);
    }
  }
  return *stores[slot];
}

void BM_PageScene(benchmark::State& state) {
  const uint32_t c = static_cast<uint32_t>(state.range(0));
  const core::SampleStore& store = StoreOf(c);
  core::PageSetup setup;
  setup.kind = core::GraphKind::PSV;
  setup.settings = core::InitialGraphSettings(core::GraphKind::PSV);
  setup.settings.SetYRange(150, -20);
  setup.settings.LineName[0] = L"PV";
  setup.settings.LineName[1] = L"SV";
  setup.titleRect = {0, 0, 1000, 500};
  // A page in the middle of the record.
  const int32_t page = core::LastPage(c) / 2;
  size_t copied = 0;
  size_t ops = 0;
  for (auto _ : state) {
    const core::PageSamples samples = core::CopyPageSamples(store, c, page);
    const core::GraphScene scene = core::BuildPageScene(setup, samples, c, page, core::kPageHeight);
    const core::GraphScene marks =
        core::BuildPageMarks(setup, samples, c, page, core::kPreviewImageWidth, core::kPreviewMarksHeight, false);
    copied = samples.Size();
    ops = scene.ops.size() + marks.ops.size();
    benchmark::DoNotOptimize(ops);
  }
  state.counters["copied"] = static_cast<double>(copied);
  state.counters["ops"] = static_cast<double>(ops);
  // Time per page sample: the figure that must not grow with the store.
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(copied) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageScene)->Arg(3600)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
