#include "update/xml_reader.h"

#include <cstring>
#include <fstream>

namespace core {

namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

std::wstring Trim(const std::wstring& s, size_t* leading) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  if (leading) *leading = b;
  return s.substr(b, e - b);
}

struct ClearKind {
  const wchar_t* opener;
  const wchar_t* closer;
};
const ClearKind kClearKinds[] = {
    {L"<![CDATA[", L"]]>"}, {L"<!DOCTYPE", L">"}, {L"<PRE>", L"</PRE>"}, {L"<Script>", L"</Script>"}, {L"<!--", L"-->"},
};

enum class Tok { End, Clear, Quoted, EmptyTagEnd, EndTagStart, DeclStart, TagStart, Equals, TagEnd, Text };

struct Token {
  Tok kind = Tok::End;
  size_t start = 0;       // where the token begins in the text
  size_t end = 0;         // one past its last character
  std::wstring value;     // text or quoted text (quotes removed)
  size_t valueStart = 0;  // where value begins in the text
  const ClearKind* clear = nullptr;
};

// How the content of one element ended.
enum class Outcome { Closed, Unmatched, EndOfText, Error };

class Parser {
public:
  explicit Parser(const std::wstring& text) : m_text(text) {}

  bool Parse(XmlElement* document) {
    size_t unmatchedPos = 0;
    std::wstring unmatchedName;
    const Outcome o = ParseContent(document, 0, &unmatchedName, &unmatchedPos);
    if (o == Outcome::Error) return false;
    if (o == Outcome::Unmatched) return Fail(6, unmatchedPos);
    return true;
  }

  bool Fail(int code, size_t pos) {
    m_errorCode = code;
    m_errorPos = pos;
    return false;
  }
  int Code() const { return m_errorCode ? m_errorCode : m_warningCode; }
  size_t Position() const { return m_errorCode ? m_errorPos : m_warningPos; }

private:
  wchar_t At(size_t i) const { return i < m_text.size() ? m_text[i] : L'\0'; }
  bool StartsWith(size_t i, const wchar_t* s) const {
    const size_t n = wcslen(s);
    return i + n <= m_text.size() && m_text.compare(i, n, s) == 0;
  }
  static bool EndsText(wchar_t c) { return c == L'\0' || IsSpace(c) || c == L'<' || c == L'=' || c == L'>'; }

  void Warn(size_t pos) {
    if (m_warningCode == 0) {
      m_warningCode = 1;
      m_warningPos = pos;
    }
  }

  Token Next() {
    while (IsSpace(At(m_pos))) ++m_pos;
    Token t;
    t.start = m_pos;
    const wchar_t c = At(m_pos);
    if (c == L'\0') {
      t.kind = Tok::End;
      t.end = m_pos;
      return t;
    }
    if (c == L'<') {
      for (const ClearKind& k : kClearKinds)
        if (StartsWith(m_pos, k.opener)) {
          t.kind = Tok::Clear;
          t.clear = &k;
          m_pos += wcslen(k.opener);
          t.end = m_pos;
          return t;
        }
      const wchar_t n = At(m_pos + 1);
      t.kind = n == L'/' ? Tok::EndTagStart : n == L'?' ? Tok::DeclStart : Tok::TagStart;
      m_pos += t.kind == Tok::TagStart ? 1 : 2;
      t.end = m_pos;
      return t;
    }
    if (c == L'"' || c == L'\'') {
      size_t i = m_pos + 1;
      while (i < m_text.size() && m_text[i] != c && m_text[i] != L'<') ++i;
      if (i < m_text.size() && m_text[i] == c) {
        t.kind = Tok::Quoted;
        t.valueStart = m_pos + 1;
        t.value = m_text.substr(m_pos + 1, i - m_pos - 1);
        m_pos = i + 1;
        t.end = m_pos;
        return t;
      }
      // No closing quote before a '<' or the end: the quote is plain text.
    } else if (c == L'/' && At(m_pos + 1) == L'>') {
      t.kind = Tok::EmptyTagEnd;
      m_pos += 2;
      t.end = m_pos;
      return t;
    } else if (c == L'=' || c == L'>') {
      t.kind = c == L'=' ? Tok::Equals : Tok::TagEnd;
      ++m_pos;
      t.end = m_pos;
      return t;
    }
    size_t i = m_pos;
    ++i;  // the first character is text whatever it is (a lone quote, say)
    while (!EndsText(At(i)) && !(At(i) == L'/' && At(i + 1) == L'>')) ++i;
    t.kind = Tok::Text;
    t.valueStart = m_pos;
    t.value = m_text.substr(m_pos, i - m_pos);
    m_pos = i;
    t.end = m_pos;
    return t;
  }

  bool Decode(const std::wstring& raw, size_t rawStart, std::wstring* out) {
    size_t bad = 0;
    if (XmlDecodeText(raw, out, &bad)) return true;
    return Fail(12, rawStart + bad);
  }

  // Content text up to the next '<' or the end, trimmed and decoded.
  bool CollectText(XmlElement* element) {
    const size_t start = m_pos;
    size_t i = m_pos;
    while (i < m_text.size() && m_text[i] != L'<') ++i;
    m_pos = i;
    size_t leading = 0;
    const std::wstring trimmed = Trim(m_text.substr(start, i - start), &leading);
    if (trimmed.empty()) return true;
    std::wstring decoded;
    if (!Decode(trimmed, start + leading, &decoded)) return false;
    element->texts.push_back(std::move(decoded));
    element->order.push_back(XmlElement::Item::Text);
    return true;
  }

  bool ParseClear(XmlElement* element, const Token& t) {
    const ClearKind& k = *t.clear;
    std::wstring closer = k.closer;
    if (std::wcscmp(k.opener, L"<!DOCTYPE") == 0) {
      // An internal subset ("<!DOCTYPE x [ <!ENTITY ...> ]>") ends at "]>".
      const size_t lt = m_text.find(L'<', m_pos), gt = m_text.find(L'>', m_pos);
      if (lt != std::wstring::npos && (gt == std::wstring::npos || lt < gt)) closer = L"]>";
    }
    const size_t end = m_text.find(closer, m_pos);
    if (end == std::wstring::npos) return Fail(7, t.start);
    element->clears.push_back({m_text.substr(m_pos, end - m_pos), k.opener, closer});
    element->order.push_back(XmlElement::Item::Clear);
    m_pos = end + closer.size();
    return true;
  }

  // After "<" or "<?": the name, the attributes, then the content.
  Outcome ParseChild(XmlElement* parent, bool declaration, int depth, std::wstring* unmatchedName, size_t* unmatchedPos,
                     const Token& opener) {
    if (depth >= kXmlMaxDepth) {
      Fail(8, opener.start);
      return Outcome::Error;
    }
    const Token name = Next();
    if (name.kind != Tok::Text) {
      Fail(4, name.start);
      return Outcome::Error;
    }
    auto child = std::make_unique<XmlElement>();
    child->name = name.value;
    child->isDeclaration = declaration;
    child->parent = parent;
    XmlElement* element = child.get();
    parent->children.push_back(std::move(child));
    parent->order.push_back(XmlElement::Item::Child);

    for (;;) {
      Token t = Next();
      if (t.kind == Tok::TagEnd) break;
      if (t.kind == Tok::EmptyTagEnd) return Outcome::Closed;
      if (t.kind != Tok::Text) {
        Fail(8, t.start);
        return Outcome::Error;
      }
      if (declaration && !t.value.empty() && t.value.back() == L'?') {
        t.value.pop_back();
        if (t.value.empty()) continue;  // the "?" of "?>"
      }
      XmlAttr attr;
      attr.name = t.value;
      const size_t save = m_pos;
      const Token eq = Next();
      if (eq.kind == Tok::Equals) {
        Token v = Next();
        if (v.kind != Tok::Text && v.kind != Tok::Quoted) {
          Fail(8, v.start);
          return Outcome::Error;
        }
        if (declaration && v.kind == Tok::Text && !v.value.empty() && v.value.back() == L'?') v.value.pop_back();
        if (!Decode(v.value, v.valueStart, &attr.value)) return Outcome::Error;
        attr.hasValue = true;
      } else {
        m_pos = save;  // an attribute without a value; the token is read again
      }
      element->attributes.push_back(std::move(attr));
      element->order.push_back(XmlElement::Item::Attribute);
    }
    return ParseContent(element, depth + 1, unmatchedName, unmatchedPos);
  }

  // The content of element up to its end tag (Closed), an end tag that
  // belongs further up (Unmatched, with the name and the position after it),
  // the end of the text, or an error.
  Outcome ParseContent(XmlElement* element, int depth, std::wstring* unmatchedName, size_t* unmatchedPos) {
    const bool isDocument = element->parent == nullptr;
    for (;;) {
      if (!CollectText(element)) return Outcome::Error;
      const Token t = Next();
      switch (t.kind) {
        case Tok::End:
          if (!isDocument && !element->isDeclaration) Warn(t.start);
          return Outcome::EndOfText;
        case Tok::Clear:
          if (!ParseClear(element, t)) return Outcome::Error;
          break;
        case Tok::EndTagStart: {
          const Token name = Next();
          if (name.kind != Tok::Text) {
            Fail(5, name.start);
            return Outcome::Error;
          }
          const Token close = Next();
          if (close.kind != Tok::TagEnd) {
            Fail(5, close.start);
            return Outcome::Error;
          }
          if (element->isDeclaration) {
            // A declaration holds everything up to an end tag; the tag itself
            // belongs to the element around it.
            *unmatchedName = name.value;
            *unmatchedPos = close.end;
            return Outcome::Unmatched;
          }
          if (!isDocument && XmlNamesEqual(name.value, element->name)) return Outcome::Closed;
          Warn(close.end);
          *unmatchedName = name.value;
          *unmatchedPos = close.end;
          return Outcome::Unmatched;
        }
        case Tok::TagStart:
        case Tok::DeclStart: {
          const Outcome o = ParseChild(element, t.kind == Tok::DeclStart, depth, unmatchedName, unmatchedPos, t);
          if (o == Outcome::Error || o == Outcome::EndOfText) return o;
          if (o == Outcome::Unmatched) {
            if (isDocument) return Outcome::Unmatched;
            if (element->isDeclaration) return Outcome::Unmatched;
            if (XmlNamesEqual(*unmatchedName, element->name)) return Outcome::Closed;
            return Outcome::Unmatched;
          }
          break;
        }
        default:
          // Cannot happen: CollectText stops only at '<' or the end.
          Fail(8, t.start);
          return Outcome::Error;
      }
    }
  }

  const std::wstring& m_text;
  size_t m_pos = 0;
  int m_errorCode = 0;
  size_t m_errorPos = 0;
  int m_warningCode = 0;
  size_t m_warningPos = 0;
};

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

const XmlElement* FindRoot(const XmlElement& element, const std::wstring& root) {
  for (const auto& child : element.children) {
    if (XmlNamesEqual(child->name, root)) return child.get();
    if (child->isDeclaration)
      if (const XmlElement* found = FindRoot(*child, root)) return found;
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
  out->assign(data, data + size);
  return true;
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
  };
  if (code < 0 || code >= static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]))) return L"Unknown";
  return kTexts[code];
}

bool XmlNamesEqual(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool XmlDecodeText(const std::wstring& text, std::wstring* out, size_t* errorIndex) {
  static const struct {
    const wchar_t* name;
    wchar_t ch;
  } kNamed[] = {{L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''}};
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      out->push_back(text[i]);
      continue;
    }
    bool done = false;
    for (const auto& n : kNamed) {
      const size_t len = wcslen(n.name);
      if (i + 1 + len <= text.size() && XmlNamesEqual(text.substr(i + 1, len), n.name)) {
        out->push_back(n.ch);
        i += len;
        done = true;
        break;
      }
    }
    if (done) continue;
    if (i + 1 < text.size() && text[i + 1] == L'#') {
      size_t j = i + 2;
      const bool hex = j < text.size() && (text[j] == L'x' || text[j] == L'X');
      if (hex) ++j;
      const size_t digitsStart = j;
      uint32_t value = 0;
      for (; j < text.size(); ++j) {
        const wchar_t c = text[j];
        uint32_t d;
        if (c >= L'0' && c <= L'9')
          d = static_cast<uint32_t>(c - L'0');
        else if (hex && c >= L'a' && c <= L'f')
          d = static_cast<uint32_t>(c - L'a' + 10);
        else if (hex && c >= L'A' && c <= L'F')
          d = static_cast<uint32_t>(c - L'A' + 10);
        else
          break;
        // The character is 16 bits: keep the value modulo 65536 as it grows.
        value = (value * (hex ? 16u : 10u) + d) & 0xFFFFu;
      }
      const bool bareHash = !hex && j == digitsStart;  // "&#;" is the character 0
      if (j < text.size() && text[j] == L';' && (j > digitsStart || bareHash)) {
        out->push_back(static_cast<wchar_t>(value));
        i = j;
        continue;
      }
    }
    if (errorIndex) *errorIndex = i;
    return false;
  }
  return true;
}

XmlElementRef XmlParseText(const std::wstring& input, XmlReadResult* result, const std::wstring& requiredRoot) {
  XmlReadResult local;
  XmlReadResult* r = result ? result : &local;
  *r = XmlReadResult{};
  // The text ends at its first zero character, as a zero-terminated one would.
  const size_t nul = input.find(L'\0');
  const std::wstring text = nul == std::wstring::npos ? input : input.substr(0, nul);

  auto document = std::make_shared<XmlElement>();
  Parser parser(text);
  const bool ok = parser.Parse(document.get());
  if (parser.Code() != 0) {
    r->code = parser.Code();
    LineAndColumn(text, parser.Position(), r);
  }
  if (!ok) return EmptyRef();

  const XmlElement* top = document.get();
  if (document->children.size() == 1 && document->attributes.empty() && document->texts.empty() &&
      document->clears.empty())
    top = document->children[0].get();
  if (!requiredRoot.empty() && !XmlNamesEqual(top->name, requiredRoot)) {
    top = FindRoot(*top, requiredRoot);
    if (!top) {
      // A warning found earlier gives way to the missing root.
      r->code = 11;
      LineAndColumn(text, text.size(), r);
      return EmptyRef();
    }
  }
  return XmlElementRef(document, top);
}

XmlElementRef XmlParseBytes(const std::vector<uint8_t>& bytes, XmlReadResult* result, const std::wstring& requiredRoot,
                            const XmlTextDecoder& decoder) {
  XmlReadResult local;
  XmlReadResult* r = result ? result : &local;
  *r = XmlReadResult{};
  if (bytes.empty() || bytes.size() > kXmlMaxFileBytes) {
    r->code = 3;
    return EmptyRef();
  }
  auto looksUtf16 = decoder.looksUtf16 ? decoder.looksUtf16 : DefaultLooksUtf16;
  auto ansiToWide = decoder.ansiToWide ? decoder.ansiToWide : Latin1ToWide;
  std::wstring text;
  const uint8_t* data = bytes.data();
  size_t size = bytes.size();
  if (looksUtf16(data, size)) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
      data += 2;
      size -= 2;
    }
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  } else {
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
      data += 3;
      size -= 3;
    }
    if (size > 0 && !ansiToWide(data, size, &text)) {
      r->code = 13;
      return EmptyRef();
    }
  }
  return XmlParseText(text, r, requiredRoot);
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
  if (size <= 0 || static_cast<uint64_t>(size) > kXmlMaxFileBytes) {
    r->code = 3;
    return EmptyRef();
  }
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (in.gcount() != size) {
    r->code = 10;
    return EmptyRef();
  }
  return XmlParseBytes(bytes, r, requiredRoot, decoder);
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

size_t XmlCountChildren(const XmlElement& element, const std::wstring& name) {
  size_t n = 0;
  for (const auto& c : element.children)
    if (XmlNamesEqual(c->name, name)) ++n;
  return n;
}

const XmlElement& XmlChildNamed(const XmlElement& element, const std::wstring& name, size_t index) {
  for (const auto& c : element.children)
    if (XmlNamesEqual(c->name, name) && index-- == 0) return *c;
  return XmlEmptyElement();
}

const XmlElement& XmlChildByIndex(const XmlElement& element, size_t index) {
  return index < element.children.size() ? *element.children[index] : XmlEmptyElement();
}

const std::wstring* XmlAttribute(const XmlElement& element, const std::wstring& name) {
  for (const auto& a : element.attributes)
    if (XmlNamesEqual(a.name, name)) return &a.value;
  return nullptr;
}

std::wstring XmlAttributeOrEmpty(const XmlElement& element, const std::wstring& name) {
  const std::wstring* v = XmlAttribute(element, name);
  return v ? *v : std::wstring();
}

}  // namespace core
