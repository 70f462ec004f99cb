// The hidden child window of the main frame (class "STATIC", name
// "g_pTCPMngr", id 1001) that wraps Ferrow.dll: it owns the library's
// manager while it exists, opens connections, sends, and turns the
// library's data notice into a call of the server link's receive path.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Wnd.h"

class CTCPMngrClient : public fw::CWnd {
public:
  static constexpr UINT kControlId = 1001;
  static constexpr size_t kReceiveBufferSize = 1024;

  // Receives the fetched bytes (count may be 0).
  using Receiver = std::function<void(const uint8_t* bytes, size_t count)>;

  CTCPMngrClient() = default;
  ~CTCPMngrClient() override = default;

  bool Create(fw::CWnd* parent, Receiver receiver);
  int32_t Connect(const std::wstring& host, uint32_t port);
  // A frame beginning with 'G' is never sent (result 0).
  int32_t SendData(int32_t connection, const uint8_t* bytes, uint32_t length);

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  int OnCreate();
  void OnDestroy();
  void OnReceive(LPARAM connection);

  uint32_t m_nPort = 0;
  Receiver m_receiver;
  bool m_bManager = false;
};
