// The common base of the six front-panel dialogs: what the documents and the
// main frame use of every panel, whatever its family.
//
// A panel is a modeless popup made from template 311 with the main frame as
// parent (the factories in PanelFactory.h make them). It never destroys or
// deletes itself: closing it (its close box, WM_CLOSE, Escape) hides it and
// posts WM_EQUIPMENT_EVENT to the main frame with wParam = the device number
// and lParam = its close code, and the device's document then destroys and
// deletes it. The documents keep one pointer per slot and may downcast it by
// GetPanelClass().
//
// A panel owns no port: its Modbus requests are framed with the panel as
// owner (through the core's packet maker), and the finished frame that comes
// back as WM_MODBUS_PACKET goes to the device's document (SubmitPanelPacket).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "Dialog.h"
#include "app/Messages.h"
#include "device/PanelLink.h"
#include "device/poll_machine.h"
#include "device/records.h"
#include "panels/panel_choice.h"

class CPanelDialog : public fw::CDialog {
public:
  static constexpr UINT kTemplateId = 311;
  // Close codes (lParam of WM_EQUIPMENT_EVENT).
  static constexpr LPARAM kMainPanelClosed = kEventMainPanelClosed;
  static constexpr LPARAM kTimerPanelClosed = kEventTimerPanelClosed;
  static constexpr LPARAM kProgramPanelClosed = kEventProgramPanelClosed;
  // The readout texts.
  static constexpr int kDeviceTextId = 1001;
  static constexpr int kValuesTextId = 1002;
  static constexpr int kStateTextId = 1003;

  ~CPanelDialog() override;

  virtual core::PanelClass GetPanelClass() const = 0;

  // Shows or hides a panel that may be null or have no window.
  static void Show(CPanelDialog* panel, bool show) {
    if (panel && panel->m_hWnd) panel->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }

  // The constructor's values; 0 while the panel has no window, so a
  // document comparing numbers never feeds a panel that is not there.
  uint32_t GetDeviceNumber() const;
  uint32_t GetModelCode() const;
  uint16_t GetSlaveAddress() const { return m_nSlaveAddress; }
  LPARAM GetCloseCode() const { return m_nCloseCode; }

  // The device's newest decoded state. The panel keeps a copy and shows it.
  virtual void OnStatus(const core::StatusRecord& status);
  bool HasStatus() const { return m_bHasStatus; }
  const core::StatusRecord& GetLastStatus() const { return m_lastStatus; }

protected:
  CPanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, LPARAM closeCode, PanelWrite write);

  // The window caption, e.g. "Lumo 100 - Controller".
  virtual std::wstring CaptionText() const = 0;
  // The set and process value line; the base shows both f64 values as they
  // come (offsets 0 and 8 in every family).
  virtual std::wstring ValuesText(const core::StatusRecord& status) const;
  // A family's extra line (page, kind); empty by default.
  virtual std::wstring StateText() const { return std::wstring(); }

  // The device's display name: the catalogue's model name, or the old model
  // name for an old-generation device number (2000 series).
  std::wstring ModelName() const;
  // Shows the caption and the readout again.
  void RefreshTexts();
  // Frames request (without CRC) with this window as owner. False when the
  // panel has no window or no packet maker is installed.
  bool SendRequest(const core::ModbusRequest& request);

  BOOL OnInitDialog() override;
  // Enter does nothing; Escape closes the panel.
  void OnOK() override {}
  void OnCancel() override { ClosePanel(); }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Hides the panel and posts its close code to the main frame.
  void ClosePanel();

  const uint32_t m_nDeviceNumber;
  const uint32_t m_nModelCode;
  const uint16_t m_nSlaveAddress;

private:
  LRESULT OnModbusPacket(WPARAM wParam, LPARAM lParam);
  void CreateText(int id, int top);

  const LPARAM m_nCloseCode;
  const PanelWrite m_write;
  core::StatusRecord m_lastStatus;
  bool m_bHasStatus = false;
};
