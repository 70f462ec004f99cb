// Reassembly and dispatch of received data-server bytes, from 1 KiB to
// 1 MiB of mixed frames (replies, remote commands, device replies) and
// keep-alives, delivered in fetches of 1024 bytes as the network library
// gives them. The per-byte time should stay flat across the sizes.
//
//   build/bench/bench/server_frames_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/native/server_link_fakes.h"

namespace {

std::vector<uint8_t> MixedStream(size_t size) {
  std::vector<uint8_t> out;
  const uint8_t one[] = {1}, command[] = {1, 0};
  const auto reply = core::BuildServerFrame(0x01, 0, 0, one, 1);
  const auto remote = core::BuildServerFrame(0x40, 1001, 0x0401, command, 2);
  const auto deviceReply = core::BuildServerFrame(0x01, 1002, 0, one, 1);
  const std::vector<uint8_t>* parts[] = {&reply, &remote, &deviceReply};
  for (size_t i = 0; out.size() < size; ++i) {
    const auto& p = *parts[i % 3];
    out.insert(out.end(), p.begin(), p.end());
    if (i % 2) out.push_back(0x05);
  }
  out.resize(size);
  return out;
}

void BM_ReassembleAndDispatch(benchmark::State& state) {
  const std::vector<uint8_t> stream = MixedStream(static_cast<size_t>(state.range(0)));
  serverfakes::Transport transport;
  serverfakes::Clock clock;
  serverfakes::Host host;
  host.windows[1001] = {0x0401, true};
  core::ServerLink link(transport, clock, host);
  clock.link = &link;
  core::ServerAddresses a;
  a.hostName = L"h";
  link.SetAddresses(a);
  transport.answers[L"h"] = 1;
  link.Start();
  clock.Advance(200);
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += 1024) {
      const size_t n = std::min<size_t>(1024, stream.size() - at);
      link.OnServerDataReceived(stream.data() + at, n);
    }
    host.delivered.clear();
    transport.sent.clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReassembleAndDispatch)->RangeMultiplier(4)->Range(1 << 10, 1 << 20);

}  // namespace

BENCHMARK_MAIN();
