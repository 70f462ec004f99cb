#include "shell/TCPMngrClient.h"

#include <cstring>
#include <vector>

#include "Ferrow.h"

namespace {

// One receive buffer for the process, as the library fills it.
uint8_t g_receiveBuffer[CTCPMngrClient::kReceiveBufferSize];

}  // namespace

bool CTCPMngrClient::Create(fw::CWnd* parent, Receiver receiver) {
  m_receiver = std::move(receiver);
  const RECT rc{0, 0, 0, 0};
  if (!CreateControl(L"STATIC", L"g_pTCPMngr", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, parent, kControlId))
    return false;
  // A system-class control is bound after its WM_CREATE: the creation step
  // runs here instead.
  return OnCreate() == 0;
}

int CTCPMngrClient::OnCreate() {
  NetMngr_CreateManager();
  m_bManager = true;
  return 0;
}

void CTCPMngrClient::OnDestroy() {
  if (!m_bManager) return;
  NetMngr_Disconnect(-1);
  NetMngr_DeleteeManager();
  m_bManager = false;
}

int32_t CTCPMngrClient::Connect(const std::wstring& host, uint32_t port) {
  m_nPort = port;
  const int size = ::WideCharToMultiByte(CP_ACP, 0, host.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return -1;
  std::vector<char> ansi(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, host.c_str(), -1, ansi.data(), size, nullptr, nullptr);
  return NetMngr_Connect(m_hWnd, ansi.data(), port);
}

int32_t CTCPMngrClient::SendData(int32_t connection, const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr || length == 0 || bytes[0] == 'G') return 0;
  return NetMngr_SendData(connection, bytes, length);
}

void CTCPMngrClient::OnReceive(LPARAM connection) {
  std::memset(g_receiveBuffer, 0, sizeof g_receiveBuffer);
  const unsigned int n = NetMngr_GetData(static_cast<int>(connection), g_receiveBuffer);
  if (n == NETMNGR_NOTHING_WAITING) return;
  // The library never fills more than the buffer; a count that says more
  // (or a negative one) is not believed past it.
  size_t count = static_cast<int>(n) < 0 ? 0 : n;
  if (count > sizeof g_receiveBuffer) count = sizeof g_receiveBuffer;
  if (m_receiver) m_receiver(g_receiveBuffer, count);
  std::memset(g_receiveBuffer, 0, count);
}

LRESULT CTCPMngrClient::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NETMNGR_DATA: OnReceive(lParam); return 1;
    case WM_NETMNGR_NOTIFY1:
    case WM_NETMNGR_NOTIFY2: return 1;
    case WM_DESTROY: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnDestroy();
      return r;
    }
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
