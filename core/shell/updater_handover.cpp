#include "shell/updater_handover.h"

namespace core {

const wchar_t kUpdaterExeName[] = L"Brisko.exe";
const wchar_t kStagingFolder[] = L"tmp\\";

HandoverResult HandOverUpdater(IHandoverFiles& files, const std::wstring& folder) {
  const std::wstring staging = folder + kStagingFolder;
  const std::wstring staged = staging + kUpdaterExeName;
  if (!files.FileExists(staged)) {
    return HandoverResult::NothingStaged;
  }
  if (!files.MoveReplacing(staged, folder + kUpdaterExeName)) {
    return HandoverResult::RetryLater;
  }
  // Only an empty folder goes: anything else the updater left there stays.
  files.RemoveFolder(staging);
  return HandoverResult::Replaced;
}

}  // namespace core
