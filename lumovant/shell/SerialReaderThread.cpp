#include "shell/SerialReaderThread.h"

#include <array>
#include <atomic>
#include <cstring>
#include <memory>

#include "Portuna.h"
#include "Sync.h"
#include "app/Globals.h"
#include "shell/PortGlobals.h"

namespace {

std::atomic<HWND> g_serialDataTarget{nullptr};
std::atomic<int> g_runningReaders{0};

// The thread of each port's reader, kept so a stop can wait for it to end
// and a second reader of the same port is refused. UI thread in practice;
// locked because nothing enforces that.
struct ReaderTable {
  fw::CCriticalSection lock;
  std::array<HANDLE, core::kComPortCount> threads{};
};

ReaderTable& Readers() {
  static ReaderTable table;
  return table;
}

// Opened from the UI thread only.
std::array<PortLineSettings, core::kComPortCount>& LineSettings() {
  static std::array<PortLineSettings, core::kComPortCount> settings{};
  return settings;
}

// Closes the handle of a reader that has ended. Caller holds the lock.
// True when the slot is free afterwards.
bool ReapLocked(ReaderTable& table, int index) {
  HANDLE& h = table.threads[static_cast<size_t>(index)];
  if (!h) return true;
  if (::WaitForSingleObject(h, 0) == WAIT_TIMEOUT) return false;
  ::CloseHandle(h);
  h = nullptr;
  return true;
}

// The reader's waiting read, woken by the port's stop event.
class PortunaWaitQueue : public core::IWaitingSerialQueue {
public:
  explicit PortunaWaitQueue(HANDLE stop) : m_stop(stop) {}
  int WaitReadChar(int port, uint8_t* buffer, int count) override {
    return Portuna_WaitReadChar(port, buffer, count, m_stop);
  }

private:
  HANDLE m_stop;
};

void PostChunk(int port, const uint8_t* bytes, uint32_t count) {
  HWND target = g_serialDataTarget.load();
  if (!target) return;  // closing: bytes read now are dropped
  auto chunk = std::make_unique<SerialChunk>();
  chunk->port = port;
  chunk->bytes.assign(bytes, bytes + count);
  // A failed post (window gone, queue full) frees the chunk; those bytes are lost.
  fw::PostPayload(target, WM_SERIAL_DATA, static_cast<WPARAM>(port), std::move(chunk));
}

}  // namespace

void SetSerialDataTarget(HWND target) { g_serialDataTarget.store(target); }
HWND GetSerialDataTarget() { return g_serialDataTarget.load(); }

DWORD WINAPI SerialReaderThread(LPVOID param) {
  const int port = static_cast<int>(reinterpret_cast<INT_PTR>(param));
  const int p = core::ComPortIndex(port);
  if (p < 0) return 0;
  g_runningReaders.fetch_add(1);
  HANDLE stop = g_evtPortStop.ForPort(port);
  g_portRxCount[p] = 0;
  std::memset(g_portRxBuffer[p], 0, sizeof(g_portRxBuffer[p]));
  PortunaWaitQueue queue(stop);
  for (;;) {
    if (g_bPortOpen[p].load()) {
      // Sleeps in the read until bytes come or the stop is set.
      const core::WaitPassResult pass = core::WaitPortPass(queue, port, g_portRxBuffer[p]);
      if (pass.count > 0) {
        g_portRxCount[p] = pass.count;
        PostChunk(port, g_portRxBuffer[p], pass.count);
      }
      // The stop is looked at after every pass, so that bytes that never stop
      // coming cannot keep the reader from ending; a read the stop woke leaves
      // it set for this look. Nothing read and no stop: the queue was purged,
      // and the reader waits again.
      if (!pass.pause) {
        if (::WaitForSingleObject(stop, 0) != WAIT_TIMEOUT) break;
        continue;
      }
    }
    // A failed port, or one whose open flag is clear, is tried again a pass
    // later. Anything but a time-out (the event, or a wait that fails) ends
    // the reader rather than letting it spin.
    if (::WaitForSingleObject(stop, kReaderPassMs) != WAIT_TIMEOUT) break;
  }
  g_bPortOpen[p].store(0);
  g_runningReaders.fetch_sub(1);
  return 1;
}

bool StartSerialReader(int port) {
  const int index = core::ComPortIndex(port);
  if (index < 0) return false;
  ReaderTable& table = Readers();
  fw::CSingleLock guard(table.lock);
  if (!ReapLocked(table, index)) return false;
  ::ResetEvent(g_evtPortStop.ForPort(port));
  HANDLE h =
      ::CreateThread(nullptr, 0, &SerialReaderThread, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(port)), 0, nullptr);
  if (!h) return false;
  table.threads[static_cast<size_t>(index)] = h;
  return true;
}

bool StopSerialReader(int port, DWORD waitMs) {
  const int index = core::ComPortIndex(port);
  if (index < 0) return false;
  ReaderTable& table = Readers();
  fw::CSingleLock guard(table.lock);
  ::SetEvent(g_evtPortStop.ForPort(port));
  HANDLE h = table.threads[static_cast<size_t>(index)];
  if (h) ::WaitForSingleObject(h, waitMs);
  return ReapLocked(table, index);
}

bool IsSerialReaderRunning(int port) {
  const int index = core::ComPortIndex(port);
  if (index < 0) return false;
  ReaderTable& table = Readers();
  fw::CSingleLock guard(table.lock);
  return !ReapLocked(table, index);
}

bool IsAnySerialReaderActive() { return g_runningReaders.load() > 0; }

int OpenPortWithReader(int port, int baud, int byteSize, int parity, int stopBits) {
  if (!core::IsValidComPort(port) || IsSerialReaderRunning(port)) return 0;
  if (Portuna_Open(port, baud, byteSize, parity, stopBits) != port) return 0;
  Portuna_ClearReceiveBuff(port);
  LineSettings()[static_cast<size_t>(port - 1)] = PortLineSettings{baud, byteSize, parity, stopBits};
  SetPortOpen(port, true);
  if (!StartSerialReader(port)) {
    SetPortOpen(port, false);
    Portuna_Close(port);
    return 0;
  }
  return port;
}

PortLineSettings GetPortLineSettings(int port) {
  const int index = core::ComPortIndex(port);
  return index < 0 ? PortLineSettings{} : LineSettings()[static_cast<size_t>(index)];
}

bool StopReaderAndClosePort(int port) {
  if (!core::IsValidComPort(port)) return false;
  SetPortOpen(port, false);
  const bool ended = StopSerialReader(port, kReaderStopWaitMs);
  if (Portuna_IsOpened(port)) Portuna_Close(port);
  return ended;
}

int StopAllSerialReaders(DWORD waitMs) {
  ReaderTable& table = Readers();
  fw::CSingleLock guard(table.lock);
  bool read[core::kComPortCount] = {};
  for (int i = 0; i < core::kComPortCount; ++i) {
    if (!table.threads[static_cast<size_t>(i)]) continue;
    read[i] = true;
    ::SetEvent(g_evtPortStop[static_cast<size_t>(i)]);
  }
  const ULONGLONG deadline = ::GetTickCount64() + waitMs;
  int left = 0;
  for (int i = 0; i < core::kComPortCount; ++i) {
    HANDLE h = table.threads[static_cast<size_t>(i)];
    if (!h) continue;
    const ULONGLONG now = ::GetTickCount64();
    ::WaitForSingleObject(h, now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    if (!ReapLocked(table, i)) ++left;
  }
  for (int i = 0; i < core::kComPortCount; ++i)
    if (read[i] && Portuna_IsOpened(i + 1)) Portuna_Close(i + 1);
  return left;
}
