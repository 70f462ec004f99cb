// The updater hand-over's file operations on Windows.
#pragma once
#include <windows.h>

#include "shell/updater_handover.h"

class CHandoverFiles : public core::IHandoverFiles {
public:
  bool FileExists(const std::wstring& path) override {
    const DWORD attr = ::GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
  }
  // One rename onto the old file: it either fails and leaves both files as
  // they were, or succeeds. No copy fallback, which could leave half a file.
  bool MoveReplacing(const std::wstring& from, const std::wstring& to) override {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  bool RemoveFolder(const std::wstring& path) override { return ::RemoveDirectoryW(path.c_str()) != FALSE; }
};
