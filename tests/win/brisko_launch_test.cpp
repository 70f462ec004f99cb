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

// Wine's desktop shell answers the documented way to the end: the
// end-to-end start relies on it (and checks the started program's parent).
TEST(BriskoLaunch, WineDesktopShellStartsAProgram) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  std::wstring step;
  // A program that ends by itself at once.
  const HRESULT hr = CUserLaunch::OpenThroughDesktopShell(std::wstring(system) + L"\\hostname.exe", &step);
  EXPECT_EQ(hr, S_OK) << std::string(step.begin(), step.end());
  CoUninitialize();
}

}  // namespace
