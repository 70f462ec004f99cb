// Export lines against bytes written out by hand; the two-decimal
// formatter against the C library's printf in the C locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "logs/export.h"

using namespace core;

namespace {

const ExportOptions kCsvC{',', false};
const ExportOptions kCsvF{',', true};
const ExportOptions kXlsC{'\t', false};

SampleRecord Stamped() {
  SampleRecord r;
  r.year = 25;
  r.month = 1;
  r.day = 2;
  r.hour = 3;
  r.minute = 4;
  r.second = 5;
  return r;
}

// Status bytes are addressed by their SampleRecord offset (16..35).
void SetByte(SampleRecord& r, size_t offset, uint8_t v) { r.status[offset - SampleRecord::kStatusOffset] = v; }

std::string Row(uint32_t model, const ExportOptions& o, uint32_t number, const SampleRecord& r) {
  std::string line;
  AppendExportRow(line, ExportLayoutForModel(model), o, number, r);
  return line;
}

TEST(Export, TemperatureTableOfAnLedController) {
  SampleRecord r = Stamped();
  r.setValue = 3700;
  r.presentValue = 3650;
  r.heating = 60;
  SetByte(r, 17, 0x01);
  const ExportLayout led = ExportLayoutForModel(0x0501);

  EXPECT_EQ("No.,Time,PV(\xA1\xC9),SV(\xA1\xC9),RUN,Heating Rate,\r\n", ExportHeaderLine(led, kCsvC));
  EXPECT_EQ("1,2025-01-02 03:04:05,36.50,37.00,Run,50,\r\n", Row(0x0501, kCsvC, 1, r));

  EXPECT_EQ("No.,Time,PV(\xA2\xB5),SV(\xA2\xB5),RUN,Heating Rate,\r\n", ExportHeaderLine(led, kCsvF));
  EXPECT_EQ("1,2025-01-02 03:04:05,97.70,98.60,Run,50,\r\n", Row(0x0501, kCsvF, 1, r));

  EXPECT_EQ("No.\tTime\tPV(\xA1\xC9)\tSV(\xA1\xC9)\tRUN\tHeating Rate\t\r\n", ExportHeaderLine(led, kXlsC));

  // Heating 1 / 1.2 truncates to 0; negative temperatures keep their sign;
  // a stamp taken without a clock prints its marker bytes as they are.
  SampleRecord cold;
  cold.setValue = -5;
  cold.presentValue = -2000;
  cold.heating = 1;
  cold.hour = cold.minute = cold.second = 0xFF;
  EXPECT_EQ("604800\t2000-00-00 255:255:255\t-20.00\t-0.05\tStop\t0\t\r\n", Row(0x0601, kXlsC, 604800, cold));
  EXPECT_EQ("604800,2000-00-00 255:255:255,-4.00,31.91,Stop,0,\r\n", Row(0x0601, kCsvF, 604800, cold));
}

TEST(Export, OldGenerationWritesTheScaleAsALetter) {
  SampleRecord r = Stamped();
  r.setValue = 2500;
  r.presentValue = 2412;
  r.heating = 120;
  const ExportLayout old = OldExportLayout();
  EXPECT_EQ("No.,Time,PV(C),SV(C),RUN,Heating Rate,\r\n", ExportHeaderLine(old, kCsvC));
  EXPECT_EQ("No.,Time,PV(F),SV(F),RUN,Heating Rate,\r\n", ExportHeaderLine(old, kCsvF));
  std::string line;
  AppendExportRow(line, old, kCsvC, 2, r);
  EXPECT_EQ("2,2025-01-02 03:04:05,24.12,25.00,Stop,100,\r\n", line);
  SetByte(r, 17, 0x01);
  line.clear();
  AppendExportRow(line, old, kCsvF, 2, r);
  EXPECT_EQ("2,2025-01-02 03:04:05,75.42,77.00,Run,100,\r\n", line);
}

TEST(Export, UmTableHasIncubatorAndShakerColumns) {
  SampleRecord r = Stamped();
  r.setValue = 3700;
  r.presentValue = 2500;
  r.auxValue = 250;
  SetByte(r, 20, 0x01);
  SetByte(r, 21, 0x2C);
  SetByte(r, 16, 0x02);  // incubator running, shaker stopped
  EXPECT_EQ("No.,Time,PV(\xA1\xC9),SV(\xA1\xC9),RUN(Incu),PV(RPM),SV(RPM),RUN(Shaker),\r\n",
            ExportHeaderLine(ExportLayoutForModel(0x1601), kCsvC));
  EXPECT_EQ("7,2025-01-02 03:04:05,25.00,37.00,Run,250,300,Stop,\r\n", Row(0x1601, kCsvC, 7, r));

  SetByte(r, 16, 0x04);
  SetByte(r, 20, 0xFF);
  SetByte(r, 21, 0xFE);
  r.auxValue = 0xFFFF;
  EXPECT_EQ("7,2025-01-02 03:04:05,77.00,98.60,Stop,-1,-2,Run,\r\n", Row(0x1624, kCsvF, 7, r));
}

TEST(Export, RpmTables) {
  SampleRecord r = Stamped();
  r.setValue = 500;
  r.presentValue = 498;
  r.auxValue = 123;
  SetByte(r, 28, 0x01);
  EXPECT_EQ("No.,Time,PV(RPM),SV(RPM),RUN,Torque,\r\n", ExportHeaderLine(ExportLayoutForModel(0xA120), kCsvC));
  EXPECT_EQ("1,2025-01-02 03:04:05,498,500,Run,12.300000,\r\n", Row(0xA120, kCsvC, 1, r));
  r.auxValue = 0xFFFB;
  EXPECT_EQ("1,2025-01-02 03:04:05,498,500,Run,-0.500000,\r\n", Row(0xA120, kCsvF, 1, r));

  // No temperatures, so the scale changes nothing; no torque column.
  EXPECT_EQ("No.,Time,PV(RPM),SV(RPM),RUN,\r\n", ExportHeaderLine(ExportLayoutForModel(0xA220), kCsvF));
  EXPECT_EQ("1,2025-01-02 03:04:05,498,500,Run,\r\n", Row(0xA220, kCsvF, 1, r));

  // The 0x27 series rows carry five values, and so does their header.
  SampleRecord um = Stamped();
  um.setValue = 1200;
  um.presentValue = -3;
  SetByte(um, 16, 0x04);
  EXPECT_EQ("No.,Time,PV(RPM),SV(RPM),RUN,\r\n", ExportHeaderLine(ExportLayoutForModel(0x2701), kCsvC));
  EXPECT_EQ("3,2025-01-02 03:04:05,-3,1200,Run,\r\n", Row(0x2705, kCsvC, 3, um));
}

std::string Field(const std::string& line, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
  return line.substr(start, line.find(',', start) - start);
}

TEST(Export, RunBitFollowsTheModelCode) {
  struct Case {
    uint32_t model;
    size_t byte;
    uint8_t mask;
  };
  const Case cases[] = {
      {0x0101, 17, 0x01}, {0x0601, 17, 0x01}, {0x1101, 34, 0x04}, {0x1134, 34, 0x04}, {0x1109, 17, 0x01},
      {0x1336, 34, 0x04}, {0x2101, 32, 0x01}, {0x2329, 32, 0x01}, {0x2337, 17, 0x01}, {0x1606, 17, 0x01},
      {0xA120, 28, 0x01}, {0xA220, 28, 0x01}, {0x2701, 16, 0x04}, {0x2706, 17, 0x01}, {0x1611, 16, 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    SampleRecord on = Stamped();
    SetByte(on, c.byte, c.mask);
    // Every other bit set: still stopped.
    SampleRecord off = Stamped();
    for (uint8_t& b : off.status) b = 0xFF;
    SetByte(off, c.byte, static_cast<uint8_t>(~c.mask));
    // The (first) run column is the fifth field in every table.
    EXPECT_EQ("Run", Field(Row(c.model, kCsvC, 1, on), 4));
    EXPECT_EQ("Stop", Field(Row(c.model, kCsvC, 1, off), 4));
  }
}

TEST(Export, FilterChoosesSeparatorAndExtension) {
  EXPECT_EQ('\t', ExportFormatForFilter(1).separator);
  EXPECT_STREQ(L".xls", ExportFormatForFilter(1).extension);
  EXPECT_EQ(',', ExportFormatForFilter(2).separator);
  EXPECT_STREQ(L".csv", ExportFormatForFilter(2).extension);
  for (int other : {0, 3, -1}) {
    EXPECT_EQ(',', ExportFormatForFilter(other).separator);
    EXPECT_STREQ(L"", ExportFormatForFilter(other).extension);
  }
}

TEST(Export, TwoDecimalsMatchPrintfForEveryStoredValue) {
  char expected[64];
  for (int v = INT16_MIN; v <= INT16_MAX; ++v) {
    for (bool fahrenheit : {false, true}) {
      const double x = ExportTemperature(static_cast<int16_t>(v), fahrenheit);
      std::snprintf(expected, sizeof expected, "%.2f", x);
      std::string got;
      AppendFixed2(got, x);
      ASSERT_EQ(expected, got) << v << (fahrenheit ? " F" : " C");
    }
  }
  // Exact halves round to even, as printf does; near-halves by their
  // binary value.
  for (double x : {0.125, 0.375, 2.5e-3, 2.675, 1.005, -0.001, 0.0, -0.0, 1e-300, 12345678.995, 0x1p53}) {
    std::snprintf(expected, sizeof expected, "%.2f", x);
    std::string got;
    AppendFixed2(got, x);
    EXPECT_EQ(expected, got) << x;
  }
}

}  // namespace
