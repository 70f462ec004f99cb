// Expected reads and writes follow the Windows profile API as observed under
// Wine (trimming, quotes, comments, unclosed headers, duplicate sections,
// where a new key or section lands).
#include "ini/ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const wchar_t kReadFixture[] =
    L"; settings\r\n"
    L"orphan=before any section\r\n"
    L"[Comm]\r\n"
    L"  Port  =  COM3  \r\n"
    L"BAUD=9600\r\n"
    L"Quoted=\"  padded  \"\r\n"
    L"Single='x'\r\n"
    L"Half=\"open\r\n"
    L"Inner=\"a\"b\"\r\n"
    L"Empty=\r\n"
    L"NoValue\r\n"
    L";Hidden=1\r\n"
    L"Tail=v ;kept\r\n"
    L"[ Graph ]\r\n"
    L"Color=255,0,0\r\n"
    L"[Open\r\n"
    L"Late=1\r\n"
    L"[comm]\r\n"
    L"Port=second section\r\n"
    L"Only=second section\r\n";

struct ReadCase {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* expected;
};

TEST(IniDocument, ReadsByTheProfileRules) {
  const ReadCase cases[] = {
      {L"Comm", L"Port", L"COM3"},       // blanks around key and value trimmed
      {L"comm", L"PORT", L"COM3"},       // names without regard to case
      {L" Comm ", L"\tport ", L"COM3"},  // asked-for names trimmed too
      {L"COMM", L"baud", L"9600"},
      {L"Comm", L"Quoted", L"  padded  "},  // one pair of quotes off, inside kept
      {L"Comm", L"Single", L"x"},
      {L"Comm", L"Half", L"\"open"},  // unmatched quote stays
      {L"Comm", L"Inner", L"a\"b"},
      {L"Comm", L"Empty", L""},
      {L"Comm", L"NoValue", L""},
      {L"Comm", L"Hidden", L""},  // commented out
      {L"Comm", L";Hidden", L""},
      {L"Comm", L"Tail", L"v ;kept"},    // no comments after a value
      {L"graph", L"COLOR", L"255,0,0"},  // "[ Graph ]"
      {L"Graph", L"Late", L"1"},         // "[Open" is no header
      {L"Open", L"Late", L""},
      {L"Comm", L"Only", L""},  // a repeated section is not read
      {L"Comm", L"Missing", L""},
      {L"Nothing", L"Port", L""},
      {L"", L"orphan", L""},
      {L"Comm", L"", L""},
  };
  const IniDocument doc(kReadFixture);
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::wstring(c.section) + L"/" + c.key);
    EXPECT_EQ(std::wstring(c.expected), doc.Read(c.section, c.key));
  }
}

TEST(IniDocument, ParseAndToTextKeepEveryLine) {
  const IniDocument doc(kReadFixture);
  EXPECT_EQ(std::wstring(kReadFixture), doc.ToText());
  // LF-only lines and a last line without a break are read the same.
  const IniDocument bare(L"[A]\nk=1\n\nj=2");
  EXPECT_EQ((std::vector<std::wstring>{L"[A]", L"k=1", L"", L"j=2"}), bare.Lines());
  EXPECT_EQ(L"2", bare.Read(L"A", L"j"));
}

struct WriteCase {
  const char* name;
  const wchar_t* before;
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
  const wchar_t* after;
};

const wchar_t kWriteFixture[] = L"; top\r\n[A]\r\nk1=1\r\nK2=2\r\n\r\n; about B\r\n[B]\r\nk2=b\r\n";

TEST(IniDocument, WritePlacesKeysByTheProfileRules) {
  const WriteCase cases[] = {
      {"replace in place, file's spelling kept, other section untouched", kWriteFixture, L"a", L"k2", L"two",
       L"; top\r\n[A]\r\nk1=1\r\nK2=two\r\n\r\n; about B\r\n[B]\r\nk2=b\r\n"},
      {"replace a trimmed key line", L"[A]\r\n  k = old ; x\r\n", L"A", L"K", L"new", L"[A]\r\nk=new\r\n"},
      {"append after the section's last key line", kWriteFixture, L"A", L"k3", L"3",
       L"; top\r\n[A]\r\nk1=1\r\nK2=2\r\nk3=3\r\n\r\n; about B\r\n[B]\r\nk2=b\r\n"},
      {"append to the last section", kWriteFixture, L"B", L"z", L"  spaced  ",
       L"; top\r\n[A]\r\nk1=1\r\nK2=2\r\n\r\n; about B\r\n[B]\r\nk2=b\r\nz=  spaced  \r\n"},
      {"section without keys: right after its header", L"[A]\r\n; note\r\n\r\n[B]\r\n", L"A", L"k", L"v",
       L"[A]\r\nk=v\r\n; note\r\n\r\n[B]\r\n"},
      {"missing section appended at the end", kWriteFixture, L" C ", L" n ", L"new",
       L"; top\r\n[A]\r\nk1=1\r\nK2=2\r\n\r\n; about B\r\n[B]\r\nk2=b\r\n[C]\r\nn=new\r\n"},
      {"empty text", L"", L"S", L"k", L"v", L"[S]\r\nk=v\r\n"},
      {"LF lines, no final break", L"[A]\nk1=1", L"A", L"k2", L"2", L"[A]\r\nk1=1\r\nk2=2\r\n"},
      {"repeated section: the first one", L"[A]\r\nk1=1\r\n[B]\r\n[a]\r\nk2=x\r\n", L"A", L"k2", L"2",
       L"[A]\r\nk1=1\r\nk2=2\r\n[B]\r\n[a]\r\nk2=x\r\n"},
      {"commented key is not replaced", L"[A]\r\n;k=1\r\n", L"A", L"k", L"2", L"[A]\r\nk=2\r\n;k=1\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument doc(c.before);
    ASSERT_TRUE(doc.Write(c.section, c.key, c.value));
    EXPECT_EQ(std::wstring(c.after), doc.ToText());
  }
}

TEST(IniDocument, WriteRefusesNamesAndValuesThatCannotReadBack) {
  const std::wstring nul(L"a\0b", 3);
  const struct {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
  } refused[] = {
      {L"", L"k", L"v"},         {L" ", L"k", L"v"},      {L"A", L"", L"v"},    {L"A", L"\t", L"v"},
      {L"A", L"k", L"1\r\nx=2"}, {L"A", L"k", L"1\nx=2"}, {L"A\n", L"k", L"v"}, {L"A", L"k=j", L"v"},
      {L"A", L";k", L"v"},       {L"A", L"[k]", L"v"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::wstring(c.section) + L"/" + c.key + L"=" + c.value);
    IniDocument doc(kWriteFixture);
    EXPECT_FALSE(doc.Write(c.section, c.key, c.value));
    EXPECT_EQ(std::wstring(kWriteFixture), doc.ToText());
  }
  IniDocument doc(kWriteFixture);
  EXPECT_FALSE(doc.Write(L"A", L"k", nul));
  EXPECT_FALSE(doc.Write(L"A", nul, L"v"));
  EXPECT_EQ(std::wstring(kWriteFixture), doc.ToText());
}

TEST(IniDocument, ValueIsCutToWhatA260CharBufferHolds) {
  const std::wstring x300(300, L'x');
  const std::wstring y259(kIniValueMaxChars, L'y');
  MemoryIniStore store;
  ASSERT_TRUE(store.Write(L"L", L"long", x300));
  ASSERT_TRUE(store.Write(L"L", L"exact", y259));
  // The quotes come off before the cut, so all 259 inner characters stay.
  ASSERT_TRUE(store.Write(L"L", L"quoted", L"\"" + y259 + L"\""));
  EXPECT_EQ(x300.substr(0, kIniValueMaxChars), store.Read(L"L", L"long"));
  EXPECT_EQ(y259, store.Read(L"L", L"exact"));
  EXPECT_EQ(y259, store.Read(L"L", L"quoted"));
  // The file keeps the whole value; only reading is cut.
  EXPECT_NE(std::wstring::npos, store.ToText().find(L"long=" + x300 + L"\r\n"));
}

class IniFileStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = fs::temp_directory_path() / (std::string("ini_test_") + info->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string PathOf(const char* name) const { return (m_dir / name).string(); }

  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  fs::path m_dir;
};

TEST_F(IniFileStoreTest, MissingFileSectionOrKeyReadEmptyAndZero) {
  const std::string present = PathOf("Setup.ini");
  Put(present, "[Setup]\r\nTIME_SPAN=1000\r\n");
  const ReadCase cases[] = {
      {L"Setup", L"NO_SUCH_KEY", L""},  // key missing from an existing file
      {L"Other", L"TIME_SPAN", L""},    // section missing
  };
  const IniFileStore file(present);
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(L"", file.Read(c.section, c.key));
    EXPECT_EQ(0, IniToInt(file.Read(c.section, c.key)));
  }
  EXPECT_EQ(1000, IniToInt(file.Read(L"setup", L"time_span")));

  const IniFileStore missing(PathOf("Missing.ini"));
  EXPECT_EQ(L"", missing.Read(L"Setup", L"TIME_SPAN"));
  EXPECT_EQ(0, IniToInt(missing.Read(L"Setup", L"TIME_SPAN")));
  EXPECT_FALSE(fs::exists(PathOf("Missing.ini")));  // reading creates nothing
}

TEST_F(IniFileStoreTest, WriteCreatesThenEditsTheFile) {
  const std::string path = PathOf("New.ini");
  IniFileStore file(path);
  ASSERT_TRUE(file.Write(L"Setup", L"TIME_SPAN", L"1000"));
  EXPECT_EQ("[Setup]\r\nTIME_SPAN=1000\r\n", Bytes(path));
  ASSERT_TRUE(file.Write(L"SETUP", L"time_span", L"500"));
  ASSERT_TRUE(file.Write(L"Setup", L"Color", L"0,128,255"));
  EXPECT_EQ("[Setup]\r\nTIME_SPAN=500\r\nColor=0,128,255\r\n", Bytes(path));
  EXPECT_EQ(L"0,128,255", IniFileStore(path).Read(L"setup", L"COLOR"));
}

TEST_F(IniFileStoreTest, BytesAreLatin1Characters) {
  const std::string path = PathOf("Latin.ini");
  Put(path, "[A]\r\nname=caf\xE9\r\n");
  IniFileStore file(path);
  EXPECT_EQ(L"caf\u00E9", file.Read(L"A", L"name"));
  ASSERT_TRUE(file.Write(L"A", L"other", L"\u00FF"));
  EXPECT_EQ("[A]\r\nname=caf\xE9\r\nother=\xFF\r\n", Bytes(path));
  // A character no byte stands for is refused rather than saved as '?'.
  EXPECT_FALSE(file.Write(L"A", L"name", L"\u0100"));
  EXPECT_FALSE(file.Write(L"A\u20AC", L"name", L"x"));
  EXPECT_EQ("[A]\r\nname=caf\xE9\r\nother=\xFF\r\n", Bytes(path));
}

TEST_F(IniFileStoreTest, OversizedOrUnreadableFileIsNeitherReadNorRewritten) {
  const std::string path = PathOf("Huge.ini");
  std::string huge = "[A]\r\nk=1\r\nfill=";
  huge.append(kIniMaxFileBytes, 'x');
  Put(path, huge);
  IniFileStore file(path);
  EXPECT_EQ(L"", file.Read(L"A", L"k"));
  EXPECT_FALSE(file.Write(L"A", L"k", L"2"));
  EXPECT_EQ(huge.size(), fs::file_size(path));

  // Exactly at the limit is still a settings file.
  std::string full = "[A]\r\nk=1\r\nfill=";
  full.append(kIniMaxFileBytes - full.size(), 'x');
  Put(path, full);
  EXPECT_EQ(L"1", file.Read(L"A", L"k"));

  // A path that exists but is no readable file is not replaced.
  IniFileStore folder(m_dir.string());
  EXPECT_EQ(L"", folder.Read(L"A", L"k"));
  EXPECT_FALSE(folder.Write(L"A", L"k", L"1"));
}

TEST(IniToInt, ConvertsLikeThePlainDecimalConversion) {
  const struct {
    const wchar_t* text;
    int expected;
  } cases[] = {
      {L"1000", 1000},
      {L" 42", 42},
      {L"\t\r\n 42", 42},
      {L"-7", -7},
      {L"+7", 7},
      {L"12abc", 12},
      {L"abc", 0},
      {L"", 0},
      {L"-", 0},
      {L"- 5", 0},
      {L"1 2", 1},
      {L"255,0,0", 255},
      {L"2147483647", INT_MAX},
      {L"-2147483648", INT_MIN},
      {L"99999999999", INT_MAX},
      {L"-99999999999", INT_MIN},
      {L"0000000000000000000000000000012", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, IniToInt(c.text));
  }
}

}  // namespace
