// The update-info file on Windows: reading it (a malformed file ends the
// updater) and the file operations of the update check.
#pragma once
#include <windows.h>

#include <string>

#include "update/update_check.h"
#include "update/xml_reader.h"

// The decoder the updater reads files with: the system's UTF-16 heuristic
// and its ANSI code page.
const core::XmlTextDecoder& WindowsTextDecoder();

// Reads the file at path; any code other than 0 (warnings too) shows the
// error box, topmost, owned by owner, and ends the program with exit code 255.
core::XmlElementRef XmlOpenInfoFile(const std::wstring& path, const std::wstring& root, HWND owner = nullptr);

// The check's file operations on the real file system.
class CWinCheckFiles : public core::ICheckFiles {
public:
  bool Exists(const std::wstring& path) override;
  std::wstring Sha1Hex(const std::wstring& path) override;
  void Delete(const std::wstring& path) override;
};
