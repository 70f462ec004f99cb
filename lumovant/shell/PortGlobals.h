// Per-port state shared by the code that opens and closes a port and the
// port's reader thread. One element per COM port 1..260, element index
// port - 1; the accessors refuse any other number.
#pragma once

#include <atomic>
#include <cstdint>

#include "serial/PortRx.h"

// 1 while the port is open and its reader should read. Set by the opener,
// cleared by the closer and by the reader when it ends; read on other threads
// without a lock, hence atomic words.
extern std::atomic<int> g_bPortOpen[core::kComPortCount];
// The reader thread's buffer for one read, and the byte count of its last
// read. Only the port's reader thread touches them.
extern uint8_t g_portRxBuffer[core::kComPortCount][core::kPortRxBufferSize];
extern uint32_t g_portRxCount[core::kComPortCount];

// False for a port outside 1..260.
bool IsPortOpen(int port);
// Does nothing for a port outside 1..260.
void SetPortOpen(int port, bool open);

// Clears every open flag and count and every buffer. For the frame's
// construction only, while no reader runs.
void ClearPortGlobals();
