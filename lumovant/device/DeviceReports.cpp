#include "device/DeviceReports.h"

#include "shell/MainFrame.h"

bool CDeviceReports::Reporting() { return g_pMainFrame && g_pMainFrame->Server().Reporting(); }

void CDeviceReports::SendPresence(bool opened) const {
  if (Reporting()) g_pMainFrame->Server().Link().SendEquipmentPresence(m_nDeviceNumber, m_nModel, opened);
}

void CDeviceReports::QueueStatusReport(const std::vector<uint8_t>& frame, HWND view) const {
  if (!Reporting()) return;
  // A full queue refuses a status report: the next poll brings a fresh one.
  if (!g_pMainFrame->Server().Link().QueueServerRequest(frame)) return;
  if (view) ::SetTimer(view, kStatusReportTimer, kStatusReportMs, nullptr);
}

void CDeviceReports::SendNow(const std::vector<uint8_t>& frame) {
  if (g_pMainFrame) g_pMainFrame->Server().SendNow(frame);
}

void CDeviceReports::SendEventReport(uint8_t bytes[4], uint8_t direction) const {
  core::ApplyEventDirection(bytes, direction);
  SendNow(core::BuildEventReport(m_nDeviceNumber, m_nModel, bytes));
}

core::ServerLink::DeviceFrameResult CDeviceReports::TakeServerFrame(const uint8_t* frame, size_t length,
                                                                    HWND view) const {
  if (!g_pMainFrame) return {};
  const auto r = g_pMainFrame->Server().Link().TakeDeviceFrame(frame, length);
  if (view && r.killStatusTimer) ::KillTimer(view, kStatusReportTimer);
  if (view && r.startReplyTimer) ::SetTimer(view, kServerReplyTimer, kServerReplyMs, nullptr);
  return r;
}
