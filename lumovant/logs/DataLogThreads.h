// Saving a device window's samples (a data log or an export) and loading a
// data log into a window of its own, each on a worker thread.
//
// A worker never touches a window object: it reports progress through the
// progress dialog's channel, its end by posting to a window handle, and it
// holds the document it reads or fills (IDeviceWindowDoc::AddWorker), so the
// window waits for it before the document goes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Sync.h"
#include "logs/export.h"
#include "logs/log_cipher.h"
#include "shell/ProgressChannel.h"

class IDeviceWindowDoc;

// What a save thread needs, taken on the UI thread when the save starts.
struct SaveJob {
  IDeviceWindowDoc* doc = nullptr;  // held (AddWorker) for the thread's run
  uint32_t deviceNumber = 0;
  uint32_t model = 0;  // model code or old model index
  uint16_t mode = 0;   // 0 data log, 1 export
  core::ExportLayout layout;
  bool fahrenheit = false;
  std::wstring programFolder;  // ends in '\'
  std::wstring password;
  std::shared_ptr<CProgressChannel> progress;
  HWND owner = nullptr;       // of the file dialog and the messages
  HWND doneTarget = nullptr;  // gets WM_SAVE_DONE with lParam 1006
};

// Posted to the form view when a save thread ends (lParam 1006).
constexpr UINT WM_SAVE_DONE = WM_USER + 1;
constexpr LPARAM kSaveDoneCode = 1006;

// The thread procedures; each takes ownership of its job or request.
DWORD WINAPI SaveThreadProc(LPVOID job);
DWORD WINAPI LoadDataFileWithDialogThread(LPVOID request);
DWORD WINAPI LoadDataFileThread(LPVOID request);

// Runs the job on a new thread (SaveThreadProc), which owns it. The document must already be
// held by the caller for the thread (AddWorker); the thread lets it go.
// False when the thread could not start (the hold is then released).
bool StartSaveThread(std::unique_ptr<SaveJob> job);
// The thread body, also run directly by the tests.
void RunSaveJob(SaveJob& job);
// What the thread does after the file dialog's OK: the first count samples
// of the job's document written beside target and then put in its place.
// False when anything failed; an older file at target is then left as it
// was and nothing of the new one remains.
bool SaveJobToFile(SaveJob& job, core::ILogBlockCipher& cipher, const std::wstring& target, char separator,
                   uint32_t count);
// The job's file (data log or export) written to an open file; the number
// of samples written goes to written. False on a failure of the cipher or
// the disk, or when the store holds fewer than count samples.
bool WriteJobFile(SaveJob& job, HANDLE file, core::ILogBlockCipher& cipher, char separator, uint32_t count,
                  uint32_t* written);

// What a loading thread needs.
struct LoadRequest {
  HWND frame = nullptr;  // the main frame: WM_OPEN_LOADED_FILE, WM_EQUIPMENT_EVENT 1006
  bool givenPath = false;
  std::wstring path;  // a dropped file's path; empty for File > Open
  std::wstring programFolder;
  std::wstring password;
  std::shared_ptr<CProgressChannel> progress;
};

bool StartLoadThread(std::unique_ptr<LoadRequest> request);
void RunLoadRequest(LoadRequest& request);

// The process-wide locks: saves run one after another, and so do loads.
fw::CCriticalSection& LogFileLock();
fw::CCriticalSection& DataFileLock();
// Set when the main frame begins to close: loads stop early.
void SetDataFilesClosing(bool closing);

// The device window's Save (mode 0) and Export (mode 1) commands, on the UI
// thread: the progress dialog, then the save thread for doc. doneTarget (the
// form view) gets WM_SAVE_DONE (wParam the save's progress channel), on
// which FinishDocumentSave deletes that save's progress dialog (any, for a
// null channel). Nothing while a save of doc runs.
void StartDocumentSave(IDeviceWindowDoc* doc, uint16_t mode, HWND doneTarget);
void FinishDocumentSave(IDeviceWindowDoc* doc, const CProgressChannel* channel);
