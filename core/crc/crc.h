// CRC-16 variants used on the serial links.
//
// Modbus RTU: reflected polynomial 0xA001, initial value 0xFFFF, sent on the
// wire low byte first. XMODEM (the YModem layer): polynomial 0x1021, initial
// value 0, sent high byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// CRC of len bytes at data. A null data with len 0 gives the initial value.
uint16_t Crc16Modbus(const uint8_t* data, size_t len);

// True when the last two of the len bytes are the Modbus CRC (low byte
// first) of the bytes before them. A frame needs at least an address byte
// and the two CRC bytes: anything shorter, or a null frame, is false.
bool CheckModbusCrc(const uint8_t* frame, size_t len);

// Appends the Modbus CRC of the bytes in frame, low byte first.
void AppendModbusCrc(std::vector<uint8_t>& frame);

// CRC-16/XMODEM of len bytes at data.
uint16_t Crc16Xmodem(const uint8_t* data, size_t len);
