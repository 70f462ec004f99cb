// The updater cannot replace its own running executable, so it stages the
// new copy as "tmp\Brisko.exe" in the program folder and the main program
// puts it in place. The staged file replaces the old one in a single move:
// a move that fails leaves the old updater where it was, so there is always
// an updater to run, and the hand-over is simply tried again later.
#pragma once
#include <string>

namespace core {

extern const wchar_t kUpdaterExeName[];  // "Brisko.exe"
extern const wchar_t kStagingFolder[];   // "tmp\"

// The file operations the hand-over needs; on Windows MoveFileExW with
// MOVEFILE_REPLACE_EXISTING and RemoveDirectoryW.
class IHandoverFiles {
public:
  virtual ~IHandoverFiles() = default;
  virtual bool FileExists(const std::wstring& path) = 0;
  // Moves from onto to, replacing to when it exists, as one operation.
  virtual bool MoveReplacing(const std::wstring& from, const std::wstring& to) = 0;
  // Removes an empty folder.
  virtual bool RemoveFolder(const std::wstring& path) = 0;
};

enum class HandoverResult {
  NothingStaged,  // no staged updater: nothing to do, no retry
  Replaced,       // the staged updater is in place (the staging folder removed when empty)
  RetryLater,     // the move failed (the updater still runs, say): try again
};

// One hand-over attempt in folder (the program folder, ending with '\').
HandoverResult HandOverUpdater(IHandoverFiles& files, const std::wstring& folder);

}  // namespace core
