// The PT tests' view of a request: its bytes with the Modbus CRC as
// spaced upper-case hex, to compare against frames worked out by hand.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "crc/crc.h"

inline std::string PtFrameHex(std::vector<uint8_t> b) {
  AppendModbusCrc(b);
  std::string s;
  char buf[4];
  for (uint8_t v : b) {
    std::snprintf(buf, sizeof buf, s.empty() ? "%02X" : " %02X", v);
    s += buf;
  }
  return s;
}
