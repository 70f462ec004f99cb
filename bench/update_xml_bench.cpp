// The update list as the update check reads it (parse, find the program,
// list its files), for lists up to the reader's 8 MiB bound, and the heap
// the tree of a list of 8 MiB takes, worst case included (empty elements).
//
//   build/bench/bench/update_xml_bench --benchmark_counters_tabular=true
//
// Each read is of a file, as the check reads "swinfo.xml". Counters: heap_MiB
// is the peak heap of one read (the file's bytes included), x_file that peak
// over the file's size; elements is the number of elements in the list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "heap_watch.h"
#include "update/update_check.h"
#include "update/xml_reader.h"

namespace {

enum Shape { kPrograms, kFiles, kEmptyElements };

// A list of about `bytes` bytes: many programs with the one looked up last,
// one program with many files, or nothing but empty elements.
std::vector<uint8_t> MakeList(Shape shape, size_t bytes, size_t* elements) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korvanta>\n";
  const std::string tail = "</korvanta>\n";
  const std::string last =
      "<software_info name=\"Lumovant\" version=\"1.0.0.2\" time=\"2024-05-01\" desc=\"release&#10;line 2\">\n"
      "<fileInfo file_name=\"Lumovant.exe\" file_path=\"\\\" file_size=\"123456\" "
      "file_sha1=\"0123456789abcdef0123456789abcdef01234567\"/>\n</software_info>\n";
  *elements = 1;
  char line[256];
  size_t n = 0;
  if (shape == kFiles) s += "<software_info name=\"Lumovant\" version=\"1\" time=\"t\" desc=\"d\">\n";
  const size_t reserve = shape == kFiles ? tail.size() + 20 : tail.size() + last.size();
  while (s.size() + reserve < bytes) {
    int len = 0;
    switch (shape) {
      case kPrograms:
        len = snprintf(line, sizeof line, "<software_info name=\"P%07zu\" version=\"1\" time=\"t\" desc=\"d\"/>\n", n);
        break;
      case kFiles:
        len = snprintf(line, sizeof line,
                       "<fileInfo file_name=\"f%07zu.dll\" file_path=\"\\lib\\\" file_size=\"4096\" "
                       "file_sha1=\"0123456789abcdef0123456789abcdef01234567\"/>\n",
                       n);
        break;
      case kEmptyElements: len = snprintf(line, sizeof line, "<a/>"); break;
    }
    if (s.size() + reserve + static_cast<size_t>(len) > bytes) break;
    s.append(line, static_cast<size_t>(len));
    ++n;
  }
  *elements += n;
  if (shape == kFiles) {
    s += "</software_info>\n";
    ++*elements;
  } else if (shape == kPrograms) {
    s += last;
    *elements += 2;
  }
  s += tail;
  return std::vector<uint8_t>(s.begin(), s.end());
}

// What the update check does with the list for one program.
size_t ReadLikeTheCheck(const std::filesystem::path& file) {
  core::XmlReadResult r;
  core::XmlElementRef root = core::XmlParseFile(file, &r);
  if (r.code != 0 || core::XmlCountChildren(*root, L"software_info") == 0) return 0;
  const core::XmlElement* info = core::FindSoftwareInfo(*root, L"Lumovant");
  return info ? core::ListFileInfos(*info).size() : 0;
}

void BM_UpdateList(benchmark::State& state) {
  const Shape shape = static_cast<Shape>(state.range(0));
  const size_t bytes = static_cast<size_t>(state.range(1)) * 1024;
  size_t elements = 0;
  const std::vector<uint8_t> list = MakeList(shape, bytes, &elements);
  if (list.size() > core::kXmlMaxFileBytes) state.SkipWithError("the list is over the reader's bound");
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "update_xml_bench.xml";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(list.data()), static_cast<std::streamsize>(list.size()));
  size_t files = 0;
  for (auto _ : state) files = ReadLikeTheCheck(file);
  if (shape != kEmptyElements && files == 0) state.SkipWithError("the program or its files were not found");

  // One more read with the heap watched.
  const size_t before = StartHeapWatch();
  benchmark::DoNotOptimize(ReadLikeTheCheck(file));
  std::filesystem::remove(file);
  const double peak = static_cast<double>(g_heapPeak.load() - before);
  state.counters["heap_MiB"] = peak / (1024.0 * 1024.0);
  state.counters["x_file"] = peak / static_cast<double>(list.size());
  state.counters["elements"] = static_cast<double>(elements);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.size()));
}
// Sizes in KiB; 8192 is the reader's bound.
BENCHMARK(BM_UpdateList)
    ->ArgNames({"shape", "KiB"})
    ->ArgsProduct({{kPrograms, kFiles, kEmptyElements}, {400, 2048, 8192}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
