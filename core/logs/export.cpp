#include "logs/export.h"

#include <cmath>
#include <cstdio>

#include "bytes/bytes.h"

namespace core {

namespace {

struct CodeRange {
  uint16_t first;
  uint16_t last;
};

template <size_t N>
bool InRanges(uint32_t code, const CodeRange (&ranges)[N]) {
  for (const CodeRange& r : ranges) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
}

const CodeRange kUmCodes[] = {{0x1601, 0x1605}, {0x1611, 0x1614}, {0x1621, 0x1624}};
const CodeRange kUmRpmCodes[] = {{0x2701, 0x2705}};
const CodeRange kPtGroupCodes[] = {{0x1101, 0x1108}, {0x1111, 0x1114}, {0x1121, 0x1128}, {0x1131, 0x1134},
                                   {0x1301, 0x1303}, {0x1311, 0x1313}, {0x1321, 0x1326}, {0x1331, 0x1336}};
const CodeRange kPtSeriesCodes[] = {{0x2101, 0x2108}, {0x2111, 0x2114}, {0x2201, 0x2203}, {0x2211, 0x2214},
                                    {0x2301, 0x2306}, {0x2311, 0x2313}, {0x2321, 0x2329}, {0x2331, 0x2336}};

constexpr uint32_t kTbxTorqueCode = 0xA120;
constexpr uint32_t kTbxCode = 0xA220;

// The degree signs U+2103 and U+2109 in code page 949.
constexpr const char* kCelsiusSign = "\xA1\xC9";
constexpr const char* kFahrenheitSign = "\xA2\xB5";

ExportLayout Layout(ExportColumns columns, uint8_t runByte, uint8_t runMask) {
  ExportLayout l;
  l.columns = columns;
  l.runByte = runByte;
  l.runMask = runMask;
  return l;
}

void AppendUnsigned(std::string& out, uint64_t v, int minDigits = 1) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n < minDigits) digits[n++] = '0';
  while (n > 0) out.push_back(digits[--n]);
}

void AppendSigned(std::string& out, int64_t v) {
  if (v < 0) {
    out.push_back('-');
    AppendUnsigned(out, static_cast<uint64_t>(-(v + 1)) + 1);
  } else {
    AppendUnsigned(out, static_cast<uint64_t>(v));
  }
}

void AppendField(std::string& out, const char* text, char sep) {
  out += text;
  out.push_back(sep);
}

void AppendTemperatureLabel(std::string& out, const char* prefix, const ExportLayout& layout,
                            const ExportOptions& options) {
  out += prefix;
  if (layout.asciiScaleLetter) {
    out.push_back(options.fahrenheit ? 'F' : 'C');
  } else {
    out += options.fahrenheit ? kFahrenheitSign : kCelsiusSign;
  }
  out.push_back(')');
  out.push_back(options.separator);
}

// "20%02d-%02d-%02d %02d:%02d:%02d" of bytes 36..41.
void AppendTime(std::string& out, const SampleRecord& r) {
  out += "20";
  AppendUnsigned(out, r.year, 2);
  out.push_back('-');
  AppendUnsigned(out, r.month, 2);
  out.push_back('-');
  AppendUnsigned(out, r.day, 2);
  out.push_back(' ');
  AppendUnsigned(out, r.hour, 2);
  out.push_back(':');
  AppendUnsigned(out, r.minute, 2);
  out.push_back(':');
  AppendUnsigned(out, r.second, 2);
}

// "%f" of a stored tenth: the exact decimal of v / 10 with six places.
void AppendTenthsSix(std::string& out, int16_t tenths) {
  int v = tenths;
  if (v < 0) {
    out.push_back('-');
    v = -v;
  }
  AppendUnsigned(out, static_cast<uint64_t>(v / 10));
  out.push_back('.');
  out.push_back(static_cast<char>('0' + v % 10));
  out += "00000";
}

bool RunBit(const uint8_t* raw, uint8_t byte, uint8_t mask) {
  return byte < SampleRecord::kSize && (raw[byte] & mask) != 0;
}

const char* RunText(bool on) { return on ? "Run" : "Stop"; }

}  // namespace

ExportLayout ExportLayoutForModel(uint32_t modelCode) {
  if (InRanges(modelCode, kUmCodes)) {
    ExportLayout l = Layout(ExportColumns::kUm, 16, 0x02);
    l.shakerRunByte = 16;
    l.shakerRunMask = 0x04;
    return l;
  }
  if (modelCode == kTbxTorqueCode) return Layout(ExportColumns::kRpmTorque, 28, 0x01);
  if (modelCode == kTbxCode) return Layout(ExportColumns::kRpm, 28, 0x01);
  // These rows carry no torque value (their record keeps none), so their
  // header names the five columns the rows have.
  if (InRanges(modelCode, kUmRpmCodes)) return Layout(ExportColumns::kRpm, 16, 0x04);
  if (InRanges(modelCode, kPtGroupCodes)) return Layout(ExportColumns::kTemperature, 34, 0x04);
  if (InRanges(modelCode, kPtSeriesCodes)) return Layout(ExportColumns::kTemperature, 32, 0x01);
  return Layout(ExportColumns::kTemperature, 17, 0x01);
}

ExportLayout OldExportLayout() {
  ExportLayout l = Layout(ExportColumns::kTemperature, 17, 0x01);
  l.asciiScaleLetter = true;
  return l;
}

ExportFormat ExportFormatForFilter(int filterIndex) {
  switch (filterIndex) {
    case 1: return {'\t', L".xls"};
    case 2: return {',', L".csv"};
    default: return {',', L""};
  }
}

std::string ExportHeaderLine(const ExportLayout& layout, const ExportOptions& options) {
  const char sep = options.separator;
  std::string line;
  AppendField(line, "No.", sep);
  AppendField(line, "Time", sep);
  switch (layout.columns) {
    case ExportColumns::kTemperature:
      AppendTemperatureLabel(line, "PV(", layout, options);
      AppendTemperatureLabel(line, "SV(", layout, options);
      AppendField(line, "RUN", sep);
      AppendField(line, "Heating Rate", sep);
      break;
    case ExportColumns::kUm:
      AppendTemperatureLabel(line, "PV(", layout, options);
      AppendTemperatureLabel(line, "SV(", layout, options);
      AppendField(line, "RUN(Incu)", sep);
      AppendField(line, "PV(RPM)", sep);
      AppendField(line, "SV(RPM)", sep);
      AppendField(line, "RUN(Shaker)", sep);
      break;
    case ExportColumns::kRpmTorque:
    case ExportColumns::kRpm:
      AppendField(line, "PV(RPM)", sep);
      AppendField(line, "SV(RPM)", sep);
      AppendField(line, "RUN", sep);
      if (layout.columns == ExportColumns::kRpmTorque) AppendField(line, "Torque", sep);
      break;
  }
  line += "\r\n";
  return line;
}

void AppendExportRow(std::string& out, const ExportLayout& layout, const ExportOptions& options, uint32_t number,
                     const SampleRecord& record) {
  uint8_t raw[SampleRecord::kSize];
  record.ToBytes(raw);
  const char sep = options.separator;

  AppendUnsigned(out, number);
  out.push_back(sep);
  AppendTime(out, record);
  out.push_back(sep);
  switch (layout.columns) {
    case ExportColumns::kTemperature:
    case ExportColumns::kUm:
      AppendFixed2(out, ExportTemperature(record.presentValue, options.fahrenheit));
      out.push_back(sep);
      AppendFixed2(out, ExportTemperature(record.setValue, options.fahrenheit));
      out.push_back(sep);
      AppendField(out, RunText(RunBit(raw, layout.runByte, layout.runMask)), sep);
      if (layout.columns == ExportColumns::kTemperature) {
        AppendSigned(out, TruncToI32(record.heating / 1.2));
        out.push_back(sep);
      } else {
        AppendSigned(out, static_cast<int16_t>(record.auxValue));
        out.push_back(sep);
        AppendSigned(out, static_cast<int16_t>(GetU16BE(raw + 20)));
        out.push_back(sep);
        AppendField(out, RunText(RunBit(raw, layout.shakerRunByte, layout.shakerRunMask)), sep);
      }
      break;
    case ExportColumns::kRpmTorque:
    case ExportColumns::kRpm:
      AppendSigned(out, record.presentValue);
      out.push_back(sep);
      AppendSigned(out, record.setValue);
      out.push_back(sep);
      AppendField(out, RunText(RunBit(raw, layout.runByte, layout.runMask)), sep);
      if (layout.columns == ExportColumns::kRpmTorque) {
        AppendTenthsSix(out, static_cast<int16_t>(record.auxValue));
        out.push_back(sep);
      }
      break;
  }
  out += "\r\n";
}

double ExportTemperature(int16_t hundredths, bool fahrenheit) {
  const double celsius = hundredths / 100.0;
  return fahrenheit ? celsius * 1.8 + 32 : celsius;
}

void AppendFixed2(std::string& out, double x) {
  const bool negative = std::signbit(x);
  if (std::isnan(x)) {
    out += negative ? "-nan" : "nan";
    return;
  }
  if (negative) out.push_back('-');
  const double a = std::fabs(x);
  if (std::isinf(a)) {
    out += "inf";
    return;
  }
  if (a >= 0x1p53) {
    // A whole number already; "%.0f" prints no decimal point, so no
    // locale can change it. No stored value comes near this.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", a);
    out += digits;
    out += ".00";
    return;
  }
  // a = m * 2^(e - 53) exactly, m < 2^53; a * 100 = m * 100 / 2^shift with
  // m * 100 < 2^60, so the rounding below is exact.
  uint64_t hundredths = 0;
  if (a != 0) {
    int e = 0;
    const double f = std::frexp(a, &e);
    const uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));
    const uint64_t p = m * 100;
    const int shift = 53 - e;  // >= 0 because a < 2^53
    if (shift == 0) {
      hundredths = p;
    } else if (shift < 64) {
      hundredths = p >> shift;
      const uint64_t rest = p & ((uint64_t{1} << shift) - 1);
      const uint64_t half = uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
    }
    // shift >= 64: a * 100 < 2^-4, which rounds to 0.
  }
  AppendUnsigned(out, hundredths / 100);
  out.push_back('.');
  AppendUnsigned(out, hundredths % 100, 2);
}

}  // namespace core
