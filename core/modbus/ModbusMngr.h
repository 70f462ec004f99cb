// Function-16 (write multiple registers) requests of the front panels.
//
// The builder never touches a port. A finished request (without its CRC)
// goes to the installed packet maker, which appends the CRC and delivers the
// frame to the owner window; the program installs a maker over its Modbus
// library at start-up, tests install a capturing fake.
#pragma once

#include <cstdint>
#include <vector>

// owner: the requesting window, passed through untouched (not owned).
// request: the request without CRC, valid only during the call.
// frameLength: request length + 2, the length of the finished frame.
using ModbusPacketMaker = void (*)(void* owner, const uint8_t* request, int frameLength);

// Installs the maker used by every CMODBusMngr; null removes it. Set once at
// start-up, before the first request, on the thread that makes requests.
void SetModbusPacketMaker(ModbusPacketMaker maker);

// Hands a request the caller built itself (function 4 or 6 of the front
// panels) to the installed maker, with frame length = requestLength + 2.
// False, and the maker not called, when no maker is installed, the request
// is null, or the finished frame would be shorter than 3 bytes or longer
// than CMODBusMngr::kMaxFrameLength.
bool DeliverModbusRequest(void* owner, const uint8_t* request, int requestLength);

class CMODBusMngr {
public:
  // A finished frame must fit a queue element.
  static constexpr int kMaxFrameLength = 200;

  virtual ~CMODBusMngr() = default;

  // Value request: four registers holding one 8-byte value, in the PC's
  // little-endian order. Registers 6009, 6017 and 6027 take the value as
  // a signed 64-bit integer truncated toward zero (NaN gives 0, values out
  // of range clamp; the float form is ignored). Every other register takes
  // it as a double, or with floatForm as a single (round to nearest)
  // followed by four zero bytes. 15 bytes; empty when the start register
  // is outside 0..65535.
  static std::vector<uint8_t> BuildWriteValueRequest(int startRegister, uint8_t slave, bool floatForm, double value);

  // Block request: the length bytes at data, unchanged, as length / 2
  // registers. 7 + length bytes; empty (refused) when data is null, the
  // length is not a positive even number, the finished frame would exceed
  // kMaxFrameLength, or the start register is outside 0..65535.
  static std::vector<uint8_t> BuildWriteBlockRequest(int startRegister, const uint8_t* data, int length, uint8_t slave);

  // Build the request and hand it to the packet maker once, with frame
  // length = request length + 2. False, and the maker not called, when the
  // request is refused or no maker is installed.
  bool MakeWriteValueRequest(void* owner, int startRegister, uint8_t slave, bool floatForm, double value) const;
  bool MakeWriteBlockRequest(void* owner, int startRegister, const uint8_t* data, int length, uint8_t slave) const;
};
