#include "shell/SerialDispatcher.h"

#include "Sync.h"
#include "shell/SerialReaderThread.h"

namespace {

// Takes the oldest chunk queued for hwnd. A filtered peek still returns a
// pending WM_QUIT once no chunk matches: it is posted again for the message
// loop, and there is nothing more to take.
bool TakeQueuedChunk(HWND hwnd, MSG* msg) {
  if (!::PeekMessageW(msg, hwnd, WM_SERIAL_DATA, WM_SERIAL_DATA, PM_REMOVE)) return false;
  if (msg->message == WM_SERIAL_DATA) return true;
  if (msg->message == WM_QUIT) ::PostQuitMessage(static_cast<int>(msg->wParam));
  return false;
}

// The read being routed; a sink may route again from inside its handler
// (a nested message loop), so each routing restores the one around it.
struct ArrivalScope {
  static const DWORD* current;
  const DWORD* outer;
  explicit ArrivalScope(const DWORD* at) : outer(current) { current = at; }
  ~ArrivalScope() { current = outer; }
  ArrivalScope(const ArrivalScope&) = delete;
  ArrivalScope& operator=(const ArrivalScope&) = delete;
};
const DWORD* ArrivalScope::current = nullptr;

}  // namespace

DWORD SerialArrivalTick() { return ArrivalScope::current ? *ArrivalScope::current : ::GetTickCount(); }

LRESULT CSerialDispatcher::OnSerialData(WPARAM /*wParam*/, LPARAM lParam) {
  // The chunk carries its port; wParam repeats it for anyone peeking.
  const std::unique_ptr<SerialChunk> chunk = fw::TakePayload<SerialChunk>(lParam);
  if (!chunk || chunk->bytes.empty()) return 0;
  const ArrivalScope arrival(&chunk->readAtMs);
  m_router.Dispatch(chunk->port, chunk->bytes.data(), static_cast<uint32_t>(chunk->bytes.size()));
  return 0;
}

int CSerialDispatcher::DispatchQueued(HWND hwnd, int maxChunks) {
  int taken = 0;
  MSG msg;
  // One peek per chunk and one that finds none: each is a trip to the
  // server under Wine, which is why the fan-out does not call this after
  // every view.
  while (taken < maxChunks && TakeQueuedChunk(hwnd, &msg)) {
    ++taken;
    if (msg.hwnd == hwnd) {
      OnSerialData(msg.wParam, msg.lParam);
    } else {
      ::DispatchMessageW(&msg);  // the filter also matches child windows: theirs is their own
    }
  }
  return taken;
}

int CSerialDispatcher::DiscardPending(HWND hwnd) {
  int freed = 0;
  MSG msg;
  while (TakeQueuedChunk(hwnd, &msg)) {
    fw::TakePayload<SerialChunk>(msg.lParam);
    ++freed;
  }
  return freed;
}
