// What one device window tells the data server and takes from it, for
// either generation: presence, status and event reports, and the
// bookkeeping of server frames that name the device. The document owns one
// and forwards to it; the view's window carries its timers 3 (drop an
// unanswered status report) and 4 (the event report after an acknowledged
// presence or a remote command).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "device/records.h"
#include "server/device_reports.h"
#include "server/server_link.h"

class CDeviceReports {
public:
  static constexpr UINT_PTR kStatusReportTimer = 3;
  static constexpr UINT kStatusReportMs = 800;
  static constexpr UINT_PTR kServerReplyTimer = 4;
  static constexpr UINT kServerReplyMs = 2000;

  CDeviceReports(uint32_t deviceNumber, uint32_t model) : m_nDeviceNumber(deviceNumber), m_nModel(model) {}

  // The frame's link is in its reporting state.
  static bool Reporting();
  // The window's presence, while reporting.
  void SendPresence(bool opened) const;
  // Queues a status report; the view's timer 3 then runs (current
  // generation only: view is null for the old one).
  void QueueStatusReport(const std::vector<uint8_t>& frame, HWND view) const;
  // Sent at once, past the queue.
  static void SendNow(const std::vector<uint8_t>& frame);
  // The current generation's event report: direction applied to bytes.
  void SendEventReport(uint8_t bytes[4], uint8_t direction) const;

  // The queue's bookkeeping of a frame about this device; what the document
  // carries out besides. A command is refused (nothing to carry out) unless
  // the device has a port.
  core::ServerLink::DeviceFrameResult TakeServerFrame(const uint8_t* frame, size_t length, HWND view) const;

private:
  uint32_t m_nDeviceNumber;
  uint32_t m_nModel;
};
