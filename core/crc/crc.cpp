#include "crc/crc.h"

uint16_t Crc16Modbus(const uint8_t* data, size_t len) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < len; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) {
      const bool lsb = (crc & 1u) != 0;
      crc = static_cast<uint16_t>(crc >> 1);
      if (lsb) {
        crc ^= 0xA001;
      }
    }
  }
  return crc;
}

bool CheckModbusCrc(const uint8_t* frame, size_t len) {
  if (frame == nullptr || len < 3) {
    return false;
  }
  const uint16_t crc = Crc16Modbus(frame, len - 2);
  return frame[len - 2] == static_cast<uint8_t>(crc) && frame[len - 1] == static_cast<uint8_t>(crc >> 8);
}

void AppendModbusCrc(std::vector<uint8_t>& frame) {
  const uint16_t crc = Crc16Modbus(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
}

uint16_t Crc16Xmodem(const uint8_t* data, size_t len) {
  uint16_t crc = 0;
  for (size_t i = 0; i < len; ++i) {
    crc ^= static_cast<uint16_t>(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit) {
      const bool msb = (crc & 0x8000u) != 0;
      crc = static_cast<uint16_t>(crc << 1);
      if (msb) {
        crc ^= 0x1021;
      }
    }
  }
  return crc;
}
