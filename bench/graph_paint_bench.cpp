// One paint's model work of a trend graph (GraphModel::Paint: layout, grid,
// labels, legend, both polylines, header) over the document's sample store,
// at 1,000, 100,000 and 1,000,000 stored samples, for a 1280 x 1024 graph
// following the newest sample and looking a third of the way back. The
// work depends on the plot width, not on the store: the figures must stay
// flat across N. Besides the time, each case reports the samples read per
// paint.
//
// The GDI part of a whole paint is timed under Wine by
// tools/graph_paint_timing.cpp.
//
//   build/bench/bench/graph_paint_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "device/records.h"
#include "device/sample_store.h"
#include "graph/graph_model.h"
#include "graph/graph_settings.h"
#include "ini/ini.h"

namespace {

// The store read as the window reads it: one locked lookup per sample.
class StoreSamples : public core::IGraphSamples {
public:
  explicit StoreSamples(const core::SampleStore& store) : m_store(store) {}
  bool Get(uint32_t number, core::GraphSample& out) const override {
    ++reads;
    core::SampleRecord r;
    if (!m_store.Get(number, &r)) {
      return false;
    }
    out.setValue = r.setValue;
    out.presentValue = r.presentValue;
    out.heating = r.heating;
    out.familyValue = r.auxValue;
    return true;
  }
  mutable uint64_t reads = 0;

private:
  const core::SampleStore& m_store;
};

const core::SampleStore& StoreOf(uint32_t n) {
  static std::unique_ptr<core::SampleStore> stores[3];
  const int slot = n <= 1000 ? 0 : n <= 100000 ? 1 : 2;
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

void BM_GraphModelPaint(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  const bool lookBack = state.range(1) != 0;
  const core::SampleStore& store = StoreOf(n);
  StoreSamples samples(store);
  MemoryIniStore ini;
  core::GraphModel graph(core::GraphKind::PSV, 0);
  core::LoadSetupForNewWindow(ini, false, core::GraphKind::PSV, graph.Settings);
  graph.SampleCount = n;
  const core::GraphPaintContext ctx{0, 1000};
  size_t ops = 0;
  for (auto _ : state) {
    graph.ScrollOffset = lookBack ? -static_cast<int32_t>(n / 3) : 0;
    core::GraphScene scene = graph.Paint(samples, 1280, 1024, ctx);
    ops = scene.ops.size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["reads/paint"] = static_cast<double>(samples.reads) / static_cast<double>(state.iterations());
  state.counters["ops"] = static_cast<double>(ops);
}
BENCHMARK(BM_GraphModelPaint)
    ->ArgNames({"N", "back"})
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
