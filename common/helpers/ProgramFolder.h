// Helpers that both programs build in.
#pragma once
#include <windows.h>

#include <string>

#include "platform/os_version.h"

// The running executable's folder with a trailing backslash; every file of
// the programs is this plus a relative path. Any thread.
std::wstring GetProgramFolder();
// The folder of a full path: the text before its last backslash plus one
// backslash ("\" for a path without one).
std::wstring FolderOfPath(const std::wstring& path);

// Brings another program's top-level window to the foreground. Nothing when
// it already is the foreground window.
void ActivateExistingInstance(HWND window);

// The raw facts about the running Windows that the version record is made
// from (GetVersionEx, the native system information, the R2 metric, the
// hotfix key).
core::OsVersionFacts GatherOsVersionFacts();
// Probes the running Windows version into the record.
core::OSVersionInfo ProbeOsVersion();
