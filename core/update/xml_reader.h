// The updater's small XML reader: a tolerant reader that builds a tree of
// elements in memory and compares names without regard to case (ASCII
// letters only). It reads the update-info file; a malformed file is reported
// by code, line and column (XmlReadResult) and the caller decides what to do.
//
// Limits, so that a hostile file cannot exhaust the updater: a file over
// kXmlMaxFileBytes is refused as "no XML data" (code 3), elements nested
// deeper than kXmlMaxDepth give code 8, and numeric character references are
// taken modulo 65536.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace core {

constexpr uint64_t kXmlMaxFileBytes = 8u * 1024u * 1024u;
constexpr int kXmlMaxDepth = 256;

struct XmlAttr {
  std::wstring name;
  std::wstring value;
  bool hasValue = false;  // false for an attribute written without "="
};

struct XmlClearSection {
  std::wstring content;
  std::wstring opener;
  std::wstring closer;
};

// One element; owned by its parent. The document node has an empty name.
struct XmlElement {
  enum class Item : uint8_t { Attribute, Text, Clear, Child };

  std::wstring name;
  bool isDeclaration = false;
  XmlElement* parent = nullptr;  // not owned
  std::vector<XmlAttr> attributes;
  std::vector<std::wstring> texts;
  std::vector<XmlClearSection> clears;
  std::vector<std::unique_ptr<XmlElement>> children;
  std::vector<Item> order;  // the order the parts were met in
};

// The tree's top element; the whole tree stays alive while one is held.
using XmlElementRef = std::shared_ptr<const XmlElement>;

struct XmlReadResult {
  int code = 0;    // 0 no error; see XmlErrorText
  int line = 0;    // from 1; 0 for errors found before the text is parsed
  int column = 0;  // from 1
};

// How the bytes of a file become text: the test for UTF-16 and the ANSI
// conversion. The defaults are core's own: a UTF-16 heuristic and Latin-1.
struct XmlTextDecoder {
  bool (*looksUtf16)(const uint8_t* data, size_t size) = nullptr;
  // false when the bytes cannot be converted (code 13).
  bool (*ansiToWide)(const uint8_t* data, size_t size, std::wstring* out) = nullptr;
};

// The text of an error code ("Unknown" for a code without one).
const wchar_t* XmlErrorText(int code);

// Parses text; requiredRoot names the top element looked for (empty: any).
// Returns the top element, or an empty element when an error (code 3 and
// above) stopped the parse. Warnings (code 1) keep the tree.
XmlElementRef XmlParseText(const std::wstring& text, XmlReadResult* result,
                           const std::wstring& requiredRoot = L"korvanta");
// Decodes a file's bytes (code 3 for none or too many, 13 when they cannot
// be converted) and parses them.
XmlElementRef XmlParseBytes(const std::vector<uint8_t>& bytes, XmlReadResult* result,
                            const std::wstring& requiredRoot = L"korvanta", const XmlTextDecoder& decoder = {});
// Reads and parses a file (code 10 when it cannot be opened).
XmlElementRef XmlParseFile(const std::filesystem::path& path, XmlReadResult* result,
                           const std::wstring& requiredRoot = L"korvanta", const XmlTextDecoder& decoder = {});

// The message box text for a failed read of the file at path.
std::wstring XmlErrorBoxText(const std::wstring& path, const XmlReadResult& result,
                             const std::wstring& requiredRoot = L"korvanta");

// Navigation. The empty element stands for "none" and lives for the whole run.
const XmlElement& XmlEmptyElement();
size_t XmlCountChildren(const XmlElement& element, const std::wstring& name);
const XmlElement& XmlChildNamed(const XmlElement& element, const std::wstring& name, size_t index);
const XmlElement& XmlChildByIndex(const XmlElement& element, size_t index);
// The value of the first attribute of that name, or null when there is none
// (an attribute written without a value reads as the empty text).
const std::wstring* XmlAttribute(const XmlElement& element, const std::wstring& name);
// An attribute's value, or the empty text when it is absent.
std::wstring XmlAttributeOrEmpty(const XmlElement& element, const std::wstring& name);

// ASCII-only case-insensitive comparison, as the reader compares names.
bool XmlNamesEqual(const std::wstring& a, const std::wstring& b);

// Turns entity references into characters. On an unknown reference returns
// false and sets *errorIndex to the offending '&' in text.
bool XmlDecodeText(const std::wstring& text, std::wstring* out, size_t* errorIndex);

}  // namespace core
