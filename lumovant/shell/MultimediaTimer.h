// The poll clock: a periodic multimedia timer whose callback sends
// WM_POLL_TICK to one window and does nothing else.
//
// The tick is sent, not posted, so the timer thread waits while the window's
// thread handles it and ticks never pile up in the queue. To keep that wait
// from ever hanging the timer thread (or a Stop that waits for it), the send
// is bounded (kSendTimeoutMs): a window whose thread is stuck or gone loses
// that tick. Stop closes the gate first, then waits for a callback already
// inside its send while handling the messages sent to the calling thread, so
// stopping from the window's own thread completes the tick in flight instead
// of deadlocking on it.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

constexpr UINT WM_POLL_TICK = WM_USER + 10;  // wParam 0, lParam 0

class CMultimediaTimer {
public:
  // A send that the target's thread does not take up within this time is
  // abandoned.
  static constexpr UINT kSendTimeoutMs = 2000;
  static constexpr UINT kResolutionMs = 10;

  CMultimediaTimer() = default;
  virtual ~CMultimediaTimer();
  CMultimediaTimer(const CMultimediaTimer&) = delete;
  CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;

  // Starts ticking target every periodMs. True when running afterwards; a
  // timer already running keeps its target and period (Stop first to change
  // them). False for a null target, a period of 0 or one the system refuses;
  // then no tick ever arrives.
  bool Start(HWND target, uint32_t periodMs);
  // Kills the timer event and returns once no callback can still reach the
  // target. Does nothing when not running. Safe from any thread but the
  // timer's own.
  void Stop();

  bool IsRunning() const { return m_running != 0; }
  uint32_t Period() const { return m_period; }

private:
  static void CALLBACK MultimediaTimerProc(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
  void OnTick();

  uint32_t m_timerId = 0;
  uint32_t m_period = 0;
  uint32_t m_running = 0;
  std::atomic<HWND> m_target{nullptr};
  // Open while ticks may be sent; the callback counts itself in flight
  // before it looks at the gate, so Stop sees every send it must wait for.
  std::atomic<bool> m_gateOpen{false};
  std::atomic<int> m_inFlight{0};
};
