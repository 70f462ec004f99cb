#include "shell/SerialDispatcher.h"

#include "Sync.h"
#include "shell/SerialReaderThread.h"

LRESULT CSerialDispatcher::OnSerialData(WPARAM /*wParam*/, LPARAM lParam) {
  // The chunk carries its port; wParam repeats it for anyone peeking.
  const std::unique_ptr<SerialChunk> chunk = fw::TakePayload<SerialChunk>(lParam);
  if (!chunk || chunk->bytes.empty()) return 0;
  m_router.Dispatch(chunk->port, chunk->bytes.data(), static_cast<uint32_t>(chunk->bytes.size()));
  return 0;
}

int CSerialDispatcher::DiscardPending(HWND hwnd) {
  int freed = 0;
  MSG msg;
  while (::PeekMessageW(&msg, hwnd, WM_SERIAL_DATA, WM_SERIAL_DATA, PM_REMOVE)) {
    fw::TakePayload<SerialChunk>(msg.lParam);
    ++freed;
  }
  return freed;
}
