#include "shell/DlgLinkProc.h"

#include <commctrl.h>

#include <cstring>

#include "Haldor.h"
#include "Portuna.h"
#include "shell/SerialReaderThread.h"

namespace {

constexpr int kTextPointSize10 = 100;
constexpr UINT kMarqueeStepMs = 50;

}  // namespace

CDlgLinkProc::CDlgLinkProc(int port, core::DetectionMode mode, fw::CWnd* parent, core::SerialRouter& router)
    : CBannerDialog(kBitmapId, kTextPointSize10),
      m_hParent(parent ? parent->m_hWnd : nullptr),
      m_router(router),
      m_nStartPort(port),
      m_detection(port, mode, *this, *this, *this) {}

CDlgLinkProc::~CDlgLinkProc() {
  // Destroy here, while this is still a CDlgLinkProc, so that its own
  // WM_DESTROY handling (timers, router) runs for an owner that only deletes.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  if (m_bSinkSet) m_router.SetDetectionSink(nullptr);
}

CDlgLinkProc* CDlgLinkProc::StartDetection(fw::CWnd* parent, core::SerialRouter& router, int port,
                                           core::DetectionMode mode) {
  auto* dlg = new CDlgLinkProc(port, mode, parent, router);
  if (!dlg->Create(kTemplateId, parent)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

BOOL CDlgLinkProc::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  LoadBanner();
  if (CreateProgressBar(PBS_SMOOTH | PBS_MARQUEE))
    ::SendMessageW(m_pProgress->m_hWnd, PBM_SETMARQUEE, TRUE, kMarqueeStepMs);
  // No taskbar button; topmost but hidden until the first tick.
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  m_router.SetDetectionSink(this);
  m_bSinkSet = true;
  m_detection.Start();
  return TRUE;
}

LRESULT CDlgLinkProc::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY:
      Default();
      OnDestroy();
      return 0;
    case WM_LBUTTONDOWN:
      // A press anywhere on the body drags the window, as if on a caption.
      PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
      return Default();
    case WM_MODBUS_PACKET: return OnModbusPacket(wParam, lParam);
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}

void CDlgLinkProc::OnTimer(UINT_PTR id) {
  if (id > static_cast<UINT_PTR>(core::EquipmentDetection::kTimerEnd)) return;
  m_detection.OnTimer(static_cast<int>(id));
}

void CDlgLinkProc::OnSerialData(int port, const uint8_t* bytes, uint32_t count) {
  if (port != m_detection.Port() || !bytes || count == 0) return;
  // The router hands at most one read (1024 bytes); anything larger would not
  // come from it, so it is refused rather than truncated to an int.
  if (count > static_cast<uint32_t>(core::EquipmentDetection::kReceiveBufferSize)) return;
  m_detection.OnDataReceived(bytes, static_cast<int>(count));
}

LRESULT CDlgLinkProc::OnModbusPacket(WPARAM wParam, LPARAM lParam) {
  const auto* frame = reinterpret_cast<const uint8_t*>(wParam);
  if (!frame || lParam < HALDOR_MIN_FRAME || lParam > HALDOR_MAX_FRAME) return 0;
  // The frame is valid only during the message: keep a copy.
  uint8_t copy[HALDOR_MAX_FRAME];
  std::memcpy(copy, frame, static_cast<size_t>(lParam));
  return m_detection.OnModbusPacket(copy, static_cast<int>(lParam));
}

bool CDlgLinkProc::IsPortOpen(int port) { return Portuna_IsOpened(port) != 0; }

int CDlgLinkProc::OpenPort(int port, int baud, int byteSize, int parity, int stopBits) {
  return OpenPortWithReader(port, baud, byteSize, parity, stopBits);
}

void CDlgLinkProc::ClosePort(int port) { StopReaderAndClosePort(port); }

bool CDlgLinkProc::WritePort(int port, const uint8_t* bytes, size_t count) {
  if (!bytes || count == 0 || count > HALDOR_MAX_FRAME) return false;
  return Portuna_WriteChar(port, bytes, static_cast<int>(count)) != 0;
}

void CDlgLinkProc::MakeModbusPacket(const uint8_t* request, int frameLength) {
  ::MakeMODBusPacket(m_hWnd, request, frameLength);
}

void CDlgLinkProc::StartTimer(int id, uint32_t periodMs) {
  if (m_hWnd) SetTimer(static_cast<UINT_PTR>(id), periodMs);
}

void CDlgLinkProc::StopTimer(int id) {
  if (m_hWnd) KillTimer(static_cast<UINT_PTR>(id));
}

void CDlgLinkProc::ShowDetectionWindow() {
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int y = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, kWidth, kHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CDlgLinkProc::RedrawStatusText() { ::InvalidateRect(m_hWnd, &kTextRect, FALSE); }

void CDlgLinkProc::OnDetectionEnd(const core::DetectionResult* result) {
  core::DetectionResult* posted = result ? new core::DetectionResult(*result) : nullptr;
  if (!m_hParent ||
      !::PostMessageW(m_hParent, WM_EQUIPMENT_EVENT, reinterpret_cast<WPARAM>(posted), kDetectionEndCode)) {
    delete posted;  // nobody will take it
  }
}

void CDlgLinkProc::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  if (!PaintBanner(dc)) {
    RECT client{};
    GetClientRect(&client);
    fw::CBrush back(kBandColour);
    ::FillRect(dc, &client, back);
  }
  const wchar_t* text = m_detection.StatusText();
  if (!text || !*text) return;
  fw::CSelectObject font(dc, TextFont());
  ::SetTextColor(dc, kTextColour);
  ::SetBkColor(dc, kBandColour);
  ::SetBkMode(dc, OPAQUE);
  RECT rc = kTextRect;
  // The whole band, so a shorter line leaves nothing of the longer one.
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::DrawTextW(dc, text, -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void CDlgLinkProc::OnDestroy() {
  m_detection.Stop();
  if (m_bSinkSet) {
    m_router.SetDetectionSink(nullptr);
    m_bSinkSet = false;
  }
  FreeBanner();
}
