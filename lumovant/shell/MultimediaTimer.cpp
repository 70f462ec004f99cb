#include "shell/MultimediaTimer.h"

#include <mmsystem.h>

CMultimediaTimer::~CMultimediaTimer() {
  if (m_running) Stop();
}

bool CMultimediaTimer::Start(HWND target, uint32_t periodMs) {
  if (m_running) return true;
  if (!target || periodMs == 0) return false;
  m_target.store(target);
  m_gateOpen.store(true);
  // Kill-synchronous: once timeKillEvent returns no callback runs any more,
  // so the object may be destroyed right after Stop.
  const MMRESULT id =
      ::timeSetEvent(periodMs, kResolutionMs, &CMultimediaTimer::MultimediaTimerProc, reinterpret_cast<DWORD_PTR>(this),
                     TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
  if (id == 0) {
    m_gateOpen.store(false);
    m_target.store(nullptr);
    return false;
  }
  m_timerId = id;
  m_period = periodMs;
  m_running = 1;
  return true;
}

void CMultimediaTimer::Stop() {
  if (!m_running) return;
  // From here a callback that starts sends nothing.
  m_gateOpen.store(false);
  // A callback already sending waits for the target's thread. When that is
  // this thread, handle the sent messages meanwhile; the send's own time-out
  // bounds the wait in any case.
  const ULONGLONG deadline = ::GetTickCount64() + kSendTimeoutMs + 500;
  while (m_inFlight.load() != 0 && ::GetTickCount64() < deadline) {
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_SENDMESSAGE, 0);
  }
  // Kill-synchronous waits for a callback in progress; with the gate shut,
  // such a callback returns at once.
  ::timeKillEvent(m_timerId);
  m_timerId = 0;
  m_running = 0;
  m_target.store(nullptr);
}

void CALLBACK CMultimediaTimer::MultimediaTimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<CMultimediaTimer*>(user)->OnTick();
}

void CMultimediaTimer::OnTick() {
  m_inFlight.fetch_add(1);
  if (m_gateOpen.load()) {
    if (HWND target = m_target.load()) {
      DWORD_PTR ignored = 0;
      ::SendMessageTimeoutW(target, WM_POLL_TICK, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &ignored);
    }
  }
  m_inFlight.fetch_sub(1);
}
