// The updater hand-over: the staged copy replaces the old one in one move,
// a failed move is retried and never costs the old copy.
#include "shell/updater_handover.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Files as a set of paths; every operation is logged.
class FakeFiles : public core::IHandoverFiles {
public:
  std::set<std::wstring> files;
  std::set<std::wstring> folders;
  bool moveFails = false;
  std::vector<std::wstring> log;

  bool FileExists(const std::wstring& path) override { return files.count(path) != 0; }
  bool MoveReplacing(const std::wstring& from, const std::wstring& to) override {
    log.push_back(L"move " + from + L" -> " + to);
    if (moveFails || !files.count(from)) return false;
    files.erase(from);
    files.insert(to);
    return true;
  }
  bool RemoveFolder(const std::wstring& path) override {
    log.push_back(L"rmdir " + path);
    for (const auto& f : files)
      if (f.compare(0, path.size(), path) == 0) return false;  // not empty
    return folders.erase(path) != 0;
  }
};

const std::wstring kFolder = L"C:\\Prog\\";

TEST(UpdaterHandover, StagedCopyReplacesTheOldOneAndTheFolderGoes) {
  FakeFiles fs;
  fs.files = {kFolder + L"Brisko.exe", kFolder + L"tmp\\Brisko.exe"};
  fs.folders = {kFolder + L"tmp\\"};
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::Replaced);
  EXPECT_EQ(fs.files, std::set<std::wstring>{kFolder + L"Brisko.exe"});
  EXPECT_TRUE(fs.folders.empty());
  const std::vector<std::wstring> expected = {L"move C:\\Prog\\tmp\\Brisko.exe -> C:\\Prog\\Brisko.exe",
                                              L"rmdir C:\\Prog\\tmp\\"};
  EXPECT_EQ(fs.log, expected);  // no delete before the move
}

TEST(UpdaterHandover, FailedMoveKeepsTheOldUpdaterAndAsksForRetry) {
  FakeFiles fs;
  fs.files = {kFolder + L"Brisko.exe", kFolder + L"tmp\\Brisko.exe"};
  fs.folders = {kFolder + L"tmp\\"};
  fs.moveFails = true;
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::RetryLater);
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::RetryLater);
  EXPECT_EQ(fs.files.size(), 2u);
  EXPECT_EQ(fs.folders.size(), 1u);

  fs.moveFails = false;  // the running updater has ended
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::Replaced);
  EXPECT_EQ(fs.files, std::set<std::wstring>{kFolder + L"Brisko.exe"});
  // Once done, the next look finds nothing to do.
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::NothingStaged);
}

TEST(UpdaterHandover, NothingStagedTouchesNothing) {
  FakeFiles fs;
  fs.files = {kFolder + L"Brisko.exe"};
  fs.folders = {kFolder + L"tmp\\"};  // an empty staging folder stays
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::NothingStaged);
  EXPECT_TRUE(fs.log.empty());
  EXPECT_EQ(fs.folders.size(), 1u);
}

TEST(UpdaterHandover, FirstInstallWithoutAnOldUpdaterMovesItIn) {
  FakeFiles fs;
  fs.files = {kFolder + L"tmp\\Brisko.exe", kFolder + L"tmp\\other.dat"};
  fs.folders = {kFolder + L"tmp\\"};
  EXPECT_EQ(core::HandOverUpdater(fs, kFolder), core::HandoverResult::Replaced);
  EXPECT_TRUE(fs.files.count(kFolder + L"Brisko.exe"));
  // Other staged files are not the hand-over's to delete: the folder stays.
  EXPECT_TRUE(fs.files.count(kFolder + L"tmp\\other.dat"));
  EXPECT_EQ(fs.folders.size(), 1u);
}

}  // namespace
