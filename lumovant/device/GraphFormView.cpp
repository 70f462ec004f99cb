#include "device/GraphFormView.h"

#include "Dialog.h"
#include "Haldor.h"
#include "app/Messages.h"
#include "logs/DataLogThreads.h"
#include "device/GraphDoc.h"
#include "device/poll_machine.h"
#include "device/notice_latch.h"
#include "device/status_models.h"
#include "shell/MainFrame.h"

namespace {

bool InRange(uint32_t code, uint32_t first, uint32_t last) { return code >= first && code <= last; }

}  // namespace

CGraphFormView::CGraphFormView(CGraphDoc* doc)
    : CDeviceFormView(doc ? doc->GetDeviceNumber() : 0, doc ? doc->GetModel() : 0, doc ? doc->GetPort() : 0),
      m_pDoc(doc) {}

uint16_t CGraphFormView::GraphCountFor(uint32_t code) {
  if (InRange(code, 0x0401, 0x040A) || InRange(code, 0x0410, 0x0419) || InRange(code, 0x0500, 0x050A) ||
      InRange(code, 0x2701, 0x2705))
    return 1;
  return 2;
}

void CGraphFormView::GraphKindsFor(uint32_t code, core::GraphKind* first, core::GraphKind* second) {
  using core::GraphKind;
  GraphKind a = GraphKind::PSV, b = GraphKind::HEATING;
  if (InRange(code, 0x2701, 0x2705)) {
    a = GraphKind::RPM_PSV;
  } else if (core::status_models::IsShaker(code) || InRange(code, 0x1601, 0x1605) || InRange(code, 0x1611, 0x1614) ||
             InRange(code, 0x1621, 0x1624)) {
    b = GraphKind::RPM;
  } else if (code == core::status_models::kTbxA120) {
    a = GraphKind::RPM_PSV;
    b = GraphKind::TORQUE;
  } else if (code == core::status_models::kTbxA220) {
    a = GraphKind::RPM_PSV;
    b = GraphKind::POWER;
  }
  *first = a;
  *second = b;
}

void CGraphFormView::CreateGraphs() {
  core::GraphKind first, second;
  GraphKindsFor(m_nModel, &first, &second);
  CreateGraphWindows(m_pDoc ? &m_pDoc->Samples() : nullptr, GraphCountFor(m_nModel), first, second);
}

void CGraphFormView::OnPollTick() {
  core::ModbusRequest request;
  if (m_pDoc && m_pDoc->Link().OnPollTick(&request))
    SendFrameRequest(request.data(), static_cast<int>(request.size()) + 2);
}

uint8_t CGraphFormView::Slave() const { return static_cast<uint8_t>(m_nPort & 0xFF); }

void CGraphFormView::SendFrameRequest(const uint8_t* request, int frameLength) {
  if (m_hWnd) MakeMODBusPacket(m_hWnd, request, frameLength);
}

void CGraphFormView::RequestReadInputRegisters(uint16_t start, uint16_t count) {
  const core::ModbusRequest r = core::BuildReadInputRegistersRequest(Slave(), start, count);
  SendFrameRequest(r.data(), static_cast<int>(r.size()) + 2);
}

void CGraphFormView::RequestWriteRegister(uint16_t reg, uint16_t value) {
  const core::ModbusRequest r = core::BuildWriteRegisterRequest(Slave(), reg, value);
  SendFrameRequest(r.data(), static_cast<int>(r.size()) + 2);
}

void CGraphFormView::OnTimer(UINT_PTR id) {
  if (!m_pDoc) return;
  if (id == core::kNoticeOpenPanelTimerId) {
    // A device notice arrived with no panel open: the panel shows it.
    ::KillTimer(m_hWnd, id);
    m_pDoc->OpenMainPanel();
    return;
  }
  if (id == kStatusReportTimer) {
    // A status report still unanswered after 800 ms is not waited for: the
    // next decoded reply sends a fresh one.
    ::KillTimer(m_hWnd, id);
    if (g_pMainFrame) g_pMainFrame->Server().Link().DropHeadIfCommand(kStatusReportCommand);
    return;
  }
  if (id == CDeviceReports::kServerReplyTimer) {
    ::KillTimer(m_hWnd, id);
    m_pDoc->SendServerReply();
    return;
  }
  if (id == static_cast<UINT_PTR>(core::kLineIdleTimerId)) {
    m_pDoc->OnLineIdle();
    return;
  }
  // A poll reply held back behind a head that never completed is taken
  // when the time-out gives that head up: it stopped the time-out, and
  // nothing is resent.
  if (id == static_cast<UINT_PTR>(core::kReplyTimerId) && m_pDoc->OnReplyTimeout()) return;
  const bool firmware = g_pMainFrame && g_pMainFrame->m_firmware.IsOpen();
  if (m_pDoc->Link().OnTimer(static_cast<int>(id), firmware) != core::TimerOutcome::kNoResponse) return;
  const int answer = ::MessageBoxW(m_hWnd, core::kNoResponseText, core::kNoResponseCaption, MB_OK | MB_ICONERROR);
  if (answer == IDOK && m_pDoc) {
    m_pDoc->Link().OnNoResponseConfirmed();
    m_pDoc->Disconnect();
  }
}

LRESULT CGraphFormView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MODBUS_PACKET) {
    // The bytes are valid only during the call: the link copies them.
    const auto* frame = reinterpret_cast<const uint8_t*>(wParam);
    if (m_pDoc && frame && lParam > 0) m_pDoc->Link().OnModbusPacket(frame, static_cast<uint32_t>(lParam));
    return 0;
  }
  if (msg == WM_SAMPLES_LOADED) {
    OnSamplesLoaded();
    return 0;
  }
  if (msg == WM_SAVE_DONE) {
    if (lParam == kSaveDoneCode) FinishDocumentSave(m_pDoc, reinterpret_cast<const CProgressChannel*>(wParam));
    return 0;
  }
  return CDeviceFormView::WindowProc(msg, wParam, lParam);
}
