// The start of the chosen program with the user's rights: through the
// desktop shell when it answers, else directly, with the reason kept.
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserLaunch.h"

namespace {

TEST(BriskoLaunch, TheShellStartsItAndNothingElseDoes) {
  std::vector<std::wstring> direct;
  CUserLaunch launch([](const std::wstring&, std::wstring*) { return S_OK; },
                     [&](const std::wstring& p) {
                       direct.push_back(p);
                       return true;
                     });
  const LaunchOutcome o = launch.Start(L"C:\\K\\Lumovant\\Lumovant.exe");
  EXPECT_TRUE(o.throughShell);
  EXPECT_TRUE(o.started);
  EXPECT_TRUE(o.reason.empty());
  EXPECT_TRUE(direct.empty());
}

TEST(BriskoLaunch, WithoutTheShellItStartsDirectlyAndSaysWhy) {
  std::vector<std::wstring> direct;
  CUserLaunch launch(
      [](const std::wstring&, std::wstring* step) {
        *step = L"the desktop has no shell window";
        return E_NOINTERFACE;
      },
      [&](const std::wstring& p) {
        direct.push_back(p);
        return true;
      });
  const LaunchOutcome o = launch.Start(L"C:\\K\\Lumovant\\Lumovant.exe");
  EXPECT_FALSE(o.throughShell);
  EXPECT_TRUE(o.started);
  EXPECT_EQ(direct, std::vector<std::wstring>{L"C:\\K\\Lumovant\\Lumovant.exe"});
  EXPECT_EQ(o.reason, L"the desktop has no shell window (0x80004002)");
  const std::wstring text = CUserLaunch::FallbackText(L"C:\\K\\Lumovant\\Lumovant.exe", o.reason);
  EXPECT_NE(text.find(L"C:\\K\\Lumovant\\Lumovant.exe"), std::wstring::npos);
  EXPECT_NE(text.find(o.reason), std::wstring::npos);
}

// What Wine's desktop shell does with the documented way: recorded, so the
// report of a run says which road the end-to-end start took.
TEST(BriskoLaunch, WineDesktopShellAnswersOrSaysWhereItStops) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  std::wstring step;
  // A file that opens nothing visible: a folder that does not exist fails
  // inside the shell's ShellExecute at the latest.
  const HRESULT hr = CUserLaunch::OpenThroughDesktopShell(L"C:\\no such folder\\none.exe", &step);
  std::string narrow(step.begin(), step.end());
  printf("desktop shell: hr=0x%08lX at '%s'\n", static_cast<unsigned long>(hr), narrow.c_str());
  EXPECT_FALSE(step.empty());
  CoUninitialize();
}

}  // namespace
