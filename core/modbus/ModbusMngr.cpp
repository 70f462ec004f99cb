#include "modbus/ModbusMngr.h"

#include "bytes/bytes.h"

namespace {

ModbusPacketMaker g_pModbusPacketMaker = nullptr;

const uint8_t kFunctionWriteMultiple = 0x10;
const int kHeaderLength = 7;  // slave, function, start (2), count (2), byte count
const int kCrcLength = 2;
const int kValueBytes = 8;  // one value spreads over four registers

bool IsRegisterAddress(int reg) { return reg >= 0 && reg <= 0xFFFF; }

// Registers that hold a counter or time as a 64-bit integer; all others take
// a floating-point value.
bool IsIntegerRegister(int reg) { return reg == 6009 || reg == 6017 || reg == 6027; }

void PutHeader(uint8_t* p, uint8_t slave, int startRegister, int registerCount) {
  p[0] = slave;
  p[1] = kFunctionWriteMultiple;
  PutU16BE(p + 2, static_cast<uint16_t>(startRegister));
  PutU16BE(p + 4, static_cast<uint16_t>(registerCount));
  p[6] = static_cast<uint8_t>(2 * registerCount);
}

bool Deliver(void* owner, const std::vector<uint8_t>& request) {
  if (request.empty()) {
    return false;
  }
  return DeliverModbusRequest(owner, request.data(), static_cast<int>(request.size()));
}

}  // namespace

void SetModbusPacketMaker(ModbusPacketMaker maker) { g_pModbusPacketMaker = maker; }

bool DeliverModbusRequest(void* owner, const uint8_t* request, int requestLength) {
  // An address byte is the least a frame holds besides its CRC.
  if (g_pModbusPacketMaker == nullptr || request == nullptr || requestLength < 1 ||
      requestLength > CMODBusMngr::kMaxFrameLength - kCrcLength) {
    return false;
  }
  g_pModbusPacketMaker(owner, request, requestLength + kCrcLength);
  return true;
}

std::vector<uint8_t> CMODBusMngr::BuildWriteValueRequest(int startRegister, uint8_t slave, bool floatForm,
                                                         double value) {
  if (!IsRegisterAddress(startRegister)) {
    return {};
  }
  std::vector<uint8_t> request(kHeaderLength + kValueBytes, 0);
  PutHeader(request.data(), slave, startRegister, kValueBytes / 2);
  uint8_t* payload = request.data() + kHeaderLength;
  if (IsIntegerRegister(startRegister)) {
    PutI64LE(payload, TruncToI64(value));
  } else if (floatForm) {
    PutF32LE(payload, NarrowToF32(value));  // bytes 4..7 stay zero
  } else {
    PutF64LE(payload, value);
  }
  return request;
}

std::vector<uint8_t> CMODBusMngr::BuildWriteBlockRequest(int startRegister, const uint8_t* data, int length,
                                                         uint8_t slave) {
  // An odd length cannot be said in whole registers: the byte count would
  // disagree with the bytes sent. A frame longer than a queue element
  // would be cut when queued.
  if (!IsRegisterAddress(startRegister) || data == nullptr || length <= 0 || length % 2 != 0 ||
      length > kMaxFrameLength - kHeaderLength - kCrcLength) {
    return {};
  }
  std::vector<uint8_t> request(static_cast<size_t>(kHeaderLength + length), 0);
  PutHeader(request.data(), slave, startRegister, length / 2);
  for (int i = 0; i < length; ++i) {
    request[static_cast<size_t>(kHeaderLength + i)] = data[i];
  }
  return request;
}

bool CMODBusMngr::MakeWriteValueRequest(void* owner, int startRegister, uint8_t slave, bool floatForm,
                                        double value) const {
  return Deliver(owner, BuildWriteValueRequest(startRegister, slave, floatForm, value));
}

bool CMODBusMngr::MakeWriteBlockRequest(void* owner, int startRegister, const uint8_t* data, int length,
                                        uint8_t slave) const {
  return Deliver(owner, BuildWriteBlockRequest(startRegister, data, length, slave));
}
