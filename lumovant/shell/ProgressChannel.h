// How worker threads report progress to a progress dialog without touching
// the dialog. The dialog and every worker share one channel (shared_ptr):
// a worker's SetRange/SetPos only stores the value and posts one wake-up
// message to the dialog's window; the dialog applies the newest values on
// the UI thread. When the dialog goes it detaches, and later reports are
// dropped here, so a worker that outlives the dialog (or its owner) never
// reaches freed memory or a window handle that may have been reused.
// Nothing ever waits for the UI thread, so a UI thread that is itself
// waiting for the worker cannot deadlock with it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Sync.h"

class CProgressChannel {
public:
  // Posted to the attached window when new values wait; wParam and lParam 0.
  static constexpr UINT kUpdateMessage = WM_APP + 0x106;

  struct Values {
    bool hasRange = false;
    bool hasPos = false;
    uint32_t upper = 0;
    uint32_t pos = 0;
  };

  CProgressChannel() = default;
  CProgressChannel(const CProgressChannel&) = delete;
  CProgressChannel& operator=(const CProgressChannel&) = delete;

  // Any thread. Only the newest range and the newest position are kept
  // until the UI thread takes them; nothing happens while detached.
  void SetRange(uint32_t upper);
  void SetPos(uint32_t pos);

  // UI thread, by the dialog: start and stop delivering to target.
  void Attach(HWND target);
  void Detach();
  bool IsAttached();
  // UI thread, on kUpdateMessage: the values waiting (flags clear when none).
  Values Take();

private:
  void Store(bool range, uint32_t value);

  fw::CCriticalSection m_cs;
  HWND m_hTarget = nullptr;
  bool m_bPosted = false;  // a wake-up is in the target's queue
  Values m_pending;
};
