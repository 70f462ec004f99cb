// The keep-awake manager against the system's own power library under
// Wine, whose calls fail: the program must start and end cleanly with it
// and leave the settings file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/PowerMngr.h"

namespace {

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  std::wstring p = std::wstring(dir) + name;
  ::DeleteFileW(p.c_str());
  return p;
}

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

TEST(PowerMngr, StartAndEndWithTheSystemLibraryLeaveTheFileAlone) {
  // Wine's library loads and has the three functions, but getting the active
  // scheme fails: whenever a change is due Apply reports the failure and
  // writes nothing; when none is due it succeeds without calling them.
  struct Case {
    const char* flag;
    BOOL start, end;
  } cases[] = {
      {"1", FALSE, TRUE},  // the user's values in force: saving fails, nothing to restore
      {"0", TRUE, FALSE},  // the program's values in force: kept, restoring fails
  };
  const std::wstring path = TempPath(L"lumo_power_saved.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    {
      std::ofstream out(path.c_str(), std::ios::binary);
      out << "[PWR_MANAGER]\r\nSPIN_DOWN_TIME_OUT=900\r\nVIDEO_TIME_OUT=600\r\nIDLE_TIME_OUT=1800\r\n"
             "CHECK_USER_DEFINE_ROLL_BACK="
          << c.flag << "\r\n";
    }
    const std::string before = ReadAll(path);
    {
      CPowerMngr start(path);
      EXPECT_EQ(start.Apply(1), c.start);
      if (!c.start) {
        EXPECT_FALSE(start.Apply(1)) << "the library is released after a failure";
      }
    }
    {
      CPowerMngr end(path);
      EXPECT_EQ(end.Apply(0), c.end);
    }
    EXPECT_EQ(ReadAll(path), before);
  }
  ::DeleteFileW(path.c_str());
}

TEST(PowerMngr, WithoutTheFileNothingIsCreated) {
  const std::wstring path = TempPath(L"lumo_power_missing.ini");
  CPowerMngr start(path);
  EXPECT_TRUE(start.Apply(1));
  CPowerMngr end(path);
  EXPECT_TRUE(end.Apply(0));
  EXPECT_FALSE(Exists(path));
}
