// The main program's small shared helpers, against the real Windows API.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "app/AppHelpers.h"
#include "app/Globals.h"
#include "helpers/ProgramFolder.h"

namespace {
std::wstring TempIni(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  std::wstring p = std::wstring(dir) + name;
  ::DeleteFileW(p.c_str());
  return p;
}
}  // namespace

TEST(AppHelpers, ProgramFolderEndsWithBackslash) {
  EXPECT_EQ(FolderOfPath(L"C:\\A\\B\\x.exe"), L"C:\\A\\B\\");
  EXPECT_EQ(FolderOfPath(L"x.exe"), L"\\");
  const std::wstring folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'\\');
  const std::wstring self = folder + L"win_tests.exe";
  EXPECT_NE(::GetFileAttributesW(self.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(AppHelpers, IniMissingPiecesReadEmpty) {
  const std::wstring path = TempIni(L"lumo_ini_rules.ini");
  wchar_t buf[260];
  // Missing file.
  EXPECT_EQ(ReadIniString(buf, path, L"GENERAL", L"TIME_SPAN"), 0);
  EXPECT_STREQ(buf, L"");
  ASSERT_TRUE(WriteIniString(path, L"GENERAL", L"TIME_SPAN", L"1000"));
  // Missing key of an existing section, missing section.
  EXPECT_EQ(ReadIniString(buf, path, L"GENERAL", L"TEMP_SCALE"), 0);
  EXPECT_EQ(ReadIniString(buf, path, L"OTHER", L"TIME_SPAN"), 0);
  // Names compare without case; the value reads back whole.
  EXPECT_EQ(ReadIniString(buf, path, L"general", L"time_span"), 4);
  EXPECT_STREQ(buf, L"1000");
  // A long value is cut to what the 260-character buffer holds.
  ASSERT_TRUE(WriteIniString(path, L"GENERAL", L"LONG", std::wstring(400, L'x')));
  EXPECT_EQ(ReadIniString(buf, path, L"GENERAL", L"LONG"), 259);
  ::DeleteFileW(path.c_str());
}

TEST(AppHelpers, PortStopEventsAreAutoResetAndBounded) {
  EXPECT_EQ(g_evtPortStop.ForPort(0), nullptr);
  EXPECT_EQ(g_evtPortStop.ForPort(261), nullptr);
  HANDLE e = g_evtPortStop.ForPort(260);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(::WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ::SetEvent(e);
  EXPECT_EQ(::WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(::WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // reset by the wait
  EXPECT_EQ(g_strBaudRate.front(), L"110");
  EXPECT_EQ(g_strBaudRate[6], L"9600");
  EXPECT_EQ(g_strParity[2], L"No parity");
}

TEST(AppHelpers, ZoomAnimationLeavesTheScreenAsItWas) {
  const RECT r{100, 100, 300, 200};
  HDC screen = ::GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  auto grab = [&](std::vector<DWORD>& px) {
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 320, -240, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, 320, 240, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    px.assign(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 320 * 240);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
  };
  std::vector<DWORD> before, after;
  grab(before);
  DrawZoomRectAnimation(&r, &r);
  grab(after);
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(before, after);
}

// A text value of HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion; empty
// when it is missing.
std::wstring CurrentVersionText(const wchar_t* name) {
  wchar_t text[256] = {};
  DWORD size = sizeof(text);
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", name, RRF_RT_REG_SZ,
                     nullptr, text, &size) != ERROR_SUCCESS)
    return std::wstring();
  return text;
}

bool CurrentVersionNumber(const wchar_t* name, DWORD* value) {
  DWORD size = sizeof(*value);
  return ::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", name, RRF_RT_REG_DWORD,
                        nullptr, value, &size) == ERROR_SUCCESS;
}

// The facts the probe gathers against what the system itself records of
// the Windows it is (Wine writes the version it plays there), and the record
// against the facts.
TEST(AppHelpers, VersionProbeAgreesWithTheSystem) {
  const core::OsVersionFacts facts = GatherOsVersionFacts();
  ASSERT_TRUE(facts.haveInfo);
  EXPECT_EQ(facts.platformId, static_cast<uint32_t>(VER_PLATFORM_WIN32_NT));

  // Windows 10 and later keep the numbers apart; before, "major.minor".
  DWORD major = 0, minor = 0;
  if (!CurrentVersionNumber(L"CurrentMajorVersionNumber", &major) ||
      !CurrentVersionNumber(L"CurrentMinorVersionNumber", &minor)) {
    const std::wstring version = CurrentVersionText(L"CurrentVersion");
    ASSERT_EQ(swscanf(version.c_str(), L"%lu.%lu", &major, &minor), 2) << version;
  }
  const uint32_t build = static_cast<uint32_t>(wcstoul(CurrentVersionText(L"CurrentBuildNumber").c_str(), nullptr, 10));
  ASSERT_NE(build, 0u);
  if (major * 100 + minor > 602 && facts.major == 6 && facts.minor == 2) {
    // A program that does not declare itself fit for a later Windows is told
    // it runs on 6.2 (build 9200), as Windows does.
    EXPECT_EQ(facts.build, 9200u);
  } else {
    EXPECT_EQ(facts.major, major);
    EXPECT_EQ(facts.minor, minor);
    EXPECT_EQ(facts.build, build);
    EXPECT_EQ(facts.csd, CurrentVersionText(L"CSDVersion"));
  }
  const std::wstring type = CurrentVersionText(L"InstallationType");
  if (!type.empty()) {
    EXPECT_EQ(facts.productType == VER_NT_WORKSTATION, type == L"Client") << type;
  }

  // This build is 64-bit: the native processor is x64.
  EXPECT_EQ(facts.processorArchitecture, static_cast<uint16_t>(PROCESSOR_ARCHITECTURE_AMD64));

  // The record is the classification of those facts.
  EXPECT_EQ(g_osVersion.buildNumber, facts.build & 0xFFFF);
  EXPECT_EQ(g_osVersion.servicePack, facts.csd);
  const core::OSVersionInfo again = core::ClassifyOsVersion(facts);
  EXPECT_EQ(g_osVersion.versionCode, again.versionCode);
  EXPECT_EQ(g_osVersion.is64Bit, again.is64Bit);
  EXPECT_EQ(g_osVersion.edition, again.edition);
  if (facts.major == 6 && facts.minor == 1) {
    EXPECT_EQ(g_osVersion.versionCode, 10u);
    EXPECT_EQ(g_osVersion.is64Bit, facts.productType == VER_NT_WORKSTATION ? 1u : 0u);
  }
}
