#include "logs/DataLogThreads.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResString.h"
#include "app/Messages.h"
#include "catalogue/DeviceNumDetection.h"
#include "logs/Cryptograph.h"
#include "logs/log_codec.h"
#include "logs/log_files.h"
#include "res/resource.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/DlgProgressBar.h"
#include "shell/MainFrame.h"

namespace {

volatile LONG g_bClosing = 0;

bool Closing() { return g_bClosing != 0; }

std::wstring AppTitle() {
  std::wstring title = fw::LoadResString(IDR_MENU_MAIN);
  return title.empty() ? L"Lumovant" : title;
}

void ShowFailure(HWND owner, const std::wstring& text) {
  ::MessageBoxW(owner && ::IsWindow(owner) ? owner : nullptr, text.c_str(), AppTitle().c_str(), MB_OK | MB_ICONERROR);
}

// "a|b|" to "a\0b\0\0" for the file dialogs.
std::wstring DialogFilter(const wchar_t* filter) {
  std::wstring f = filter;
  for (wchar_t& c : f)
    if (c == L'|') c = L'\0';
  f.push_back(L'\0');
  return f;
}

void EnsureFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  HANDLE h = ::FindFirstFileW((folder + L"*.*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    ::FindClose(h);
    return;
  }
  ::CreateDirectoryW(folder.c_str(), nullptr);
}

core::DataFileTime LocalFileTime() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute};
}

// Reports every hundredth of the run at most.
class ProgressSteps {
public:
  ProgressSteps(CProgressChannel* channel, uint32_t total) : m_channel(channel), m_total(total) {
    if (m_channel) m_channel->SetRange(total < 100 ? total : 100);
  }
  void Done(uint32_t i) {
    if (!m_channel) return;
    // Hundredths of the whole: a run of 150 ends at 100, not at 150 of 100.
    const uint32_t pos = m_total < 100 ? i : static_cast<uint32_t>(uint64_t{i} * 100 / m_total);
    if (pos == m_last) return;
    m_last = pos;
    m_channel->SetPos(pos);
  }

private:
  CProgressChannel* m_channel;
  uint32_t m_total;
  uint32_t m_last = 0xFFFFFFFFu;
};

class FileSink final : public core::ILogByteSink {
public:
  explicit FileSink(HANDLE file) : m_file(file) {}
  bool Write(const uint8_t* data, size_t len) override {
    DWORD put = 0;
    return len <= 0xFFFFFFFFu && ::WriteFile(m_file, data, static_cast<DWORD>(len), &put, nullptr) && put == len;
  }

private:
  HANDLE m_file;
};

class FileSource final : public core::ILogByteSource {
public:
  explicit FileSource(HANDLE file) : m_file(file) {}
  size_t Read(uint8_t* out, size_t len) override {
    size_t total = 0;
    while (total < len) {
      DWORD got = 0;
      if (!::ReadFile(m_file, out + total, static_cast<DWORD>(len - total), &got, nullptr) || got == 0) break;
      total += got;
    }
    return total;
  }

private:
  HANDLE m_file;
};

// One file dialog, save or open: the chosen path and filter index; false on
// Cancel. proposed is the name first shown (may be empty).
bool AskFilePath(bool save, HWND owner, const wchar_t* filterText, const std::wstring& folder,
                 const std::wstring& proposed, std::wstring* path, int* filterIndex) {
  const std::wstring filter = DialogFilter(filterText);
  std::vector<wchar_t> name(32768, L'\0');
  proposed.copy(name.data(), name.size() - 1);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner && ::IsWindow(owner) ? owner : nullptr;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!(save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn))) return false;
  *path = name.data();
  if (filterIndex) *filterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

// The file dialog of a save, proposing the time-stamped name.
bool AskSavePath(const SaveJob& job, const std::wstring& folder, std::wstring* path, int* filterIndex) {
  return AskFilePath(true, job.owner, job.mode == core::kSaveModeLog ? core::kLogFilter : core::kExportFilter, folder,
                     core::MakeDataFileName(job.programFolder, job.mode, LocalFileTime()), path, filterIndex);
}

}  // namespace

bool WriteJobFile(SaveJob& job, HANDLE file, core::ILogBlockCipher& cipher, char separator, uint32_t count,
                  uint32_t* written) {
  core::SampleStore& store = job.doc->Samples();
  ProgressSteps steps(job.progress.get(), count);
  FileSink fileSink(file);
  *written = 0;
  if (job.mode == core::kSaveModeLog) {
    // Large writes, and the store read a batch at a time under its lock:
    // the disk and the lock are the costs of a save, not the records.
    core::CBufferedLogSink sink(fileSink);
    core::CLogEncoder encoder(cipher, sink);
    core::LogFileHeader header{job.deviceNumber, job.model, count};
    if (encoder.WriteHeader(header) != core::LogStatus::kOk) return false;
    std::vector<core::SampleRecord> batch(1024);
    while (*written < count) {
      const size_t want = std::min<size_t>(batch.size(), count - *written);
      const size_t got = store.CopyRange(*written + 1, want, batch.data());
      if (encoder.WriteRecords(batch.data(), got) != core::LogStatus::kOk) return false;
      *written += static_cast<uint32_t>(got);
      steps.Done(*written);
      if (got < want) break;
    }
    // Fewer samples than the header counts: never put in place of a file.
    return sink.Flush() && *written == count;
  }
  const core::ExportOptions options{separator, job.fahrenheit};
  std::string text = core::ExportHeaderLine(job.layout, options);
  core::SampleRecord record;
  for (uint32_t i = 1; i <= count && store.Get(i, &record); ++i) {
    core::AppendExportRow(text, job.layout, options, i, record);
    *written = i;
    steps.Done(i);
    if (text.size() >= 64 * 1024) {
      if (!fileSink.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size())) return false;
      text.clear();
    }
  }
  return *written == count &&
         (text.empty() || fileSink.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool SaveJobToFile(SaveJob& job, core::ILogBlockCipher& cipher, const std::wstring& target, char separator,
                   uint32_t count) {
  // Written beside the target and put in its place only when whole, so a
  // failure never costs the older file of that name.
  const std::wstring temp = target + L".part";
  HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  uint32_t written = 0;
  bool ok = WriteJobFile(job, file, cipher, separator, count, &written);
  ok = ::FlushFileBuffers(file) && ok;
  ::CloseHandle(file);
  ok = ok && ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

// The save thread of both device documents: the job says which file.
DWORD WINAPI SaveThreadProc(LPVOID param) {
  std::unique_ptr<SaveJob> job(static_cast<SaveJob*>(param));
  RunSaveJob(*job);
  return 0;
}

// File > Open and a dropped file: one body, the request says which.
DWORD WINAPI LoadDataFileWithDialogThread(LPVOID param) {
  std::unique_ptr<LoadRequest> request(static_cast<LoadRequest*>(param));
  RunLoadRequest(*request);
  return 0;
}

DWORD WINAPI LoadDataFileThread(LPVOID param) { return LoadDataFileWithDialogThread(param); }

fw::CCriticalSection& LogFileLock() {
  static fw::CCriticalSection lock;
  return lock;
}

fw::CCriticalSection& DataFileLock() {
  static fw::CCriticalSection lock;
  return lock;
}

void SetDataFilesClosing(bool closing) { ::InterlockedExchange(&g_bClosing, closing ? 1 : 0); }

void RunSaveJob(SaveJob& job) {
  {
    fw::CSingleLock hold(LogFileLock());
    CCryptograph cipher;
    const bool log = job.mode == core::kSaveModeLog;
    // An export uses no cipher, so it does not depend on one.
    if (!cipher.Init(job.password) && log) {
      ShowFailure(job.owner, L"The data log could not be saved: its cipher is not available on this computer.");
    } else {
      const std::wstring folder = job.programFolder + (log ? core::kLogFolder : core::kExportFolder);
      EnsureFolder(folder);
      const uint32_t count = job.doc->Samples().Count();
      std::wstring chosen;
      int filterIndex = 1;
      if (AskSavePath(job, folder, &chosen, &filterIndex)) {
        char separator = ',';
        std::wstring target;
        if (log) {
          target = core::AppendExtensionIfAbsent(chosen, core::kLogExtension);
        } else {
          const core::ExportFormat format = core::ExportFormatForFilter(filterIndex);
          separator = format.separator;
          target = *format.extension ? core::AppendExtensionIfAbsent(chosen, format.extension) : chosen;
        }
        const bool ok = SaveJobToFile(job, cipher, target, separator, count);
        if (!ok)
          ShowFailure(job.owner, std::wstring(log ? L"The data log could not be saved to\n"
                                                  : L"The export could not be written to\n") +
                                     target + L"\n\nAn older file of that name is left as it was.");
      }
    }
    cipher.Release();
  }
  if (job.doneTarget)
    ::PostMessageW(job.doneTarget, WM_SAVE_DONE, reinterpret_cast<WPARAM>(job.progress.get()), kSaveDoneCode);
  if (job.doc) job.doc->ReleaseWorker();
}

bool StartSaveThread(std::unique_ptr<SaveJob> job) {
  SaveJob* raw = job.release();
  HANDLE thread = ::CreateThread(nullptr, 0, SaveThreadProc, raw, 0, nullptr);
  if (!thread) {
    if (raw->doc) raw->doc->ReleaseWorker();
    delete raw;
    return false;
  }
  ::CloseHandle(thread);
  return true;
}

// ---- Loading -------------------------------------------------------------------

namespace {

bool AskOpenPath(const LoadRequest& request, const std::wstring& folder, std::wstring* path) {
  std::wstring chosen;
  if (!AskFilePath(false, request.frame, core::kLogFilter, folder, std::wstring(), &chosen, nullptr)) return false;
  *path = core::AppendExtensionIfAbsent(chosen, core::kLogExtension);
  return true;
}

// Whether the frame can open a window for the file's device at all: a
// category it serves and a model in the catalogue (of the model, the frame
// takes the low 16 bits).
bool IsKnownDevice(const core::LogFileHeader& header) {
  const int model = static_cast<int>(header.model & 0xFFFF);
  CDeviceNumDetection catalogue;
  switch (header.deviceNumber / 1000) {
    case 1: return catalogue.IsKnownModel(model);
    case 2: return catalogue.IsKnownOldModel(model);
    default: return false;
  }
}

void LoadFile(LoadRequest& request, const std::wstring& path) {
  CCryptograph cipher;
  if (!cipher.Init(request.password)) {
    ShowFailure(request.frame, L"The data log could not be opened: its cipher is not available on this computer.");
    return;
  }
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowFailure(request.frame, L"The data log\n" + path + L"\ncould not be opened.");
    return;
  }
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file, &size);
  FileSource fileSource(file);
  core::CBufferedLogSource source(fileSource);
  core::CLogDecoder decoder(cipher, source, static_cast<uint64_t>(size.QuadPart));
  core::LogFileHeader header;
  if (decoder.ReadHeader(&header) != core::LogStatus::kOk) {
    ::CloseHandle(file);
    ShowFailure(request.frame, L"The file\n" + path + L"\nis not a data log this program can read.");
    return;
  }
  // The frame opens the window on its own thread and answers with the
  // document, held for this thread; none for a device it does not know.
  IDeviceWindowDoc* doc = nullptr;
  if (!Closing() && request.frame && ::IsWindow(request.frame)) {
    doc = reinterpret_cast<IDeviceWindowDoc*>(::SendMessageW(request.frame, WM_OPEN_LOADED_FILE,
                                                             static_cast<WPARAM>(header.deviceNumber),
                                                             static_cast<LPARAM>(header.model)));
  }
  if (!doc) {
    ::CloseHandle(file);
    if (!Closing())
      ShowFailure(request.frame,
                  IsKnownDevice(header)
                      ? L"The data log\n" + path + L"\ncould not be opened: no device window is free for it."
                      : L"The data log\n" + path + L"\nnames a device this program does not know.");
    return;
  }
  const uint32_t count = decoder.RecordsToLoad();
  ProgressSteps steps(request.progress.get(), count);
  bool readFailed = false, shown = false;
  core::StoreResult stored = core::StoreResult::kStored;
  for (uint32_t i = 0; i < count && !Closing() && !doc->IsClosing(); ++i) {
    core::SampleRecord record;
    if (decoder.ReadRecord(&record) != core::LogStatus::kOk) {
      readFailed = true;
      break;
    }
    shown = i + 1 == count;
    stored = doc->AddLoadedRecord(record, shown);
    if (stored != core::StoreResult::kStored) break;
    steps.Done(i + 1);
  }
  // However the load ended, the graphs show what was stored.
  if (!shown) doc->ShowLoadedSamples();
  doc->ReleaseWorker();
  ::CloseHandle(file);
  if (readFailed) ShowFailure(request.frame, L"The data log\n" + path + L"\ncould not be read to its end.");
  if (stored != core::StoreResult::kStored)
    ShowFailure(request.frame,
                L"The data log\n" + path + L"\ncould not be loaded to its end: " +
                    (stored == core::StoreResult::kFull ? L"the window holds as many samples as it can."
                                                        : L"there is not enough memory for its samples."));
}

}  // namespace

void RunLoadRequest(LoadRequest& request) {
  {
    fw::CSingleLock hold(DataFileLock());
    std::wstring path = request.path;
    bool go = true;
    if (!request.givenPath) {
      const std::wstring folder = request.programFolder + core::kLogFolder;
      EnsureFolder(folder);
      go = AskOpenPath(request, folder, &path);
    } else {
      go = core::HasLogFileExtension(path);
    }
    if (go && !Closing()) LoadFile(request, path);
  }
  if (request.frame) ::PostMessageW(request.frame, WM_EQUIPMENT_EVENT, 0, kEventLoadFinished);
}

bool StartLoadThread(std::unique_ptr<LoadRequest> request) {
  LoadRequest* raw = request.release();
  HANDLE thread =
      ::CreateThread(nullptr, 0, raw->givenPath ? LoadDataFileThread : LoadDataFileWithDialogThread, raw, 0, nullptr);
  if (!thread) {
    delete raw;
    return false;
  }
  ::CloseHandle(thread);
  return true;
}

// ---- The commands ------------------------------------------------------------------

void StartDocumentSave(IDeviceWindowDoc* doc, uint16_t mode, HWND doneTarget) {
  if (!doc || !g_pMainFrame || doc->m_pDlgProgress || doc->WorkerCount() > 0) return;
  // The old generation's windows save without the hint.
  if (mode == core::kSaveModeLog && doc->GetDeviceNumber() / 1000 != 2) {
    const uint32_t number = doc->GetDeviceNumber();
    ::MessageBoxW(g_pMainFrame->m_hWnd, L"If you want Excel file(csv file), use EXPORT command.", AppTitle().c_str(),
                  MB_OK);
    // The box ran messages: the window may have closed meanwhile, and its
    // document with it.
    doc = g_pMainFrame ? g_pMainFrame->FindDeviceWindow(number) : nullptr;
    if (!doc || doc->IsClosing()) return;
  }
  if (doc->m_pDlgProgress) return;  // a save began while the message was up
  doc->m_nSaveMode = mode;
  doc->m_pDlgProgress = g_pMainFrame->CreateProgressDialog(mode == core::kSaveModeLog ? 0 : 2);
  if (!doc->m_pDlgProgress) return;
  auto job = std::make_unique<SaveJob>();
  job->doc = doc;
  job->deviceNumber = doc->GetDeviceNumber();
  job->model = doc->GetModel();
  job->mode = mode;
  job->layout = job->deviceNumber / 1000 == 2 ? core::OldExportLayout() : core::ExportLayoutForModel(job->model);
  job->fahrenheit = g_nTempScale != 0;
  job->programFolder = g_pMainFrame->ProgramFolder();
  job->password = GetDataLogPassword();
  job->progress = doc->m_pDlgProgress->GetChannel();
  job->owner = g_pMainFrame->m_hWnd;
  job->doneTarget = doneTarget;
  doc->AddWorker();
  if (!StartSaveThread(std::move(job))) FinishDocumentSave(doc, nullptr);
}

void FinishDocumentSave(IDeviceWindowDoc* doc, const CProgressChannel* channel) {
  // Only the dialog of the save that ended: a disconnection may have
  // deleted it already and a later save made its own.
  if (doc && doc->m_pDlgProgress && (!channel || doc->m_pDlgProgress->GetChannel().get() == channel))
    fw::DestroyAndDelete(doc->m_pDlgProgress);
}
