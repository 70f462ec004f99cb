#include "Haldor.h"

#include <cstdint>
#include <cstring>

#include "crc/crc.h"

extern "C" {

HALDOR_API int MakeMODBusPacket(HWND owner, const unsigned char* request, int frameLength) {
  if (request == nullptr || owner == nullptr || frameLength < HALDOR_MIN_FRAME || frameLength > HALDOR_MAX_FRAME ||
      !IsWindow(owner)) {
    return 0;
  }
  // The frame lives on this stack for the length of the sent message, which
  // is exactly as long as handlers may use it.
  uint8_t frame[HALDOR_MAX_FRAME];
  const size_t requestLength = static_cast<size_t>(frameLength) - 2;
  std::memcpy(frame, request, requestLength);
  const uint16_t crc = Crc16Modbus(frame, requestLength);
  frame[requestLength] = static_cast<uint8_t>(crc);
  frame[requestLength + 1] = static_cast<uint8_t>(crc >> 8);
  // Sent, not posted: delivery happens before the call returns, once, in
  // call order, and the caller's request buffer is not needed afterwards.
  SendMessageW(owner, WM_MODBUS_PACKET, reinterpret_cast<WPARAM>(frame), static_cast<LPARAM>(frameLength));
  return 1;
}

HALDOR_API int GetCRCCheck(const unsigned char* bytes, int length) {
  if (bytes == nullptr || length < HALDOR_MIN_FRAME) {
    return 0;
  }
  return CheckModbusCrc(bytes, static_cast<size_t>(length)) ? 1 : 0;
}

}  // extern "C"
