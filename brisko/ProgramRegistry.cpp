#include "ProgramRegistry.h"

#include "update/update_paths.h"

const wchar_t kVendorKey[] = L"SOFTWARE\\KORVANTA\\";
const wchar_t kServerSettingsKey[] = L"SOFTWARE\\Brisko\\Brisko";
const wchar_t kAppStateKey[] = L"Software\\Brisko\\Brisko";

namespace {

constexpr size_t kMaxPathChars = 4096;
constexpr size_t kMaxAddressChars = 255;

// The vendor's server, used until the settings say otherwise.
const wchar_t kDefaultNumericAddress[] = L"211.110.15.20";
const wchar_t kDefaultHostName[] = L"update.korvanta.com";

class CRegKey {
public:
  CRegKey() = default;
  ~CRegKey() {
    if (m_key) ::RegCloseKey(m_key);
  }
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;
  HKEY* Out() { return &m_key; }
  operator HKEY() const { return m_key; }

private:
  HKEY m_key = nullptr;
};

}  // namespace

LONG OpenLocalMachineKey(const wchar_t* path, REGSAM access, HKEY* key) {
  if (!path) return ERROR_INVALID_PARAMETER;
  const std::wstring opened = g_osVersion.is64Bit ? core::MapToWow6432Key(path) : std::wstring(path);
  return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, opened.c_str(), 0, access, key);
}

LONG OpenLocalMachineKeyAnyView(const std::wstring& path, HKEY* key) {
  const LONG r = OpenLocalMachineKey(path.c_str(), KEY_READ | KEY_WOW64_64KEY, key);
  if (r == ERROR_SUCCESS) return r;
  return OpenLocalMachineKey(path.c_str(), KEY_READ | KEY_WOW64_32KEY, key);
}

bool ReadStringValue(HKEY key, const wchar_t* name, size_t maxChars, std::wstring* value) {
  DWORD type = 0, bytes = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
  if (type != REG_SZ || bytes > (maxChars + 1) * sizeof(wchar_t)) return false;
  std::wstring buf(bytes / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buf[0]), &got) != ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  buf.resize(got / sizeof(wchar_t));
  // The stored text may or may not carry its terminating zero.
  const size_t nul = buf.find(L'\0');
  if (nul != std::wstring::npos) buf.resize(nul);
  *value = buf;
  return true;
}

bool ListInstalledPrograms(std::vector<std::wstring>* names) {
  CRegKey key;
  if (OpenLocalMachineKeyAnyView(kVendorKey, key.Out()) != ERROR_SUCCESS) return false;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];  // the longest key name the registry allows, and its zero
    DWORD len = 256;
    if (::RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names->emplace_back(name, len);
  }
  return true;
}

bool ReadInstallFolder(const std::wstring& program, bool lastValue, std::wstring* folder) {
  CRegKey key;
  if (OpenLocalMachineKeyAnyView(kVendorKey + program, key.Out()) != ERROR_SUCCESS) return false;
  bool found = false;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD len = 16384;
    if (::RegEnumValueW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::wstring data;
    if (ReadStringValue(key, name, kMaxPathChars, &data)) {
      *folder = data;
      found = true;
    }
    if (!lastValue) break;  // the first value only
  }
  return found;
}

BriskoSettings LoadBriskoSettings() {
  BriskoSettings s{kDefaultNumericAddress, kDefaultHostName};
  CRegKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kServerSettingsKey, 0, KEY_READ | KEY_WOW64_32KEY, key.Out()) !=
      ERROR_SUCCESS)
    return s;
  std::wstring v;
  if (ReadStringValue(key, L"ServerAddress", kMaxAddressChars, &v) && !v.empty()) s.numericAddress = v;
  if (ReadStringValue(key, L"ServerHostName", kMaxAddressChars, &v) && !v.empty()) s.hostName = v;
  return s;
}
