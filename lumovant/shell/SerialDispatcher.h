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
