#include "shell/device_numbers.h"

namespace core {

uint32_t AllocDeviceNumber(uint32_t base, const std::set<uint32_t>& registered) {
  for (uint32_t n = 1; n <= kMaxDeviceIndex; ++n) {
    if (registered.count(base + n) == 0) return base + n;
  }
  return base + 1;
}

}  // namespace core
