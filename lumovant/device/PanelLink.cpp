#include "device/PanelLink.h"

#include "device/GraphDoc.h"
#include "shell/MainFrame.h"

PanelPacketResult SubmitPanelPacket(uint32_t deviceNumber, const uint8_t* frame, uint32_t length, PanelWrite write) {
  if (!g_pMainFrame || deviceNumber / 1000 != 1) return PanelPacketResult::kRefused;
  auto* doc = dynamic_cast<CGraphDoc*>(g_pMainFrame->FindDeviceWindow(deviceNumber));
  return doc ? doc->QueuePanelPacket(frame, length, write) : PanelPacketResult::kRefused;
}
