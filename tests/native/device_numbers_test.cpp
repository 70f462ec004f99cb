#include "shell/device_numbers.h"

#include <gtest/gtest.h>

#include "catalogue/DeviceNumDetection.h"

TEST(DeviceNumbers, SmallestFreeNumberOfTheCategory) {
  std::set<uint32_t> open;
  const uint32_t first = core::AllocDeviceNumber(1000, open);
  EXPECT_EQ(first, 1001u);
  open.insert(first);
  const uint32_t second = core::AllocDeviceNumber(1000, open);
  EXPECT_EQ(second, 1002u);
  open.insert(second);
  open.erase(first);  // the first window closed: its number is free again
  EXPECT_EQ(core::AllocDeviceNumber(1000, open), 1001u);
  EXPECT_EQ(core::AllocDeviceNumber(2000, {}), 2001u);
  // A gap in the middle is filled before the end is extended.
  EXPECT_EQ(core::AllocDeviceNumber(1000, {1001, 1002, 1004}), 1003u);
}

TEST(DeviceNumbers, BasesComeFromTheCatalogue) {
  CDeviceNumDetection catalogue;
  EXPECT_EQ(catalogue.GetDeviceNumberBase(0x0101), 1000);
  EXPECT_EQ(catalogue.GetOldDeviceNumberBase(1), 2000);
  // An unknown key gives base 0: category 0, which opens no window.
  EXPECT_EQ(catalogue.GetDeviceNumberBase(0x7777), 0);
  EXPECT_EQ(core::AllocDeviceNumber(0, {}) / 1000, 0u);
}
