// "Config\GraphSetup.ini": the look and the value-axis settings of the trend
// graphs, their default file, and how one graph window reads them.
//
// The file has one [GENERAL] section that every graph uses and one section
// per GraphKind. It is written whole from the default table when it is
// missing, and again when a new graph window finds a key missing or empty.
// Graph windows of kinds RPM_PSV, RPM, TORQUE and POWER put their own fixed
// value range into their section each time one is created, so the range of
// those four graphs is not a lasting user setting.
//
// Numbers are read as whole numbers (IniToInt). The two that the drawing
// divides by or sizes with are kept inside what it can use:
//   Y_SPLIT_COUNT   1 .. 10  (grid rows; 0 would divide by zero, more than
//                             10 rows of 10 label steps cannot be labelled)
//   LINE_THICKNESS  1 .. 10  (pen width in pixels; 0 is a 1-pixel pen anyway,
//                             and a wider pen buries the curve it draws)
// Both clamps apply to the number as read, before it is kept as 16 bits,
// so "-3" gives 1 and "70000" gives 10. Y_MAX_VALUE and Y_MIN_VALUE are
// taken as read (any int, in any order); the graph model defines what an
// empty or inverted range draws. MOVE_Y_DATA and SHOW_SLIDER are flags:
// any non-zero value is on.
#pragma once

#include <cstdint>
#include <string>

#include "ini/ini.h"

namespace core {

// The kind of one trend graph: selects its section and what it plots.
enum class GraphKind : uint16_t {
  PSV = 0,
  RPM_PSV = 1,
  PV = 2,
  SV = 3,
  HEATING = 4,
  RPM = 5,
  TORQUE = 6,
  POWER = 7,
};
constexpr uint16_t kGraphKindCount = 8;

// The file below the program folder.
extern const wchar_t kGraphSetupRelativePath[];  // "Config\GraphSetup.ini"
extern const wchar_t kGraphGeneralSection[];     // "GENERAL"

// The section of a kind ("PSV", "RPM_PSV", ...). A value outside the enum
// (a 16-bit kind from elsewhere) is taken as PSV, so no lookup can run past
// the table.
const wchar_t* GraphSectionName(GraphKind kind);

// PSV and RPM_PSV plot two series (PV and SV); the others one.
bool GraphHasSecondSeries(GraphKind kind);

constexpr int kGraphMinSplitCount = 1;
constexpr int kGraphMaxSplitCount = 10;
constexpr int kGraphMinLineThickness = 1;
constexpr int kGraphMaxLineThickness = 10;
constexpr int kGraphSeriesNames = 10;

// A LOGFONT face name holds 31 characters beside its terminator; the font
// text from the file may be up to 259. Cut it with GraphFontFace before it
// goes into a LOGFONT.
constexpr size_t kGraphFontFaceMaxChars = 31;

// What one graph window keeps of the file. Colours are COLORREF values
// (0x00BBGGRR). Field names are the file's key names.
struct GraphSettings {
  std::wstring IniPath;  // full path of the file; set by the window

  // [GENERAL]
  uint32_t BACKGROUND_COLOR = 0;
  uint32_t GRAPH_BACKGROUND_COLOR = 0;
  uint32_t BACKGROUND_LINE_COLOR = 0;
  uint32_t AXIS_LINE_COLOR = 0;
  uint32_t FONT_COLOR = 0;
  std::wstring GRAPH_FONT;
  uint32_t BACKGROUND_COLOR_FULL_SCREEN = 0;
  uint32_t BACKGROUND_LINE_COLOR_FULL_SCREEN = 0;
  uint32_t FONT_COLOR_FULL_SCREEN = 0;
  uint32_t SELECTED_LINE_COLOR = 0;

  // The kind's section.
  uint32_t LINE_COLOR_1 = 0;
  uint32_t LINE_COLOR_2 = 0;
  std::wstring LineName[kGraphSeriesNames];  // [0] LineName1, [1] LineName2
  std::wstring Y_NAME;
  uint16_t Y_SPLIT_COUNT = 10;
  uint16_t LINE_THICKNESS = 2;
  int32_t MOVE_Y_DATA = 0;
  int32_t SHOW_SLIDER = 0;

  // The value axis of the screen and of the print page. Reading the file
  // sets both pairs from Y_MAX_VALUE and Y_MIN_VALUE; zooming, dragging
  // and the view's range command change them later, always both pairs to
  // the same values.
  double ScreenYMax = 0.0;
  double ScreenYMin = 0.0;
  double PageYMax = 0.0;
  double PageYMin = 0.0;

  void SetYRange(double yMax, double yMin) {
    ScreenYMax = PageYMax = yMax;
    ScreenYMin = PageYMin = yMin;
  }
};

// The fields of a window before its first reading: the default table's
// colours, font, Y_NAME, Y_SPLIT_COUNT and LINE_THICKNESS (what the window
// shows when the file can be neither read nor written), MOVE_Y_DATA and
// SHOW_SLIDER 0, both value ranges 0.0, every series name empty.
GraphSettings InitialGraphSettings(GraphKind kind);

// "r,g,b" to a COLORREF. The text is split at commas; the first three parts
// are red, green and blue, each a whole number (IniToInt) cut to its low 8
// bits (256 -> 0, -1 -> 255, 300 -> 44). A missing part is 0, parts after
// the third are ignored, so malformed text still gives a colour: "" is
// black, "255,50" is red 255 green 50 blue 0, "x,y,z" is black.
uint32_t ParseRgbString(std::wstring text);

// The face name to put into a LOGFONT: GRAPH_FONT cut to
// kGraphFontFaceMaxChars.
std::wstring GraphFontFace(const GraphSettings& s);

// Writes the 76 default settings, [GENERAL] first and then the eight graph
// sections in kind order, each key with its own write, so that a file made
// from nothing lists them in exactly that order. Keys already in the file
// get the default value in place; other keys stay. False when a write
// failed (the later ones are still made).
bool WriteDefaultSetup(IIniStore& ini);

// The whole default file as WriteDefaultSetup makes it from nothing.
std::wstring DefaultSetupText();

// Reads [GENERAL] and the kind's section into s. When fileExists is false
// the default file is written first. Keys are read in a fixed order; the
// first one that is missing or empty ends the reading with false: the
// fields read before it keep their new values, it and the later ones keep
// the values they had. True when every key was read. Y_MAX_VALUE and
// Y_MIN_VALUE set both value ranges. Used on reload after the options
// changed (which rewrites nothing when it fails).
bool LoadSetup(IIniStore& ini, bool fileExists, GraphKind kind, GraphSettings& s);

// What a new graph window does with the file: writes its kind's fixed
// range (RPM_PSV 2000/0, RPM 300/0, TORQUE 60/-10, POWER 100/0; the other
// kinds write nothing), reads the file, and when that finds a key missing
// or empty writes the whole default file and reads once more. fileExisted
// tells whether the file was there before this call; a range write that
// succeeds creates it. Returns the result of the last reading.
bool LoadSetupForNewWindow(IIniStore& ini, bool fileExisted, GraphKind kind, GraphSettings& s);

// Y_MAX_VALUE and Y_MIN_VALUE of the kind's section as whole numbers, a
// missing key counting 0: the configured range that the view reset and the
// "Default" zoom go back to.
void ReadConfiguredYRange(const IIniStore& ini, GraphKind kind, double& yMax, double& yMin);

}  // namespace core
