#include "graph/graph_settings.h"

#include <algorithm>

namespace core {

const wchar_t kGraphSetupRelativePath[] = L"Config\\GraphSetup.ini";
const wchar_t kGraphGeneralSection[] = L"GENERAL";

namespace {

struct KeyDefault {
  const wchar_t* key;
  const wchar_t* value;
};

// [GENERAL] in the order the default file lists it.
const KeyDefault kGeneralDefaults[] = {
    {L"BACKGROUND_COLOR", L"115,123,145"},
    {L"GRAPH_BACKGROUND_COLOR", L"30,30,30"},
    {L"BACKGROUND_LINE_COLOR", L"200,200,200"},
    {L"AXIS_LINE_COLOR", L"255,255,255"},
    {L"FONT_COLOR", L"255,255,255"},
    {L"GRAPH_FONT", L"Microsoft Sans Serif"},
    {L"BACKGROUND_COLOR_FULL_SCREEN", L"255,255,255"},
    {L"BACKGROUND_LINE_COLOR_FULL_SCREEN", L"150,150,150"},
    {L"FONT_COLOR_FULL_SCREEN", L"0,0,0"},
    {L"SELECTED_LINE_COLOR", L"255,255,0"},
};

// One graph section's defaults; lineColor2 is null where the section has
// no second series.
struct SectionDefaults {
  const wchar_t* section;
  const wchar_t* lineColor1;
  const wchar_t* lineColor2;
  const wchar_t* lineThickness;
  const wchar_t* yMax;
  const wchar_t* yMin;
  const wchar_t* yName;
  const wchar_t* splitCount;
  const wchar_t* moveYData;
  const wchar_t* showSlider;
  const wchar_t* lineName1;
};

// Indexed by GraphKind.
const SectionDefaults kSectionDefaults[kGraphKindCount] = {
    {L"PSV", L"0,255,0", L"255,50,50", L"2", L"150", L"-20", L"Temp.", L"10", L"1", L"1", L"PV"},
    {L"RPM_PSV", L"0,255,0", L"255,50,50", L"2", L"3000", L"0", L"RPM", L"10", L"1", L"1", L"PV"},
    {L"PV", L"0,255,0", nullptr, L"2", L"150", L"-20", L"Temp.", L"10", L"1", L"1", L"PV"},
    {L"SV", L"255,50,50", nullptr, L"2", L"150", L"-20", L"Temp.", L"10", L"1", L"1", L"SV"},
    {L"HEATING", L"255,128,0", nullptr, L"2", L"100", L"0", L"HEATING", L"5", L"0", L"0", L"HEATING"},
    {L"RPM", L"255,128,0", nullptr, L"2", L"300", L"0", L"RPM", L"5", L"0", L"0", L"RPM"},
    {L"TORQUE", L"255,128,0", nullptr, L"2", L"60", L"-10", L"TORQUE", L"5", L"0", L"0", L"TORQUE"},
    {L"POWER", L"255,128,0", nullptr, L"2", L"100", L"0", L"POWER", L"5", L"0", L"0", L"POWER"},
};

const wchar_t kLineColor1[] = L"LINE_COLOR_1";
const wchar_t kLineColor2[] = L"LINE_COLOR_2";
const wchar_t kLineThickness[] = L"LINE_THICKNESS";
const wchar_t kYMax[] = L"Y_MAX_VALUE";
const wchar_t kYMin[] = L"Y_MIN_VALUE";
const wchar_t kYName[] = L"Y_NAME";
const wchar_t kSplitCount[] = L"Y_SPLIT_COUNT";
const wchar_t kMoveYData[] = L"MOVE_Y_DATA";
const wchar_t kShowSlider[] = L"SHOW_SLIDER";

const SectionDefaults& DefaultsOf(GraphKind kind) {
  const uint16_t i = static_cast<uint16_t>(kind);
  return kSectionDefaults[i < kGraphKindCount ? i : 0];
}

uint16_t ClampToU16(int v, int lo, int hi) { return static_cast<uint16_t>(std::min(std::max(v, lo), hi)); }

uint16_t SplitCountFrom(int v) { return ClampToU16(v, kGraphMinSplitCount, kGraphMaxSplitCount); }
uint16_t ThicknessFrom(int v) { return ClampToU16(v, kGraphMinLineThickness, kGraphMaxLineThickness); }

// Reads one key; false (and nothing stored) when its text is empty, which
// ends a LoadSetup pass.
class Reader {
public:
  Reader(const IIniStore& ini, const wchar_t* section) : m_ini(ini), m_section(section) {}

  bool Text(const wchar_t* key, std::wstring& out) const {
    std::wstring v = m_ini.Read(m_section, key);
    if (v.empty()) {
      return false;
    }
    out = std::move(v);
    return true;
  }
  bool Colour(const wchar_t* key, uint32_t& out) const {
    std::wstring v;
    if (!Text(key, v)) {
      return false;
    }
    out = ParseRgbString(v);
    return true;
  }
  bool Number(const wchar_t* key, int& out) const {
    std::wstring v;
    if (!Text(key, v)) {
      return false;
    }
    out = IniToInt(v);
    return true;
  }

private:
  const IIniStore& m_ini;
  const wchar_t* m_section;
};

bool ReadGeneral(const IIniStore& ini, GraphSettings& s) {
  const Reader r(ini, kGraphGeneralSection);
  // The reading order differs from the writing order; it decides which
  // fields a reload keeps when a key is empty.
  return r.Colour(L"BACKGROUND_COLOR", s.BACKGROUND_COLOR) &&
         r.Colour(L"GRAPH_BACKGROUND_COLOR", s.GRAPH_BACKGROUND_COLOR) &&
         r.Colour(L"BACKGROUND_COLOR_FULL_SCREEN", s.BACKGROUND_COLOR_FULL_SCREEN) &&
         r.Colour(L"BACKGROUND_LINE_COLOR", s.BACKGROUND_LINE_COLOR) &&
         r.Colour(L"BACKGROUND_LINE_COLOR_FULL_SCREEN", s.BACKGROUND_LINE_COLOR_FULL_SCREEN) &&
         r.Colour(L"AXIS_LINE_COLOR", s.AXIS_LINE_COLOR) && r.Colour(L"FONT_COLOR", s.FONT_COLOR) &&
         r.Colour(L"FONT_COLOR_FULL_SCREEN", s.FONT_COLOR_FULL_SCREEN) &&
         r.Colour(L"SELECTED_LINE_COLOR", s.SELECTED_LINE_COLOR) && r.Text(L"GRAPH_FONT", s.GRAPH_FONT);
}

bool ReadSection(const IIniStore& ini, GraphKind kind, GraphSettings& s) {
  const SectionDefaults& d = DefaultsOf(kind);
  const Reader r(ini, d.section);
  if (!r.Colour(kLineColor1, s.LINE_COLOR_1)) {
    return false;
  }
  s.LineName[0] = d.lineName1;
  if (GraphHasSecondSeries(kind)) {
    if (!r.Colour(kLineColor2, s.LINE_COLOR_2)) {
      return false;
    }
    s.LineName[1] = L"SV";
  }
  int n = 0;
  if (!r.Number(kYMax, n)) {
    return false;
  }
  s.ScreenYMax = s.PageYMax = n;
  if (!r.Number(kYMin, n)) {
    return false;
  }
  s.ScreenYMin = s.PageYMin = n;
  if (!r.Text(kYName, s.Y_NAME)) {
    return false;
  }
  if (!r.Number(kSplitCount, n)) {
    return false;
  }
  s.Y_SPLIT_COUNT = SplitCountFrom(n);
  if (!r.Number(kMoveYData, n)) {
    return false;
  }
  s.MOVE_Y_DATA = n;
  if (!r.Number(kShowSlider, n)) {
    return false;
  }
  s.SHOW_SLIDER = n;
  if (!r.Number(kLineThickness, n)) {
    return false;
  }
  s.LINE_THICKNESS = ThicknessFrom(n);
  return true;
}

// The fixed range a new window of the kind writes; false for the kinds
// whose range the user sets.
bool ForcedRange(GraphKind kind, const wchar_t*& yMax, const wchar_t*& yMin) {
  switch (kind) {
    case GraphKind::RPM_PSV:
      yMax = L"2000";
      yMin = L"0";
      return true;
    case GraphKind::RPM:
      yMax = L"300";
      yMin = L"0";
      return true;
    case GraphKind::TORQUE:
      yMax = L"60";
      yMin = L"-10";
      return true;
    case GraphKind::POWER:
      yMax = L"100";
      yMin = L"0";
      return true;
    default: return false;
  }
}

}  // namespace

const wchar_t* GraphSectionName(GraphKind kind) { return DefaultsOf(kind).section; }

bool GraphHasSecondSeries(GraphKind kind) { return kind == GraphKind::PSV || kind == GraphKind::RPM_PSV; }

GraphSettings InitialGraphSettings(GraphKind kind) {
  GraphSettings s;
  s.BACKGROUND_COLOR = ParseRgbString(kGeneralDefaults[0].value);
  s.GRAPH_BACKGROUND_COLOR = ParseRgbString(kGeneralDefaults[1].value);
  s.BACKGROUND_LINE_COLOR = ParseRgbString(kGeneralDefaults[2].value);
  s.AXIS_LINE_COLOR = ParseRgbString(kGeneralDefaults[3].value);
  s.FONT_COLOR = ParseRgbString(kGeneralDefaults[4].value);
  s.GRAPH_FONT = kGeneralDefaults[5].value;
  s.BACKGROUND_COLOR_FULL_SCREEN = ParseRgbString(kGeneralDefaults[6].value);
  s.BACKGROUND_LINE_COLOR_FULL_SCREEN = ParseRgbString(kGeneralDefaults[7].value);
  s.FONT_COLOR_FULL_SCREEN = ParseRgbString(kGeneralDefaults[8].value);
  s.SELECTED_LINE_COLOR = ParseRgbString(kGeneralDefaults[9].value);

  const SectionDefaults& d = DefaultsOf(kind);
  s.LINE_COLOR_1 = ParseRgbString(d.lineColor1);
  s.LINE_COLOR_2 = d.lineColor2 != nullptr ? ParseRgbString(d.lineColor2) : 0;
  s.Y_NAME = d.yName;
  s.Y_SPLIT_COUNT = SplitCountFrom(IniToInt(d.splitCount));
  s.LINE_THICKNESS = ThicknessFrom(IniToInt(d.lineThickness));
  return s;
}

uint32_t ParseRgbString(std::wstring text) {
  uint32_t parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3 && start <= text.size(); ++i) {
    size_t comma = text.find(L',', start);
    if (comma == std::wstring::npos) {
      comma = text.size();
    }
    parts[i] = static_cast<uint32_t>(IniToInt(text.substr(start, comma - start))) & 0xFFu;
    start = comma + 1;  // past the end when there was no comma: later parts stay 0
  }
  return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}

std::wstring GraphFontFace(const GraphSettings& s) { return s.GRAPH_FONT.substr(0, kGraphFontFaceMaxChars); }

bool WriteDefaultSetup(IIniStore& ini) {
  bool ok = true;
  for (const KeyDefault& g : kGeneralDefaults) {
    ok = ini.Write(kGraphGeneralSection, g.key, g.value) && ok;
  }
  for (const SectionDefaults& d : kSectionDefaults) {
    ok = ini.Write(d.section, kLineColor1, d.lineColor1) && ok;
    if (d.lineColor2 != nullptr) {
      ok = ini.Write(d.section, kLineColor2, d.lineColor2) && ok;
    }
    ok = ini.Write(d.section, kLineThickness, d.lineThickness) && ok;
    ok = ini.Write(d.section, kYMax, d.yMax) && ok;
    ok = ini.Write(d.section, kYMin, d.yMin) && ok;
    ok = ini.Write(d.section, kYName, d.yName) && ok;
    ok = ini.Write(d.section, kSplitCount, d.splitCount) && ok;
    ok = ini.Write(d.section, kMoveYData, d.moveYData) && ok;
    ok = ini.Write(d.section, kShowSlider, d.showSlider) && ok;
  }
  return ok;
}

std::wstring DefaultSetupText() {
  MemoryIniStore ini;
  WriteDefaultSetup(ini);
  return ini.ToText();
}

bool LoadSetup(IIniStore& ini, bool fileExists, GraphKind kind, GraphSettings& s) {
  if (!fileExists) {
    WriteDefaultSetup(ini);
  }
  return ReadGeneral(ini, s) && ReadSection(ini, kind, s);
}

bool LoadSetupForNewWindow(IIniStore& ini, bool fileExisted, GraphKind kind, GraphSettings& s) {
  const wchar_t* yMax = nullptr;
  const wchar_t* yMin = nullptr;
  bool exists = fileExisted;
  if (ForcedRange(kind, yMax, yMin)) {
    const wchar_t* section = GraphSectionName(kind);
    const bool wroteMax = ini.Write(section, kYMax, yMax);
    const bool wroteMin = ini.Write(section, kYMin, yMin);
    exists = exists || wroteMax || wroteMin;
  }
  if (LoadSetup(ini, exists, kind, s)) {
    return true;
  }
  WriteDefaultSetup(ini);
  return LoadSetup(ini, true, kind, s);
}

void ReadConfiguredYRange(const IIniStore& ini, GraphKind kind, double& yMax, double& yMin) {
  const wchar_t* section = GraphSectionName(kind);
  yMax = IniToInt(ini.Read(section, kYMax));
  yMin = IniToInt(ini.Read(section, kYMin));
}

}  // namespace core
