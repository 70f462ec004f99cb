// The Graph page's seven colours and what its save writes into
// "Config\GraphSetup.ini": only the entries the user changed, the PV and SV
// colours into each section that draws them, and the range into the three
// temperature graphs.
#pragma once
#include <cstdint>
#include <string>

#include "ini/ini.h"

namespace core {

enum GraphColorEntry {
  kColorSv,
  kColorPv,
  kColorHeating,
  kColorRpm,
  kColorBackground,
  kColorGrid,
  kColorSelected,
  kGraphColorCount
};

struct GraphColorButton {
  int id;               // 1910 .. 1916
  const wchar_t* text;  // the button's window text
  const wchar_t* section;
  const wchar_t* key;
  uint32_t defaultColor;  // COLORREF 0x00BBGGRR
};
extern const GraphColorButton kGraphColorButtons[kGraphColorCount];

class GraphColors {
public:
  // Each entry through ParseRgbString (a missing key reads black).
  void Load(const IIniStore& ini);
  uint32_t Color(int entry) const { return m_color[entry]; }
  bool Changed(int entry) const { return m_changed[entry]; }

  // The button's colour was chosen; automatic means its "Default" entry.
  // True when the page becomes modified.
  bool Choose(int entry, uint32_t color, bool automatic);

private:
  friend bool SaveGraphOptions(const GraphColors&, bool, int, bool, int, IIniStore&, bool*);
  uint32_t m_color[kGraphColorCount] = {};
  bool m_changed[kGraphColorCount] = {};
};

// "r,g,b" of a COLORREF.
std::wstring RgbText(uint32_t color);

// Writes every changed colour and bound. True when anything was written
// (the open device windows must then read the file again); *ok false when a
// write failed.
bool SaveGraphOptions(const GraphColors& colors, bool minChanged, int min, bool maxChanged, int max, IIniStore& ini,
                      bool* ok);

}  // namespace core
