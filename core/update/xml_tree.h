// The update-info reader's tree as its builder fills it and its elements
// read it. Internal to the reader (xml_reader.cpp, xml_tree_builder.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "update/xml_reader.h"

namespace core {

struct XmlClearKind {
  const wchar_t* opener;
  const wchar_t* closer;
};
// The openers looked for, in this order (the first kXmlOpenerKinds); the
// last entry is the closer of a DOCTYPE with an internal subset.
extern const XmlClearKind kXmlClearKinds[6];
constexpr size_t kXmlOpenerKinds = 5;
constexpr uint8_t kXmlDoctype = 1, kXmlDoctypeSubset = 5;

// An attribute: name and value as ranges of the tree's text, or of its store
// of decoded values (kPooled).
struct XmlAttrRecord {
  static constexpr uint32_t kHasValue = 0x80000000u;
  static constexpr uint32_t kPooled = 0x40000000u;
  static constexpr uint32_t kLengthMask = 0x3FFFFFFFu;
  uint32_t nameStart, nameLength, valueStart, valueLength;
};

// A text piece or a clear section of one element, linked to the element's
// next piece; childPos is the number of the element's children before it.
struct XmlPieceRecord {
  enum : uint8_t { kText, kPooledText, kClear };
  uint32_t next;
  uint32_t childPos;
  uint32_t start, length;
  uint8_t kind;
  uint8_t clearKind;
};

class XmlTree {
public:
  std::wstring text;               // the parsed text: names, raw values and clear sections point into it
  std::wstring pool;               // decoded values and texts
  std::vector<XmlElement> nodes;   // document order, the document node first, then a sentinel
  std::vector<uint32_t> children;  // every element's children, grouped by parent
  std::deque<XmlAttrRecord> attrs;
  std::deque<XmlPieceRecord> pieces;

  std::wstring_view View(bool pooled, uint32_t start, uint32_t length) const {
    return std::wstring_view(pooled ? pool : text).substr(start, length);
  }
};

struct XmlBuildResult {
  bool ok = false;      // false: an error stopped the parse (code 3 and above)
  int code = 0;         // the error, or else the first warning (0: none)
  size_t position = 0;  // where in the text it was noticed
};
// Parses tree->text into the tree's arrays. Positions fit 32 bits: the text
// is at most kXmlMaxFileBytes characters.
XmlBuildResult XmlBuildTree(XmlTree* tree);

// Appends text with its references decoded; false with the offending '&'.
bool XmlDecodeAppend(std::wstring_view text, std::wstring* out, size_t* errorIndex);

}  // namespace core
