// The installer's key, as the updater reads it, and the updater's own
// settings. Registry values are read whole and only as strings: a value of
// another type, or one too long to be a path or an address, reads as absent.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/os_version.h"

extern core::OSVersionInfo g_osVersion;

// "SOFTWARE\KORVANTA\": one subkey per installed program.
extern const wchar_t kVendorKey[];

// Opens HKEY_LOCAL_MACHINE\path with access; on 64-bit Windows the path is
// rewritten for the 32-bit branch first. Returns the Windows error code
// (0 = opened; 87 for a null path).
LONG OpenLocalMachineKey(const wchar_t* path, REGSAM access, HKEY* key);
// The same, in the 64-bit view and then, when that fails, in the 32-bit view.
LONG OpenLocalMachineKeyAnyView(const std::wstring& path, HKEY* key);

// The subkey names of the vendor key, in enumeration order; false when the
// key cannot be opened in either view.
bool ListInstalledPrograms(std::vector<std::wstring>* names);
// The install folder of a program: the data of the key's last string value
// (all = true, as the update check reads it) or of its first value (the
// start button's read). False when the key or the value is missing.
bool ReadInstallFolder(const std::wstring& program, bool lastValue, std::wstring* folder);

// A string value of an open key, read whole; false for another type, a
// missing value, or more than maxChars characters.
bool ReadStringValue(HKEY key, const wchar_t* name, size_t maxChars, std::wstring* value);

// The update server's two addresses: "ServerAddress" (numeric) and
// "ServerHostName", each used in the URL as written (a port may follow:
// "127.0.0.1:8080"). The updater runs elevated and puts what that server lists
// into the install folder, so they are read from HKEY_LOCAL_MACHINE
// (kServerSettingsKey), which only administrators can write, and always in the
// 32-bit registry view, the shipped build's own: the x86-64 build reads the
// same key (under "Wow6432Node" on 64-bit Windows). The user's own key holds
// no server setting.
struct BriskoSettings {
  std::wstring numericAddress;
  std::wstring hostName;
};
extern const wchar_t kServerSettingsKey[];
BriskoSettings LoadBriskoSettings();

// The application's own state under the current user's "Software\".
extern const wchar_t kAppStateKey[];
