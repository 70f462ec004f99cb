#include "ini/ini.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f'; }

// Case folding for name comparison: ASCII and the Latin-1 capitals, the
// letters an ANSI settings file can hold. Folding is fixed rather than
// locale-driven so a lookup never depends on the process locale.
wchar_t Fold(wchar_t c) {
  if (c >= L'A' && c <= L'Z') {
    return static_cast<wchar_t>(c + 32);
  }
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
    return static_cast<wchar_t>(c + 32);
  }
  return c;
}

// [begin, end) of text without the blanks on either side.
void TrimRange(const std::wstring& text, size_t& begin, size_t& end) {
  while (begin < end && IsBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && IsBlank(text[end - 1])) {
    --end;
  }
}

std::wstring Trim(const std::wstring& text) {
  size_t begin = 0;
  size_t end = text.size();
  TrimRange(text, begin, end);
  return text.substr(begin, end - begin);
}

// True when text[begin, end) equals name without regard to case; name is
// already trimmed.
bool NameEquals(const std::wstring& text, size_t begin, size_t end, const std::wstring& name) {
  if (end - begin != name.size()) {
    return false;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (Fold(text[begin + i]) != Fold(name[i])) {
      return false;
    }
  }
  return true;
}

enum class LineKind { Blank, Comment, Header, Key };

// One line taken apart. For a header, name is the section name; for a key
// line, name is the key and value the text after the first '='. All ranges
// are trimmed and index into the line.
struct LineParts {
  LineKind kind = LineKind::Blank;
  size_t nameBegin = 0, nameEnd = 0;
  size_t valueBegin = 0, valueEnd = 0;
};

LineParts Classify(const std::wstring& line) {
  LineParts parts;
  size_t begin = 0;
  size_t end = line.size();
  TrimRange(line, begin, end);
  if (begin == end) {
    return parts;
  }
  if (line[begin] == L';') {
    parts.kind = LineKind::Comment;
    return parts;
  }
  if (line[begin] == L'[') {
    size_t close = line.rfind(L']', end - 1);
    if (close != std::wstring::npos && close > begin) {
      parts.kind = LineKind::Header;
      parts.nameBegin = begin + 1;
      parts.nameEnd = close;
      TrimRange(line, parts.nameBegin, parts.nameEnd);
      return parts;
    }
    // No closing bracket: the profile API takes it as an ordinary line
    // of the section above, so the keys below it stay in that section.
  }
  parts.kind = LineKind::Key;
  size_t eq = line.find(L'=', begin);
  if (eq == std::wstring::npos || eq >= end) {
    parts.nameBegin = begin;
    parts.nameEnd = end;
    parts.valueBegin = parts.valueEnd = end;
    return parts;
  }
  parts.nameBegin = begin;
  parts.nameEnd = eq;
  TrimRange(line, parts.nameBegin, parts.nameEnd);
  parts.valueBegin = eq + 1;
  parts.valueEnd = end;
  TrimRange(line, parts.valueBegin, parts.valueEnd);
  return parts;
}

bool HasLineBreakOrNul(const std::wstring& text) {
  return text.find_first_of(std::wstring(L"\r\n\0", 3)) != std::wstring::npos;
}

bool FitsOneByte(const std::wstring& text) {
  for (wchar_t c : text) {
    if (static_cast<unsigned long>(c) > 0xFF) {
      return false;
    }
  }
  return true;
}

// Loading and saving of every IniFileStore go one at a time: a write is
// load, change, save, and two of them interleaved would drop one's key.
std::mutex g_fileLock;

enum class LoadResult { Loaded, Missing, Failed };

LoadResult LoadFile(const std::string& path, std::wstring& text) {
  text.clear();
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
  }
  // Read in blocks and stop as soon as the size passes the limit, so an
  // oversized or endless file costs at most the limit plus one block.
  std::string bytes;
  char block[8192];
  bool tooLarge = false;
  for (;;) {
    size_t got = std::fread(block, 1, sizeof block, file);
    bytes.append(block, got);
    if (bytes.size() > kIniMaxFileBytes) {
      tooLarge = true;
      break;
    }
    if (got < sizeof block) {
      break;
    }
  }
  bool failed = tooLarge || std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    return LoadResult::Failed;
  }
  text.reserve(bytes.size());
  for (char b : bytes) {
    text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
  }
  return LoadResult::Loaded;
}

// Every character of text is at most U+00FF: the loaded lines came from
// bytes and Write checks what it adds.
bool SaveFile(const std::string& path, const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

}  // namespace

void IniDocument::Parse(const std::wstring& text) {
  m_lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find(L'\n', start);
    size_t stop = nl == std::wstring::npos ? text.size() : nl;
    size_t end = stop;
    if (end > start && text[end - 1] == L'\r') {
      --end;
    }
    m_lines.push_back(text.substr(start, end - start));
    if (nl == std::wstring::npos) {
      break;
    }
    start = nl + 1;
  }
}

std::wstring IniDocument::ToText() const {
  std::wstring text;
  for (const std::wstring& line : m_lines) {
    text += line;
    text += L"\r\n";
  }
  return text;
}

std::wstring IniDocument::Read(const std::wstring& section, const std::wstring& key) const {
  const std::wstring wantSection = Trim(section);
  const std::wstring wantKey = Trim(key);
  if (wantSection.empty() || wantKey.empty()) {
    return std::wstring();
  }
  bool inSection = false;
  for (const std::wstring& line : m_lines) {
    LineParts parts = Classify(line);
    if (parts.kind == LineKind::Header) {
      if (inSection) {
        break;  // only the first section of that name counts
      }
      inSection = NameEquals(line, parts.nameBegin, parts.nameEnd, wantSection);
      continue;
    }
    if (!inSection || parts.kind != LineKind::Key || !NameEquals(line, parts.nameBegin, parts.nameEnd, wantKey)) {
      continue;
    }
    size_t begin = parts.valueBegin;
    size_t end = parts.valueEnd;
    if (end - begin >= 2 && (line[begin] == L'"' || line[begin] == L'\'') && line[end - 1] == line[begin]) {
      ++begin;
      --end;
    }
    if (end - begin > kIniValueMaxChars) {
      end = begin + kIniValueMaxChars;
    }
    return line.substr(begin, end - begin);
  }
  return std::wstring();
}

bool IniDocument::Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  const std::wstring name = Trim(section);
  const std::wstring keyName = Trim(key);
  if (name.empty() || keyName.empty() || HasLineBreakOrNul(name) || HasLineBreakOrNul(keyName) ||
      HasLineBreakOrNul(value) || keyName.find(L'=') != std::wstring::npos || keyName[0] == L';' ||
      keyName[0] == L'[') {
    return false;
  }
  size_t header = m_lines.size();
  for (size_t i = 0; i < m_lines.size(); ++i) {
    LineParts parts = Classify(m_lines[i]);
    if (parts.kind == LineKind::Header && NameEquals(m_lines[i], parts.nameBegin, parts.nameEnd, name)) {
      header = i;
      break;
    }
  }
  if (header == m_lines.size()) {
    m_lines.push_back(L"[" + name + L"]");
    m_lines.push_back(keyName + L"=" + value);
    return true;
  }
  size_t insertAt = header + 1;
  for (size_t i = header + 1; i < m_lines.size(); ++i) {
    std::wstring& line = m_lines[i];
    LineParts parts = Classify(line);
    if (parts.kind == LineKind::Header) {
      break;
    }
    if (parts.kind != LineKind::Key) {
      continue;
    }
    if (NameEquals(line, parts.nameBegin, parts.nameEnd, keyName)) {
      line = line.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin) + L"=" + value;
      return true;
    }
    insertAt = i + 1;
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyName + L"=" + value);
  return true;
}

std::wstring IniFileStore::Read(const std::wstring& section, const std::wstring& key) const {
  std::wstring text;
  {
    std::lock_guard<std::mutex> hold(g_fileLock);
    if (LoadFile(m_path, text) != LoadResult::Loaded) {
      return std::wstring();
    }
  }
  return IniDocument(text).Read(section, key);
}

bool IniFileStore::Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  if (!FitsOneByte(section) || !FitsOneByte(key) || !FitsOneByte(value)) {
    return false;
  }
  std::lock_guard<std::mutex> hold(g_fileLock);
  std::wstring text;
  if (LoadFile(m_path, text) == LoadResult::Failed) {
    return false;
  }
  IniDocument doc(text);
  if (!doc.Write(section, key, value)) {
    return false;
  }
  return SaveFile(m_path, doc.ToText());
}

int IniToInt(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L'\n' || IsBlank(text[i]))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  // Accumulate in a wider type and stop at the clamp, so no digit count
  // can overflow.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - L'0');
    if (magnitude >= limit) {
      magnitude = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}
