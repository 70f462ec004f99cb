#include "options/graph_colors.h"

#include "graph/graph_settings.h"

namespace core {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

}  // namespace

const GraphColorButton kGraphColorButtons[kGraphColorCount] = {
    {1910, L"SV", L"PSV", L"LINE_COLOR_2", Rgb(255, 50, 50)},
    {1911, L"PV", L"PSV", L"LINE_COLOR_1", Rgb(0, 255, 0)},
    {1912, L"Heating", L"HEATING", L"LINE_COLOR_1", Rgb(255, 128, 0)},
    {1913, L"RPM", L"RPM", L"LINE_COLOR_1", Rgb(255, 128, 0)},
    {1914, L"Graph Background", L"GENERAL", L"GRAPH_BACKGROUND_COLOR", Rgb(30, 30, 30)},
    {1915, L"Graph Axis Line", L"GENERAL", L"BACKGROUND_LINE_COLOR", Rgb(200, 200, 200)},
    {1916, L"Select Line(V)", L"GENERAL", L"SELECTED_LINE_COLOR", Rgb(255, 255, 0)},
};

void GraphColors::Load(const IIniStore& ini) {
  for (int i = 0; i < kGraphColorCount; ++i)
    m_color[i] = ParseRgbString(ini.Read(kGraphColorButtons[i].section, kGraphColorButtons[i].key));
}

bool GraphColors::Choose(int entry, uint32_t color, bool automatic) {
  if (entry < 0 || entry >= kGraphColorCount) return false;
  if (automatic) color = kGraphColorButtons[entry].defaultColor;
  if (color == m_color[entry]) return false;
  m_color[entry] = color;
  m_changed[entry] = true;
  return true;
}

std::wstring RgbText(uint32_t color) {
  return std::to_wstring(color & 0xFF) + L"," + std::to_wstring((color >> 8) & 0xFF) + L"," +
         std::to_wstring((color >> 16) & 0xFF);
}

bool SaveGraphOptions(const GraphColors& colors, bool minChanged, int min, bool maxChanged, int max, IIniStore& ini,
                      bool* ok) {
  bool wrote = false;
  bool allOk = true;
  const auto put = [&](const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    allOk = ini.Write(section, key, value) && allOk;
    wrote = true;
  };
  const auto color = [&](int entry, const wchar_t* section, const wchar_t* key) {
    if (colors.m_changed[entry]) put(section, key, RgbText(colors.m_color[entry]));
  };
  color(kColorBackground, L"GENERAL", L"GRAPH_BACKGROUND_COLOR");
  color(kColorGrid, L"GENERAL", L"BACKGROUND_LINE_COLOR");
  color(kColorSelected, L"GENERAL", L"SELECTED_LINE_COLOR");
  color(kColorPv, L"PSV", L"LINE_COLOR_1");
  color(kColorPv, L"PV", L"LINE_COLOR_1");
  color(kColorSv, L"PSV", L"LINE_COLOR_2");
  color(kColorSv, L"SV", L"LINE_COLOR_1");
  color(kColorHeating, L"HEATING", L"LINE_COLOR_1");
  color(kColorRpm, L"RPM", L"LINE_COLOR_1");
  for (const wchar_t* section : {L"PSV", L"PV", L"SV"})
    if (minChanged) put(section, L"Y_MIN_VALUE", std::to_wstring(min));
  for (const wchar_t* section : {L"PSV", L"PV", L"SV"})
    if (maxChanged) put(section, L"Y_MAX_VALUE", std::to_wstring(max));
  if (ok) *ok = allOk;
  return wrote;
}

}  // namespace core
