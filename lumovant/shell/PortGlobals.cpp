#include "shell/PortGlobals.h"

#include <cstring>

#include "app/Globals.h"

static_assert(core::kComPortCount == kMaxComPort, "the port tables cover the COM numbers of the stop events");

std::atomic<int> g_bPortOpen[core::kComPortCount];
uint8_t g_portRxBuffer[core::kComPortCount][core::kPortRxBufferSize];
uint32_t g_portRxCount[core::kComPortCount];

bool IsPortOpen(int port) {
  const int index = core::ComPortIndex(port);
  return index >= 0 && g_bPortOpen[index].load() != 0;
}

void SetPortOpen(int port, bool open) {
  const int index = core::ComPortIndex(port);
  if (index >= 0) g_bPortOpen[index].store(open ? 1 : 0);
}

void ClearPortGlobals() {
  for (auto& flag : g_bPortOpen) flag.store(0);
  std::memset(g_portRxBuffer, 0, sizeof(g_portRxBuffer));
  std::memset(g_portRxCount, 0, sizeof(g_portRxCount));
}
