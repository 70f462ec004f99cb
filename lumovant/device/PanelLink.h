// How a front panel reaches its device: panels own no port. A panel frames
// its request (MakeMODBusPacket with itself as owner), and its
// WM_MODBUS_PACKET handler hands the finished frame to the device's document
// here, found through the frame's device-window registry by device number.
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

// Appends the frame to the packet queue of the device's document, unless it
// equals the last frame queued there. False when the device has no
// registered current-generation window, the frame is empty or too long, or
// the queue is full.
bool SubmitPanelPacket(uint32_t deviceNumber, const uint8_t* frame, uint32_t length, PanelWrite write);
