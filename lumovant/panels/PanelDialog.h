// The common base of the six front-panel dialogs: a skinned popup, and what
// the documents and the main frame use of every panel, whatever its family.
//
// A panel is a modeless popup made from template 311 with the main frame as
// parent (the factories in PanelFactory.h make them). It never destroys or
// deletes itself: its close key (and WM_CLOSE) hides it and posts
// WM_EQUIPMENT_EVENT to the main frame with wParam = the device number and
// lParam = its close code, and the device's document then destroys and
// deletes it. Enter and Escape are swallowed; a press on the body drags it.
//
// A panel owns no port: its requests are framed with the panel as owner
// (through the packet maker), and the finished frame that comes back as
// WM_MODBUS_PACKET goes to its device's packet queue (QueueFrame).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Messages.h"
#include "device/PanelLink.h"
#include "device/records.h"
#include "panels/panel_choice.h"
#include "skin/BtnSkin.h"
#include "skin/DlgSkin.h"

class CGraphDoc;
class COldGraphDoc;

class CPanelDialog : public CDlgSkin {
public:
  static constexpr UINT kTemplateId = 311;
  // Close codes (lParam of WM_EQUIPMENT_EVENT).
  static constexpr LPARAM kMainPanelClosed = kEventMainPanelClosed;
  static constexpr LPARAM kTimerPanelClosed = kEventTimerPanelClosed;
  static constexpr LPARAM kProgramPanelClosed = kEventProgramPanelClosed;
  // The close key (strip 310) and the readout texts of the plain panels.
  static constexpr int kCloseKeyId = 1000;
  static constexpr int kDeviceTextId = 1001;
  static constexpr int kValuesTextId = 1002;
  static constexpr int kStateTextId = 1003;
  // The fill under the frame of every panel.
  static constexpr COLORREF kPanelFill = RGB(225, 229, 238);

  // Which document the panel found (0 none, 1 current, 2 old generation).
  enum DocGeneration : uint16_t { kNoDocument = 0, kCurrentGeneration = 1, kOldGeneration = 2 };

  ~CPanelDialog() override;

  virtual core::PanelClass GetPanelClass() const = 0;

  // Shows or hides a panel that may be null or have no window.
  static void Show(CPanelDialog* panel, bool show) {
    if (panel && panel->m_hWnd) panel->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  // A panel on show goes to the top of the windows (one that fell behind the
  // main frame comes back), without taking the focus.
  static void BringToFront(CPanelDialog* panel) {
    if (panel && panel->m_hWnd && panel->IsWindowVisible())
      ::SetWindowPos(panel->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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

  // Looks the device number up in the frame's device-window registry
  // (category = number / 1000), keeps that document (borrowed: it outlives
  // its panels), passes its current state to OnStatus and then sets the
  // generation. Without a registered document the panel keeps none, and
  // its frames go nowhere.
  void RefreshFromDocument();
  uint16_t GetDocGeneration() const { return m_nDocGeneration; }

  // The image library loaded for names[i] of ImageLibraryNames; null when
  // it could not be loaded or the window does not exist.
  HMODULE ImageLibrary(size_t i) const { return i < m_hLibraries.size() ? m_hLibraries[i] : nullptr; }

protected:
  CPanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, LPARAM closeCode);

  // The caption, drawn on the skin and set as the window text (window lists
  // and searches find panels by it), e.g. "Lumo 100 - Controller".
  virtual std::wstring CaptionText() const = 0;
  // The set and process value line of the plain panels; both f64 values
  // (offsets 0 and 8 in every family) in the user's temperature scale.
  virtual std::wstring ValuesText(const core::StatusRecord& status) const;
  // A family's extra line (page, kind); empty by default.
  virtual std::wstring StateText() const { return std::wstring(); }
  // The client size of the panel; a family sets its own.
  virtual SIZE ClientSize() const { return SIZE{320, 140}; }
  // Whether the panel shows the three plain readout lines (the panels whose
  // faces are not built yet).
  virtual bool ShowsReadout() const { return true; }

  // The family's image libraries, file names in "ResourceDLL\", loaded
  // while the window is created and freed when it is destroyed.
  virtual std::vector<std::wstring> ImageLibraryNames() const { return {}; }
  // Whether a library that cannot be loaded is reported (the dialogs) or
  // left without images silently (the LED and shaker panels).
  virtual bool ReportsMissingLibrary() const { return false; }
  // Whether the old-generation wait-time requests are reset when the panel
  // is destroyed (the LED and shaker panels).
  virtual bool ResetsOldRequestsOnDestroy() const { return false; }

  // Queues a finished frame for the device. The LED, shaker and program
  // panels append it to the packet queue of their document's generation
  // (it waits for the next poll write); the dialogs override.
  virtual PanelPacketResult QueueFrame(const uint8_t* frame, uint32_t length);

  // The request helpers: each frames its request (CRC added by the packet
  // maker) with this window as owner. False when no frame was made (no
  // window, no maker, a request the builder refuses).
  bool FrameReadInputRegisters(uint16_t startRegister, uint16_t count);
  bool FrameWriteRegister(uint16_t reg, uint16_t value);
  bool FrameWriteValue(uint16_t reg, bool floatForm, double value);
  bool FrameWriteBlock(uint16_t reg, const uint8_t* data, int length);
  // Whether a frame came back as WM_MODBUS_PACKET since the last reset, and
  // what became of it.
  bool FrameCameBack() const { return m_bFrameCameBack; }
  PanelPacketResult LastFrameResult() const { return m_lastFrameResult; }
  void ResetLastFrameResult() {
    m_bFrameCameBack = false;
    m_lastFrameResult = PanelPacketResult::kRefused;
  }

  // The device's display name: the catalogue's model name, or the old model
  // name for an old-generation device number (2000 series).
  std::wstring ModelName() const;
  // Shows the caption and the readout again.
  void RefreshTexts();

  BOOL OnInitDialog() override;
  // Enter and Escape never close a panel.
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // A family that handles WM_DESTROY itself calls this.
  void OnPanelDestroy();

  // Hides the panel and posts its close code to the main frame.
  void ClosePanel();

  const uint32_t m_nDeviceNumber;
  const uint32_t m_nModelCode;
  const uint16_t m_nSlaveAddress;

  CGraphDoc* m_pGraphDoc = nullptr;        // borrowed
  COldGraphDoc* m_pOldGraphDoc = nullptr;  // borrowed
  uint16_t m_nDocGeneration = kNoDocument;

private:
  LRESULT OnModbusPacket(WPARAM wParam, LPARAM lParam);
  void LoadImageLibraries();
  void FreeImageLibraries();
  void ResetOldGenerationRequests();
  void CreateText(int id, int top);
  void SetReadout(int id, const std::wstring& text);
  bool Deliver(const std::vector<uint8_t>& request);

  const LPARAM m_nCloseCode;
  CBtnSkin m_btnClose;
  std::vector<HMODULE> m_hLibraries;
  PanelPacketResult m_lastFrameResult = PanelPacketResult::kRefused;
  bool m_bFrameCameBack = false;
  core::StatusRecord m_lastStatus;
  bool m_bHasStatus = false;
};
