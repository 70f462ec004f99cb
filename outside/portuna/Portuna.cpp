// Serial ports on \\.\COMn with overlapped I/O, so that a write on one thread
// and a count or read on another thread of the same port run side by side.
#include "Portuna.h"

#include <windows.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cwchar>

namespace {

// Time the driver is given to finish a read that did not complete at once.
// A read asks only for bytes already waiting, so this is only reached when
// the driver misbehaves.
const DWORD kReadWaitMs = 500;
// Bounds of a write: the fixed part covers a busy driver, the line time is
// added twice over, and the total is capped so that the UI thread, which
// writes polls and commands, is never held longer.
const DWORD kWriteBaseMs = 1000;
const DWORD kWriteMaxMs = 10000;
// Start bit, eight data bits, parity and two stop bits: the widest character.
const uint64_t kBitsPerByte = 12;

const DWORD kQueueBytes = 4096;

// All state of one port. The table is static, so every field starts zeroed,
// which for an SRWLOCK is its initial state.
struct PortSlot {
  // Shared by every call that uses the handle, exclusive for Open and the
  // release in Close: Close waits for the calls in flight, and those never
  // wait for each other.
  SRWLOCK life;
  SRWLOCK rx;   // one read or receive purge at a time
  SRWLOCK tx;   // one write at a time, so frames never interleave
  HANDLE file;  // null while closed
  HANDLE rxEvent;
  // The read of Portuna_WaitReadChar, kept here so that a receive purge can
  // cancel exactly that read (CancelIoEx matches it by address).
  OVERLAPPED waitOv;
  // Callers of Portuna_ClearReceiveBuff waiting for the read lock; a waiting
  // read that sees one gives the lock up at once.
  std::atomic<int> purgesWaiting;
  HANDLE txEvent;
  DWORD baud;
  // True from a successful open until Close starts; calls that find it
  // false do nothing, so no new I/O starts while a close is under way.
  std::atomic<bool> opened;
};

PortSlot g_ports[PORTUNA_MAX_PORT];

PortSlot* SlotOf(int port) {
  if (port < 1 || port > PORTUNA_MAX_PORT) {
    return nullptr;
  }
  return &g_ports[port - 1];
}

class SharedLock {
public:
  explicit SharedLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockShared(&m_lock); }
  ~SharedLock() { ReleaseSRWLockShared(&m_lock); }
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;

private:
  SRWLOCK& m_lock;
};

class ExclusiveLock {
public:
  explicit ExclusiveLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&m_lock); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
  SRWLOCK& m_lock;
};

// Holds a port's handle for the length of one call. ok() is false when the
// port number is out of range or the port is not open (or closing).
class PortUse {
public:
  explicit PortUse(int port) : m_slot(SlotOf(port)) {
    if (m_slot != nullptr) {
      AcquireSRWLockShared(&m_slot->life);
      m_ok = m_slot->file != nullptr && m_slot->opened.load();
    }
  }
  ~PortUse() {
    if (m_slot != nullptr) {
      ReleaseSRWLockShared(&m_slot->life);
    }
  }
  PortUse(const PortUse&) = delete;
  PortUse& operator=(const PortUse&) = delete;

  bool ok() const { return m_ok; }
  PortSlot& slot() const { return *m_slot; }

private:
  PortSlot* m_slot;
  bool m_ok = false;
};

void CloseIfSet(HANDLE& h) {
  if (h != nullptr) {
    CloseHandle(h);
    h = nullptr;
  }
}

// Finishes an overlapped call that ReadFile/WriteFile started: waits up to
// waitMs, then cancels and waits for the cancel to land, because the buffer
// and the OVERLAPPED must not be touched by the driver after we return.
// Returns the bytes transferred (a cancelled call may have moved some).
DWORD FinishOverlapped(HANDLE file, OVERLAPPED& ov, BOOL started, DWORD waitMs, bool* complete) {
  DWORD done = 0;
  *complete = false;
  if (!started && GetLastError() != ERROR_IO_PENDING) {
    return 0;
  }
  if (started || WaitForSingleObject(ov.hEvent, waitMs) == WAIT_OBJECT_0) {
    *complete = GetOverlappedResult(file, &ov, &done, FALSE) != FALSE;
    return done;
  }
  CancelIoEx(file, &ov);
  // The call may still have finished between the wait and the cancel.
  *complete = GetOverlappedResult(file, &ov, &done, TRUE) != FALSE;
  return done;
}

DWORD WriteWaitMs(DWORD baud, int count) {
  const uint64_t lineMs = static_cast<uint64_t>(count) * kBitsPerByte * 1000u / baud;
  const uint64_t total = kWriteBaseMs + 2 * lineMs;
  return total > kWriteMaxMs ? kWriteMaxMs : static_cast<DWORD>(total);
}

bool ConfigurePort(HANDLE file, int baud, int byteSize, int parity, int stopBits) {
  // Queue sizes are only advice to the driver; some refuse them and still
  // work, so a refusal is not a failure of the open.
  SetupComm(file, kQueueBytes, kQueueBytes);

  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  if (!GetCommState(file, &dcb)) {
    return false;
  }
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.ByteSize = static_cast<BYTE>(byteSize);
  // The codes of the interface are the values of NOPARITY..SPACEPARITY and
  // ONESTOPBIT..TWOSTOPBITS.
  dcb.Parity = static_cast<BYTE>(parity);
  dcb.StopBits = static_cast<BYTE>(stopBits);
  dcb.fBinary = TRUE;
  dcb.fParity = parity != PORTUNA_PARITY_NONE ? TRUE : FALSE;
  // No handshake of any kind: controllers are wired with data lines only.
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  if (!SetCommState(file, &dcb)) {
    return false;
  }

  // No driver time-outs: a read waits for every byte it asks for. Reads ask
  // either for bytes already waiting (they complete at once) or, in
  // Portuna_WaitReadChar, for one byte still to come, which must wait for it
  // and nothing else. Writes are bounded by Portuna_WriteChar itself.
  // (A read that returns at once on an empty queue would make the waiting
  // read spin; Wine also leaves such a read pending, so neither can rely on
  // it.)
  COMMTIMEOUTS timeouts{};
  return SetCommTimeouts(file, &timeouts) != FALSE;
}

// Copies up to count bytes that already wait. Asks only for what is there,
// so the read completes at once; the wait bound is for a driver that
// misbehaves. Caller holds the read lock of an open port.
int ReadWaitingLocked(PortSlot& slot, unsigned char* buffer, int count) {
  if (count <= 0) {
    return 0;
  }
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(slot.file, &errors, &stat) || stat.cbInQue == 0) {
    return 0;
  }
  const DWORD want = stat.cbInQue < static_cast<DWORD>(count) ? stat.cbInQue : static_cast<DWORD>(count);
  OVERLAPPED ov{};
  ov.hEvent = slot.rxEvent;
  const BOOL started = ReadFile(slot.file, buffer, want, nullptr, &ov);
  bool complete = false;
  const DWORD done = FinishOverlapped(slot.file, ov, started, kReadWaitMs, &complete);
  // Bytes that a cancelled read did move are gone from the queue: hand them
  // over rather than lose them.
  return done > want ? static_cast<int>(want) : static_cast<int>(done);
}

// Reads one byte, waiting for it as long as it takes, unless wakeEvent is
// set, the port starts closing or a receive purge asks for the lock.
// Returns 1 with the byte in buffer[0]; 0 when the wake event or a purge
// ended the wait without one; -1 when the port is closing, the wait failed
// or the read failed.
// An auto-reset wakeEvent that ended the wait is set again, so the caller
// still sees it. Caller holds the read lock of an open port.
int WaitFirstByteLocked(PortSlot& slot, unsigned char* buffer, HANDLE wakeEvent) {
  OVERLAPPED& ov = slot.waitOv;
  ov = OVERLAPPED{};
  ov.hEvent = slot.rxEvent;
  const BOOL started = ReadFile(slot.file, buffer, 1, nullptr, &ov);
  if (!started && GetLastError() != ERROR_IO_PENDING) {
    return -1;  // e.g. the device behind the port has gone
  }
  bool woken = false;
  bool waitFailed = false;
  if (!started) {
    // Close and purge cancel this read; one that began just before this read
    // started found nothing to cancel, so look again now that it is pending.
    if (!slot.opened.load() || slot.purgesWaiting.load() > 0) {
      CancelIoEx(slot.file, &ov);
    }
    HANDLE events[2] = {wakeEvent, ov.hEvent};
    const DWORD n = wakeEvent != nullptr ? 2 : 1;
    const DWORD w = WaitForMultipleObjects(n, events + (2 - n), FALSE, INFINITE);
    if (w != WAIT_OBJECT_0 + n - 1) {
      woken = w == WAIT_OBJECT_0 && n == 2;
      waitFailed = !woken;  // a bad wake handle must not turn into a loop
      CancelIoEx(slot.file, &ov);
    }
  }
  // After a cancel this waits for it to land: the driver must be done with
  // the buffer and the OVERLAPPED before this returns.
  DWORD done = 0;
  const BOOL ok = GetOverlappedResult(slot.file, &ov, &done, TRUE);
  const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  if (woken) {
    SetEvent(wakeEvent);
  }
  if (done > 0) {
    return 1;  // a byte that came just as the wait ended is kept, not lost
  }
  if (!slot.opened.load() || waitFailed) {
    return -1;
  }
  if (woken || error == ERROR_OPERATION_ABORTED) {
    return 0;
  }
  // A read without time-outs that ends with no byte and no error (a hung-up
  // line) counts as a failure, so that a caller's loop pauses instead of
  // spinning.
  return -1;
}

}  // namespace

extern "C" {

PORTUNA_API int Portuna_Open(int port, int baud, int byteSize, int parity, int stopBits) {
  PortSlot* slot = SlotOf(port);
  if (slot == nullptr || baud < 1 || byteSize < 4 || byteSize > 8 || parity < PORTUNA_PARITY_NONE ||
      parity > PORTUNA_PARITY_SPACE || stopBits < PORTUNA_STOP_ONE || stopBits > PORTUNA_STOP_TWO) {
    return 0;
  }
  ExclusiveLock lock(slot->life);
  if (slot->file != nullptr) {
    return 0;  // already open here (or still being closed)
  }

  wchar_t name[24];
  swprintf(name, sizeof(name) / sizeof(name[0]), L"\\\\.\\COM%d", port);
  HANDLE file =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return 0;
  }
  HANDLE rxEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE txEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (rxEvent == nullptr || txEvent == nullptr || !ConfigurePort(file, baud, byteSize, parity, stopBits)) {
    CloseIfSet(rxEvent);
    CloseIfSet(txEvent);
    CloseHandle(file);
    return 0;
  }
  slot->file = file;
  slot->rxEvent = rxEvent;
  slot->txEvent = txEvent;
  slot->baud = static_cast<DWORD>(baud);
  slot->opened.store(true);
  return port;
}

PORTUNA_API int Portuna_Close(int port) {
  PortSlot* slot = SlotOf(port);
  if (slot == nullptr) {
    return 0;
  }
  {
    SharedLock lock(slot->life);
    // Only the call that turns the flag off goes on to release the port.
    if (slot->file == nullptr || !slot->opened.exchange(false)) {
      return 0;
    }
    // Cut short a read or write in flight, so the release below does not
    // wait out a write's time-out.
    CancelIoEx(slot->file, nullptr);
  }
  ExclusiveLock lock(slot->life);
  CloseIfSet(slot->file);
  CloseIfSet(slot->rxEvent);
  CloseIfSet(slot->txEvent);
  slot->baud = 0;
  return 1;
}

PORTUNA_API int Portuna_IsOpened(int port) {
  PortSlot* slot = SlotOf(port);
  return slot != nullptr && slot->opened.load() ? 1 : 0;
}

PORTUNA_API int Portuna_HowManyInQue(int port) {
  PortUse use(port);
  if (!use.ok()) {
    return 0;
  }
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(use.slot().file, &errors, &stat)) {
    return 0;
  }
  return stat.cbInQue > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(stat.cbInQue);
}

PORTUNA_API int Portuna_ReadChar(int port, unsigned char* buffer, int count) {
  if (buffer == nullptr || count <= 0) {
    return 0;
  }
  PortUse use(port);
  if (!use.ok()) {
    return 0;
  }
  PortSlot& slot = use.slot();
  ExclusiveLock rx(slot.rx);
  if (!slot.opened.load()) {
    return 0;  // closed while this call waited for the previous read
  }
  return ReadWaitingLocked(slot, buffer, count);
}

PORTUNA_API int Portuna_WaitReadChar(int port, unsigned char* buffer, int count, void* wakeEvent) {
  if (buffer == nullptr || count <= 0) {
    return -1;
  }
  PortUse use(port);
  if (!use.ok()) {
    return -1;
  }
  PortSlot& slot = use.slot();
  ExclusiveLock rx(slot.rx);
  if (!slot.opened.load()) {
    return -1;  // closed while this call waited for the lock
  }
  const int first = WaitFirstByteLocked(slot, buffer, static_cast<HANDLE>(wakeEvent));
  if (first <= 0) {
    return first;
  }
  // The rest of what has come with it, without waiting for more.
  return 1 + ReadWaitingLocked(slot, buffer + 1, count - 1);
}

PORTUNA_API int Portuna_WriteChar(int port, const unsigned char* bytes, int count) {
  if (bytes == nullptr || count <= 0) {
    return 0;
  }
  PortUse use(port);
  if (!use.ok()) {
    return 0;
  }
  PortSlot& slot = use.slot();
  ExclusiveLock tx(slot.tx);
  if (!slot.opened.load()) {
    return 0;  // closed while this call waited for the previous write
  }
  OVERLAPPED ov{};
  ov.hEvent = slot.txEvent;
  const BOOL started = WriteFile(slot.file, bytes, static_cast<DWORD>(count), nullptr, &ov);
  bool complete = false;
  const DWORD done = FinishOverlapped(slot.file, ov, started, WriteWaitMs(slot.baud, count), &complete);
  return complete && done == static_cast<DWORD>(count) ? 1 : 0;
}

PORTUNA_API int Portuna_ClearReceiveBuff(int port) {
  PortUse use(port);
  if (!use.ok()) {
    return 0;
  }
  PortSlot& slot = use.slot();
  // A waiting read holds the read lock until a byte comes: ask it to give
  // the lock up, then cancel it (it checks the request after it starts, so
  // one of the two always reaches it).
  slot.purgesWaiting.fetch_add(1);
  CancelIoEx(slot.file, &slot.waitOv);
  ExclusiveLock rx(slot.rx);
  slot.purgesWaiting.fetch_sub(1);
  return PurgeComm(slot.file, PURGE_RXCLEAR) ? 1 : 0;
}

}  // extern "C"
