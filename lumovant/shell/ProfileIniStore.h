// A settings file through the system's profile API (ReadIniString and
// WriteIniString), for the decisions in core/ that take an IIniStore.
#pragma once
#include <string>

#include "app/AppHelpers.h"
#include "ini/ini.h"

class CProfileIniStore : public IIniStore {
public:
  explicit CProfileIniStore(std::wstring path) : m_strPath(std::move(path)) {}

  std::wstring Read(const std::wstring& section, const std::wstring& key) const override {
    wchar_t buffer[260];
    const int n = ReadIniString(buffer, m_strPath, section, key);
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }
  bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) override {
    return WriteIniString(m_strPath, section, key, value) != FALSE;
  }

private:
  std::wstring m_strPath;
};
