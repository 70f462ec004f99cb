// The reply parser and the family dialog's pending requests as the document
// drives them, under line faults: every family at slave addresses 3, 4, 6,
// 16 and 132, faults in half the rounds. A
// fixed seed keeps the run the same every time; the long run with its
// figures is the modbus_stress program (README).
#include <gtest/gtest.h>

#include "modbus_line.h"

namespace {

TEST(ModbusStress, NoGoodReplyLostNoneInventedNoneMisread) {
  line::Tally total;
  for (size_t f = 0; f < std::size(line::kFamilyCodes); ++f) {
    for (uint8_t slave : line::kSlaves) {
      SCOPED_TRACE(std::string(line::kFamilyNames[f]) + " at slave " + std::to_string(slave));
      line::Seeded source(1000 * f + slave);
      line::Device device(line::kFamilyCodes[f], slave, source);
      for (int round = 0; round < 2500; ++round) device.Round();
      const line::Tally t = device.Finish();
      // Invented frames (and the good replies they took bytes of) come only
      // from CRC checks passed by chance: rare, and nothing else is lost or
      // misread.
      EXPECT_EQ(t.lost, 0u) << t.Line();
      EXPECT_EQ(t.misreadUnexplained, 0u) << t.Line();
      // Every untouched panel reply reaches its own request, but where an
      // invented frame or a second request of its shape explains it.
      EXPECT_EQ(t.panelLostUnexplained, 0u) << t.Line();
      EXPECT_EQ(t.panelMisreadUnexplained, 0u) << t.Line();
      EXPECT_LE(t.invented * 1000, t.replies) << t.Line();
      total.Add(t);
    }
  }
  std::printf("%s\n", total.Line().c_str());
}

}  // namespace
