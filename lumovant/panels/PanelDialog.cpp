#include "panels/PanelDialog.h"

#include <cstdio>
#include <cstring>

#include "Haldor.h"
#include "app/Messages.h"
#include "catalogue/DeviceNumDetection.h"
#include "modbus/ModbusMngr.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kClientWidth = 320;
constexpr int kClientHeight = 110;
constexpr int kTextLeft = 12;
constexpr int kTextHeight = 20;
constexpr uint32_t kOldGenerationCategory = 2;

}  // namespace

CPanelDialog::CPanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, LPARAM closeCode,
                           PanelWrite write)
    : fw::CDialog(kTemplateId),
      m_nDeviceNumber(deviceNumber),
      m_nModelCode(modelCode),
      m_nSlaveAddress(slaveAddress),
      m_nCloseCode(closeCode),
      m_write(write) {}

CPanelDialog::~CPanelDialog() {
  // Destroy while this is still a panel, so an owner that only deletes gets
  // the same teardown as one that destroys first.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

uint32_t CPanelDialog::GetDeviceNumber() const { return IsWindow() ? m_nDeviceNumber : 0; }

uint32_t CPanelDialog::GetModelCode() const { return IsWindow() ? m_nModelCode : 0; }

void CPanelDialog::OnStatus(const core::StatusRecord& status) {
  m_lastStatus = status;
  m_bHasStatus = true;
  if (m_hWnd) ::SetDlgItemTextW(m_hWnd, kValuesTextId, ValuesText(m_lastStatus).c_str());
}

std::wstring CPanelDialog::ValuesText(const core::StatusRecord& status) const {
  wchar_t text[96];
  std::swprintf(text, 96, L"SV %.1f   PV %.1f", status.GetF64(0), status.GetF64(8));
  return text;
}

std::wstring CPanelDialog::ModelName() const {
  CDeviceNumDetection catalogue;
  const int key = static_cast<int>(m_nModelCode);
  return m_nDeviceNumber / 1000 == kOldGenerationCategory ? catalogue.GetOldModelName(key)
                                                          : catalogue.GetModelName(key);
}

void CPanelDialog::RefreshTexts() {
  if (!m_hWnd) return;
  SetWindowText(CaptionText().c_str());
  const std::wstring device = L"Device " + std::to_wstring(m_nDeviceNumber);
  ::SetDlgItemTextW(m_hWnd, kDeviceTextId, device.c_str());
  ::SetDlgItemTextW(m_hWnd, kValuesTextId, m_bHasStatus ? ValuesText(m_lastStatus).c_str() : L"SV -   PV -");
  ::SetDlgItemTextW(m_hWnd, kStateTextId, StateText().c_str());
}

bool CPanelDialog::SendRequest(const core::ModbusRequest& request) {
  if (!m_hWnd) return false;
  return DeliverModbusRequest(m_hWnd, request.data(), static_cast<int>(request.size()));
}

void CPanelDialog::CreateText(int id, int top) {
  HWND text = ::CreateWindowExW(
      0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, kTextLeft, top, kClientWidth - 2 * kTextLeft, kTextHeight,
      m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (text) ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

BOOL CPanelDialog::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  // A plain caption with a close box: the skinned look comes with the real
  // panels.
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
  RECT rc{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(style), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // Centred over the owner (the main frame), or the screen without one.
  RECT over{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) ::GetWindowRect(owner, &over);
  ::SetWindowPos(m_hWnd, nullptr, over.left + (over.right - over.left - cx) / 2,
                 over.top + (over.bottom - over.top - cy) / 2, cx, cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  CreateText(kDeviceTextId, 12);
  CreateText(kValuesTextId, 12 + 28);
  CreateText(kStateTextId, 12 + 2 * 28);
  RefreshTexts();
  return TRUE;
}

LRESULT CPanelDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:  // the close box comes here too (SC_CLOSE)
      ClosePanel();
      return 0;
    case WM_MODBUS_PACKET: return OnModbusPacket(wParam, lParam);
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}

void CPanelDialog::ClosePanel() {
  if (!m_hWnd) return;
  ShowWindow(SW_HIDE);
  if (HWND frame = fw::SafeHwnd(g_pMainFrame))
    ::PostMessageW(frame, WM_EQUIPMENT_EVENT, static_cast<WPARAM>(m_nDeviceNumber), m_nCloseCode);
}

LRESULT CPanelDialog::OnModbusPacket(WPARAM wParam, LPARAM lParam) {
  const auto* frame = reinterpret_cast<const uint8_t*>(wParam);
  if (!frame || lParam < HALDOR_MIN_FRAME || lParam > HALDOR_MAX_FRAME) return 0;
  // The bytes are valid only during the message.
  uint8_t copy[HALDOR_MAX_FRAME];
  std::memcpy(copy, frame, static_cast<size_t>(lParam));
  SubmitPanelPacket(m_nDeviceNumber, copy, static_cast<uint32_t>(lParam), m_write);
  return 0;
}
