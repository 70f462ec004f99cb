#include "update/update_paths.h"

#include <cstdint>
#include <cwchar>

namespace core {

const wchar_t kDownloadTempSuffix[] = L".~dl";
const wchar_t kUpdaterFileName[] = L"Brisko.exe";
const wchar_t kUpdateInfoFileName[] = L"swinfo.xml";

namespace {

wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool IsDeviceName(const std::wstring& part) {
  // Windows takes "nul.txt" and "NUL .log" for the device as well: what
  // counts is the name before the first dot, trailing spaces dropped.
  std::wstring base = part.substr(0, part.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  base = AsciiUpper(base);
  static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
  for (const wchar_t* d : kDevices)
    if (base == d) return true;
  if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
    const wchar_t n = base[3];
    // Windows also reads the superscript digits 1, 2, 3 as port numbers.
    if ((n >= L'1' && n <= L'9') || n == 0x00B9 || n == 0x00B2 || n == 0x00B3) return true;
  }
  return false;
}

void SplitParts(const std::wstring& text, std::vector<std::wstring>* parts) {
  std::wstring cur;
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'/') {
      if (!cur.empty()) parts->push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts->push_back(cur);
}

std::wstring StripTrailingSeparators(std::wstring folder) {
  // "C:\" keeps its backslash only to be added again by the join.
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

void AppendUtf8Escaped(uint32_t cp, std::wstring* out) {
  unsigned char bytes[4];
  int n;
  if (cp < 0x80) {
    bytes[0] = static_cast<unsigned char>(cp);
    n = 1;
  } else if (cp < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    bytes[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    n = 4;
  }
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  for (int i = 0; i < n; ++i) {
    out->push_back(L'%');
    out->push_back(kHex[bytes[i] >> 4]);
    out->push_back(kHex[bytes[i] & 0xF]);
  }
}

}  // namespace

std::wstring AsciiUpper(const std::wstring& text) {
  std::wstring s = text;
  for (wchar_t& c : s) c = Upper(c);
  return s;
}

std::wstring PercentEncode(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<uint32_t>(text[i]);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<wchar_t>(c));
      continue;
    }
    // A UTF-16 surrogate pair is one character (wchar_t is 16 bits on Windows).
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      const uint32_t lo = static_cast<uint32_t>(text[i + 1]);
      if (lo >= 0xDC00 && lo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    AppendUtf8Escaped(c, &out);
  }
  return out;
}

bool IsSafePathPart(const std::wstring& part) {
  if (part.empty() || part == L"." || part == L"..") return false;
  for (wchar_t c : part) {
    if (c < 0x20) return false;  // control characters, NUL included
    switch (c) {
      case L':':
      case L'<':
      case L'>':
      case L'"':
      case L'|':
      case L'?':
      case L'*':
      case L'/':
      case L'\\': return false;
      default: break;
    }
  }
  if (part.back() == L'.' || part.back() == L' ') return false;
  return !IsDeviceName(part);
}

bool IsUsableInstallFolder(const std::wstring& folder) {
  // "C:" alone is the current folder of drive C: relative.
  const std::wstring& f = folder;
  if (f.size() >= 2 && ((f[0] >= L'A' && f[0] <= L'Z') || (f[0] >= L'a' && f[0] <= L'z')) && f[1] == L':')
    return f.size() >= 3 && (f[2] == L'\\' || f[2] == L'/');
  // A UNC share: "\\server\share".
  return folder.size() > 4 && folder[0] == L'\\' && folder[1] == L'\\' && folder[2] != L'\\' && folder[2] != L'?' &&
         folder[2] != L'.';
}

std::optional<UpdatePath> ResolveUpdatePath(const std::wstring& installFolder, const std::wstring& filePath,
                                            const std::wstring& fileName) {
  if (!IsUsableInstallFolder(installFolder)) return std::nullopt;
  UpdatePath p;
  SplitParts(filePath, &p.parts);
  SplitParts(fileName, &p.parts);
  if (p.parts.empty()) return std::nullopt;
  for (const std::wstring& part : p.parts)
    if (!IsSafePathPart(part)) return std::nullopt;
  // The running updater cannot be replaced: its new copy waits in "tmp\".
  p.isUpdater = p.parts.size() == 1 && p.parts[0] == kUpdaterFileName;

  const std::wstring base = StripTrailingSeparators(installFolder);
  std::wstring folder = base;
  if (p.isUpdater) {
    folder += L"\\tmp";
    p.folders.push_back(folder);
  }
  for (size_t i = 0; i + 1 < p.parts.size(); ++i) {
    folder += L"\\" + p.parts[i];
    p.folders.push_back(folder);
  }
  p.folder = folder;
  p.target = folder + L"\\" + p.parts.back();
  p.installed = p.isUpdater ? base + L"\\" + p.parts.back() : p.target;
  p.temp = p.target + kDownloadTempSuffix;
  if (p.temp.size() >= kMaxUpdatePath) return std::nullopt;
  for (const std::wstring& part : p.parts) {
    p.shown += L"/" + part;
    p.urlPath += L"/" + PercentEncode(part);
  }
  return p;
}

std::wstring UpdateFileUrl(const std::wstring& address, const std::wstring& programName, const UpdatePath& path) {
  return L"http://" + address + L"/update/" + PercentEncode(AsciiUpper(programName)) + path.urlPath;
}

std::wstring UpdateInfoUrl(const std::wstring& address) {
  return L"http://" + address + L"/updateinfo/" + kUpdateInfoFileName;
}

std::wstring LaunchPathFor(const std::wstring& installFolder, const std::wstring& programName) {
  if (!IsUsableInstallFolder(installFolder) || !IsSafePathPart(programName + L".exe")) return std::wstring();
  return StripTrailingSeparators(installFolder) + L"\\" + programName + L".exe";
}

std::wstring MapToWow6432Key(const wchar_t* path) {
  if (!path) return std::wstring();
  const std::wstring given = path;
  const std::wstring upper = AsciiUpper(given);
  static const wchar_t kSoftware[] = L"SOFTWARE\\";
  const size_t n = wcslen(kSoftware);
  if (upper.compare(0, n, kSoftware) == 0) return L"SOFTWARE\\Wow6432Node\\" + given.substr(n);
  return upper;
}

}  // namespace core
