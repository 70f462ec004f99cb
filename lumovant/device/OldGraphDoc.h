// The document of one old-generation device window (device category 2, the
// legacy protocol at 19200 baud): its port, its key requests, its panels
// (always the LED-display dialogs and the program editor) and its samples.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "Document.h"
#include "device/DeviceReports.h"
#include "device/sample_store.h"
#include "legacy/legacy_link.h"
#include "device/PanelLink.h"
#include "serial/SerialRouter.h"
#include "shell/DeviceWindowDoc.h"

class COldGraphFormView;
class CPanelDialog;

class COldGraphDoc : public fw::CDocument,
                     public IDeviceWindowDoc,
                     public core::ISerialSink,
                     private core::ILinkTimers,
                     private core::ILinkPort {
public:
  // Copies the pending device number, old model index and port of theApp.
  COldGraphDoc();
  ~COldGraphDoc() override;

  // The old model name and " - " with the device number % 1000; the title
  // passed in is not used.
  void SetTitle(const std::wstring& title) override;
  void OnCloseDocument() override;

  void AttachView(COldGraphFormView* view) { m_pView = view; }
  COldGraphFormView* GetFormView() const { return m_pView; }

  // IDeviceWindowDoc
  uint32_t GetDeviceNumber() const override { return m_nDeviceNumber; }
  uint32_t GetModel() const override { return m_nOldModelIndex; }
  uint16_t GetPort() const override { return m_nPort; }
  void OnSettingsChanged() override;
  void HidePanels() override;
  void CreateGraphs() override;
  void OpenMainPanel() override;
  void OnPanelClosed(uint32_t code) override;
  void Disconnect() override;
  // The key toggles: the next poll presses run/stop whatever run is.
  void SetDeviceRun(uint32_t run) override;
  void SetGraphRange(uint32_t, int32_t, int32_t) override {}
  core::ControlPanelState GetControlState() const override;
  void DoControlAction(const core::ControlAction& action) override;
  void ShowPanels(bool show) override;
  void BringPanelsToFront() override;

  // core::ISerialSink: a read of the device's port, appended to the receive
  // buffer; every whole frame in it is then taken, one at a time.
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override;
  void ParseReceived();
  // The paced answer's time has come: it is written, and the frames behind
  // it are taken.
  void OnAnswerTimer();
  // One values page: stored as a sample and handed to the panels, the
  // overview and the graphs.
  void StoreSample();
  // The view's timer 4, 2 s after a remote command or an acknowledged
  // presence: the run state as an event report, when it is not 0.
  void CheckEventChange();
  // A remote run/stop presses the key at the next values page and is
  // echoed; answers to the device's reports leave the server queue.
  void OnServerCommand(const uint8_t* frame, size_t length) override;

  void OpenTimerPanel();
  void OpenProgramPanel();
  core::SampleStore& Samples() override { return m_samples; }
  void ShowLoadedSamples() override;

  // The link: queues, ready flag, retries, the received status; and the
  // requests the panels set for the next polls (run/stop, set value, ON and
  // OFF time), which the link clears once done.
  core::LegacyLink& Link() { return m_link; }
  core::LegacyRequests& Requests() { return m_link.Requests(); }
  const core::StatusRecord& Status() const { return m_link.Status(); }
  // A panel's frame into the packet queue (written by the view's timer 2).
  // Its panels keep no request kinds: a duplicate counts as queued.
  PanelPacketResult QueuePanelPacket(const uint8_t* frame, uint32_t length) {
    return m_link.QueuePacket(frame, length) ? PanelPacketResult::kQueued : PanelPacketResult::kRefused;
  }
  bool IsKnownIndex() const;

private:
  // core::ILinkTimers: the form view's window timers.
  void StartTimer(int id, uint32_t milliseconds) override;
  void KillTimer(int id) override;
  // core::ILinkPort
  bool WriteFrame(const uint8_t* bytes, uint32_t length) override;

  void DestroyPanels();
  bool IsPortFlagSet() const;
  bool MayFeed(const CPanelDialog* panel) const;

  COldGraphFormView* m_pView = nullptr;
  uint32_t m_nDeviceNumber;
  uint32_t m_nOldModelIndex;
  uint16_t m_nPort;
  uint32_t m_bControllerShown = 0;
  uint32_t m_bTimerShown = 0;
  uint32_t m_bProgramShown = 0;
  CPanelDialog* m_pController = nullptr;
  CPanelDialog* m_pTimer = nullptr;
  CPanelDialog* m_pProgram = nullptr;
  core::SampleStore m_samples;
  core::LegacyLink m_link;
  CDeviceReports m_reports;
  core::OldEventDetector m_events;
};
