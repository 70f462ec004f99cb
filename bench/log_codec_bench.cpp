// Saving and loading a week of one-second samples (604,800 records) through
// the data-log codec, enciphered and in the clear, to a file and to a sink
// that discards. Besides the time, each case reports the heap it needed on
// top of the records themselves (counted by the replaced operator new), and
// the process's peak resident size.
//
//   build/bench/bench/log_codec_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "device/records.h"
#include "heap_watch.h"
#include "logs/log_codec.h"
#include "logs/log_settings.h"

// ---- The case ------------------------------------------------------------

namespace {

using namespace core;

constexpr uint32_t kWeekOfSeconds = 7 * 24 * 3600;  // 604,800
constexpr size_t kRecordBytes = size_t{kWeekOfSeconds} * SampleRecord::kSize;

// The sample store stand-in: the records a save reads in place.
const std::vector<SampleRecord>& Store() {
  static const std::vector<SampleRecord> store = [] {
    std::vector<SampleRecord> s(kWeekOfSeconds);
    for (uint32_t i = 0; i < kWeekOfSeconds; ++i) {
      SampleRecord& r = s[i];
      r.setValue = 3700;
      r.presentValue = static_cast<int16_t>(3600 + i % 200);
      r.heating = static_cast<uint8_t>(i % 120);
      r.time1 = static_cast<int32_t>(i);
      r.status[1] = static_cast<uint8_t>(i & 1);
      r.year = 25;
      r.month = 1;
      r.day = static_cast<uint8_t>(1 + i / 86400);
      r.hour = static_cast<uint8_t>(i / 3600 % 24);
      r.minute = static_cast<uint8_t>(i / 60 % 60);
      r.second = static_cast<uint8_t>(i % 60);
    }
    return s;
  }();
  return store;
}

// The same codec with the cipher left out: the bytes a clear file would hold.
class ClearCipher final : public ILogBlockCipher {
public:
  bool EncryptBlock(uint8_t*, size_t) override { return true; }
  bool DecryptBlock(uint8_t*, size_t) override { return true; }
};

class FileSink final : public ILogByteSink {
public:
  explicit FileSink(FILE* f) : m_f(f) {}
  bool Write(const uint8_t* data, size_t len) override { return std::fwrite(data, 1, len, m_f) == len; }

private:
  FILE* m_f;
};

class DiscardSink final : public ILogByteSink {
public:
  bool Write(const uint8_t* data, size_t len) override {
    benchmark::DoNotOptimize(data);
    m_total += len;
    return true;
  }
  size_t m_total = 0;
};

class FileSource final : public ILogByteSource {
public:
  explicit FileSource(FILE* f) : m_f(f) {}
  size_t Read(uint8_t* out, size_t len) override { return std::fread(out, 1, len, m_f); }

private:
  FILE* m_f;
};

std::string TempPath(const char* what) {
  return "/tmp/lumo_log_bench_" + std::to_string(getpid()) + "_" + what + ".lmx";
}

CRc4LogCipher& Rc4Cipher() {
  static CRc4LogCipher cipher = [] {
    CRc4LogCipher c;
    c.Init(kDefaultLogPassword);
    return c;
  }();
  return cipher;
}

bool SaveAll(ILogBlockCipher& cipher, ILogByteSink& sink) {
  const std::vector<SampleRecord>& store = Store();
  CLogEncoder encoder(cipher, sink);
  if (encoder.WriteHeader({1001, 0x0501, kWeekOfSeconds}) != LogStatus::kOk) return false;
  for (const SampleRecord& r : store) {
    if (encoder.WriteRecord(r) != LogStatus::kOk) return false;
  }
  return true;
}

void ReportMemory(benchmark::State& state, size_t extraHeap) {
  state.counters["heap_extra_B"] = static_cast<double>(extraHeap);
  state.counters["records_MiB"] = static_cast<double>(kRecordBytes) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.SetItemsProcessed(state.iterations() * kWeekOfSeconds);
  state.SetBytesProcessed(state.iterations() * (LogFileHeader::kSize + kRecordBytes));
}

void BM_Save(benchmark::State& state, bool encipher, bool toFile) {
  Store();
  ClearCipher clear;
  ILogBlockCipher& cipher = encipher ? static_cast<ILogBlockCipher&>(Rc4Cipher()) : clear;
  const std::string path = TempPath(encipher ? "save_rc4" : "save_clear");
  const size_t base = StartHeapWatch();
  for (auto _ : state) {
    bool ok;
    if (toFile) {
      FILE* f = std::fopen(path.c_str(), "wb");
      if (f == nullptr) {
        state.SkipWithError("cannot create the file");
        break;
      }
      FileSink sink(f);
      ok = SaveAll(cipher, sink);
      ok = std::fclose(f) == 0 && ok;
    } else {
      DiscardSink sink;
      ok = SaveAll(cipher, sink);
      benchmark::DoNotOptimize(sink.m_total);
    }
    if (!ok) {
      state.SkipWithError("save failed");
      break;
    }
  }
  ReportMemory(state, g_heapPeak.load() - base);
  std::remove(path.c_str());
}

void BM_Load(benchmark::State& state, bool encipher) {
  ClearCipher clear;
  ILogBlockCipher& cipher = encipher ? static_cast<ILogBlockCipher&>(Rc4Cipher()) : clear;
  const std::string path = TempPath(encipher ? "load_rc4" : "load_clear");
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    FileSink sink(f);
    const bool ok = f != nullptr && SaveAll(cipher, sink);
    if (f != nullptr) std::fclose(f);
    if (!ok) {
      state.SkipWithError("cannot write the file to load");
      return;
    }
  }
  // Only the loaded store may grow with the file: it is what a load makes.
  size_t worstExtra = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const size_t base = StartHeapWatch();
    state.ResumeTiming();

    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
      state.SkipWithError("cannot open the file");
      break;
    }
    std::fseek(f, 0, SEEK_END);
    const uint64_t length = static_cast<uint64_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    FileSource source(f);
    CLogDecoder decoder(cipher, source, length);
    std::vector<SampleRecord> loaded;
    bool ok = decoder.ReadHeader(nullptr) == LogStatus::kOk;
    // The count is bounded by the file's length, so reserving by it is safe.
    loaded.reserve(decoder.RecordsToLoad());
    SampleRecord r;
    LogStatus status;
    while (ok && (status = decoder.ReadRecord(&r)) == LogStatus::kOk) loaded.push_back(r);
    ok = ok && loaded.size() == kWeekOfSeconds && loaded.back() == Store().back();
    std::fclose(f);

    state.PauseTiming();
    const size_t peak = g_heapPeak.load() - base;
    const size_t loadedBytes = loaded.capacity() * sizeof(SampleRecord);
    if (peak - loadedBytes > worstExtra) worstExtra = peak - loadedBytes;
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("load failed");
      break;
    }
  }
  ReportMemory(state, worstExtra);
  std::remove(path.c_str());
}

BENCHMARK_CAPTURE(BM_Save, rc4_file, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, clear_file, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, rc4_discard, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, clear_discard, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, rc4_file, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, clear_file, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
