// The Windows-version record and the decision table that fills it. The
// program gathers the raw facts from the system; this turns them into the
// version code, edition, build and service-pack texts.
#pragma once
#include <cstdint>
#include <string>

namespace core {

struct OsVersionFacts {
  bool haveInfo = false;      // any version information was obtained
  bool haveExtended = false;  // the extended form (product type, suite mask)
  uint32_t platformId = 0;    // 0 Win32s, 1 Windows 9x, 2 NT
  uint32_t major = 0, minor = 0, build = 0;
  std::wstring csd;         // service-pack text as reported
  uint8_t productType = 0;  // 1 workstation, 2 domain controller, 3 server
  uint16_t suiteMask = 0;
  uint16_t processorArchitecture = 0;  // 6 IA64, 9 AMD64
  bool serverR2 = false;               // the R2 system metric
  bool hotfixQ246009 = false;          // the 6a hotfix key can be opened
};

struct OSVersionInfo {
  uint32_t versionCode = 11;
  uint32_t is64Bit = 0;
  std::wstring edition;
  uint32_t buildNumber = 0;
  std::wstring servicePack;
};

OSVersionInfo ClassifyOsVersion(const OsVersionFacts& facts);

}  // namespace core
