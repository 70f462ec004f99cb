#include "update/xml_reader.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>

namespace core {

namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

struct ClearKind {
  const wchar_t* opener;
  const wchar_t* closer;
};
// The openers looked for, in this order; the last entry is the closer of a
// DOCTYPE with an internal subset.
const ClearKind kClearKinds[] = {
    {L"<![CDATA[", L"]]>"}, {L"<!DOCTYPE", L">"}, {L"<PRE>", L"</PRE>"},
    {L"<Script>", L"</Script>"}, {L"<!--", L"-->"}, {L"<!DOCTYPE", L"]>"},
};
constexpr size_t kOpenerKinds = 5;
constexpr uint8_t kDoctype = 1, kDoctypeSubset = 5;

}  // namespace

// An attribute: name and value as ranges of the tree's text, or of its store
// of decoded values (kPooled).
struct AttrRecord {
  static constexpr uint32_t kHasValue = 0x80000000u;
  static constexpr uint32_t kPooled = 0x40000000u;
  static constexpr uint32_t kLengthMask = 0x3FFFFFFFu;
  uint32_t nameStart, nameLength, valueStart, valueLength;
};

// A text piece or a clear section of one element, linked to the element's
// next piece; childPos is the number of the element's children before it.
struct PieceRecord {
  enum : uint8_t { kText, kPooledText, kClear };
  uint32_t next;
  uint32_t childPos;
  uint32_t start, length;
  uint8_t kind;
  uint8_t clearKind;
};

class XmlTree {
public:
  std::wstring text;  // the parsed text: names, raw values and clear sections point into it
  std::wstring pool;  // decoded values and texts
  std::vector<XmlElement> nodes;  // document order, the document node first, then a sentinel
  std::vector<uint32_t> children;  // every element's children, grouped by parent
  std::deque<AttrRecord> attrs;
  std::deque<PieceRecord> pieces;

  std::wstring_view View(bool pooled, uint32_t start, uint32_t length) const {
    return std::wstring_view(pooled ? pool : text).substr(start, length);
  }
  uint32_t IndexOf(const XmlElement& e) const { return static_cast<uint32_t>(&e - nodes.data()); }
};

namespace {

enum class Tok { End, Clear, Quoted, EmptyTagEnd, EndTagStart, DeclStart, TagStart, Equals, TagEnd, Text };

struct Token {
  Tok kind = Tok::End;
  size_t start = 0;       // where the token begins in the text
  size_t end = 0;         // one past its last character
  size_t valueStart = 0;  // text or quoted text (quotes removed)
  size_t valueLength = 0;
  uint8_t clear = 0;
};

// How the content of one element ended.
enum class Outcome { Closed, Unmatched, EndOfText, Error };

// Appends text with its references decoded; false with the offending '&'.
bool DecodeAppend(std::wstring_view text, std::wstring* out, size_t* errorIndex) {
  static const struct {
    const wchar_t* name;
    wchar_t ch;
  } kNamed[] = {{L"amp;", L'&'}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"quot;", L'"'}, {L"apos;", L'\''}};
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

}  // namespace

// Parses the tree's text into its arrays. Positions fit 32 bits: the text is
// at most kXmlMaxFileBytes characters.
class XmlTreeBuilder {
public:
  explicit XmlTreeBuilder(XmlTree* tree) : m_tree(*tree), m_text(tree->text) {}

  bool Parse() {
    // Each element begins at a '<': that bounds the array, which then never
    // moves while it fills.
    m_tree.nodes.reserve(static_cast<size_t>(std::count(m_text.begin(), m_text.end(), L'<')) + 2);
    m_tree.nodes.emplace_back();
    m_tree.nodes.back().m_tree = &m_tree;
    size_t unmatchedPos = 0;
    std::wstring_view unmatchedName;
    const Outcome o = ParseContent(0, 0, &unmatchedName, &unmatchedPos);
    if (o == Outcome::Error) return false;
    if (o == Outcome::Unmatched) return Fail(6, unmatchedPos);
    Finish();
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
  static uint32_t U32(size_t v) { return static_cast<uint32_t>(v); }
  wchar_t At(size_t i) const { return i < m_text.size() ? m_text[i] : L'\0'; }
  bool StartsWith(size_t i, const wchar_t* s) const {
    const size_t n = wcslen(s);
    return i + n <= m_text.size() && m_text.compare(i, n, s) == 0;
  }
  static bool EndsText(wchar_t c) { return c == L'\0' || IsSpace(c) || c == L'<' || c == L'=' || c == L'>'; }
  std::wstring_view Value(const Token& t) const { return std::wstring_view(m_text).substr(t.valueStart, t.valueLength); }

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
      for (size_t k = 0; k < kOpenerKinds; ++k)
        if (StartsWith(m_pos, kClearKinds[k].opener)) {
          t.kind = Tok::Clear;
          t.clear = static_cast<uint8_t>(k);
          m_pos += wcslen(kClearKinds[k].opener);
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
      // The closing quote, or where it can no longer be: the next '<'. A
      // failed search is remembered, so a run of lone quotes is not searched
      // again and again.
      size_t i = m_pos + 1;
      if (m_noQuoteBefore[c == L'\''] <= i) {
        while (i < m_text.size() && m_text[i] != c && m_text[i] != L'<') ++i;
        if (i < m_text.size() && m_text[i] == c) {
          t.kind = Tok::Quoted;
          t.valueStart = m_pos + 1;
          t.valueLength = i - m_pos - 1;
          m_pos = i + 1;
          t.end = m_pos;
          return t;
        }
        m_noQuoteBefore[c == L'\''] = i;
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
    t.valueLength = i - m_pos;
    m_pos = i;
    t.end = m_pos;
    return t;
  }

  // raw is a range of the text: when it holds a reference it is decoded into
  // the store. Sets *pooled and the range of the result.
  bool Decode(size_t rawStart, size_t rawLength, bool* pooled, uint32_t* start, uint32_t* length) {
    const std::wstring_view raw = std::wstring_view(m_text).substr(rawStart, rawLength);
    if (raw.find(L'&') == std::wstring_view::npos) {
      *pooled = false;
      *start = U32(rawStart);
      *length = U32(rawLength);
      return true;
    }
    std::wstring& pool = m_tree.pool;
    const size_t before = pool.size();
    size_t bad = 0;
    if (!DecodeAppend(raw, &pool, &bad)) return Fail(12, rawStart + bad);
    *pooled = true;
    *start = U32(before);
    *length = U32(pool.size() - before);
    return true;
  }

  // Links a piece to the end of an element's own list.
  struct PieceList {
    uint32_t last = XmlElement::kNone;
    uint32_t childCount = 0;
  };
  void AddPiece(uint32_t element, PieceList* list, PieceRecord piece) {
    piece.next = XmlElement::kNone;
    piece.childPos = list->childCount;
    const uint32_t index = U32(m_tree.pieces.size());
    m_tree.pieces.push_back(piece);
    if (list->last == XmlElement::kNone)
      m_tree.nodes[element].m_firstPiece = index;
    else
      m_tree.pieces[list->last].next = index;
    list->last = index;
  }

  // Content text up to the next '<' or the end, trimmed and decoded.
  bool CollectText(uint32_t element, PieceList* list) {
    size_t b = m_pos, e = m_text.find(L'<', m_pos);
    if (e == std::wstring::npos) e = m_text.size();
    m_pos = e;
    while (b < e && IsSpace(m_text[b])) ++b;
    while (e > b && IsSpace(m_text[e - 1])) --e;
    if (b == e) return true;
    PieceRecord piece{};
    bool pooled = false;
    if (!Decode(b, e - b, &pooled, &piece.start, &piece.length)) return false;
    piece.kind = pooled ? PieceRecord::kPooledText : PieceRecord::kText;
    AddPiece(element, list, piece);
    return true;
  }

  bool ParseClear(uint32_t element, PieceList* list, const Token& t) {
    uint8_t kind = t.clear;
    if (kind == kDoctype) {
      // An internal subset ("<!DOCTYPE x [ <!ENTITY ...> ]>") ends at "]>".
      const size_t lt = m_text.find(L'<', m_pos), gt = m_text.find(L'>', m_pos);
      if (lt != std::wstring::npos && (gt == std::wstring::npos || lt < gt)) kind = kDoctypeSubset;
    }
    const wchar_t* closer = kClearKinds[kind].closer;
    const size_t end = m_text.find(closer, m_pos);
    if (end == std::wstring::npos) return Fail(7, t.start);
    PieceRecord piece{};
    piece.kind = PieceRecord::kClear;
    piece.clearKind = kind;
    piece.start = U32(m_pos);
    piece.length = U32(end - m_pos);
    AddPiece(element, list, piece);
    m_pos = end + wcslen(closer);
    return true;
  }

  // After "<" or "<?": the name, the attributes, then the content.
  Outcome ParseChild(uint32_t parent, PieceList* parentList, bool declaration, int depth,
                     std::wstring_view* unmatchedName, size_t* unmatchedPos, const Token& opener) {
    if (depth >= kXmlMaxDepth) {
      Fail(8, opener.start);
      return Outcome::Error;
    }
    const Token name = Next();
    if (name.kind != Tok::Text) {
      Fail(4, name.start);
      return Outcome::Error;
    }
    const uint32_t element = U32(m_tree.nodes.size());
    m_tree.nodes.emplace_back();
    XmlElement& node = m_tree.nodes.back();
    node.m_tree = &m_tree;
    node.m_nameStart = U32(name.valueStart);
    node.m_nameLength = U32(name.valueLength) | (declaration ? XmlElement::kDeclarationBit : 0);
    node.m_parent = parent;
    node.m_firstAttr = U32(m_tree.attrs.size());
    // Counted here, turned into ranges of the child list when the tree is done.
    ++m_tree.nodes[parent].m_firstChild;
    ++parentList->childCount;

    for (;;) {
      Token t = Next();
      if (t.kind == Tok::TagEnd) break;
      if (t.kind == Tok::EmptyTagEnd) return Outcome::Closed;
      if (t.kind != Tok::Text) {
        Fail(8, t.start);
        return Outcome::Error;
      }
      if (declaration && t.valueLength > 0 && m_text[t.valueStart + t.valueLength - 1] == L'?') {
        --t.valueLength;
        if (t.valueLength == 0) continue;  // the "?" of "?>"
      }
      AttrRecord attr{U32(t.valueStart), U32(t.valueLength), 0, 0};
      const size_t save = m_pos;
      const Token eq = Next();
      if (eq.kind == Tok::Equals) {
        Token v = Next();
        if (v.kind != Tok::Text && v.kind != Tok::Quoted) {
          Fail(8, v.start);
          return Outcome::Error;
        }
        if (declaration && v.kind == Tok::Text && v.valueLength > 0 &&
            m_text[v.valueStart + v.valueLength - 1] == L'?')
          --v.valueLength;
        bool pooled = false;
        uint32_t start = 0, length = 0;
        if (!Decode(v.valueStart, v.valueLength, &pooled, &start, &length)) return Outcome::Error;
        attr.valueStart = start;
        attr.valueLength = length | AttrRecord::kHasValue | (pooled ? AttrRecord::kPooled : 0);
      } else {
        m_pos = save;  // an attribute without a value; the token is read again
      }
      m_tree.attrs.push_back(attr);
    }
    return ParseContent(element, depth + 1, unmatchedName, unmatchedPos);
  }

  // The content of element up to its end tag (Closed), an end tag that
  // belongs further up (Unmatched, with the name and the position after it),
  // the end of the text, or an error.
  Outcome ParseContent(uint32_t element, int depth, std::wstring_view* unmatchedName, size_t* unmatchedPos) {
    const bool isDocument = element == 0;
    PieceList list;
    for (;;) {
      if (!CollectText(element, &list)) return Outcome::Error;
      const Token t = Next();
      const bool isDeclaration = m_tree.nodes[element].IsDeclaration();
      switch (t.kind) {
        case Tok::End:
          if (!isDocument && !isDeclaration) Warn(t.start);
          return Outcome::EndOfText;
        case Tok::Clear:
          if (!ParseClear(element, &list, t)) return Outcome::Error;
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
          if (isDeclaration) {
            // A declaration holds everything up to an end tag; the tag itself
            // belongs to the element around it.
            *unmatchedName = Value(name);
            *unmatchedPos = close.end;
            return Outcome::Unmatched;
          }
          if (!isDocument && XmlNamesEqual(Value(name), m_tree.nodes[element].Name())) return Outcome::Closed;
          Warn(close.end);
          *unmatchedName = Value(name);
          *unmatchedPos = close.end;
          return Outcome::Unmatched;
        }
        case Tok::TagStart:
        case Tok::DeclStart: {
          const Outcome o =
              ParseChild(element, &list, t.kind == Tok::DeclStart, depth, unmatchedName, unmatchedPos, t);
          if (o == Outcome::Error || o == Outcome::EndOfText) return o;
          if (o == Outcome::Unmatched) {
            if (isDocument || isDeclaration) return Outcome::Unmatched;
            if (XmlNamesEqual(*unmatchedName, m_tree.nodes[element].Name())) return Outcome::Closed;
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

  // Turns the child counts into ranges of one child list, grouped by parent
  // in document order, and adds the sentinel that ends the last ranges.
  void Finish() {
    std::vector<XmlElement>& nodes = m_tree.nodes;
    const uint32_t count = U32(nodes.size());
    uint32_t end = 0;
    for (XmlElement& n : nodes) {
      end += n.m_firstChild;
      n.m_firstChild = end;  // one past its children, for now
    }
    m_tree.children.assign(count > 0 ? count - 1 : 0, 0);
    // From the last element back, so each parent's children land in order;
    // each range's end moves down to its start.
    for (uint32_t i = count; i-- > 1;) m_tree.children[--nodes[nodes[i].m_parent].m_firstChild] = i;
    XmlElement sentinel;
    sentinel.m_tree = &m_tree;
    sentinel.m_firstAttr = U32(m_tree.attrs.size());
    sentinel.m_firstChild = U32(m_tree.children.size());
    nodes.push_back(sentinel);
  }

  XmlTree& m_tree;
  const std::wstring& m_text;
  size_t m_pos = 0;
  size_t m_noQuoteBefore[2] = {0, 0};  // for '"' and '\'': no closing one from here to there
  int m_errorCode = 0;
  size_t m_errorPos = 0;
  int m_warningCode = 0;
  size_t m_warningPos = 0;
};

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
  const AttrRecord& a = m_tree->attrs[m_firstAttr + index];
  XmlAttr out;
  out.name = m_tree->View(false, a.nameStart, a.nameLength);
  out.hasValue = (a.valueLength & AttrRecord::kHasValue) != 0;
  out.value = m_tree->View((a.valueLength & AttrRecord::kPooled) != 0, a.valueStart,
                           a.valueLength & AttrRecord::kLengthMask);
  return out;
}

std::vector<std::wstring_view> XmlElement::Texts() const {
  std::vector<std::wstring_view> out;
  if (!m_tree) return out;
  for (uint32_t i = m_firstPiece; i != kNone; i = m_tree->pieces[i].next) {
    const PieceRecord& p = m_tree->pieces[i];
    if (p.kind != PieceRecord::kClear) out.push_back(m_tree->View(p.kind == PieceRecord::kPooledText, p.start, p.length));
  }
  return out;
}

std::vector<XmlClearSection> XmlElement::Clears() const {
  std::vector<XmlClearSection> out;
  if (!m_tree) return out;
  for (uint32_t i = m_firstPiece; i != kNone; i = m_tree->pieces[i].next) {
    const PieceRecord& p = m_tree->pieces[i];
    if (p.kind == PieceRecord::kClear)
      out.push_back({m_tree->View(false, p.start, p.length), kClearKinds[p.clearKind].opener,
                     kClearKinds[p.clearKind].closer});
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
    const PieceRecord& p = m_tree->pieces[i];
    for (; child < p.childPos; ++child) out.push_back(Item::Child);
    out.push_back(p.kind == PieceRecord::kClear ? Item::Clear : Item::Text);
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
  XmlTreeBuilder builder(tree.get());
  const bool ok = builder.Parse();
  if (builder.Code() != 0) {
    r->code = builder.Code();
    LineAndColumn(tree->text, builder.Position(), r);
  }
  if (!ok) return EmptyRef();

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
  return DecodeAppend(text, out, errorIndex);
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
