// The form view of a current-generation device window: it holds the trend
// graphs, passes its window timers to the document's link, turns its framed
// requests (WM_MODBUS_PACKET) into queue entries and reports the active
// device when it gets the focus.
#pragma once
#include "device/DeviceFormView.h"

class CGraphDoc;

class CGraphFormView : public CDeviceFormView {
public:
  explicit CGraphFormView(CGraphDoc* doc);

  // One graph for 0x0401-0x040A, 0x0410-0x0419, 0x0500-0x050A and
  // 0x2701-0x2705, two for every other code.
  static uint16_t GraphCountFor(uint32_t modelCode);
  // The kinds of the first and second graph.
  static void GraphKindsFor(uint32_t modelCode, core::GraphKind* first, core::GraphKind* second);
  void CreateGraphs() override;

  // slave, 4, start, count / slave, 6, register, value: framed by the Modbus
  // library and back as WM_MODBUS_PACKET.
  void RequestReadInputRegisters(uint16_t start, uint16_t count);
  void RequestWriteRegister(uint16_t reg, uint16_t value);

  static constexpr UINT_PTR kStatusReportTimer = 3;
  static constexpr uint8_t kStatusReportCommand = 0x20;  // byte 1 of a server frame

  // The document is going: nothing reaches it any more.
  void DetachDocument() { m_pDoc = nullptr; }

protected:
  // Polls when the previous poll was answered.
  void OnPollTick() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void SendFrameRequest(const uint8_t* request, int frameLength);
  uint8_t Slave() const;

  CGraphDoc* m_pDoc;
};
