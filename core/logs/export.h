// Text exports of a sample store: one header line, then one line per
// sample, as ANSI bytes a spreadsheet opens. Fields are separated by TAB
// (".xls") or ',' (".csv"); every field, the last included, is followed by
// the separator, and every line ends "\r\n".
//
// All numbers are formatted here, never by the C library's locale-dependent
// printf, so the decimal point is '.' whatever locale the program runs in.
// Temperatures are stored in Celsius and printed in the user's scale.
#pragma once

#include <cstdint>
#include <string>

#include "device/records.h"

namespace core {

// Which columns a family's table has.
enum class ExportColumns {
  kTemperature,  // No., Time, PV, SV, RUN, Heating Rate
  kUm,           // No., Time, PV, SV, RUN(Incu), PV(RPM), SV(RPM), RUN(Shaker)
  kRpmTorque,    // No., Time, PV(RPM), SV(RPM), RUN, Torque
  kRpm,          // No., Time, PV(RPM), SV(RPM), RUN
};

struct ExportLayout {
  ExportColumns columns = ExportColumns::kTemperature;
  // The old generation labels temperatures "PV(C)"; the current one with
  // the two-byte degree sign of the Korean code page.
  bool asciiScaleLetter = false;
  // The run bit: byte offset in the SampleRecord and bit mask. For the UM
  // table this is the incubator's; the shaker's is the second pair.
  uint8_t runByte = 17;
  uint8_t runMask = 0x01;
  uint8_t shakerRunByte = 0;
  uint8_t shakerRunMask = 0;
};

// The layout of a current-generation device by its model code.
ExportLayout ExportLayoutForModel(uint32_t modelCode);
// The one layout of every old-generation device.
ExportLayout OldExportLayout();

struct ExportOptions {
  char separator = ',';
  bool fahrenheit = false;  // the temperature scale setting is not 0
};

// The file dialog's choice: filter index 1 (XLS) gives TAB and ".xls", 2
// (CSV) ',' and ".csv", any other index ',' and no extension to append.
struct ExportFormat {
  char separator;
  const wchar_t* extension;  // empty when nothing is appended
};
ExportFormat ExportFormatForFilter(int filterIndex);

// The header line, "\r\n" included.
std::string ExportHeaderLine(const ExportLayout& layout, const ExportOptions& options);

// Appends the line of sample number `number`, "\r\n" included.
void AppendExportRow(std::string& out, const ExportLayout& layout, const ExportOptions& options, uint32_t number,
                     const SampleRecord& record);

// Celsius x 100 as stored, in the chosen scale (F = C x 1.8 + 32).
double ExportTemperature(int16_t hundredths, bool fahrenheit);

// Appends x with two decimals exactly as printf's "%.2f" in the C locale
// rounds it: the binary value is rounded correctly, exact halves to even.
void AppendFixed2(std::string& out, double x);

}  // namespace core
