#include "platform/os_version.h"

#include <cwctype>

namespace core {
namespace {

constexpr uint32_t kPlatformWin32s = 0, kPlatform9x = 1, kPlatformNT = 2;
constexpr uint8_t kWorkstation = 1;
constexpr uint16_t kArchIA64 = 6, kArchAMD64 = 9;
constexpr uint16_t kSuiteEnterprise = 0x2, kSuiteDatacenter = 0x80, kSuitePersonal = 0x200, kSuiteBlade = 0x400;

bool EqualsNoCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && !b[i];
}

wchar_t CsdChar(const std::wstring& csd, size_t i) { return i < csd.size() ? csd[i] : L'\0'; }

void AppendNtEdition(const OsVersionFacts& f, OSVersionInfo& r) {
  const bool amd64 = f.processorArchitecture == kArchAMD64;
  const bool ia64 = f.processorArchitecture == kArchIA64;
  const uint16_t s = f.suiteMask;
  if (f.productType == kWorkstation) {
    if (amd64) return;
    if (f.major == 4)
      r.edition += L"Workstation 4.0 ";
    else if (s & kSuitePersonal)
      r.edition += L"Home Edition ";
    else
      r.edition += L"Professional ";
    return;
  }
  if (f.major == 5 && f.minor == 0) {
    if (s & kSuiteDatacenter)
      r.edition += L"Datacenter Server ";
    else if (s & kSuiteEnterprise)
      r.edition += L"Advanced Server ";
    else
      r.edition += L"Server ";
    return;
  }
  if ((f.major == 5 && f.minor == 2) || f.major >= 6) {
    if (ia64) {
      if (s & kSuiteDatacenter) {
        r.edition += L"Datacenter Edition ";
        r.is64Bit = 1;
      } else if (s & kSuiteEnterprise) {
        r.edition += L"Enterprise Edition ";
        r.is64Bit = 1;
      }
    } else if (amd64) {
      if (s & kSuiteDatacenter)
        r.edition += L"Datacenter Edition ";
      else if (s & kSuiteEnterprise)
        r.edition += L"Enterprise Edition ";
      else
        r.edition += L"Standard Edition ";
      r.is64Bit = 1;
    } else {
      if (s & kSuiteDatacenter)
        r.edition += L"Datacenter Edition ";
      else if (s & kSuiteEnterprise)
        r.edition += L"Enterprise Edition ";
      else if (s & kSuiteBlade)
        r.edition += L"Web Edition ";
      else
        r.edition += L"Standard Edition ";
    }
    return;
  }
  if (s & kSuiteEnterprise)
    r.edition += L"Server 4.0, Enterprise Edition ";
  else
    r.edition += L"Server 4.0 ";
}

}  // namespace

OSVersionInfo ClassifyOsVersion(const OsVersionFacts& f) {
  OSVersionInfo r;
  if (!f.haveInfo) return r;
  const bool workstation = f.productType == kWorkstation;
  const bool amd64 = f.processorArchitecture == kArchAMD64;
  switch (f.platformId) {
    case kPlatformWin32s: r.versionCode = 0; break;
    case kPlatform9x:
      if (f.major == 4 && f.minor == 0) {
        r.versionCode = 1;
        const wchar_t c = CsdChar(f.csd, 1);
        if (c == L'C' || c == L'B') r.edition = L"OSR2 ";
      } else if (f.major == 4 && f.minor == 10) {
        r.versionCode = 2;
        const wchar_t c = CsdChar(f.csd, 1);
        if (c == L'A' || c == L'B') r.edition = L"SE ";
      } else if (f.major == 4 && f.minor == 90) {
        r.versionCode = 3;
      }
      break;
    case kPlatformNT:
      if (f.major <= 4) {
        r.versionCode = 4;
      } else if (f.major == 5 && f.minor == 0) {
        r.versionCode = 5;
      } else if (f.major == 5 && f.minor == 1) {
        r.versionCode = 6;
      } else if (f.major == 5 && f.minor == 2) {
        r.versionCode = 7;
        if (f.serverR2) {
          r.edition = L"R2 ";
        } else if (workstation && amd64) {
          r.versionCode = 6;
          r.is64Bit = 1;
        }
      } else if (f.major == 6 && f.minor == 0) {
        r.versionCode = workstation ? 8 : 9;
      } else if (f.major == 6 && f.minor == 1) {
        r.versionCode = 10;
        if (workstation && amd64) r.is64Bit = 1;
      }
      if (f.haveExtended) AppendNtEdition(f, r);
      r.buildNumber = f.build & 0xFFFF;
      r.servicePack = f.csd;
      if (f.major == 4 && EqualsNoCase(f.csd, L"Service Pack 6") && f.hotfixQ246009) r.servicePack = L"Service Pack 6a";
      break;
    default: break;
  }
  return r;
}

}  // namespace core
