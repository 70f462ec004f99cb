// The updater's small XML reader: a tolerant reader that builds a tree of
// elements in memory and compares names without regard to case (ASCII
// letters only). It reads the update-info file; a malformed file is reported
// by code, line and column (XmlReadResult) and the caller decides what to do.
//
// Limits, so that a hostile file cannot exhaust the updater: a file over
// kXmlMaxFileBytes is refused as too large (kXmlTooLarge), elements nested
// deeper than kXmlMaxDepth give code 8, and numeric character references are
// taken modulo 65536.
//
// The tree is compact, so that its memory stays a small multiple of the
// file's size whatever the file holds: the tree keeps the parsed text, and
// names, values, texts and clear sections are views into it (a value or text
// that held references is decoded once into the tree's own store). Elements
// are kept in one array in document order, each with the range of its
// children and attributes, so every lookup walks a list once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

constexpr uint64_t kXmlMaxFileBytes = 8u * 1024u * 1024u;
constexpr int kXmlMaxDepth = 256;
// The code of a file (or text) over kXmlMaxFileBytes.
constexpr int kXmlTooLarge = 20;

struct XmlAttr {
  std::wstring_view name;
  std::wstring_view value;
  bool hasValue = false;  // false for an attribute written without "="
};

struct XmlClearSection {
  std::wstring_view content;
  std::wstring_view opener;
  std::wstring_view closer;
};

class XmlTree;

// One element of a tree, valid while the tree is held (XmlElementRef). The
// document node has an empty name; a default-made element is the empty one
// that stands for "none".
class XmlElement {
public:
  enum class Item : uint8_t { Attribute, Text, Clear, Child };

  XmlElement() = default;
  std::wstring_view Name() const;
  // The element came from a declaration (a tag opened with "<?").
  bool IsDeclaration() const { return (m_nameLength & kDeclarationBit) != 0; }
  // Null for the document node and the empty element.
  const XmlElement* Parent() const;
  size_t ChildCount() const;
  // The child at that position, or the empty element.
  const XmlElement& Child(size_t index) const;
  size_t AttributeCount() const;
  XmlAttr Attribute(size_t index) const;  // index < AttributeCount()
  // Text pieces and clear sections, in document order (walks this element's
  // own pieces).
  std::vector<std::wstring_view> Texts() const;
  std::vector<XmlClearSection> Clears() const;
  // The order in which attributes, texts, clear sections and children were met.
  std::vector<Item> Order() const;

private:
  friend class XmlTree;
  friend class XmlTreeBuilder;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kDeclarationBit = 0x80000000u;

  const XmlTree* m_tree = nullptr;
  uint32_t m_nameStart = 0;
  uint32_t m_nameLength = 0;  // with kDeclarationBit
  uint32_t m_parent = kNone;
  uint32_t m_firstAttr = 0;   // its attributes run to the next element's first
  uint32_t m_firstChild = 0;  // into the tree's child list, likewise
  uint32_t m_firstPiece = kNone;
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
// above) stopped the parse. Warnings (code 1) keep the tree. A text of more
// than kXmlMaxFileBytes characters is refused (kXmlTooLarge).
XmlElementRef XmlParseText(const std::wstring& text, XmlReadResult* result,
                           const std::wstring& requiredRoot = L"korvanta");
// Decodes a file's bytes (code 3 for none, kXmlTooLarge for too many, 13 when
// they cannot be converted) and parses them.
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
size_t XmlCountChildren(const XmlElement& element, std::wstring_view name);
// The i-th child of that name: walks the children from the first, so a loop
// over every child of a name takes XmlChildrenNamed instead.
const XmlElement& XmlChildNamed(const XmlElement& element, std::wstring_view name, size_t index);
// Every child of that name, in document order, in one walk.
std::vector<const XmlElement*> XmlChildrenNamed(const XmlElement& element, std::wstring_view name);
const XmlElement& XmlChildByIndex(const XmlElement& element, size_t index);
// The value of the first attribute of that name, or none when the element
// has none (an attribute written without a value reads as the empty text).
std::optional<std::wstring_view> XmlAttribute(const XmlElement& element, std::wstring_view name);
// An attribute's value, or the empty text when it is absent.
std::wstring XmlAttributeOrEmpty(const XmlElement& element, std::wstring_view name);

// ASCII-only case-insensitive comparison, as the reader compares names.
bool XmlNamesEqual(std::wstring_view a, std::wstring_view b);

// Turns entity references into characters. On an unknown reference returns
// false and sets *errorIndex to the offending '&' in text.
bool XmlDecodeText(std::wstring_view text, std::wstring* out, size_t* errorIndex);

}  // namespace core
