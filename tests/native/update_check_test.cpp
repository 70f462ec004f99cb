// The per-file decisions of the update check and the progress arithmetic of
// the downloads.
#include "update/download_progress.h"
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using core::FileDecision;

const std::wstring kFolder = L"C:\\P";

class FakeFiles : public core::ICheckFiles {
public:
  std::map<std::wstring, std::wstring> files;  // path -> digest ("" unreadable)
  std::vector<std::wstring> deleted, hashed;
  bool Exists(const std::wstring& p) override { return files.count(p) != 0; }
  std::wstring Sha1Hex(const std::wstring& p) override {
    hashed.push_back(p);
    return files.at(p);
  }
  void Delete(const std::wstring& p) override {
    deleted.push_back(p);
    files.erase(p);
  }
};

const std::wstring kA(40, L'a'), kB(40, L'b');

TEST(UpdateCheck, DecisionTable) {
  struct Case {
    const wchar_t* what;
    core::FileInfoEntry entry;
    bool exists;
    std::wstring localDigest;
    FileDecision expected;
  };
  const Case cases[] = {
      {L"settings kept whatever its digest", {L"settings.ini", L"\\", L"1", kA}, true, kB, FileDecision::KeptSettings},
      {L"settings kept even when listed for deletion",
       {L"s.dat", L"\\", L"1", L""},
       true,
       kB,
       FileDecision::KeptSettings},
      {L"a missing settings file is fetched", {L"settings.ini", L"\\", L"1", kA}, false, L"", FileDecision::Queued},
      {L"settings.INI is compared", {L"settings.INI", L"\\", L"1", kA}, true, kA, FileDecision::Kept},
      {L"a.b.ini has the extension b.ini", {L"a.b.ini", L"\\", L"1", kA}, true, kB, FileDecision::Queued},
      {L"equal digest kept", {L"x.dll", L"\\", L"1", kA}, true, kA, FileDecision::Kept},
      {L"upper-case digest never matches",
       {L"x.dll", L"\\", L"1", std::wstring(40, L'A')},
       true,
       kA,
       FileDecision::Queued},
      {L"unreadable file differs", {L"x.dll", L"\\", L"1", kA}, true, L"", FileDecision::Queued},
      {L"empty digest deletes", {L"old.log", L"\\", L"1", L""}, true, kA, FileDecision::Deleted},
      {L"empty digest, nothing there", {L"old.log", L"\\", L"1", L""}, false, L"", FileDecision::Deleted},
      {L"dot-dot refused", {L"x", L"\\..\\", L"1", kA}, false, L"", FileDecision::Refused},
      {L"device refused", {L"nul.txt", L"\\", L"1", L""}, true, L"", FileDecision::Refused},
  };
  for (const Case& c : cases) {
    FakeFiles fs;
    const std::wstring local = kFolder + L"\\" + c.entry.fileName;
    if (c.exists) fs.files[local] = c.localDigest;
    core::UpdatePass pass;
    int asked = 0;
    auto d = core::DecideProgramFiles(
        {c.entry}, kFolder, fs, [&] { return ++asked, true; }, &pass);
    ASSERT_EQ(d.size(), 1u) << c.what;
    EXPECT_EQ(d[0], c.expected) << c.what;
    EXPECT_EQ(pass.queue.size(), c.expected == FileDecision::Queued ? 1u : 0u) << c.what;
    EXPECT_EQ(asked, c.expected == FileDecision::Queued ? 1 : 0) << c.what;
    const bool deletes = c.expected == FileDecision::Deleted && c.exists;
    EXPECT_EQ(fs.deleted.size(), deletes ? 1u : 0u) << c.what;
    if (c.expected == FileDecision::Refused) {
      EXPECT_TRUE(fs.hashed.empty()) << c.what;
    }
  }
}

TEST(UpdateCheck, OneQuestionPerProgramAndNoStopsItsFiles) {
  const std::vector<core::FileInfoEntry> entries = {
      {L"same.dll", L"\\", L"5", kA},
      {L"new.dll", L"\\sub\\", L"1000", kA},
      {L"other.dll", L"\\", L"7", kA},
      {L"old.log", L"\\", L"", L""},
  };
  FakeFiles fs;
  fs.files[L"C:\\P\\same.dll"] = kA;
  fs.files[L"C:\\P\\other.dll"] = kB;
  fs.files[L"C:\\P\\old.log"] = kB;
  core::UpdatePass pass;
  int asked = 0;
  auto d = core::DecideProgramFiles(
      entries, kFolder, fs, [&] { return ++asked, true; }, &pass);
  EXPECT_EQ(d, (std::vector<FileDecision>{FileDecision::Kept, FileDecision::Queued, FileDecision::Queued,
                                          FileDecision::Deleted}));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(pass.updateAnswer, 1);
  EXPECT_EQ(pass.totalBytes, 1007u);
  ASSERT_EQ(pass.queue.size(), 2u);
  EXPECT_EQ(pass.queue[0].path.shown, L"/sub/new.dll");
  EXPECT_EQ(pass.queue[0].digest, kA);

  // No: nothing queued, nothing after the question looked at, answer 2.
  FakeFiles fs2 = fs;
  fs2.deleted.clear();
  fs2.files[L"C:\\P\\old.log"] = kB;
  core::UpdatePass declined;
  d = core::DecideProgramFiles(
      entries, kFolder, fs2, [] { return false; }, &declined);
  EXPECT_EQ(d, (std::vector<FileDecision>{FileDecision::Kept, FileDecision::Declined}));
  EXPECT_EQ(declined.updateAnswer, 2);
  EXPECT_TRUE(declined.queue.empty());
  EXPECT_TRUE(fs2.deleted.empty());
}

TEST(UpdateCheck, UpdaterIsComparedWhereItIsInstalled) {
  FakeFiles fs;
  fs.files[L"C:\\P\\Brisko.exe"] = kA;
  core::UpdatePass pass;
  auto d = core::DecideProgramFiles(
      {{L"Brisko.exe", L"\\", L"16", kB}}, kFolder, fs, [] { return true; }, &pass);
  EXPECT_EQ(d[0], FileDecision::Queued);
  EXPECT_EQ(fs.hashed, std::vector<std::wstring>{L"C:\\P\\Brisko.exe"});
  EXPECT_EQ(pass.queue[0].path.target, L"C:\\P\\tmp\\Brisko.exe");
}

TEST(UpdateCheck, SoftwareInfoByExactNameNamelessSkipped) {
  core::XmlReadResult r;
  auto root = core::XmlParseText(
      L"<korvanta><software_info desc='nameless'/><software_info name='lumovant'/>"
      L"<software_info name='Lumovant' desc='a&#10;b&#10;'><fileinfo file_name='x'/></software_info></korvanta>",
      &r);
  ASSERT_EQ(r.code, 0);
  const core::XmlElement* info = core::FindSoftwareInfo(*root, L"Lumovant");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(core::DescriptionPieces(core::XmlAttributeOrEmpty(*info, L"desc")),
            (std::vector<std::wstring>{L"a\n", L"b\n"}));
  EXPECT_EQ(core::DescriptionPieces(L"one\ntwo"), (std::vector<std::wstring>{L"one\n", L"two"}));
  auto files = core::ListFileInfos(*info);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].fileName, L"x");
  EXPECT_EQ(files[0].fileSha1, L"");
  EXPECT_EQ(core::FindSoftwareInfo(*root, L"Other"), nullptr);
}

TEST(UpdateCheck, FileSizeIsUnsignedDecimalAndSumsSaturate) {
  struct Case {
    const wchar_t* text;
    uint64_t value;
  };
  const Case cases[] = {{L"10240", 10240},
                        {L" 42 ", 42},
                        {L"3000000000", 3000000000ull},
                        {L"-5", 0},
                        {L"12kB", 0},
                        {L"", 0},
                        {L"0x10", 0},
                        {L"18446744073709551615", UINT64_MAX},
                        {L"99999999999999999999999", UINT64_MAX}};
  for (const Case& c : cases) EXPECT_EQ(core::ParseFileSize(c.text), c.value) << c.text;
  EXPECT_EQ(core::SaturatingAdd(UINT64_MAX - 1, 5), UINT64_MAX);
  EXPECT_EQ(core::SaturatingAdd(1, 2), 3u);
}

TEST(DownloadProgress, ReportTable) {
  struct Step {
    const wchar_t* url;
    uint32_t progress, maximum;
    bool fileShown;
    int fileBar;
    bool totalsShown;
    const wchar_t* text;
    uint64_t transferred;
    int passBar;
  };
  const Step steps[] = {
      {L"u1", 0, 0, true, 0, false, L"", 0, 0},                    // nothing known yet: first bar 0 only
      {L"u1", 1536, 10240, true, 15, true, L"1 / 10Kb", 1536, 7},  // 1536 of total 20480
      {L"u1", 1536, 10240, false, 0, false, L"", 1536, 0},         // the same again: nothing
      {L"u1", 1000, 10240, true, 9, true, L"0 / 10Kb", 1536, 7},   // a step back adds nothing
      {L"u1", 10240, 10240, true, 100, true, L"10 / 10Kb", 10776, 52},
      {L"u2", 10240, 0, false, 0, false, L"", 10776, 0},            // new file repeating the last progress: nothing
      {L"u2", 20000, 0, true, 100, true, L"19 / 0Kb", 30776, 100},  // no size known: bar 100
  };
  core::DownloadProgress p;
  p.SetTotal(20480);
  for (const Step& s : steps) {
    const core::ProgressView v = p.OnProgress(s.url, s.progress, s.maximum);
    EXPECT_EQ(v.showFileBar, s.fileShown) << s.progress;
    if (s.fileShown) {
      EXPECT_EQ(v.fileBar, s.fileBar) << s.progress;
    }
    EXPECT_EQ(v.showTotals, s.totalsShown) << s.progress;
    if (s.totalsShown) {
      EXPECT_EQ(v.bytesText, s.text) << s.progress;
      EXPECT_EQ(v.passBar, s.passBar) << s.progress;
    }
    EXPECT_EQ(p.Transferred(), s.transferred) << s.progress;
  }
}

TEST(DownloadProgress, LargeAndZeroTotals) {
  core::DownloadProgress p;
  p.SetTotal(0);
  auto v = p.OnProgress(L"u", 100, 200);
  EXPECT_EQ(v.passBar, 100);  // queued sizes add up to 0
  EXPECT_EQ(v.fileBar, 50);

  core::DownloadProgress big;
  big.SetTotal(6000000000ull);
  v = big.OnProgress(L"u", 3000000000u, 4000000000u);  // past 2 GiB: unsigned, no wrap
  EXPECT_EQ(v.fileBar, 75);
  EXPECT_EQ(v.bytesText, L"2929687 / 3906250Kb");
  EXPECT_EQ(v.passBar, 50);
  EXPECT_EQ(core::DownloadProgress::PassBar(UINT64_MAX - 1, UINT64_MAX), 99);
  EXPECT_EQ(core::DownloadProgress::PassBar(UINT64_MAX, UINT64_MAX), 100);
  EXPECT_EQ(core::DownloadProgress::FileBar(5, 1), 100);  // more than announced
}

}  // namespace
