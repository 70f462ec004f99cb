// The frame's end of the reply road: takes the reads that reader threads
// post (WM_SERIAL_DATA) and routes them, on the UI thread, to the port's
// device, the detection dialog or the firmware dialog.
//
// The frame embeds one. Documents and dialogs plug in through Router():
// AddConnectedEquipment / RemoveConnectedEquipment for the port map,
// RegisterDevice / UnregisterDevice for a document's sink, SetDetectionSink /
// SetFirmwareSink for the dialogs while they exist.
#pragma once
#include <windows.h>

#include <cstdint>

#include "serial/SerialRouter.h"

class CSerialDispatcher {
public:
  core::SerialRouter& Router() { return m_router; }
  const core::SerialRouter& Router() const { return m_router; }

  // While closing nothing is dispatched, also reads already queued.
  void SetClosing(bool closing) { m_router.SetClosing(closing); }

  // WM_SERIAL_DATA: takes ownership of the posted chunk and routes it.
  // Always 0.
  LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);

  // Takes the chunks already queued for hwnd, oldest first, and routes each
  // as OnSerialData does; for a caller that holds the UI thread for a while
  // (the poll fan-out), so that replies need not wait for it to end. Only
  // WM_SERIAL_DATA leaves the queue. Stops after maxChunks, leaving the rest
  // for the message loop in the same order. Returns how many were taken.
  static constexpr int kMaxChunksPerTake = 64;
  int DispatchQueued(HWND hwnd, int maxChunks = kMaxChunksPerTake);

  // Routes one read; returns how many sinks got it.
  int DispatchSerialData(int port, const uint8_t* bytes, uint32_t count) {
    return m_router.Dispatch(port, bytes, count);
  }

  // Frees the chunks still queued for hwnd. For the frame's WM_DESTROY, after
  // the readers have stopped: posted messages of a destroyed window are
  // discarded with their payloads. Returns how many were freed.
  static int DiscardPending(HWND hwnd);

private:
  core::SerialRouter m_router;
};

// The moment (GetTickCount) the bytes now being routed were read from their
// port, so that a reply is timed by its arrival, not by when the UI thread
// came to it; the present moment outside a routed read. UI thread only.
DWORD SerialArrivalTick();
