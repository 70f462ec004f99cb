// The small topmost window shown while the frame finds out what is connected
// to one serial port. The steps live in core::EquipmentDetection; this window
// gives them the port (reader thread, writes, Modbus framing), the timers and
// itself, draws the status line over its picture and runs a marquee bar.
//
// The outcome goes to the parent once, as WM_EQUIPMENT_EVENT with lParam
// kDetectionEndCode: wParam is a new DetectionResult on success (the parent
// owns it and deletes it) or 0 when nothing known was found. On success the
// port stays open with its reader for the device window; on failure it is
// closed, unless it was open before and not handed over (another's port). The dialog never closes itself: the parent
// destroys and deletes it when it handles the event.
//
// While the window exists it is the detection sink of the router it was
// given, so the bytes read from a port that has no device reach it on the UI
// thread (the dispatcher's road); it leaves the router when it is destroyed.
#pragma once
#include "app/Messages.h"
#include <windows.h>

#include <cstdint>
#include <memory>

#include "shell/BannerDialog.h"
#include "detect/detection.h"
#include "serial/SerialRouter.h"

class CDlgLinkProc : public CBannerDialog,
                     public core::ISerialSink,
                     private core::IDetectionPort,
                     private core::IDetectionTimers,
                     private core::IDetectionHost {
public:
  static constexpr UINT kBitmapId = 327;
  static constexpr LPARAM kDetectionEndCode = kEventDetectionEnd;

  CDlgLinkProc(int port, core::DetectionMode mode, fw::CWnd* parent, core::SerialRouter& router);
  ~CDlgLinkProc() override;
  CDlgLinkProc(const CDlgLinkProc&) = delete;
  CDlgLinkProc& operator=(const CDlgLinkProc&) = delete;

  // A new dialog, created hidden from template 311 with parent as its parent
  // and registered as router's detection sink (replacing any other: the
  // frame runs one detection at a time); it shows itself at its first tick.
  // Null when the window could not be made. router must outlive the dialog.
  // The caller owns it: on
  // WM_EQUIPMENT_EVENT code 1000 it deletes the result and the dialog
  // (deleting destroys the window).
  static CDlgLinkProc* StartDetection(fw::CWnd* parent, core::SerialRouter& router, int port, core::DetectionMode mode);

  // Bytes read from a port that has no device window. Bytes of any other
  // port than the one being detected are ignored.
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override;

  const core::EquipmentDetection& Detection() const { return m_detection; }
  int GetPort() const { return m_detection.Port(); }
  // The port the detection was started for (GetPort may name the port as
  // its opening returned it).
  int GetStartPort() const { return m_nStartPort; }

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  // core::IDetectionPort
  bool IsPortOpen(int port) override;
  int OpenPort(int port, int baud, int byteSize, int parity, int stopBits) override;
  void ClosePort(int port) override;
  bool WritePort(int port, const uint8_t* bytes, size_t count) override;
  void MakeModbusPacket(const uint8_t* request, int frameLength) override;
  // core::IDetectionTimers
  void StartTimer(int id, uint32_t periodMs) override;
  void StopTimer(int id) override;
  // core::IDetectionHost
  void ShowDetectionWindow() override;
  void RedrawStatusText() override;
  void OnDetectionEnd(const core::DetectionResult* result) override;

  void OnPaint();
  void OnDestroy();
  LRESULT OnModbusPacket(WPARAM wParam, LPARAM lParam);

  HWND m_hParent;
  core::SerialRouter& m_router;
  int m_nStartPort;
  core::EquipmentDetection m_detection;
  bool m_bSinkSet = false;
};
