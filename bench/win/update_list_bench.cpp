// Reads update lists of 8 MiB, the most the updater takes, as its update
// check does (the file through the Windows text decoding, the program looked
// up among all the others, its files listed), under Wine: a list of many
// programs with the one looked up last, and a list of nothing but empty
// elements (the most elements a list can hold). Prints the median time of
// several reads and how far the process's peak working set grew over what it
// was at the start (the list's text made here included), also over the
// file's size; the smaller case runs first, so each peak is its own. Fails
// (exit 1) when the list was not read whole.
//
//   wine update_list_bench.exe [repetitions]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "InfoFile.h"
#include "update/update_check.h"
#include "update/xml_reader.h"

namespace {

double Ms(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string MakeList(bool emptyElements) {
  const size_t bytes = core::kXmlMaxFileBytes;
  std::string s = "<?xml version=\"1.0\"?>\n<korvanta>\n";
  const std::string last =
      "<software_info name=\"Lumovant\" version=\"2\" time=\"t\" desc=\"d\">\n<fileInfo file_name=\"a.dll\" "
      "file_path=\"\\\" file_size=\"1\" file_sha1=\"0123456789abcdef0123456789abcdef01234567\"/>\n"
      "</software_info>\n</korvanta>\n";
  char line[128];
  for (size_t n = 0;; ++n) {
    const int len =
        emptyElements
            ? snprintf(line, sizeof line, "<a/>")
            : snprintf(line, sizeof line, "<software_info name=\"P%07zu\" version=\"1\" time=\"t\" desc=\"d\"/>\n", n);
    if (s.size() + static_cast<size_t>(len) + last.size() > bytes) break;
    s.append(line, static_cast<size_t>(len));
  }
  s.append(bytes - last.size() - s.size(), ' ');
  return s + last;
}

size_t PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS c{};
  c.cb = sizeof(c);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &c, sizeof(c));
  return c.PeakWorkingSetSize;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int reps = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  const std::wstring file = std::wstring(dir) + L"update_list_bench.xml";
  int status = 0;
  const size_t start = PeakWorkingSet();
  wprintf(L"%-34ls %10ls %14ls %10ls\n", L"list of 8 MiB", L"median ms", L"peak growth MiB", L"x file");
  for (const bool empty : {false, true}) {
    const std::string list = MakeList(empty);
    std::ofstream(file.c_str(), std::ios::binary).write(list.data(), static_cast<std::streamsize>(list.size()));
    std::vector<double> times;
    bool found = true;
    for (int i = 0; i < reps; ++i) {
      LARGE_INTEGER t0, t1;
      ::QueryPerformanceCounter(&t0);
      core::XmlReadResult r;
      core::XmlElementRef root = core::XmlParseFile(file, &r, L"korvanta", WindowsTextDecoder());
      const core::XmlElement* info = core::FindSoftwareInfo(*root, L"Lumovant");
      const size_t files = info ? core::ListFileInfos(*info).size() : 0;
      ::QueryPerformanceCounter(&t1);
      times.push_back(Ms(t0, t1));
      if (!empty && (r.code != 0 || files != 1)) found = false;
      if (empty && r.code != 0) found = false;
    }
    std::sort(times.begin(), times.end());
    const double peak = static_cast<double>(PeakWorkingSet() - start);
    wprintf(L"%-34ls %10.1f %14.1f %10.1f\n", empty ? L"empty elements" : L"programs, the one looked up last",
            times[times.size() / 2], peak / 1048576.0, peak / static_cast<double>(list.size()));
    if (!found) {
      wprintf(L"the list was not read whole\n");
      status = 1;
    }
  }
  ::DeleteFileW(file.c_str());
  return status;
}
