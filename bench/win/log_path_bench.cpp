// Saves and loads a data log of a week at one sample a second (604,800
// records) through the program's own code, the parts the Save As and Open
// commands run after their file dialogs (SaveJobToFile, RunLoadRequest on
// a worker thread, progress reported to a hidden window that takes it), and
// in the same run writes and reads the same bytes in the clear, once with
// one WriteFile and once with FlushFileBuffers after it. Prints the medians
// of several repetitions and the ratios. Fails (exit 1) when a save or load
// did not do its work or the saved bytes differ from the core codec's.
//
//   wine log_path_bench.exe [repetitions] [records]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Messages.h"
#include "logs/Cryptograph.h"
#include "logs/DataLogThreads.h"
#include "logs/log_cipher.h"
#include "logs/log_codec.h"
#include "logs/log_files.h"
#include "logs/log_settings.h"
#include "shell/ProgressChannel.h"
#include "stub_doc.h"

namespace {

double Ms(LARGE_INTEGER a, LARGE_INTEGER b) {
  static const LONGLONG freq = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// A recording as a controller makes it: the set value steps, the present
// value follows, the clock ticks once a second.
core::SampleRecord Sample(uint32_t i) {
  core::SampleRecord r;
  r.setValue = static_cast<int16_t>(2500 + (i / 3600) % 10 * 100);
  r.presentValue = static_cast<int16_t>(r.setValue - 50 + static_cast<int>(i % 97));
  r.heating = static_cast<uint8_t>(i % 101);
  r.time1 = static_cast<int32_t>(i);
  for (size_t k = 0; k < core::SampleRecord::kStatusSize; ++k) r.status[k] = static_cast<uint8_t>(i >> (k % 4 * 8));
  r.year = 26;
  r.month = 12;
  r.day = static_cast<uint8_t>(1 + i / 86400);
  r.hour = static_cast<uint8_t>(i / 3600 % 24);
  r.minute = static_cast<uint8_t>(i / 60 % 60);
  r.second = static_cast<uint8_t>(i % 60);
  return r;
}

struct BenchDoc : StubDoc {
  uint32_t GetDeviceNumber() const override { return 1001; }
  uint32_t GetModel() const override { return 0x0101; }
};

// The hidden window: the progress dialog's stand-in (it takes what the
// channel holds, as the dialog does) and the frame's for a load (it answers
// WM_OPEN_LOADED_FILE with the load's document, held for the thread).
std::shared_ptr<CProgressChannel> g_channel;
BenchDoc* g_loadDoc = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == CProgressChannel::kUpdateMessage) {
    g_channel->Take();
    return 0;
  }
  if (msg == WM_OPEN_LOADED_FILE) {
    g_loadDoc->store.Clear();
    g_loadDoc->AddWorker();
    return reinterpret_cast<LRESULT>(static_cast<IDeviceWindowDoc*>(g_loadDoc));
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Runs work on a thread of its own while this thread runs the messages it
// sends and posts; the time from start to end. Gives up (exit 1) after two
// minutes: a failure shows a message box that nobody would answer.
DWORD WINAPI RunWork(LPVOID work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

double TimeOnWorker(const std::function<void()>& work) {
  const LARGE_INTEGER t0 = Now();
  HANDLE thread = ::CreateThread(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
  if (!thread) return -1;
  const ULONGLONG deadline = ::GetTickCount64() + 120000;
  for (;;) {
    const DWORD w = ::MsgWaitForMultipleObjects(1, &thread, FALSE, 1000, QS_ALLINPUT);
    if (w == WAIT_OBJECT_0) break;
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    if (::GetTickCount64() > deadline) {
      std::fprintf(stderr, "log_path_bench: the save or load did not end (a failure message?)\n");
      ::ExitProcess(1);
    }
  }
  const LARGE_INTEGER t1 = Now();
  ::CloseHandle(thread);
  return Ms(t0, t1);
}

bool ReadWhole(const std::wstring& path, std::vector<uint8_t>* bytes) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  DWORD got = 0;
  bool ok = ::GetFileSizeEx(f, &size) && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes->resize(static_cast<size_t>(size.QuadPart));
    ok = ::ReadFile(f, bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr) && got == bytes->size();
  }
  ::CloseHandle(f);
  return ok;
}

bool WriteWhole(const std::wstring& path, const std::vector<uint8_t>& bytes, bool flush) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
  if (flush) ok = ::FlushFileBuffers(f) && ok;
  return ::CloseHandle(f) && ok;
}

// The file as the core codec writes it, one block at a time.
std::vector<uint8_t> CoreFile(const core::SampleStore& store, uint32_t count) {
  core::CRc4LogCipher cipher;
  cipher.Init(core::kDefaultLogPassword);
  core::CVectorLogSink sink;
  core::CLogEncoder encoder(cipher, sink);
  encoder.WriteHeader({1001, 0x0101, count});
  core::SampleRecord r;
  for (uint32_t i = 1; i <= count && store.Get(i, &r); ++i) encoder.WriteRecord(r);
  return sink.Bytes();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int reps = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
  const uint32_t count = argc > 2 ? static_cast<uint32_t>(std::max(1, _wtoi(argv[2]))) : 604800u;

  wchar_t tempPath[MAX_PATH];
  ::GetTempPathW(MAX_PATH, tempPath);
  const std::wstring dir = std::wstring(tempPath) + L"lumo-log-path-bench-" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring logPath = dir + L"\\week.lmx", clearPath = dir + L"\\week.clear";

  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"lumo.bench.LogPathHost";
  ::RegisterClassW(&wc);
  HWND host = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!host) {
    std::fprintf(stderr, "log_path_bench: no window\n");
    return 1;
  }
  g_channel = std::make_shared<CProgressChannel>();
  g_channel->Attach(host);

  BenchDoc saved, loaded;
  for (uint32_t i = 0; i < count; ++i) saved.store.Append(Sample(i));
  g_loadDoc = &loaded;

  std::vector<double> setUp, save, load, clearWrite, clearFlush, clearRead, clearReadNew;
  std::vector<uint8_t> bytes, warm(1);
  bool ok = true;
  for (int rep = 0; rep < reps && ok; ++rep) {
    ::DeleteFileW(logPath.c_str());
    // The save command sets its cipher up before it shows the file dialog;
    // the save proper runs from the dialog's OK to the file in place.
    bool saveOk = false;
    CCryptograph cipher;
    LARGE_INTEGER t0 = Now();
    saveOk = cipher.Init(core::kDefaultLogPassword) != FALSE;
    LARGE_INTEGER t1 = Now();
    setUp.push_back(Ms(t0, t1));
    save.push_back(TimeOnWorker([&] {
      SaveJob job;
      job.doc = &saved;
      job.deviceNumber = 1001;
      job.model = 0x0101;
      job.mode = core::kSaveModeLog;
      job.progress = g_channel;
      saveOk = saveOk && SaveJobToFile(job, cipher, logPath, ',', count);
    }));
    if (!saveOk || !ReadWhole(logPath, &bytes)) {
      std::fprintf(stderr, "log_path_bench: the save failed\n");
      ok = false;
      break;
    }
    if (rep == 0 && bytes != CoreFile(saved.store, count)) {
      std::fprintf(stderr, "log_path_bench: the saved file differs from the core codec's\n");
      ok = false;
      break;
    }

    load.push_back(TimeOnWorker([&] {
      LoadRequest request;
      request.frame = host;
      request.givenPath = true;
      request.path = logPath;
      request.password = core::kDefaultLogPassword;
      request.progress = g_channel;
      RunLoadRequest(request);
    }));
    core::SampleRecord last;
    if (loaded.store.Count() != count || !loaded.store.Get(count, &last) || last != Sample(count - 1)) {
      std::fprintf(stderr, "log_path_bench: the load did not store every record\n");
      ok = false;
      break;
    }
    // Posted by the load's end; nothing waits for it here.
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);

    t0 = Now();
    ok = WriteWhole(clearPath, bytes, false);
    t1 = Now();
    clearWrite.push_back(Ms(t0, t1));
    t0 = Now();
    ok = ok && WriteWhole(clearPath, bytes, true);
    t1 = Now();
    clearFlush.push_back(Ms(t0, t1));
    // Into memory already in use, and into new memory as a load fills a new
    // store: on this machine the new pages cost more than the reading.
    t0 = Now();
    ok = ok && ReadWhole(clearPath, &warm);
    t1 = Now();
    clearRead.push_back(Ms(t0, t1));
    std::vector<uint8_t> fresh;
    t0 = Now();
    ok = ok && ReadWhole(clearPath, &fresh);
    t1 = Now();
    clearReadNew.push_back(Ms(t0, t1));
    ok = ok && warm == bytes && fresh == bytes;
    if (!ok) std::fprintf(stderr, "log_path_bench: the clear write or read failed\n");
  }
  ::DeleteFileW(logPath.c_str());
  ::DeleteFileW(clearPath.c_str());
  ::RemoveDirectoryW(dir.c_str());
  g_channel->Detach();
  ::DestroyWindow(host);
  if (!ok) return 1;

  const double u = Median(setUp), s = Median(save), l = Median(load), w = Median(clearWrite), f = Median(clearFlush),
               r = Median(clearRead), n = Median(clearReadNew);
  const auto row = [](const char* what, double v) { std::printf("%-48s %10.1f\n", what, v); };
  const auto ratio = [](const char* what, double a, double b) {
    std::printf("%-48s %10.2f\n", what, b > 0 ? a / b : 0);
  };
  std::printf("data log of %u records (%.1f MB), %d repetitions, medians, ms\n", count, bytes.size() / 1e6, reps);
  row("cipher set-up (before the Save As dialog)", u);
  row("save (the dialog's OK to the file in place)", s);
  row("load (the path to the last record stored)", l);
  row("clear write (one WriteFile)", w);
  row("clear write + FlushFileBuffers", f);
  row("clear read (one ReadFile, memory in use)", r);
  row("clear read (one ReadFile, new memory)", n);
  ratio("ratio save / clear write", s, w);
  ratio("ratio save / clear write + flush", s, f);
  ratio("ratio load / clear write", l, w);
  ratio("ratio load / clear read, memory in use", l, r);
  ratio("ratio load / clear read, new memory", l, n);
  return 0;
}
