// Where listed files go and where they come from: refused names, the join
// to the install folder, the updater's staging and the URLs.
#include "update/update_paths.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kFolder = L"C:\\Korvanta\\Lumovant";

TEST(UpdatePaths, UnsafeNamesAreRefused) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
  };
  const Case refused[] = {
      {L"\\..\\", L"x"},   {L"\\", L".."},           {L"\\.\\", L"x"},     {L"C:\\Windows\\", L"x.dll"},
      {L"\\", L"a.txt:s"}, {L"\\", L"nul.txt"},      {L"\\", L"com1.log"}, {L"\\", L"NUL"},
      {L"\\", L"Lpt9"},    {L"\\sub\\", L"aux.b.c"}, {L"\\", L"nul .txt"}, {L"\\", L"x."},
      {L"\\", L"x "},      {L"\\", L"a?b"},          {L"\\", L"a*b"},      {L"\\", L"a<b"},
      {L"\\", L"a>b"},     {L"\\", L"a|b"},          {L"\\", L"a\"b"},     {L"\\", L"a\tb"},
      {L"\\", L""},        {L"\\\\", L"\\"},         {L"\\", L"conout$"},  {L"\\ram Files..\\", L"x"},
  };
  for (const Case& c : refused) EXPECT_FALSE(core::ResolveUpdatePath(kFolder, c.path, c.name)) << c.path << c.name;
  // NUL inside a name (from "&#;") is refused too.
  EXPECT_FALSE(core::ResolveUpdatePath(kFolder, L"\\", std::wstring(L"a\0b", 3)));
  // Long paths: the temporary file beside the target must fit as well.
  const std::wstring longName(260 - kFolder.size() - 1 - 4, L'a');
  EXPECT_TRUE(core::ResolveUpdatePath(kFolder, L"\\", longName.substr(1)));
  EXPECT_FALSE(core::ResolveUpdatePath(kFolder, L"\\", longName));
  // Near misses that are fine names.
  for (const wchar_t* ok : {L"console.txt", L"com10.log", L"com0", L"a.b.ini", L".hidden", L"nul_x.txt"})
    EXPECT_TRUE(core::ResolveUpdatePath(kFolder, L"\\", ok)) << ok;
}

TEST(UpdatePaths, PartsJoinWithOneBackslashAndSlashesMeanTheSame) {
  auto p = core::ResolveUpdatePath(kFolder, L"\\ResourceDLL\\", L"FaceLamp.dll");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->target, L"C:\\Korvanta\\Lumovant\\ResourceDLL\\FaceLamp.dll");
  EXPECT_EQ(p->installed, p->target);
  EXPECT_EQ(p->temp, p->target + L".~dl");
  EXPECT_EQ(p->shown, L"/ResourceDLL/FaceLamp.dll");
  EXPECT_EQ(core::UpdateFileUrl(L"127.0.0.1:8080", L"Lumovant", *p),
            L"http://127.0.0.1:8080/update/LUMOVANT/ResourceDLL/FaceLamp.dll");
  EXPECT_EQ(p->folders, std::vector<std::wstring>{L"C:\\Korvanta\\Lumovant\\ResourceDLL"});

  // A folder and a path that the plain join would have run together.
  p = core::ResolveUpdatePath(L"C:\\Prog", L"ram Files\\", L"x.dll");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->target, L"C:\\Prog\\ram Files\\x.dll");
  p = core::ResolveUpdatePath(L"C:\\Prog\\\\", L"//a/\\b//", L"c d#%.txt");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->target, L"C:\\Prog\\a\\b\\c d#%.txt");
  EXPECT_EQ(p->folders, (std::vector<std::wstring>{L"C:\\Prog\\a", L"C:\\Prog\\a\\b"}));
  EXPECT_EQ(core::UpdateFileUrl(L"h", L"my prog", *p), L"http://h/update/MY%20PROG/a/b/c%20d%23%25.txt");
  EXPECT_EQ(core::UpdateInfoUrl(L"127.0.0.1:8080"), L"http://127.0.0.1:8080/updateinfo/swinfo.xml");
  EXPECT_EQ(core::PercentEncode(std::wstring{L'\u00e9', L'\uac00'}), L"%C3%A9%EA%B0%80");
}

TEST(UpdatePaths, OnlyTheTopLevelUpdaterIsStaged) {
  auto top = core::ResolveUpdatePath(kFolder, L"\\", L"Brisko.exe");
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->isUpdater);
  EXPECT_EQ(top->target, L"C:\\Korvanta\\Lumovant\\tmp\\Brisko.exe");
  EXPECT_EQ(top->installed, L"C:\\Korvanta\\Lumovant\\Brisko.exe");
  EXPECT_EQ(top->folders, std::vector<std::wstring>{L"C:\\Korvanta\\Lumovant\\tmp"});
  EXPECT_EQ(top->shown, L"/Brisko.exe");

  auto sub = core::ResolveUpdatePath(kFolder, L"\\sub\\", L"Brisko.exe");
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->isUpdater);
  EXPECT_EQ(sub->target, L"C:\\Korvanta\\Lumovant\\sub\\Brisko.exe");
  auto lower = core::ResolveUpdatePath(kFolder, L"\\", L"brisko.exe");
  ASSERT_TRUE(lower);
  EXPECT_FALSE(lower->isUpdater);
  EXPECT_EQ(lower->target, L"C:\\Korvanta\\Lumovant\\brisko.exe");
}

TEST(UpdatePaths, AProgramWithoutAUsableFolderTouchesNothing) {
  for (const wchar_t* bad : {L"", L"Korvanta", L"C:", L"C:rel", L"\\rooted", L"\\\\", L"\\\\?\\C:\\x", L".\\x"}) {
    EXPECT_FALSE(core::IsUsableInstallFolder(bad)) << bad;
    EXPECT_FALSE(core::ResolveUpdatePath(bad, L"\\", L"a.dll")) << bad;
    EXPECT_EQ(core::LaunchPathFor(bad, L"Lumovant"), L"") << bad;
  }
  for (const wchar_t* good : {L"C:\\", L"d:/x", L"\\\\server\\share"}) EXPECT_TRUE(core::IsUsableInstallFolder(good));
  EXPECT_EQ(core::LaunchPathFor(L"C:\\Korvanta\\Lumovant\\", L"Lumovant"), L"C:\\Korvanta\\Lumovant\\Lumovant.exe");
  EXPECT_EQ(core::LaunchPathFor(kFolder, L"con"), L"");
}

TEST(UpdatePaths, RegistryPathForThe32BitBranch) {
  EXPECT_EQ(core::MapToWow6432Key(L"SOFTWARE\\KORVANTA\\"), L"SOFTWARE\\Wow6432Node\\KORVANTA\\");
  EXPECT_EQ(core::MapToWow6432Key(L"software\\Korvanta\\Lumovant"), L"SOFTWARE\\Wow6432Node\\Korvanta\\Lumovant");
  EXPECT_EQ(core::MapToWow6432Key(L"Hardware\\x"), L"HARDWARE\\X");
  EXPECT_EQ(core::MapToWow6432Key(L"SOFTWARE"), L"SOFTWARE");
  EXPECT_EQ(core::MapToWow6432Key(nullptr), L"");
}

}  // namespace
