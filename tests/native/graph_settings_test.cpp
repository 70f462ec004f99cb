// "GraphSetup.ini": the default file, how a graph window reads it, when it
// is written again, the fixed ranges, colours and the kept number ranges.
#include "graph/graph_settings.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "ini/ini.h"

namespace {

using core::GraphKind;
using core::GraphSettings;

// The default file, written out by hand from the settings tables.
const wchar_t kExpectedDefaultFile[] =
    L"[GENERAL]\n"
    L"BACKGROUND_COLOR=115,123,145\n"
    L"GRAPH_BACKGROUND_COLOR=30,30,30\n"
    L"BACKGROUND_LINE_COLOR=200,200,200\n"
    L"AXIS_LINE_COLOR=255,255,255\n"
    L"FONT_COLOR=255,255,255\n"
    L"GRAPH_FONT=Microsoft Sans Serif\n"
    L"BACKGROUND_COLOR_FULL_SCREEN=255,255,255\n"
    L"BACKGROUND_LINE_COLOR_FULL_SCREEN=150,150,150\n"
    L"FONT_COLOR_FULL_SCREEN=0,0,0\n"
    L"SELECTED_LINE_COLOR=255,255,0\n"
    L"[PSV]\n"
    L"LINE_COLOR_1=0,255,0\nLINE_COLOR_2=255,50,50\nLINE_THICKNESS=2\nY_MAX_VALUE=150\nY_MIN_VALUE=-20\n"
    L"Y_NAME=Temp.\nY_SPLIT_COUNT=10\nMOVE_Y_DATA=1\nSHOW_SLIDER=1\n"
    L"[RPM_PSV]\n"
    L"LINE_COLOR_1=0,255,0\nLINE_COLOR_2=255,50,50\nLINE_THICKNESS=2\nY_MAX_VALUE=3000\nY_MIN_VALUE=0\n"
    L"Y_NAME=RPM\nY_SPLIT_COUNT=10\nMOVE_Y_DATA=1\nSHOW_SLIDER=1\n"
    L"[PV]\n"
    L"LINE_COLOR_1=0,255,0\nLINE_THICKNESS=2\nY_MAX_VALUE=150\nY_MIN_VALUE=-20\n"
    L"Y_NAME=Temp.\nY_SPLIT_COUNT=10\nMOVE_Y_DATA=1\nSHOW_SLIDER=1\n"
    L"[SV]\n"
    L"LINE_COLOR_1=255,50,50\nLINE_THICKNESS=2\nY_MAX_VALUE=150\nY_MIN_VALUE=-20\n"
    L"Y_NAME=Temp.\nY_SPLIT_COUNT=10\nMOVE_Y_DATA=1\nSHOW_SLIDER=1\n"
    L"[HEATING]\n"
    L"LINE_COLOR_1=255,128,0\nLINE_THICKNESS=2\nY_MAX_VALUE=100\nY_MIN_VALUE=0\n"
    L"Y_NAME=HEATING\nY_SPLIT_COUNT=5\nMOVE_Y_DATA=0\nSHOW_SLIDER=0\n"
    L"[RPM]\n"
    L"LINE_COLOR_1=255,128,0\nLINE_THICKNESS=2\nY_MAX_VALUE=300\nY_MIN_VALUE=0\n"
    L"Y_NAME=RPM\nY_SPLIT_COUNT=5\nMOVE_Y_DATA=0\nSHOW_SLIDER=0\n"
    L"[TORQUE]\n"
    L"LINE_COLOR_1=255,128,0\nLINE_THICKNESS=2\nY_MAX_VALUE=60\nY_MIN_VALUE=-10\n"
    L"Y_NAME=TORQUE\nY_SPLIT_COUNT=5\nMOVE_Y_DATA=0\nSHOW_SLIDER=0\n"
    L"[POWER]\n"
    L"LINE_COLOR_1=255,128,0\nLINE_THICKNESS=2\nY_MAX_VALUE=100\nY_MIN_VALUE=0\n"
    L"Y_NAME=POWER\nY_SPLIT_COUNT=5\nMOVE_Y_DATA=0\nSHOW_SLIDER=0\n";

using Section = std::pair<std::wstring, std::vector<std::wstring>>;

// The sections of a text in file order, each with its lines.
std::vector<Section> Sections(const std::wstring& text) {
  std::vector<Section> out;
  const IniDocument doc(text);
  for (const std::wstring& line : doc.Lines()) {
    if (!line.empty() && line[0] == L'[') {
      out.push_back({line, {}});
    } else if (!out.empty()) {
      out.back().second.push_back(line);
    }
  }
  return out;
}

void ExpectSameSections(const std::wstring& actual, const std::wstring& expected) {
  const std::vector<Section> a = Sections(actual);
  const std::vector<Section> e = Sections(expected);
  ASSERT_EQ(a.size(), e.size());
  for (size_t i = 0; i < e.size(); ++i) {
    SCOPED_TRACE(e[i].first);
    EXPECT_EQ(a[i].first, e[i].first);
    EXPECT_EQ(a[i].second, e[i].second);
  }
}

// The default file with one line replaced.
std::wstring DefaultWith(const std::wstring& from, const std::wstring& to) {
  std::wstring text = kExpectedDefaultFile;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::wstring::npos) << "no line " << std::string(from.begin(), from.end());
  if (at != std::wstring::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

TEST(GraphSettings, DefaultFileIsWrittenWholeInTableOrder) {
  MemoryIniStore ini;
  ASSERT_TRUE(core::WriteDefaultSetup(ini));
  ExpectSameSections(ini.ToText(), kExpectedDefaultFile);
  EXPECT_EQ(ini.Document().Lines().size(), 76u + 9u);  // 76 settings, 9 headers
  EXPECT_EQ(core::DefaultSetupText(), ini.ToText());

  // Written again over a complete file with edited values and a foreign
  // key: every default value comes back in place, the foreign key stays.
  MemoryIniStore edited(DefaultWith(L"Y_MAX_VALUE=150", L"Y_MAX_VALUE=99\nMY_KEY=7"));
  ASSERT_TRUE(core::WriteDefaultSetup(edited));
  ExpectSameSections(edited.ToText(), DefaultWith(L"Y_MAX_VALUE=150", L"Y_MAX_VALUE=150\nMY_KEY=7"));
}

TEST(GraphSettings, MissingFileIsWrittenThenRead) {
  MemoryIniStore ini;
  GraphSettings s = core::InitialGraphSettings(GraphKind::PSV);
  ASSERT_TRUE(core::LoadSetupForNewWindow(ini, false, GraphKind::PSV, s));
  ExpectSameSections(ini.ToText(), kExpectedDefaultFile);

  EXPECT_EQ(s.BACKGROUND_COLOR, Rgb(115, 123, 145));
  EXPECT_EQ(s.GRAPH_BACKGROUND_COLOR, Rgb(30, 30, 30));
  EXPECT_EQ(s.BACKGROUND_LINE_COLOR, Rgb(200, 200, 200));
  EXPECT_EQ(s.AXIS_LINE_COLOR, Rgb(255, 255, 255));
  EXPECT_EQ(s.FONT_COLOR, Rgb(255, 255, 255));
  EXPECT_EQ(s.GRAPH_FONT, L"Microsoft Sans Serif");
  EXPECT_EQ(s.BACKGROUND_COLOR_FULL_SCREEN, Rgb(255, 255, 255));
  EXPECT_EQ(s.BACKGROUND_LINE_COLOR_FULL_SCREEN, Rgb(150, 150, 150));
  EXPECT_EQ(s.FONT_COLOR_FULL_SCREEN, Rgb(0, 0, 0));
  EXPECT_EQ(s.SELECTED_LINE_COLOR, Rgb(255, 255, 0));
  EXPECT_EQ(s.LINE_COLOR_1, Rgb(0, 255, 0));
  EXPECT_EQ(s.LINE_COLOR_2, Rgb(255, 50, 50));
  EXPECT_EQ(s.LineName[0], L"PV");
  EXPECT_EQ(s.LineName[1], L"SV");
  EXPECT_EQ(s.Y_NAME, L"Temp.");
  EXPECT_EQ(s.Y_SPLIT_COUNT, 10);
  EXPECT_EQ(s.LINE_THICKNESS, 2);
  EXPECT_EQ(s.MOVE_Y_DATA, 1);
  EXPECT_EQ(s.SHOW_SLIDER, 1);
  EXPECT_EQ(s.ScreenYMax, 150.0);
  EXPECT_EQ(s.ScreenYMin, -20.0);
  EXPECT_EQ(s.PageYMax, 150.0);
  EXPECT_EQ(s.PageYMin, -20.0);
}

TEST(GraphSettings, SectionFieldsPerKind) {
  struct Case {
    GraphKind kind;
    const wchar_t* name1;
    const wchar_t* name2;
    uint32_t colour1;
    double yMax, yMin;
    uint16_t split;
    int32_t move, slider;
  } cases[] = {
      {GraphKind::PSV, L"PV", L"SV", Rgb(0, 255, 0), 150, -20, 10, 1, 1},
      {GraphKind::RPM_PSV, L"PV", L"SV", Rgb(0, 255, 0), 2000, 0, 10, 1, 1},
      {GraphKind::PV, L"PV", L"", Rgb(0, 255, 0), 150, -20, 10, 1, 1},
      {GraphKind::SV, L"SV", L"", Rgb(255, 50, 50), 150, -20, 10, 1, 1},
      {GraphKind::HEATING, L"HEATING", L"", Rgb(255, 128, 0), 100, 0, 5, 0, 0},
      {GraphKind::RPM, L"RPM", L"", Rgb(255, 128, 0), 300, 0, 5, 0, 0},
      {GraphKind::TORQUE, L"TORQUE", L"", Rgb(255, 128, 0), 60, -10, 5, 0, 0},
      {GraphKind::POWER, L"POWER", L"", Rgb(255, 128, 0), 100, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(core::GraphSectionName(c.kind));
    MemoryIniStore ini(kExpectedDefaultFile);
    GraphSettings s = core::InitialGraphSettings(c.kind);
    ASSERT_TRUE(core::LoadSetupForNewWindow(ini, true, c.kind, s));
    EXPECT_EQ(s.LineName[0], c.name1);
    EXPECT_EQ(s.LineName[1], c.name2);  // one-series kinds read no second colour
    EXPECT_EQ(s.LINE_COLOR_1, c.colour1);
    EXPECT_EQ(s.ScreenYMax, c.yMax);
    EXPECT_EQ(s.ScreenYMin, c.yMin);
    EXPECT_EQ(s.Y_SPLIT_COUNT, c.split);
    EXPECT_EQ(s.MOVE_Y_DATA, c.move);
    EXPECT_EQ(s.SHOW_SLIDER, c.slider);
  }
}

TEST(GraphSettings, MissingOrEmptyKeyRewritesTheWholeFile) {
  // An empty font, a missing key of the kind's section, and a key left
  // without '=' all make a new window restore every default, including
  // the range and colours chosen on the Graph page.
  const std::pair<const wchar_t*, const wchar_t*> edits[] = {
      {L"GRAPH_FONT=Microsoft Sans Serif", L"GRAPH_FONT="},
      {L"SHOW_SLIDER=1\n[RPM_PSV]", L"[RPM_PSV]"},
      {L"SELECTED_LINE_COLOR=255,255,0", L"SELECTED_LINE_COLOR"},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(std::wstring(e.second));
    std::wstring text = DefaultWith(e.first, e.second);
    text = text.substr(0, text.find(L"Y_MIN_VALUE=-20")) + L"Y_MIN_VALUE=5" +
           text.substr(text.find(L"Y_MIN_VALUE=-20") + 15);  // PSV range from the Graph page
    MemoryIniStore ini(text);
    GraphSettings s = core::InitialGraphSettings(GraphKind::PSV);
    EXPECT_TRUE(core::LoadSetupForNewWindow(ini, true, GraphKind::PSV, s));
    ExpectSameSections(ini.ToText(), kExpectedDefaultFile);
    EXPECT_EQ(s.GRAPH_FONT, L"Microsoft Sans Serif");
    EXPECT_EQ(s.ScreenYMin, -20.0);
    EXPECT_EQ(s.SELECTED_LINE_COLOR, Rgb(255, 255, 0));
  }

  // Keys the Graph page saved before any window made the file are replaced
  // by the defaults.
  MemoryIniStore pageOnly(L"[GENERAL]\nGRAPH_BACKGROUND_COLOR=1,2,3\n[PSV]\nY_MAX_VALUE=250\n");
  GraphSettings s = core::InitialGraphSettings(GraphKind::PSV);
  EXPECT_TRUE(core::LoadSetupForNewWindow(pageOnly, true, GraphKind::PSV, s));
  EXPECT_EQ(s.GRAPH_BACKGROUND_COLOR, Rgb(30, 30, 30));
  EXPECT_EQ(s.ScreenYMax, 150.0);
}

TEST(GraphSettings, ReloadStopsAtTheFirstEmptyKeyAndWritesNothing) {
  // Y_NAME empty: colours and range are taken, the rest keeps its values.
  std::wstring text = DefaultWith(L"Y_NAME=Temp.\nY_SPLIT_COUNT=10\nMOVE_Y_DATA=1\nSHOW_SLIDER=1\n[RPM_PSV]",
                                  L"Y_NAME=\nY_SPLIT_COUNT=10\nMOVE_Y_DATA=1\nSHOW_SLIDER=1\n[RPM_PSV]");
  text.replace(text.find(L"LINE_COLOR_1=0,255,0"), 20, L"LINE_COLOR_1=1,1,1");  // first: [PSV]
  text.replace(text.find(L"Y_MAX_VALUE=150"), 15, L"Y_MAX_VALUE=140");
  MemoryIniStore ini(text);
  const std::wstring before = ini.ToText();

  GraphSettings s = core::InitialGraphSettings(GraphKind::PSV);
  s.Y_NAME = L"old";
  s.Y_SPLIT_COUNT = 3;
  s.MOVE_Y_DATA = 9;
  EXPECT_FALSE(core::LoadSetup(ini, true, GraphKind::PSV, s));
  EXPECT_EQ(ini.ToText(), before);
  EXPECT_EQ(s.LINE_COLOR_1, Rgb(1, 1, 1));
  EXPECT_EQ(s.ScreenYMax, 140.0);
  EXPECT_EQ(s.PageYMin, -20.0);
  EXPECT_EQ(s.Y_NAME, L"old");
  EXPECT_EQ(s.Y_SPLIT_COUNT, 3);
  EXPECT_EQ(s.MOVE_Y_DATA, 9);
}

TEST(GraphSettings, NewWindowsWriteTheirFixedRangeFirst) {
  // Every section's range edited to 1 / 2: the four fixed kinds put theirs
  // back before reading, the others keep the edit; no other section moves.
  std::wstring edited = kExpectedDefaultFile;
  for (const wchar_t* from :
       {L"Y_MAX_VALUE=150", L"Y_MAX_VALUE=3000", L"Y_MAX_VALUE=300", L"Y_MAX_VALUE=60", L"Y_MAX_VALUE=100"}) {
    for (size_t at; (at = edited.find(std::wstring(from) + L"\n")) != std::wstring::npos;) {
      edited.replace(at, wcslen(from), L"Y_MAX_VALUE=1");
    }
  }
  for (const wchar_t* from : {L"Y_MIN_VALUE=-20", L"Y_MIN_VALUE=0", L"Y_MIN_VALUE=-10"}) {
    for (size_t at; (at = edited.find(std::wstring(from) + L"\n")) != std::wstring::npos;) {
      edited.replace(at, wcslen(from), L"Y_MIN_VALUE=2");
    }
  }
  struct Case {
    GraphKind kind;
    double yMax, yMin;
  } cases[] = {
      {GraphKind::PSV, 1, 2},       {GraphKind::RPM_PSV, 2000, 0}, {GraphKind::PV, 1, 2},
      {GraphKind::SV, 1, 2},        {GraphKind::HEATING, 1, 2},    {GraphKind::RPM, 300, 0},
      {GraphKind::TORQUE, 60, -10}, {GraphKind::POWER, 100, 0},
  };
  for (const Case& c : cases) {
    const wchar_t* section = core::GraphSectionName(c.kind);
    SCOPED_TRACE(section);
    MemoryIniStore ini(edited);
    GraphSettings s = core::InitialGraphSettings(c.kind);
    ASSERT_TRUE(core::LoadSetupForNewWindow(ini, true, c.kind, s));
    EXPECT_EQ(s.ScreenYMax, c.yMax);
    EXPECT_EQ(s.ScreenYMin, c.yMin);
    for (const wchar_t* other : {L"PSV", L"RPM_PSV", L"PV", L"SV", L"HEATING", L"RPM", L"TORQUE", L"POWER"}) {
      if (std::wstring(other) != section) {
        EXPECT_EQ(ini.Read(other, L"Y_MAX_VALUE"), L"1") << std::string(other, other + wcslen(other));
      }
    }
  }
}

TEST(GraphSettings, FirstRpmPsvWindowWithoutFileReadsTheDefaultRange) {
  // Its range write makes a file without [GENERAL]; the failed reading
  // writes all defaults (3000) and reads them. Later windows read 2000.
  MemoryIniStore ini;
  GraphSettings first = core::InitialGraphSettings(GraphKind::RPM_PSV);
  EXPECT_TRUE(core::LoadSetupForNewWindow(ini, false, GraphKind::RPM_PSV, first));
  EXPECT_EQ(first.ScreenYMax, 3000.0);
  EXPECT_EQ(first.BACKGROUND_COLOR, Rgb(115, 123, 145));

  GraphSettings second = core::InitialGraphSettings(GraphKind::RPM_PSV);
  EXPECT_TRUE(core::LoadSetupForNewWindow(ini, true, GraphKind::RPM_PSV, second));
  EXPECT_EQ(second.ScreenYMax, 2000.0);
  EXPECT_EQ(second.PageYMax, 2000.0);
}

TEST(GraphSettings, ParseRgbString) {
  struct Case {
    const wchar_t* text;
    uint32_t colour;
  } cases[] = {
      {L"115,123,145", Rgb(115, 123, 145)},
      {L"255,50", Rgb(255, 50, 0)},
      {L"300,0,0", Rgb(44, 0, 0)},
      {L"256,-1,511", Rgb(0, 255, 255)},
      {L"1,2,3,4", Rgb(1, 2, 3)},
      {L"", 0},
      {L",,", 0},
      {L"x,y,z", 0},
      {L" 7, 8 ,9", Rgb(7, 8, 9)},
      {L"12abc,34", Rgb(12, 34, 0)},
      {L"99999999999,0,0", Rgb(255, 0, 0)},  // whole number clamped to INT_MAX, low byte 0xFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::ParseRgbString(c.text), c.colour) << "case " << (&c - cases);
  }
}

TEST(GraphSettings, NumbersAreKeptInsideWhatTheDrawingUses) {
  struct Case {
    const wchar_t* split;
    const wchar_t* thickness;
    uint16_t splitKept, thicknessKept;
  } cases[] = {
      {L"0", L"0", 1, 1},     {L"11", L"11", 10, 10},       {L"-3", L"-3", 1, 1}, {L"99999999999", L"65538", 10, 10},
      {L"abc", L"x", 1, 1},   {L"65546", L"65537", 10, 10}, {L"5", L"4", 5, 4},   {L"1", L"1", 1, 1},
      {L"10", L"10", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    std::wstring text =
        DefaultWith(L"Y_SPLIT_COUNT=5\nMOVE_Y_DATA=0\nSHOW_SLIDER=0\n[RPM]",
                    std::wstring(L"Y_SPLIT_COUNT=") + c.split + L"\nMOVE_Y_DATA=0\nSHOW_SLIDER=0\n[RPM]");
    const size_t heating = text.find(L"[HEATING]");
    const size_t at = text.find(L"LINE_THICKNESS=2", heating);
    text.replace(at, 16, std::wstring(L"LINE_THICKNESS=") + c.thickness);
    MemoryIniStore ini(text);
    GraphSettings s = core::InitialGraphSettings(GraphKind::HEATING);
    ASSERT_TRUE(core::LoadSetup(ini, true, GraphKind::HEATING, s));
    EXPECT_EQ(s.Y_SPLIT_COUNT, c.splitKept);
    EXPECT_EQ(s.LINE_THICKNESS, c.thicknessKept);
  }
}

TEST(GraphSettings, LongFontNameIsReadCutAndCutAgainForTheFont) {
  const std::wstring longName(300, L'F');
  MemoryIniStore ini(DefaultWith(L"GRAPH_FONT=Microsoft Sans Serif", L"GRAPH_FONT=" + longName));
  GraphSettings s = core::InitialGraphSettings(GraphKind::PSV);
  ASSERT_TRUE(core::LoadSetup(ini, true, GraphKind::PSV, s));
  EXPECT_EQ(s.GRAPH_FONT, std::wstring(259, L'F'));
  EXPECT_EQ(core::GraphFontFace(s), std::wstring(31, L'F'));
}

TEST(GraphSettings, ConfiguredRangeCountsMissingKeysAsZero) {
  MemoryIniStore ini(L"[TORQUE]\nY_MAX_VALUE=60\n");
  double yMax = 1.0, yMin = 1.0;
  core::ReadConfiguredYRange(ini, GraphKind::TORQUE, yMax, yMin);
  EXPECT_EQ(yMax, 60.0);
  EXPECT_EQ(yMin, 0.0);
  EXPECT_STREQ(core::GraphSectionName(static_cast<GraphKind>(99)), L"PSV");
}

}  // namespace
