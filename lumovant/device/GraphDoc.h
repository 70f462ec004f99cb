// The document of one current-generation device window (device category 1,
// Modbus RTU): the port and slave address, the link's queues and timers
// (core::PollMachine), the device's panel dialogs, the decoded StatusRecord
// and the sample store.
//
// Made by the device window's template from the application's pending
// device record; it registers itself in the frame's device-window registry
// and, while connected, as the serial sink of its device number, so the
// bytes of its port reach OnSerialData on the UI thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "Document.h"
#include "device/DeviceReports.h"
#include "device/PanelLink.h"
#include "device/decoders.h"
#include "device/modbus_parser.h"
#include "device/poll_machine.h"
#include "device/records.h"
#include "device/sample_store.h"
#include "serial/SerialRouter.h"
#include "shell/DeviceWindowDoc.h"

class CGraphFormView;
class CDlgProgressBar;
class CPanelDialog;
class CPanelHostDialog;
class CDlgControllerLED;
class CDlgCtrlShaker;
class CDlgProgTypeBase;
class CDlgSetProgram;
class CDlgUMTypeBase;
class CDlgTBXTypeBase;

class CGraphDoc : public fw::CDocument,
                  public IDeviceWindowDoc,
                  public core::ISerialSink,
                  private core::ILinkTimers,
                  private core::ILinkPort {
public:
  // Copies the pending device number, model code and port of theApp.
  CGraphDoc();
  ~CGraphDoc() override;

  // The model name and " - " with the device number % 1000; the title
  // passed in is not used.
  void SetTitle(const std::wstring& title) override;
  // Disconnects, waits for the threads that hold the document, then
  // closes the window.
  void OnCloseDocument() override;

  void AttachView(CGraphFormView* view) { m_pView = view; }
  CGraphFormView* GetFormView() const { return m_pView; }

  // IDeviceWindowDoc
  uint32_t GetDeviceNumber() const override { return m_nDeviceNumber; }
  uint32_t GetModel() const override { return m_nModelCode; }
  uint16_t GetPort() const override { return m_nPort; }
  void OnSettingsChanged() override;
  void HidePanels() override;
  void CreateGraphs() override;
  void OpenMainPanel() override;
  void OnPanelClosed(uint32_t code) override;
  void Disconnect() override;
  void SetDeviceRun(uint32_t run) override;
  // A remote command is written and echoed; answers to the device's
  // reports leave the server queue.
  void OnServerCommand(const uint8_t* frame, size_t length) override;
  // The view's timer 4: the run state 2 s after the server acknowledged the
  // presence report (LED and shaker codes).
  void SendServerReply();
  void SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum) override;
  core::ControlPanelState GetControlState() const override;
  void DoControlAction(const core::ControlAction& action) override;
  void ShowPanels(bool show) override;
  void BringPanelsToFront() override;

  // core::ISerialSink: a read of the device's port.
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override;
  // Bytes from the port: appended to the receive buffer and parsed; every
  // complete reply is carried out (poll replies decoded and stored, panel
  // replies handed to the family dialog).
  void OnReceive(const uint8_t* bytes, uint32_t count);
  // The reply time-out ran out: a reply begun and never finished is given
  // up, so the resent poll's reply is not read behind it, and the replies
  // it held back are carried out. True when the poll's reply was among
  // them (the poll then needs no resend).
  bool OnReplyTimeout();
  // The line has been quiet for core::kLineIdleReleaseMs with bytes held:
  // a head that will never complete is given up and the replies it held
  // back are carried out.
  void OnLineIdle();
  // A record read from a data-log file, stored as the next sample; with
  // last set the graphs take the new count.
  void ShowLoadedSamples() override;

  // The panels (each acts only for its family and leaves an existing panel
  // as it is).
  void OpenTimerPanel();
  void OpenProgramPanel();
  void OpenGeneralSettingPanel();
  void OpenConfigPanel();
  CPanelDialog* GetMainPanel() const;
  // The PT dialog while one is open, else null.
  CDlgProgTypeBase* GetPTDialog() const;
  CPanelDialog* GetTimerPanel() const;
  void ShowMainPanel(bool show);
  void ShowTimerPanel(bool show);
  void ShowProgramPanel(bool show);
  void ShowUMPanel();

  // A panel's framed request into the packet queue.
  PanelPacketResult QueuePanelPacket(const uint8_t* frame, uint32_t length, PanelWrite write);

  // The link: queues, ready flag, retries.
  core::PollMachine& Link() { return m_link; }
  const core::StatusRecord& Status() const { return m_decoder.Current(); }
  core::SampleStore& Samples() override { return m_samples; }

private:
  // core::ILinkTimers: the form view's window timers.
  void StartTimer(int id, uint32_t milliseconds) override;
  void KillTimer(int id) override;
  // core::ILinkPort
  bool WriteFrame(const uint8_t* bytes, uint32_t length) override;

  void DestroyPanels();
  CPanelDialog** MainPanelSlot();
  // The PT, UM or TBX dialog of the family, or null.
  CPanelHostDialog* FamilyDialog() const;
  bool IsPortFlagSet() const;
  bool IsActiveDevice() const;
  // Whether a panel reply can reach the family dialog now.
  bool PanelDeliverable() const;
  // Carries out what the parser made of the bytes; true when a poll reply
  // was among the actions.
  bool RunParseActions(const std::vector<core::ParseAction>& actions);
  // A panel that exists, serves this device and may be fed now.
  bool MayFeed(const CPanelDialog* panel) const;
  void OnStatusBlock(const core::ParseAction& action);
  void SendStatusReport(const core::StatusRecord& status, const core::SampleRecord& sample);
  // The UM read-failure rule's part on the window: the packet queue
  // emptied, the UM dialog's read timer restarted.
  void RestartUmRead(CPanelHostDialog* um, int timer);
  // Starts the line-idle wait while bytes are held, stops it when none are.
  void WatchHeldBytes();

  CGraphFormView* m_pView = nullptr;
  uint32_t m_nDeviceNumber;
  uint32_t m_nModelCode;
  uint16_t m_nPort;
  core::ModbusReplyParser m_parser;
  bool m_bIdleReleaseSet = false;  // the line-idle timer runs

  // Panel visibility: main 1, timer 0, program 0, UM 0.
  uint32_t m_bMainPanelShown = 1;
  uint32_t m_bTimerPanelShown = 0;
  uint32_t m_bProgramPanelShown = 0;
  uint32_t m_bUMPanelShown = 0;

  CPanelDialog* m_pLedController = nullptr;
  CPanelDialog* m_pLedTimer = nullptr;
  CPanelDialog* m_pShakerController = nullptr;
  CPanelDialog* m_pShakerTimer = nullptr;
  CPanelDialog* m_pPT = nullptr;
  CPanelDialog* m_pProgram = nullptr;
  CPanelDialog* m_pUM = nullptr;
  CPanelDialog* m_pTBX = nullptr;

  core::PollMachine m_link;
  core::StatusDecoder m_decoder;
  core::SampleStore m_samples;
  CDeviceReports m_reports;
};
