// File helpers of the Windows tests: whole-file reads and writes and a
// fresh folder per test under the temporary folder.
#pragma once
#include <windows.h>

#include <string>

namespace {

inline std::string ReadAll(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "<missing>";
  std::string data(static_cast<size_t>(GetFileSize(f, nullptr)), '\0');
  DWORD got = 0;
  if (!data.empty()) ReadFile(f, &data[0], static_cast<DWORD>(data.size()), &got, nullptr);
  CloseHandle(f);
  data.resize(got);
  return data;
}

inline bool WriteAll(const std::wstring& path, const std::string& data) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = ::WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &put, nullptr) && put == data.size();
  CloseHandle(f);
  return ok;
}

inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(dir + name + L"\\");
      else
        DeleteFileW((dir + name).c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}

// A new empty folder (path ending in '\\') unique to this process and call;
// empty when it could not be made.
inline std::wstring MakeTestDir(const wchar_t* prefix) {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  static int serial = 0;
  const std::wstring dir =
      std::wstring(temp) + prefix + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++serial) + L"\\";
  RemoveTree(dir);
  return ::CreateDirectoryW(dir.c_str(), nullptr) ? dir : std::wstring();
}

}  // namespace
