// File names of data logs and exports: the proposed name, the extension
// rules of the file dialogs and of dropped files.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The document's save mode: which branch of the save thread runs.
enum SaveMode : uint16_t {
  kSaveModeLog = 0,
  kSaveModeExport = 1,
};

constexpr const wchar_t* kLogFolder = L"LOG\\";
constexpr const wchar_t* kExportFolder = L"EXPORT\\";
constexpr const wchar_t* kLogExtension = L".lmx";
constexpr const wchar_t* kLogFilter = L"LMX File (*.lmx)|*.lmx|";
constexpr const wchar_t* kExportFilter = L"XLS File (*.xls)|*.xls|CSV File (*.csv)|*.csv|";

// The local time fields the name is made of (those of a SYSTEMTIME).
struct DataFileTime {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
};

// "%2d_%02d_%02d-%02d-%02d" of year % 100, month, day, hour, minute: a
// one-digit year is padded with a space (" 9_01_02-03-04").
std::wstring FormatDataFileStem(const DataFileTime& t);

// The proposed name: programFolder (with its trailing backslash), then
// "LOG\" for the log mode or "EXPORT\" for the export mode, then the stem.
// Empty for any other mode.
std::wstring MakeDataFileName(const std::wstring& programFolder, uint16_t saveMode, const DataFileTime& t);

// The dialogs' rule: ext is appended when the chosen name does not contain
// it anywhere (case-sensitive), so "a.lmx.bak" stays as it is and
// "a.csv" under the XLS filter becomes "a.csv.xls".
std::wstring AppendExtensionIfAbsent(const std::wstring& path, const std::wstring& ext);

// A dropped file is loaded only when its last four characters are exactly
// ".lmx" (case-sensitive).
bool HasLogFileExtension(const std::wstring& path);

}  // namespace core
