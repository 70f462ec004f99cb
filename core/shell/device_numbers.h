// Device numbers: category x 1000 + n. The number names a device window
// everywhere (its Equipment List button, its title, the server frames), so
// a new window takes the smallest n that no open window of its category
// holds.
#pragma once

#include <cstdint>
#include <set>

namespace core {

constexpr uint32_t kMaxDeviceIndex = 260;

// base + the smallest n in 1..260 such that base + n is not in registered
// (the device numbers of the category's open windows). base + 1 when none is
// free, which the 250-window limit never lets happen.
uint32_t AllocDeviceNumber(uint32_t base, const std::set<uint32_t>& registered);

}  // namespace core
