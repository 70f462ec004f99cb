#include "app/ModbusGlue.h"

#include <windows.h>

#include "Haldor.h"
#include "modbus/ModbusMngr.h"

namespace {
void MakeThroughHaldor(void* owner, const uint8_t* request, int frameLength) {
  MakeMODBusPacket(static_cast<HWND>(owner), request, frameLength);
}
}  // namespace

void InstallModbusPacketMaker() { SetModbusPacketMaker(&MakeThroughHaldor); }
