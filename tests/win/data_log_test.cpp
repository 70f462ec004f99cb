// Data logs on the system's cryptographic provider, and loading them into
// windows of their own (File > Open's thread body and dropped files).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "device/GraphDoc.h"
#include "device/GraphFormView.h"
#include "graph/GraphWnd.h"
#include "logs/Cryptograph.h"
#include "logs/DataLogThreads.h"
#include "logs/log_cipher.h"
#include "logs/log_codec.h"
#include "logs/log_files.h"
#include "logs/log_settings.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/ProgressChannel.h"
#include "frame_fixture.h"
#include "stub_doc.h"
#include "win_test_files.h"

namespace {

std::vector<uint8_t> SampleBytes(int16_t sv, int16_t pv) {
  core::SampleRecord r;
  r.setValue = sv;
  r.presentValue = pv;
  r.heating = 60;
  r.year = 26;
  r.month = 12;
  r.day = 15;
  std::vector<uint8_t> bytes(core::SampleRecord::kSize);
  r.ToBytes(bytes.data());
  return bytes;
}

TEST(DataLogCipher, SystemProviderAgreesWithTheCore) {
  CCryptograph system;
  ASSERT_TRUE(system.Init(core::kDefaultLogPassword));
  ASSERT_TRUE(system.HasKey());
  core::CRc4LogCipher own;
  ASSERT_TRUE(own.Init(core::kDefaultLogPassword));

  std::vector<uint8_t> a = SampleBytes(3700, 2550), b = a;
  ASSERT_TRUE(system.EncryptBlock(a.data(), a.size()));
  ASSERT_TRUE(own.EncryptBlock(b.data(), b.size()));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, SampleBytes(3700, 2550));
  // Every block starts the key stream afresh: the same record enciphers to
  // the same bytes again, and the header block is the stream's first 12.
  std::vector<uint8_t> again = SampleBytes(3700, 2550);
  ASSERT_TRUE(system.EncryptBlock(again.data(), again.size()));
  EXPECT_EQ(again, a);
  ASSERT_TRUE(system.DecryptBlock(a.data(), a.size()));
  EXPECT_EQ(a, SampleBytes(3700, 2550));

  CCryptograph none;
  EXPECT_FALSE(none.Init(L""));
  uint8_t block[12] = {};
  EXPECT_FALSE(none.EncryptBlock(block, sizeof(block)));
}

// Saving through the program's save path: the file is byte for byte what
// the provider makes of each block on its own (the key stream taken once
// must not change a byte), and a save that cannot write every byte fails
// without leaving or replacing a file.
class DataLogSave : public testing::Test {
protected:
  void SetUp() override {
    m_dir = MakeTestDir(L"lumo-datalog-save-");
    ASSERT_FALSE(m_dir.empty());
  }
  void TearDown() override { RemoveTree(m_dir); }

  // A job over n samples of doc's store, as the Save command makes it.
  SaveJob Job(StubDoc& doc, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const std::vector<uint8_t> b = SampleBytes(static_cast<int16_t>(3700 + i), static_cast<int16_t>(i * 7));
      doc.store.Append(core::SampleRecord::FromBytes(b.data()));
    }
    SaveJob job;
    job.doc = &doc;
    job.deviceNumber = 1002;
    job.model = 0x0501;
    job.mode = core::kSaveModeLog;
    return job;
  }
  std::wstring m_dir;
};

TEST_F(DataLogSave, FileIsWhatTheProviderMakesOfEachBlock) {
  // Sizes around the write buffer: one record, and enough for several
  // buffers with a partial one at the end.
  for (const uint32_t n : {1u, 3u, 13000u}) {
    SCOPED_TRACE(n);
    StubDoc doc;
    SaveJob job = Job(doc, n);
    const std::wstring path = m_dir + L"saved.lmx";
    CCryptograph fast;
    ASSERT_TRUE(fast.Init(core::kDefaultLogPassword));
    ASSERT_TRUE(SaveJobToFile(job, fast, path, ',', n));

    // Each block through the provider itself, from the key's start.
    CCryptograph provider;
    ASSERT_TRUE(provider.Init(core::kDefaultLogPassword));
    std::vector<uint8_t> expected(core::LogFileHeader::kSize);
    core::LogFileHeader{1002, 0x0501, n}.ToBytes(expected.data());
    DWORD len = static_cast<DWORD>(expected.size());
    ASSERT_TRUE(provider.Encrypt(expected.data(), &len));
    for (uint32_t i = 1; i <= n; ++i) {
      core::SampleRecord r;
      ASSERT_TRUE(doc.store.Get(i, &r));
      uint8_t block[core::SampleRecord::kSize];
      r.ToBytes(block);
      len = sizeof(block);
      ASSERT_TRUE(provider.Encrypt(block, &len));
      expected.insert(expected.end(), block, block + sizeof(block));
    }
    const std::string file = ReadAll(path);
    ASSERT_EQ(file.size(), expected.size());
    EXPECT_TRUE(std::memcmp(file.data(), expected.data(), expected.size()) == 0);
  }
}

// The progress of a save runs to its range's end and never past it.
TEST_F(DataLogSave, ProgressEndsAtTheRangesEnd) {
  HWND target = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(target, nullptr);
  CCryptograph cipher;
  ASSERT_TRUE(cipher.Init(core::kDefaultLogPassword));
  for (const uint32_t n : {3u, 100u, 150u, 5000u}) {
    SCOPED_TRACE(n);
    StubDoc doc;
    SaveJob job = Job(doc, n);
    job.progress = std::make_shared<CProgressChannel>();
    job.progress->Attach(target);
    ASSERT_TRUE(SaveJobToFile(job, cipher, m_dir + L"progress.lmx", ',', n));
    const CProgressChannel::Values v = job.progress->Take();
    job.progress->Detach();
    ASSERT_TRUE(v.hasRange && v.hasPos);
    EXPECT_EQ(v.upper, n < 100 ? n : 100u);
    EXPECT_EQ(v.pos, v.upper);
  }
  ::DestroyWindow(target);
}

TEST_F(DataLogSave, FailedWriteFailsTheSave) {
  CCryptograph cipher;
  ASSERT_TRUE(cipher.Init(core::kDefaultLogPassword));
  // A file that refuses writes: the last piece (a short log) or one in the
  // middle (a log longer than the write buffer) fails the save.
  const std::wstring readOnly = m_dir + L"read-only.lmx";
  ASSERT_TRUE(WriteAll(readOnly, "old"));
  for (const uint32_t n : {2u, 13000u}) {
    SCOPED_TRACE(n);
    StubDoc doc;
    SaveJob job = Job(doc, n);
    HANDLE file = ::CreateFileW(readOnly.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    uint32_t written = 0;
    EXPECT_FALSE(WriteJobFile(job, file, cipher, ',', n, &written));
    ::CloseHandle(file);
  }
  // A save that cannot write every sample it counts leaves the older file
  // of that name as it was, and nothing beside it.
  const std::wstring target = m_dir + L"kept.lmx";
  ASSERT_TRUE(WriteAll(target, "older file"));
  StubDoc doc;
  SaveJob job = Job(doc, 5);
  EXPECT_FALSE(SaveJobToFile(job, cipher, target, ',', 6));
  EXPECT_EQ(ReadAll(target), "older file");
  EXPECT_EQ(::GetFileAttributesW((target + L".part").c_str()), INVALID_FILE_ATTRIBUTES);
}

class DataLogLoad : public FrameTest {
protected:
  DataLogLoad() : FrameTest(L"lumo-datalog-") {}
  // A log as the program writes it, with the header's count given apart.
  std::wstring WriteLog(const std::wstring& name, uint32_t deviceNumber, uint32_t model, uint32_t headerCount,
                        int records) {
    core::CRc4LogCipher cipher;
    cipher.Init(core::kDefaultLogPassword);
    struct Sink : core::ILogByteSink {
      std::string bytes;
      bool Write(const uint8_t* d, size_t n) override {
        bytes.append(reinterpret_cast<const char*>(d), n);
        return true;
      }
    } sink;
    core::CLogEncoder encoder(cipher, sink);
    encoder.WriteHeader({deviceNumber, model, headerCount});
    for (int i = 0; i < records; ++i) {
      std::vector<uint8_t> bytes = SampleBytes(static_cast<int16_t>(3700), static_cast<int16_t>(2500 + i));
      encoder.WriteRecord(core::SampleRecord::FromBytes(bytes.data()));
    }
    const std::wstring path = m_dir + name;
    EXPECT_TRUE(WriteAll(path, sink.bytes));
    return path;
  }
  // Waits, running messages, until the load's end (code 1006) has removed
  // the loading progress dialog.
  bool WaitForLoadEnd() {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (GetTickCount64() < deadline) {
      fw::WaitWithMessagePump(20);
      if (!m_frame->m_pDlgProgress) return true;
    }
    return false;
  }
};

TEST_F(DataLogLoad, FileOpensInTheFirstFreeWindowWithItsSamples) {
  // Saved from window 1003; a header claiming 2^31 records holds three.
  const std::wstring path = WriteLog(L"run.lmx", 1003, 0x0101, 0x80000000u, 3);
  m_frame->OpenDataFile(path, TRUE);
  ASSERT_TRUE(WaitForLoadEnd());
  IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(1001);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetPort(), 0);
  ASSERT_EQ(doc->Samples().Count(), 3u);
  core::SampleRecord last;
  ASSERT_TRUE(doc->Samples().Get(3, &last));
  EXPECT_EQ(last.presentValue, 2502);
  EXPECT_EQ(doc->WorkerCount(), 0);
  fw::WaitWithMessagePump(50);
  auto* graphDoc = dynamic_cast<CGraphDoc*>(doc);
  ASSERT_NE(graphDoc, nullptr);
  EXPECT_EQ(graphDoc->GetFormView()->GetGraph(0)->SampleCount(), 3u);
}

TEST_F(DataLogLoad, EmptyLogOpensAnEmptyWindowAndOthersAreRefused) {
  m_frame->OpenDataFile(WriteLog(L"empty.lmx", 1001, 0x0101, 0, 0), TRUE);
  ASSERT_TRUE(WaitForLoadEnd());
  ASSERT_NE(m_frame->FindDeviceWindow(1001), nullptr);
  EXPECT_EQ(m_frame->FindDeviceWindow(1001)->Samples().Count(), 0u);
  // The extension is tested case-sensitively.
  m_frame->OpenDataFile(WriteLog(L"upper.LMX", 1001, 0x0101, 1, 1), TRUE);
  ASSERT_TRUE(WaitForLoadEnd());
  EXPECT_EQ(m_frame->GetOpenWindowCount(), 1);
}

TEST_F(DataLogLoad, DroppedFileIsLoaded) {
  const std::wstring path = WriteLog(L"dropped.lmx", 2005, 1, 2, 2);
  const size_t chars = path.size() + 2;  // the list ends with an empty name
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  ASSERT_NE(mem, nullptr);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(mem));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy(reinterpret_cast<uint8_t*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
  GlobalUnlock(mem);
  m_frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);  // the frame frees the drop
  ASSERT_TRUE(WaitForLoadEnd());
  IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(2001);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Samples().Count(), 2u);
}

// How a load ends, against a stand-in frame that answers WM_OPEN_LOADED_FILE
// with a document of its own: however the load stops, the graphs are
// pointed at what was stored, once; a record the store refuses ends the
// load with a message that names the cause.
struct LoadingDoc : StubDoc {
  // At the n-th record handed to the store (before it is stored): 0 none.
  uint32_t actAt = 0;
  std::function<void(LoadingDoc&)> act;
  uint32_t handed = 0;
  std::vector<uint32_t> shownCounts;  // the store's count at each ShowLoadedSamples

  uint32_t GetDeviceNumber() const override { return 1001; }
  uint32_t GetModel() const override { return 0x0101; }
  core::SampleStore& Samples() override {
    if (++handed == actAt && act) act(*this);
    return store;
  }
  void ShowLoadedSamples() override { shownCounts.push_back(store.Count()); }
};

LRESULT CALLBACK StandInFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_OPEN_LOADED_FILE) {
    auto* doc = reinterpret_cast<LoadingDoc*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    doc->AddWorker();  // as the frame does: held for the loading thread
    return reinterpret_cast<LRESULT>(static_cast<IDeviceWindowDoc*>(doc));
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The text of the message box that thread shows, after pressing its OK
// button; empty when the thread ended without one.
std::wstring RunAndAnswerMessage(std::thread& worker, volatile LONG& tid, volatile LONG& done) {
  std::wstring text;
  const ULONGLONG deadline = GetTickCount64() + 15000;
  while (!done && GetTickCount64() < deadline) {
    fw::WaitWithMessagePump(20);
    HWND box = nullptr;
    ::EnumThreadWindows(
        static_cast<DWORD>(tid),
        [](HWND w, LPARAM out) {
          wchar_t cls[16] = {};
          ::GetClassNameW(w, cls, 16);
          if (std::wstring(cls) != L"#32770") return TRUE;
          *reinterpret_cast<HWND*>(out) = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (!box) continue;
    wchar_t buffer[1024] = {};
    ::GetDlgItemTextW(box, 0xFFFF, buffer, 1024);  // the message box's text
    // No text yet: the box is still being made.
    if (!buffer[0]) continue;
    text = buffer;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  worker.join();
  return text;
}

std::unique_ptr<core::SampleRecord[]> NoMemory() { return nullptr; }

void TruncateAfterTwoRecords(const std::wstring& path) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  ::SetFilePointer(f, 12 + 2 * 44, nullptr, FILE_BEGIN);
  ::SetEndOfFile(f);
  ::CloseHandle(f);
}

TEST_F(DataLogLoad, EveryEndOfALoadShowsWhatWasStored) {
  const std::wstring path = WriteLog(L"five.lmx", 1001, 0x0101, 5, 5);
  // The load reads the file in large pieces: to shrink under it, a file
  // must be longer than the first piece, of which it keeps the whole records.
  constexpr uint32_t kFirstRead =
      (core::CBufferedLogSource::kDefaultSize - core::LogFileHeader::kSize) / core::SampleRecord::kSize;
  const auto longerThanOneRead = [this](LoadingDoc&) {
    WriteLog(L"five.lmx", 1001, 0x0101, 2 * kFirstRead, 2 * kFirstRead);
  };
  struct Case {
    const char* what;
    std::function<void(LoadingDoc&)> setUp;
    uint32_t actAt;
    std::function<void(LoadingDoc&)> act;
    uint32_t stored;
    const wchar_t* message;  // a part of it; null: none
  } cases[] = {
      {"the whole file", nullptr, 0, nullptr, 5, nullptr},
      {"the store is full", [](LoadingDoc& d) { d.store.SetCapacity(3); }, 0, nullptr, 3,
       L"could not be loaded to its end: the window holds as many samples as it can."},
      {"memory runs out", [](LoadingDoc& d) { d.store.SetChunkAllocator(NoMemory); }, 0, nullptr, 0,
       L"could not be loaded to its end: there is not enough memory for its samples."},
      {"the file shrinks under the load", longerThanOneRead, 2, [&path](LoadingDoc&) { TruncateAfterTwoRecords(path); },
       kFirstRead, L"could not be read to its end."},
      {"the window closes", nullptr, 3, [](LoadingDoc& d) { d.MarkClosing(); }, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLog(L"five.lmx", 1001, 0x0101, 5, 5);
    LoadingDoc doc;
    if (c.setUp) c.setUp(doc);
    doc.actAt = c.actAt;
    doc.act = c.act;
    WNDCLASSW wc{};
    wc.lpfnWndProc = StandInFrameProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"lumo.test.StandInFrame";
    ::RegisterClassW(&wc);  // once; later calls fail harmlessly
    HWND frame = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    ASSERT_NE(frame, nullptr);
    ::SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&doc));

    LoadRequest request;
    request.frame = frame;
    request.givenPath = true;
    request.path = path;
    request.programFolder = m_dir;
    request.password = core::kDefaultLogPassword;
    volatile LONG tid = 0, done = 0;
    std::thread worker([&] {
      ::InterlockedExchange(&tid, static_cast<LONG>(::GetCurrentThreadId()));
      RunLoadRequest(request);
      ::InterlockedExchange(&done, 1);
    });
    while (!tid) ::Sleep(1);
    const std::wstring message = RunAndAnswerMessage(worker, tid, done);
    ::DestroyWindow(frame);

    EXPECT_EQ(doc.store.Count(), c.stored);
    EXPECT_EQ(doc.shownCounts, std::vector<uint32_t>{c.stored});
    EXPECT_EQ(doc.WorkerCount(), 0);
    if (c.message)
      EXPECT_NE(message.find(c.message), std::wstring::npos) << std::string(message.begin(), message.end());
    else
      EXPECT_EQ(message, L"");
  }
}

// The text of the message box the loading thread shows over the frame,
// dismissed once read; empty when none came within waitMs.
std::wstring TakeLoadMessage(HWND frame, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (GetTickCount64() < deadline) {
    fw::WaitWithMessagePump(20);
    for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
         box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
      // The loading progress dialog is one too: a message box has its text
      // in a static of id 0xFFFF.
      if (GetWindow(box, GW_OWNER) != frame || !GetDlgItem(box, 0xFFFF)) continue;
      wchar_t text[1024] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 1024);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return text;
    }
  }
  return std::wstring();
}

// A log of a device the catalogue does not know says so; it opens nothing.
TEST_F(DataLogLoad, LogOfAnUnknownModelSaysSo) {
  struct Case {
    uint32_t deviceNumber, model;
  };
  for (const Case& c : {Case{1001, 0x7777}, Case{2001, 250}, Case{3001, 0x0101}}) {
    SCOPED_TRACE(c.deviceNumber);
    m_frame->OpenDataFile(WriteLog(L"unknown.lmx", c.deviceNumber, c.model, 1, 1), TRUE);
    const std::wstring text = TakeLoadMessage(m_frame->m_hWnd, 10000);
    EXPECT_NE(text.find(L"names a device this program does not know."), std::wstring::npos) << text;
    EXPECT_EQ(text.find(L"no device window is free"), std::wstring::npos) << text;
    ASSERT_TRUE(WaitForLoadEnd());
    EXPECT_EQ(m_frame->GetOpenWindowCount(), 0);
  }
}

}  // namespace
