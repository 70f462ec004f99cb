#include "shell/ProgressChannel.h"

void CProgressChannel::SetRange(uint32_t upper) { Store(true, upper); }
void CProgressChannel::SetPos(uint32_t pos) { Store(false, pos); }

void CProgressChannel::Store(bool range, uint32_t value) {
  fw::CSingleLock lock(m_cs);
  if (!m_hTarget) return;
  if (range) {
    m_pending.hasRange = true;
    m_pending.upper = value;
  } else {
    m_pending.hasPos = true;
    m_pending.pos = value;
  }
  // One wake-up at a time keeps the target's queue short however fast the
  // worker reports. Posting never waits for the UI thread.
  if (!m_bPosted) m_bPosted = ::PostMessageW(m_hTarget, kUpdateMessage, 0, 0) != FALSE;
}

void CProgressChannel::Attach(HWND target) {
  fw::CSingleLock lock(m_cs);
  m_hTarget = target;
  m_bPosted = false;
  m_pending = Values();
}

void CProgressChannel::Detach() {
  fw::CSingleLock lock(m_cs);
  m_hTarget = nullptr;
  m_bPosted = false;
  m_pending = Values();
}

bool CProgressChannel::IsAttached() {
  fw::CSingleLock lock(m_cs);
  return m_hTarget != nullptr;
}

CProgressChannel::Values CProgressChannel::Take() {
  fw::CSingleLock lock(m_cs);
  Values v = m_pending;
  m_pending = Values();
  m_bPosted = false;
  return v;
}
