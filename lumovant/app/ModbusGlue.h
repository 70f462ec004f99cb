#pragma once

// Routes the core's Modbus request builders to Haldor.dll: the finished frame
// reaches the owner window (passed as the builder's owner) as WM_MODBUS_PACKET.
void InstallModbusPacketMaker();
