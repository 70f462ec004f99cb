// The update-info reader: error codes at their line and column, the box
// text, entity decoding, the limits, and the tree of well-formed files
// compared with what xmllint accepts and Python's xml.etree reads.
#include "update/xml_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using core::XmlParseText;
using core::XmlReadResult;

struct ErrorCase {
  const wchar_t* text;
  int code, line, column;
};

TEST(UpdateXml, ErrorsAreReportedAtTheirLineAndColumn) {
  const ErrorCase cases[] = {
      {L"<korvanta><a><b></a></korvanta>", 1, 1, 21},                             // b never closed
      {L"<korvanta></x></korvanta>", 6, 1, 15},                                   // no element named x
      {L"<korvanta>\n  <software_info name=\"x\" desc=\"&nbsp;\"/>", 12, 2, 33},  // at the '&'
      {L"<korvanta>\n<!-- open", 7, 2, 1},                                        // comment never closed
      {L"<korvanta>< /></korvanta>", 4, 1, 13},                                   // no start tag name
      {L"<korvanta></ ></korvanta>", 5, 1, 14},                                   // no end tag name
      {L"<korvanta =x></korvanta>", 8, 1, 11},                                    // '=' where a name goes
      {L"<other/>", 11, 1, 9},                                                    // at the end of the text
      {L"", 11, 1, 1},                                                            // no element at all
      {L"<korvanta>", 1, 1, 11},                                                  // open at the end
      {L"<korvanta><a x=></a></korvanta>", 8, 1, 16},                             // '=' without a value
      {L"<korvanta>R&D</korvanta>", 12, 1, 12},                                   // a bare '&' in text
      {L"<korvanta><a v='&#65'/></korvanta>", 12, 1, 17},                         // reference without ';'
      {L"<korvanta><![CDATA[x</korvanta>", 7, 1, 11},
  };
  for (const ErrorCase& c : cases) {
    XmlReadResult r;
    XmlParseText(c.text, &r);
    EXPECT_EQ(r.code, c.code) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(r.line, c.line) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(r.column, c.column) << std::string(c.text, c.text + wcslen(c.text));
  }
}

TEST(UpdateXml, UnmatchedEndTagKeepsTheTreeButWarns) {
  XmlReadResult r;
  auto top = XmlParseText(L"<korvanta><a><b></a><c/></korvanta>", &r);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(std::wstring(top->Name()), L"korvanta");
  ASSERT_EQ(top->ChildCount(), 2u);
  EXPECT_EQ(std::wstring(top->Child(0).Child(0).Name()), L"b");
  EXPECT_EQ(std::wstring(top->Child(1).Name()), L"c");
}

TEST(UpdateXml, BoxTextNamesFileCodePlaceAndForCode11TheRoot) {
  XmlReadResult r;
  XmlParseText(L"<other/>", &r);
  EXPECT_EQ(core::XmlErrorBoxText(L"C:\\B\\swinfo.xml", r),
            L"XML Parsing error inside file 'C:\\B\\swinfo.xml'.\nError: First Tag not found\nAt line 1, column 9.\n"
            L"First Tag should be 'korvanta'.\n");
  XmlParseText(L"<korvanta></ ></korvanta>", &r);
  EXPECT_EQ(core::XmlErrorBoxText(L"x.xml", r),
            L"XML Parsing error inside file 'x.xml'.\nError: Missing end tag name\nAt line 1, column 14.\n");
  EXPECT_STREQ(core::XmlErrorText(0), L"No error");
  EXPECT_STREQ(core::XmlErrorText(19), L"Error: Base64 decode output buffer is too small");
  EXPECT_STREQ(core::XmlErrorText(21), L"Unknown");
  EXPECT_STREQ(core::XmlErrorText(-1), L"Unknown");
}

TEST(UpdateXml, MissingAndEmptyFilesAreReportedAtZeroZero) {
  const fs::path dir = fs::temp_directory_path() / "update_xml_test";
  fs::create_directories(dir);
  XmlReadResult r;
  core::XmlParseFile(dir / "absent.xml", &r);
  EXPECT_EQ(r.code, 10);
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.column, 0);
  std::ofstream(dir / "empty.xml").close();
  core::XmlParseFile(dir / "empty.xml", &r);
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.column, 0);
  fs::remove_all(dir);
}

TEST(UpdateXml, LimitsOnSizeNestingAndReferences) {
  XmlReadResult r;
  std::vector<uint8_t> big(core::kXmlMaxFileBytes + 1, ' ');
  core::XmlParseBytes(big, &r);
  EXPECT_EQ(r.code, core::kXmlTooLarge);
  EXPECT_STREQ(core::XmlErrorText(r.code), L"Error: XML data too large (over 8 MiB)");
  XmlParseText(std::wstring(core::kXmlMaxFileBytes + 1, L' '), &r);
  EXPECT_EQ(r.code, core::kXmlTooLarge);

  std::wstring deep = L"<korvanta>";
  for (int i = 0; i < 300; ++i) deep += L"<a>";
  XmlParseText(deep, &r);
  EXPECT_EQ(r.code, 8);
  EXPECT_EQ(r.column, 11 + 3 * 255);  // the tag that would be the 257th level
  std::wstring ok = L"<korvanta>";
  for (int i = 0; i < 255; ++i) ok += L"<a>";
  for (int i = 0; i < 255; ++i) ok += L"</a>";
  XmlParseText(ok + L"</korvanta>", &r);
  EXPECT_EQ(r.code, 0);

  // 65601 = 65536 + 65 ('A'); a huge number cannot overflow.
  auto top = XmlParseText(L"<korvanta v='&#65601;&#x10042;&#99999999999999999999999;&#;'/>", &r);
  ASSERT_EQ(r.code, 0);
  const auto v = core::XmlAttribute(*top, L"V");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->size(), 4u);
  EXPECT_EQ((*v)[0], L'A');
  EXPECT_EQ((*v)[1], L'B');
  EXPECT_EQ(static_cast<unsigned>((*v)[2]), 65535u);
  EXPECT_EQ((*v)[3], L'\0');
}

TEST(UpdateXml, EntitiesDeclarationsCaseAndEncodings) {
  XmlReadResult r;
  auto top = XmlParseText(
      L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<KORVANTA>"
      L"<Software_Info name=\"Lumovant\" desc=\"R&amp;D&#10;line 2\" version='1.2'>  12  "
      L"<FileInfo file_name=\"a.dll\" flag/></Software_Info></KORVANTA>",
      &r);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(std::wstring(top->Name()), L"KORVANTA");
  EXPECT_EQ(std::wstring(top->Parent()->Name()), L"xml");
  EXPECT_TRUE(top->Parent()->IsDeclaration());
  ASSERT_EQ(core::XmlCountChildren(*top, L"software_info"), 1u);
  const core::XmlElement& info = core::XmlChildNamed(*top, L"software_info", 0);
  EXPECT_EQ(core::XmlAttributeOrEmpty(info, L"desc"), L"R&D\nline 2");
  EXPECT_EQ(core::XmlAttributeOrEmpty(info, L"version"), L"1.2");
  ASSERT_EQ(info.Texts().size(), 1u);
  EXPECT_EQ(std::wstring(info.Texts()[0]), L"12");
  const core::XmlElement& file = core::XmlChildNamed(info, L"fileinfo", 0);
  EXPECT_EQ(core::XmlAttributeOrEmpty(file, L"FILE_NAME"), L"a.dll");
  ASSERT_TRUE(core::XmlAttribute(file, L"flag"));
  EXPECT_FALSE(file.Attribute(1).hasValue);
  EXPECT_FALSE(core::XmlAttribute(file, L"absent"));
  EXPECT_EQ(&core::XmlChildNamed(info, L"fileinfo", 1), &core::XmlEmptyElement());

  // UTF-16 with its mark, UTF-8 with its mark (non-ASCII bytes read as ANSI).
  const std::string ascii = "<korvanta a='\xC3\xA9'/>";
  std::vector<uint8_t> utf16 = {0xFF, 0xFE};
  for (char c : std::string("<korvanta a='x'/>")) {
    utf16.push_back(static_cast<uint8_t>(c));
    utf16.push_back(0);
  }
  top = core::XmlParseBytes(utf16, &r);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(core::XmlAttributeOrEmpty(*top, L"a"), L"x");
  const std::string marked = "\xEF\xBB\xBF" + ascii;
  const std::vector<uint8_t> utf8(marked.begin(), marked.end());
  top = core::XmlParseBytes(utf8, &r);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(core::XmlAttributeOrEmpty(*top, L"a"), std::wstring({wchar_t(0xC3), wchar_t(0xA9)}));
}

TEST(UpdateXml, TheTreeOutlivesNothingButItsTopReference) {
  XmlReadResult r;
  core::XmlElementRef top = XmlParseText(L"<?xml?><korvanta><a/></korvanta>", &r);
  const core::XmlElement* a = &core::XmlChildByIndex(*top, 0);
  EXPECT_EQ(std::wstring(a->Name()), L"a");
  EXPECT_EQ(&core::XmlChildByIndex(*top, 1), &core::XmlEmptyElement());
  top.reset();  // frees the whole tree, document node included (ASan checks)
}

TEST(UpdateXml, EachElementKeepsItsOwnTextsClearSectionsAndOrder) {
  XmlReadResult r;
  auto top = XmlParseText(
      L"<korvanta a='1' b>t1<x>in&amp;x</x><!--c-->t2 <y/><![CDATA[z<]]><!DOCTYPE d [<!ENTITY e 'f'>]></korvanta>", &r);
  ASSERT_EQ(r.code, 0);
  using Item = core::XmlElement::Item;
  EXPECT_EQ(top->Order(), (std::vector<Item>{Item::Attribute, Item::Attribute, Item::Text, Item::Child, Item::Clear,
                                             Item::Text, Item::Child, Item::Clear, Item::Clear}));
  const auto texts = top->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(std::wstring(texts[0]), L"t1");
  EXPECT_EQ(std::wstring(texts[1]), L"t2");
  const auto clears = top->Clears();
  ASSERT_EQ(clears.size(), 3u);
  EXPECT_EQ(std::wstring(clears[0].content), L"c");
  EXPECT_EQ(std::wstring(clears[0].opener), L"<!--");
  EXPECT_EQ(std::wstring(clears[1].content), L"z<");
  EXPECT_EQ(std::wstring(clears[1].closer), L"]]>");
  EXPECT_EQ(std::wstring(clears[2].content), L" d [<!ENTITY e 'f'>");
  EXPECT_EQ(std::wstring(clears[2].closer), L"]>");
  // The child's own text, decoded, and nothing of its parent's.
  const core::XmlElement& x = top->Child(0);
  ASSERT_EQ(x.Texts().size(), 1u);
  EXPECT_EQ(std::wstring(x.Texts()[0]), L"in&x");
  EXPECT_TRUE(x.Clears().empty());
  EXPECT_EQ(x.Parent(), top.get());
  EXPECT_EQ(top->Child(1).Order(), std::vector<Item>{});
  EXPECT_EQ(&top->Child(2), &core::XmlEmptyElement());
  EXPECT_EQ(top->Attribute(1).hasValue, false);
  EXPECT_EQ(std::wstring(top->Attribute(0).value), L"1");
}

TEST(UpdateXml, ChildrenOfANameComeInOneWalkInDocumentOrder) {
  std::wstring text = L"<korvanta>";
  for (int i = 0; i < 50; ++i)
    text += L"<software_info name='p" + std::to_wstring(i) + L"'/>" + (i % 7 == 0 ? L"<other/>" : L"");
  XmlReadResult r;
  auto top = XmlParseText(text + L"<SOFTWARE_INFO name='last'/></korvanta>", &r);
  ASSERT_EQ(r.code, 0);
  const std::vector<const core::XmlElement*> named = core::XmlChildrenNamed(*top, L"software_info");
  ASSERT_EQ(named.size(), 51u);
  ASSERT_EQ(core::XmlCountChildren(*top, L"Software_Info"), 51u);
  for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(named[i], &core::XmlChildNamed(*top, L"software_info", i));
  EXPECT_EQ(core::XmlAttributeOrEmpty(*named[50], L"name"), L"last");
  EXPECT_TRUE(core::XmlChildrenNamed(*top, L"fileInfo").empty());
  EXPECT_TRUE(core::XmlChildrenNamed(core::XmlEmptyElement(), L"a").empty());
}

// ---- well-formed files: xmllint accepts them, and the tree is etree's ----

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  if (rc != 0) out = "FAILED " + std::to_string(rc) + "\n" + out;
  return out;
}

std::string Narrow(std::wstring_view w) {
  std::string s;
  for (wchar_t c : w) {
    if (c < 0x80) {
      s.push_back(static_cast<char>(c));
    } else {
      char buf[16];
      snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      s += buf;
    }
  }
  return s;
}

// One line per element: depth, name, then name=value for each attribute.
void Dump(const core::XmlElement& e, int depth, std::string* out) {
  *out += std::to_string(depth) + " " + Narrow(e.Name());
  for (size_t i = 0; i < e.AttributeCount(); ++i)
    *out += " " + Narrow(e.Attribute(i).name) + "=" + Narrow(e.Attribute(i).value);
  *out += "\n";
  for (size_t i = 0; i < e.ChildCount(); ++i) Dump(e.Child(i), depth + 1, out);
}

const char kEtreeDump[] =
    "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as T\n"
    "def esc(s): return ''.join(c if ord(c) < 128 else '\\\\\\\\u%04x' % ord(c) for c in s)\n"
    "def d(e, n):\n"
    "  print(str(n) + ' ' + esc(e.tag) + ''.join(' ' + esc(k) + '=' + esc(v) for k, v in e.attrib.items()))\n"
    "  [d(c, n + 1) for c in e]\n"
    "d(T.parse(sys.argv[1]).getroot(), 0)\" ";

TEST(UpdateXml, WellFormedFilesReadAsXmlEtreeReadsThem) {
  const fs::path dir = fs::path(LUMO_TEST_DATA) / "update";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const std::string path = entry.path().string();
    ASSERT_EQ(RunCommand("xmllint --noout '" + path + "' 2>&1"), "") << path;
    XmlReadResult r;
    auto top =
        core::XmlParseFile(entry.path(), &r, L"korvanta", {nullptr, [](const uint8_t* d, size_t n, std::wstring* out) {
                                                             // The fixtures are UTF-8; decode them so the trees
                                                             // compare.
                                                             out->clear();
                                                             for (size_t i = 0; i < n;) {
                                                               uint32_t c = d[i];
                                                               int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                                                               if (len > 1) c &= (0x7F >> len);
                                                               for (int k = 1; k < len && i + k < n; ++k)
                                                                 c = (c << 6) | (d[i + k] & 0x3F);
                                                               i += len;
                                                               out->push_back(static_cast<wchar_t>(c));
                                                             }
                                                             return true;
                                                           }});
    ASSERT_EQ(r.code, 0) << path << " at " << r.line << "/" << r.column;
    std::string ours;
    Dump(*top, 0, &ours);
    EXPECT_EQ(ours, RunCommand(std::string(kEtreeDump) + "'" + path + "'")) << path;
  }
  EXPECT_GE(files, 3);
}

}  // namespace
