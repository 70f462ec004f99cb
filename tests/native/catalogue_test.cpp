#include "catalogue/DeviceNumDetection.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

namespace {

const std::wstring kUnknown = L"Unknown";

bool EndsWith(const std::wstring& s, const std::wstring& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Walks every 16-bit code once: the known set, its kinds and its names must
// keep the catalogue's rules, and every answer about a code must agree with
// the others.
TEST(Catalogue, ModelCodesKeepTheirRulesOverTheWholeRange) {
  const CDeviceNumDetection cat;
  int known = 0;
  std::map<int, int> codesPerKind;
  std::set<std::wstring> distinctNames;
  const std::wstring shared = cat.GetModelName(0x2323);
  for (int code = 0; code <= 0xFFFF; ++code) {
    const std::wstring name = cat.GetModelName(code);
    if (!cat.IsKnownModel(code)) {
      EXPECT_EQ(kUnknown, name) << std::hex << code;
      EXPECT_EQ(0, cat.GetDeviceNumberBase(code)) << std::hex << code;
      EXPECT_EQ(0, cat.GetPanelKind(code)) << std::hex << code;
      continue;
    }
    ++known;
    EXPECT_EQ(1000, cat.GetDeviceNumberBase(code)) << std::hex << code;
    const int kind = cat.GetPanelKind(code);
    EXPECT_TRUE(kind >= 1 && kind <= 11) << std::hex << code;
    ++codesPerKind[kind];
    if (code == 0x1321) {
      EXPECT_EQ(kUnknown, name);
      continue;
    }
    EXPECT_NE(kUnknown, name) << std::hex << code;
    EXPECT_GE(name.size(), 4u) << std::hex << code;
    EXPECT_LE(name.size(), 10u) << std::hex << code;
    EXPECT_FALSE(EndsWith(name, L"(o)")) << std::hex << code;
    const bool inSharedRun = code >= 0x2323 && code <= 0x2329;
    EXPECT_EQ(inSharedRun, name == shared) << std::hex << code;
    distinctNames.insert(name);
  }
  EXPECT_EQ(188, known);
  EXPECT_EQ(181u, distinctNames.size());
  // How many codes each panel kind has, counted from the ranges by hand.
  const std::map<int, int> expectedPerKind = {{1, 28}, {2, 20}, {3, 29}, {4, 41},  {5, 5},  {6, 5},
                                              {7, 2},  {8, 4},  {9, 8},  {10, 16}, {11, 30}};
  EXPECT_EQ(expectedPerKind, codesPerKind);
}

TEST(Catalogue, ModelCodeEdgeCases) {
  struct Case {
    int code;
    bool known;
    int kind;
  };
  const Case cases[] = {
      {0x0500, true, 4},
      {0x0400, false, 0},
      {0x0600, false, 0},
      {0x050B, false, 0},
      {0x1100, false, 0},
      {0x1605, true, 5},
      {0x1601, true, 5},
      {0x1321, true, 11},
      {0xA120, true, 7},
      {0xA220, true, 7},
      {0xA121, false, 0},
      {0x0100, true, 1},
      {0x010A, true, 1},
      {0x010B, false, 0},
      {0x0331, true, 2},
      {0x0339, true, 2},
      {0x1121, true, 10},
      {0x1134, true, 9},
      {0x1614, true, 8},
      {0x2705, true, 6},
      {0x2706, false, 0},
      {0x2329, true, 11},
      {0x232A, false, 0},
      {0x0000, false, 0},
      // Out-of-range keys are not folded into 16 bits.
      {0x10100, false, 0},
      {0x1A120, false, 0},
      {-1, false, 0},
      {INT_MIN, false, 0},
      {INT_MAX, false, 0},
  };
  const CDeviceNumDetection cat;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c.code);
    EXPECT_EQ(c.known, cat.IsKnownModel(c.code));
    EXPECT_EQ(c.kind, cat.GetPanelKind(c.code));
    EXPECT_EQ(c.known ? 1000 : 0, cat.GetDeviceNumberBase(c.code));
    if (!c.known) {
      EXPECT_EQ(kUnknown, cat.GetModelName(c.code));
    }
  }
  EXPECT_EQ(cat.GetModelName(0x2323), cat.GetModelName(0x2329));
  EXPECT_NE(cat.GetModelName(0xA120), cat.GetModelName(0xA220));
}

TEST(Catalogue, OldIndicesKeepTheirRules) {
  const CDeviceNumDetection cat;
  int known = 0;
  std::map<int, int> indicesPerKind;
  for (int index = -5; index <= 300; ++index) {
    const std::wstring name = cat.GetOldModelName(index);
    if (!cat.IsKnownOldModel(index)) {
      EXPECT_EQ(kUnknown, name) << index;
      EXPECT_EQ(0, cat.GetOldDeviceNumberBase(index)) << index;
      EXPECT_EQ(0, cat.GetOldPanelKind(index)) << index;
      continue;
    }
    ++known;
    EXPECT_TRUE(index >= 1 && index <= 201) << index;
    EXPECT_EQ(2000, cat.GetOldDeviceNumberBase(index)) << index;
    const int kind = cat.GetOldPanelKind(index);
    EXPECT_TRUE(kind >= 1 && kind <= 3) << index;
    ++indicesPerKind[kind];
    EXPECT_LE(name.size(), 11u) << index;
    EXPECT_TRUE(EndsWith(name, L"(o)")) << index;
  }
  EXPECT_EQ(39, known);
  EXPECT_EQ((std::map<int, int>{{1, 16}, {2, 13}, {3, 10}}), indicesPerKind);
}

TEST(Catalogue, OldIndexEdgeCases) {
  struct Case {
    int index;
    bool known;
    int kind;
  };
  const Case cases[] = {
      {1, true, 3},
      {148, true, 1},
      {201, true, 2},
      {0, false, 0},
      {4, false, 0},
      {200, false, 0},
      {202, false, 0},
      {149, false, 0},
      {187, true, 2},
      {-1, false, 0},
      {INT_MIN, false, 0},
      {INT_MAX, false, 0},
      // 256 + 1 must not wrap onto index 1.
      {257, false, 0},
  };
  const CDeviceNumDetection cat;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index);
    EXPECT_EQ(c.known, cat.IsKnownOldModel(c.index));
    EXPECT_EQ(c.kind, cat.GetOldPanelKind(c.index));
    EXPECT_EQ(c.known ? 2000 : 0, cat.GetOldDeviceNumberBase(c.index));
    EXPECT_EQ(c.known, EndsWith(cat.GetOldModelName(c.index), L"(o)"));
  }
}

}  // namespace
