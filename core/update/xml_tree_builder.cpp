#include <algorithm>
#include <cstring>

#include "update/xml_tree.h"

namespace core {

const XmlClearKind kXmlClearKinds[6] = {
    {L"<![CDATA[", L"]]>"},      {L"<!DOCTYPE", L">"}, {L"<PRE>", L"</PRE>"},
    {L"<Script>", L"</Script>"}, {L"<!--", L"-->"},    {L"<!DOCTYPE", L"]>"},
};

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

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

}  // namespace

bool XmlDecodeAppend(std::wstring_view text, std::wstring* out, size_t* errorIndex) {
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

// Fills a tree from its text (XmlBuildTree).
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
  std::wstring_view Value(const Token& t) const {
    return std::wstring_view(m_text).substr(t.valueStart, t.valueLength);
  }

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
      for (size_t k = 0; k < kXmlOpenerKinds; ++k)
        if (StartsWith(m_pos, kXmlClearKinds[k].opener)) {
          t.kind = Tok::Clear;
          t.clear = static_cast<uint8_t>(k);
          m_pos += wcslen(kXmlClearKinds[k].opener);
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
    if (!XmlDecodeAppend(raw, &pool, &bad)) return Fail(12, rawStart + bad);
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
  void AddPiece(uint32_t element, PieceList* list, XmlPieceRecord piece) {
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
    XmlPieceRecord piece{};
    bool pooled = false;
    if (!Decode(b, e - b, &pooled, &piece.start, &piece.length)) return false;
    piece.kind = pooled ? XmlPieceRecord::kPooledText : XmlPieceRecord::kText;
    AddPiece(element, list, piece);
    return true;
  }

  bool ParseClear(uint32_t element, PieceList* list, const Token& t) {
    uint8_t kind = t.clear;
    if (kind == kXmlDoctype) {
      // An internal subset ("<!DOCTYPE x [ <!ENTITY ...> ]>") ends at "]>".
      const size_t lt = m_text.find(L'<', m_pos), gt = m_text.find(L'>', m_pos);
      if (lt != std::wstring::npos && (gt == std::wstring::npos || lt < gt)) kind = kXmlDoctypeSubset;
    }
    const wchar_t* closer = kXmlClearKinds[kind].closer;
    const size_t end = m_text.find(closer, m_pos);
    if (end == std::wstring::npos) return Fail(7, t.start);
    XmlPieceRecord piece{};
    piece.kind = XmlPieceRecord::kClear;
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
      XmlAttrRecord attr{U32(t.valueStart), U32(t.valueLength), 0, 0};
      const size_t save = m_pos;
      const Token eq = Next();
      if (eq.kind == Tok::Equals) {
        Token v = Next();
        if (v.kind != Tok::Text && v.kind != Tok::Quoted) {
          Fail(8, v.start);
          return Outcome::Error;
        }
        if (declaration && v.kind == Tok::Text && v.valueLength > 0 && m_text[v.valueStart + v.valueLength - 1] == L'?')
          --v.valueLength;
        bool pooled = false;
        uint32_t start = 0, length = 0;
        if (!Decode(v.valueStart, v.valueLength, &pooled, &start, &length)) return Outcome::Error;
        attr.valueStart = start;
        attr.valueLength = length | XmlAttrRecord::kHasValue | (pooled ? XmlAttrRecord::kPooled : 0);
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
          const Outcome o = ParseChild(element, &list, t.kind == Tok::DeclStart, depth, unmatchedName, unmatchedPos, t);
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

XmlBuildResult XmlBuildTree(XmlTree* tree) {
  XmlTreeBuilder builder(tree);
  XmlBuildResult r;
  r.ok = builder.Parse();
  r.code = builder.Code();
  r.position = builder.Position();
  return r;
}

}  // namespace core
