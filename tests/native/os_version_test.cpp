#include <gtest/gtest.h>

#include "platform/os_version.h"

using core::ClassifyOsVersion;
using core::OsVersionFacts;

namespace {

OsVersionFacts Nt(uint32_t major, uint32_t minor, uint8_t product, uint16_t arch = 0) {
  OsVersionFacts f;
  f.haveInfo = f.haveExtended = true;
  f.platformId = 2;
  f.major = major;
  f.minor = minor;
  f.productType = product;
  f.processorArchitecture = arch;
  f.build = 0x1DB17601;  // high word carries noise on 9x-era layouts
  return f;
}

struct Case {
  const char* what;
  OsVersionFacts facts;
  uint32_t code, is64;
  const wchar_t* edition;
};

}  // namespace

TEST(OsVersion, DecisionTable) {
  OsVersionFacts r2 = Nt(5, 2, 3);
  r2.serverR2 = true;
  OsVersionFacts home = Nt(5, 1, 1);
  home.suiteMask = 0x200;
  OsVersionFacts dc = Nt(6, 1, 3, 9);
  dc.suiteMask = 0x80;
  OsVersionFacts web = Nt(5, 2, 3);
  web.suiteMask = 0x400;
  OsVersionFacts ia64Plain = Nt(6, 0, 3, 6);
  OsVersionFacts osr2;
  osr2.haveInfo = true;
  osr2.platformId = 1;
  osr2.major = 4;
  osr2.csd = L" C";
  const Case cases[] = {
      {"7 workstation x64", Nt(6, 1, 1, 9), 10, 1, L""},
      {"7 workstation x86", Nt(6, 1, 1, 0), 10, 0, L"Professional "},
      {"8 and later", Nt(6, 2, 1, 9), 11, 0, L""},
      {"10", Nt(10, 0, 1, 9), 11, 0, L""},
      {"Vista", Nt(6, 0, 1, 0), 8, 0, L"Professional "},
      {"2008 server x64", Nt(6, 0, 3, 9), 9, 1, L"Standard Edition "},
      {"XP x64", Nt(5, 2, 1, 9), 6, 1, L""},
      {"2003 R2", r2, 7, 0, L"R2 Standard Edition "},
      {"2003 web", web, 7, 0, L"Web Edition "},
      {"XP home", home, 6, 0, L"Home Edition "},
      {"2008 R2 datacenter", dc, 10, 1, L"Datacenter Edition "},
      {"IA64 plain server", ia64Plain, 9, 0, L""},
      {"NT4 workstation", Nt(4, 0, 1), 4, 0, L"Workstation 4.0 "},
      {"2000 server", Nt(5, 0, 3), 5, 0, L"Server "},
      {"95 OSR2", osr2, 1, 0, L"OSR2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = ClassifyOsVersion(c.facts);
    EXPECT_EQ(r.versionCode, c.code);
    EXPECT_EQ(r.is64Bit, c.is64);
    EXPECT_EQ(r.edition, c.edition);
  }
}

TEST(OsVersion, NoInformationKeepsInitialValues) {
  auto r = ClassifyOsVersion(OsVersionFacts{});
  EXPECT_EQ(r.versionCode, 11u);
  EXPECT_EQ(r.is64Bit, 0u);
  EXPECT_TRUE(r.edition.empty());
  EXPECT_EQ(r.buildNumber, 0u);
}

TEST(OsVersion, BuildAndServicePack) {
  OsVersionFacts f = Nt(4, 0, 1);
  f.csd = L"service pack 6";
  f.hotfixQ246009 = true;
  auto r = ClassifyOsVersion(f);
  EXPECT_EQ(r.buildNumber, 0x7601u);
  EXPECT_EQ(r.servicePack, L"Service Pack 6a");
  f.hotfixQ246009 = false;
  EXPECT_EQ(ClassifyOsVersion(f).servicePack, L"service pack 6");
  // Without the extended form there is no edition, but the code stands.
  OsVersionFacts plain = Nt(6, 1, 1, 9);
  plain.haveExtended = false;
  plain.productType = 0;
  r = ClassifyOsVersion(plain);
  EXPECT_EQ(r.versionCode, 10u);
  EXPECT_TRUE(r.edition.empty());
}
