// How a front panel reaches its device: panels own no port. A panel frames
// its request (MakeMODBusPacket with itself as owner), and its
// WM_MODBUS_PACKET handler hands the finished frame to the packet queue of
// the device's document.
#pragma once
#include <cstdint>

enum class PanelWrite {
  // LED-display, shaker and program-runner panels: the frame waits in the
  // packet queue for the form view's next poll write.
  kAppendOnly,
  // PT, UM and TBX dialogs: a frame that is alone in the queue is written at
  // once; otherwise the form view's timer 2 writes the queue's head later.
  kWriteLoneOrLater,
};

enum class PanelPacketResult {
  kQueued,     // appended to the packet queue
  kDuplicate,  // equal to the last frame queued: dropped, that one stands for it
  kRefused,    // no document, no port, a bad length or a full queue
};

// Queues the frame on the packet queue of the current-generation document
// registered for deviceNumber.
PanelPacketResult SubmitPanelPacket(uint32_t deviceNumber, const uint8_t* frame, uint32_t length, PanelWrite write);
