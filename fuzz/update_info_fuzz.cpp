// libFuzzer target: the update-info reader and the path rule, on any bytes.
// Invariants beyond "no crash":
//  - a result code is one the reader has a text for, and the position is 0/0
//    exactly for the codes found before parsing (3, 13; 10 cannot come
//    from bytes);
//  - an error (code 3 and above) returns the empty element; otherwise the
//    top element is the required root, whatever its case;
//  - the tree is whole and no bigger than its input: every child names its
//    parent, has a name, and every element takes at least the three
//    characters of "<a>" of the text; the one-walk lookup of the children of
//    a name finds what the lookup by index finds, in the same order; the
//    order of parts lists each attribute, text, clear section and child once;
//  - every path the rule accepts stays inside the install folder, has no
//    "." / ".." part, no ':' past the drive, and fits below 260 characters.
//
// Built with the other targets (fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "update/update_check.h"
#include "update/update_paths.h"
#include "update/xml_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckPath(const std::wstring& folder, const core::UpdatePath& p) {
  Check(p.target.compare(0, folder.size() + 1, folder + L"\\") == 0);
  Check(p.temp.size() < core::kMaxUpdatePath);
  Check(p.target.find(L':', 2) == std::wstring::npos);
  for (const std::wstring& part : p.parts) Check(core::IsSafePathPart(part));
  const std::wstring rest = p.target.substr(folder.size());
  Check(rest.find(L"\\..\\") == std::wstring::npos && rest.find(L"\\.\\") == std::wstring::npos);
  Check(rest.find(L"\\\\") == std::wstring::npos);
}

// Walks the tree below element; returns the number of elements met.
size_t CheckTree(const core::XmlElement& element) {
  size_t elements = 0;
  std::vector<const core::XmlElement*> stack = {&element};
  while (!stack.empty()) {
    const core::XmlElement& e = *stack.back();
    stack.pop_back();
    const size_t children = e.ChildCount();
    Check(e.Order().size() == e.AttributeCount() + e.Texts().size() + e.Clears().size() + children);
    for (size_t i = 0; i < children; ++i) {
      const core::XmlElement& c = e.Child(i);
      Check(c.Parent() == &e && !c.Name().empty());
      const std::vector<const core::XmlElement*> named = core::XmlChildrenNamed(e, c.Name());
      Check(named.size() == core::XmlCountChildren(e, c.Name()));
      for (size_t k = 0; k < named.size() && k < 4; ++k) Check(named[k] == &core::XmlChildNamed(e, c.Name(), k));
      ++elements;
      stack.push_back(&c);
    }
    Check(&e.Child(children) == &core::XmlEmptyElement());
  }
  return elements;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  core::XmlReadResult r;
  core::XmlElementRef top = core::XmlParseBytes(bytes, &r);
  Check((r.code >= 0 && r.code <= 13 && r.code != 2 && r.code != 9 && r.code != 10) || r.code == core::kXmlTooLarge);
  const bool beforeParsing = r.code == 3 || r.code == 13 || r.code == core::kXmlTooLarge;
  if (r.code != 0) Check(beforeParsing == (r.line == 0 && r.column == 0));
  if (r.code >= 3) {
    Check(top.get() == &core::XmlEmptyElement());
    return 0;
  }
  Check(core::XmlNamesEqual(top->Name(), L"korvanta"));
  const core::XmlElement* document = top.get();
  while (document->Parent()) document = document->Parent();
  Check(CheckTree(*document) * 3 <= size);

  // Every listed file goes through the path rule, as the update check does.
  const std::wstring folder = L"C:\\Korvanta\\Lumovant";
  const size_t programs = core::XmlCountChildren(*top, L"software_info");
  for (size_t i = 0; i < programs && i < 64; ++i) {
    for (const core::FileInfoEntry& e : core::ListFileInfos(core::XmlChildNamed(*top, L"software_info", i))) {
      if (auto p = core::ResolveUpdatePath(folder, e.filePath, e.fileName)) CheckPath(folder, *p);
      (void)core::ParseFileSize(e.fileSize);
    }
  }
  // The raw bytes as a path and a name, split at the first zero byte.
  std::wstring path, name;
  bool second = false;
  for (uint8_t b : bytes) {
    if (b == 0 && !second) {
      second = true;
      continue;
    }
    (second ? name : path).push_back(static_cast<wchar_t>(b));
  }
  if (auto p = core::ResolveUpdatePath(folder, path, name)) CheckPath(folder, *p);
  return 0;
}
