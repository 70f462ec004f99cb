// Settings files in the Windows profile ("ini") format, with the rules the
// Windows profile API applies, so that code which reads and writes settings
// can be tested natively against the same behaviour it gets on Windows.
//
// Rules, as the profile API applies them:
// - A "[name]" line opens a section; the name is the text between '[' and
//   the last ']' on the line, trimmed. A '[' line without ']' is no header.
// - Inside a section, a line "key=value" is a key line; a non-blank line
//   without '=' is a key with an empty value. Lines whose first non-blank
//   character is ';' are comments. Lines before the first header belong to
//   no section and are never read.
// - Section and key names compare without regard to case (ASCII and
//   Latin-1 letters), after trimming whitespace from both sides.
// - When a section name occurs twice only the first such section counts;
//   within it, the first matching key counts.
// - A value read is trimmed, then loses one pair of matching quotes ('"' or
//   '\'') around it, then is cut to kIniValueMaxChars characters: what a
//   buffer of 260 characters holds beside its terminator.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Characters of a value a read returns at most.
constexpr size_t kIniValueMaxChars = 259;

// Largest file IniFileStore loads. Settings files are a few kilobytes;
// anything past this is not one of ours and is neither read nor rewritten.
constexpr size_t kIniMaxFileBytes = 1024 * 1024;

// Access to one settings file. On Windows this sits over the profile API;
// natively over IniFileStore or MemoryIniStore.
class IIniStore {
public:
  virtual ~IIniStore() = default;

  // The value of key in section, at most kIniValueMaxChars characters;
  // empty when the file, the section or the key is missing.
  virtual std::wstring Read(const std::wstring& section, const std::wstring& key) const = 0;

  // Sets key in section to value, creating the file and section when
  // missing. False when nothing was written.
  virtual bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) = 0;
};

// The lines of one ini text, read and changed by the rules above. Lines that
// a write does not replace are kept as they were.
class IniDocument {
public:
  IniDocument() = default;
  explicit IniDocument(const std::wstring& text) { Parse(text); }

  // Replaces the content with text, split at "\n" (a "\r" before it is
  // dropped). A final line without a line break is kept.
  void Parse(const std::wstring& text);

  // The lines joined with "\r\n", each line ending with one.
  std::wstring ToText() const;

  const std::vector<std::wstring>& Lines() const { return m_lines; }

  // See IIniStore::Read.
  std::wstring Read(const std::wstring& section, const std::wstring& key) const;

  // Replaces the first matching key's line of the first matching section
  // with "key=value" (keeping the key's spelling in the file); or adds
  // "key=value" after the last key line of the section (right after its
  // header when it has none); or appends "[section]" and "key=value" at
  // the end. Names are trimmed; the value is written as given.
  // False, and no change, when a name is empty, a name or the value holds
  // a line break or NUL (it would split the line and plant other keys),
  // or the key holds '=' or starts with ';' or '[' (it could not be read
  // back as written).
  bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value);

private:
  std::vector<std::wstring> m_lines;
};

// An ini file on disk, loaded for each Read and loaded, changed and saved
// for each Write, as the profile API does. Bytes map one to one to the
// characters U+0000..U+00FF (ASCII / Latin-1); lines are saved with "\r\n".
// Loading and saving are serialised across all IniFileStore objects of the
// process, so writers on different threads do not lose each other's keys.
class IniFileStore : public IIniStore {
public:
  explicit IniFileStore(std::string path) : m_path(std::move(path)) {}

  // Empty also when the file cannot be read or is larger than
  // kIniMaxFileBytes.
  std::wstring Read(const std::wstring& section, const std::wstring& key) const override;

  // False, with the file left as it was, when IniDocument::Write refuses
  // the arguments, a character is outside U+0000..U+00FF, the file exists
  // but cannot be read or is larger than kIniMaxFileBytes, or saving fails.
  bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) override;

  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

// An IniDocument in memory, for tests of code that keeps settings.
class MemoryIniStore : public IIniStore {
public:
  MemoryIniStore() = default;
  explicit MemoryIniStore(const std::wstring& text) : m_doc(text) {}

  std::wstring Read(const std::wstring& section, const std::wstring& key) const override {
    return m_doc.Read(section, key);
  }
  bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) override {
    return m_doc.Write(section, key, value);
  }

  const IniDocument& Document() const { return m_doc; }
  std::wstring ToText() const { return m_doc.ToText(); }

private:
  IniDocument m_doc;
};

// The decimal conversion settings values go through: leading whitespace
// skipped, an optional sign, then digits up to the first non-digit. Empty or
// non-numeric text is 0; values beyond int clamp to INT_MIN / INT_MAX.
int IniToInt(const std::wstring& text);
