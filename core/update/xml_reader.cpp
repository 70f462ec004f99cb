#include "update/xml_reader.h"

#include <fstream>

#include "update/xml_tree.h"

namespace core {

namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

// ---- the element ---------------------------------------------------------------

std::wstring_view XmlElement::Name() const {
  if (!m_tree) return {};
  return m_tree->View(false, m_nameStart, m_nameLength & ~kDeclarationBit);
}

const XmlElement* XmlElement::Parent() const {
  if (!m_tree || m_parent == kNone) return nullptr;
  return &m_tree->nodes[m_parent];
}

size_t XmlElement::ChildCount() const { return m_tree ? (this + 1)->m_firstChild - m_firstChild : 0; }

const XmlElement& XmlElement::Child(size_t index) const {
  if (index >= ChildCount()) return XmlEmptyElement();
  return m_tree->nodes[m_tree->children[m_firstChild + index]];
}

size_t XmlElement::AttributeCount() const { return m_tree ? (this + 1)->m_firstAttr - m_firstAttr : 0; }

XmlAttr XmlElement::Attribute(size_t index) const {
  if (index >= AttributeCount()) return {};
  const XmlAttrRecord& a = m_tree->attrs[m_firstAttr + index];
  XmlAttr out;
  out.name = m_tree->View(false, a.nameStart, a.nameLength);
  out.hasValue = (a.valueLength & XmlAttrRecord::kHasValue) != 0;
  out.value = m_tree->View((a.valueLength & XmlAttrRecord::kPooled) != 0, a.valueStart,
                           a.valueLength & XmlAttrRecord::kLengthMask);
  return out;
}

std::vector<std::wstring_view> XmlElement::Texts() const {
  std::vector<std::wstring_view> out;
  if (!m_tree) return out;
  for (uint32_t i = m_firstPiece; i != kNone; i = m_tree->pieces[i].next) {
    const XmlPieceRecord& p = m_tree->pieces[i];
    if (p.kind != XmlPieceRecord::kClear)
      out.push_back(m_tree->View(p.kind == XmlPieceRecord::kPooledText, p.start, p.length));
  }
  return out;
}

std::vector<XmlClearSection> XmlElement::Clears() const {
  std::vector<XmlClearSection> out;
  if (!m_tree) return out;
  for (uint32_t i = m_firstPiece; i != kNone; i = m_tree->pieces[i].next) {
    const XmlPieceRecord& p = m_tree->pieces[i];
    if (p.kind == XmlPieceRecord::kClear)
      out.push_back({m_tree->View(false, p.start, p.length), kXmlClearKinds[p.clearKind].opener,
                     kXmlClearKinds[p.clearKind].closer});
  }
  return out;
}

std::vector<XmlElement::Item> XmlElement::Order() const {
  // Attributes come first (they are all in the start tag); texts and clear
  // sections sit between the children they were met between.
  std::vector<Item> out(AttributeCount(), Item::Attribute);
  if (!m_tree) return out;
  size_t child = 0;
  for (uint32_t i = m_firstPiece; i != kNone; i = m_tree->pieces[i].next) {
    const XmlPieceRecord& p = m_tree->pieces[i];
    for (; child < p.childPos; ++child) out.push_back(Item::Child);
    out.push_back(p.kind == XmlPieceRecord::kClear ? Item::Clear : Item::Text);
  }
  for (; child < ChildCount(); ++child) out.push_back(Item::Child);
  return out;
}

namespace {

void LineAndColumn(const std::wstring& text, size_t pos, XmlReadResult* r) {
  int line = 1, column = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == L'\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  r->line = line;
  r->column = column;
}

const XmlElement* FindRoot(const XmlElement& element, std::wstring_view root) {
  for (size_t i = 0, n = element.ChildCount(); i < n; ++i) {
    const XmlElement& child = element.Child(i);
    if (XmlNamesEqual(child.Name(), root)) return &child;
    if (child.IsDeclaration())
      if (const XmlElement* found = FindRoot(child, root)) return found;
  }
  return nullptr;
}

XmlElementRef EmptyRef() { return XmlElementRef(XmlElementRef(), &XmlEmptyElement()); }

bool DefaultLooksUtf16(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return true;
  if (size < 2 || size % 2 != 0) return false;
  // ASCII text stored as UTF-16: most high bytes are zero, no low byte is.
  size_t zeroHigh = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    if (data[i] == 0) return false;
    if (data[i + 1] == 0) ++zeroHigh;
  }
  return zeroHigh * 2 > size / 2;
}

bool Latin1ToWide(const uint8_t* data, size_t size, std::wstring* out) {
  // Built in place: assigning from a range would build a second copy first.
  *out = std::wstring(data, data + size);
  return true;
}

// Parses text (which the tree takes over).
XmlElementRef ParseOwnedText(std::wstring text, XmlReadResult* r, const std::wstring& requiredRoot) {
  *r = XmlReadResult{};
  // The text ends at its first zero character, as a zero-terminated one would.
  const size_t nul = text.find(L'\0');
  if (nul != std::wstring::npos) text.resize(nul);
  if (text.size() > kXmlMaxFileBytes) {
    r->code = kXmlTooLarge;
    return EmptyRef();
  }
  auto tree = std::make_shared<XmlTree>();
  tree->text = std::move(text);
  const XmlBuildResult built = XmlBuildTree(tree.get());
  if (built.code != 0) {
    r->code = built.code;
    LineAndColumn(tree->text, built.position, r);
  }
  if (!built.ok) return EmptyRef();

  const XmlElement& document = tree->nodes[0];
  const XmlElement* top = &document;
  if (document.ChildCount() == 1 && document.AttributeCount() == 0 && document.Texts().empty() &&
      document.Clears().empty())
    top = &document.Child(0);
  if (!requiredRoot.empty() && !XmlNamesEqual(top->Name(), requiredRoot)) {
    top = FindRoot(*top, requiredRoot);
    if (!top) {
      // A warning found earlier gives way to the missing root.
      r->code = 11;
      LineAndColumn(tree->text, tree->text.size(), r);
      return EmptyRef();
    }
  }
  return XmlElementRef(tree, top);
}

}  // namespace

const wchar_t* XmlErrorText(int code) {
  static const wchar_t* const kTexts[] = {
      L"No error",
      L"Warning: Unmatched end tag",
      L"Warning: No XML tag found",
      L"Error: No XML data",
      L"Error: Missing start tag name",
      L"Error: Missing end tag name",
      L"Error: Unmatched end tag",
      L"Error: Unmatched clear tag end",
      L"Error: Unexpected token found",
      L"Error: No elements found",
      L"Error: File not found",
      L"Error: First Tag not found",
      L"Error: Unknown character entity",
      L"Error: unable to convert between WideChar and MultiByte chars",
      L"Error: unable to open file for writing",
      L"Error: cannot write into file",
      L"Warning: Base64-string length is not a multiple of 4",
      L"Error: Base64-string contains an illegal character",
      L"Warning: Base64-string is truncated",
      L"Error: Base64 decode output buffer is too small",
      L"Error: XML data too large (over 8 MiB)",
  };
  if (code < 0 || code >= static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]))) return L"Unknown";
  return kTexts[code];
}

bool XmlNamesEqual(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool XmlDecodeText(std::wstring_view text, std::wstring* out, size_t* errorIndex) {
  out->clear();
  out->reserve(text.size());
  return XmlDecodeAppend(text, out, errorIndex);
}

XmlElementRef XmlParseText(const std::wstring& input, XmlReadResult* result, const std::wstring& requiredRoot) {
  XmlReadResult local;
  return ParseOwnedText(input, result ? result : &local, requiredRoot);
}

namespace {

// The file's bytes as text (codes 3, kXmlTooLarge and 13 on failure).
bool DecodeBytes(const std::vector<uint8_t>& bytes, const XmlTextDecoder& decoder, XmlReadResult* r,
                 std::wstring* text) {
  if (bytes.empty()) {
    r->code = 3;
    return false;
  }
  if (bytes.size() > kXmlMaxFileBytes) {
    r->code = kXmlTooLarge;
    return false;
  }
  auto looksUtf16 = decoder.looksUtf16 ? decoder.looksUtf16 : DefaultLooksUtf16;
  auto ansiToWide = decoder.ansiToWide ? decoder.ansiToWide : Latin1ToWide;
  const uint8_t* data = bytes.data();
  size_t size = bytes.size();
  if (looksUtf16(data, size)) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
      data += 2;
      size -= 2;
    }
    text->reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2) text->push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    return true;
  }
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    data += 3;
    size -= 3;
  }
  if (size > 0 && !ansiToWide(data, size, text)) {
    r->code = 13;
    return false;
  }
  return true;
}

}  // namespace

XmlElementRef XmlParseBytes(const std::vector<uint8_t>& bytes, XmlReadResult* result, const std::wstring& requiredRoot,
                            const XmlTextDecoder& decoder) {
  XmlReadResult local;
  XmlReadResult* r = result ? result : &local;
  *r = XmlReadResult{};
  std::wstring text;
  if (!DecodeBytes(bytes, decoder, r, &text)) return EmptyRef();
  return ParseOwnedText(std::move(text), r, requiredRoot);
}

XmlElementRef XmlParseFile(const std::filesystem::path& path, XmlReadResult* result, const std::wstring& requiredRoot,
                           const XmlTextDecoder& decoder) {
  XmlReadResult local;
  XmlReadResult* r = result ? result : &local;
  *r = XmlReadResult{};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r->code = 10;
    return EmptyRef();
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) {
    r->code = 3;
    return EmptyRef();
  }
  if (static_cast<uint64_t>(size) > kXmlMaxFileBytes) {
    r->code = kXmlTooLarge;
    return EmptyRef();
  }
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (in.gcount() != size) {
    r->code = 10;
    return EmptyRef();
  }
  std::wstring text;
  if (!DecodeBytes(bytes, decoder, r, &text)) return EmptyRef();
  // The bytes go before the tree is built: only the text is needed now.
  std::vector<uint8_t>().swap(bytes);
  return ParseOwnedText(std::move(text), r, requiredRoot);
}

std::wstring XmlErrorBoxText(const std::wstring& path, const XmlReadResult& result, const std::wstring& requiredRoot) {
  std::wstring s = L"XML Parsing error inside file '" + path + L"'.\n" + XmlErrorText(result.code) + L"\nAt line " +
                   std::to_wstring(result.line) + L", column " + std::to_wstring(result.column) + L".\n";
  if (result.code == 11) s += L"First Tag should be '" + requiredRoot + L"'.\n";
  return s;
}

const XmlElement& XmlEmptyElement() {
  static const XmlElement kEmpty;
  return kEmpty;
}

size_t XmlCountChildren(const XmlElement& element, std::wstring_view name) {
  size_t n = 0;
  for (size_t i = 0, count = element.ChildCount(); i < count; ++i)
    if (XmlNamesEqual(element.Child(i).Name(), name)) ++n;
  return n;
}

const XmlElement& XmlChildNamed(const XmlElement& element, std::wstring_view name, size_t index) {
  for (size_t i = 0, count = element.ChildCount(); i < count; ++i) {
    const XmlElement& c = element.Child(i);
    if (XmlNamesEqual(c.Name(), name) && index-- == 0) return c;
  }
  return XmlEmptyElement();
}

std::vector<const XmlElement*> XmlChildrenNamed(const XmlElement& element, std::wstring_view name) {
  std::vector<const XmlElement*> out;
  for (size_t i = 0, count = element.ChildCount(); i < count; ++i) {
    const XmlElement& c = element.Child(i);
    if (XmlNamesEqual(c.Name(), name)) out.push_back(&c);
  }
  return out;
}

const XmlElement& XmlChildByIndex(const XmlElement& element, size_t index) { return element.Child(index); }

std::optional<std::wstring_view> XmlAttribute(const XmlElement& element, std::wstring_view name) {
  for (size_t i = 0, n = element.AttributeCount(); i < n; ++i) {
    const XmlAttr a = element.Attribute(i);
    if (XmlNamesEqual(a.name, name)) return a.value;
  }
  return std::nullopt;
}

std::wstring XmlAttributeOrEmpty(const XmlElement& element, std::wstring_view name) {
  const std::optional<std::wstring_view> v = XmlAttribute(element, name);
  return v ? std::wstring(*v) : std::wstring();
}

}  // namespace core
