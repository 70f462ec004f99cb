#include "logs/log_files.h"

#include <cstdio>

namespace core {

std::wstring FormatDataFileStem(const DataFileTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%2d_%02d_%02d-%02d-%02d", t.year % 100, t.month, t.day, t.hour, t.minute);
  std::wstring out;
  for (const char* p = text; *p != '\0'; ++p) {
    out.push_back(static_cast<wchar_t>(*p));
  }
  return out;
}

std::wstring MakeDataFileName(const std::wstring& programFolder, uint16_t saveMode, const DataFileTime& t) {
  const wchar_t* folder = nullptr;
  switch (saveMode) {
    case kSaveModeLog: folder = kLogFolder; break;
    case kSaveModeExport: folder = kExportFolder; break;
    default: return std::wstring();
  }
  return programFolder + folder + FormatDataFileStem(t);
}

std::wstring AppendExtensionIfAbsent(const std::wstring& path, const std::wstring& ext) {
  if (ext.empty() || path.find(ext) != std::wstring::npos) return path;
  return path + ext;
}

bool HasLogFileExtension(const std::wstring& path) {
  const std::wstring ext(kLogExtension);
  return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace core
