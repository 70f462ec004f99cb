// The document of one old-generation device window (device category 2, the
// legacy protocol at 19200 baud): its port, its key requests, its panels
// (always the LED-display dialogs and the program editor) and its samples.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "Document.h"
#include "device/sample_store.h"
#include "serial/SerialRouter.h"
#include "shell/DeviceWindowDoc.h"

class CDeviceFormView;
class CPanelDialog;

class COldGraphDoc : public fw::CDocument, public IDeviceWindowDoc, public core::ISerialSink {
public:
  // Copies the pending device number, old model index and port of theApp.
  COldGraphDoc();
  ~COldGraphDoc() override;

  // The old model name and " - " with the device number % 1000; the title
  // passed in is not used.
  void SetTitle(const std::wstring& title) override;
  void OnCloseDocument() override;

  void AttachView(CDeviceFormView* view) { m_pView = view; }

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

  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override;

  void OpenTimerPanel();
  void OpenProgramPanel();
  core::SampleStore& Samples() override { return m_samples; }
  void ShowLoadedSamples() override;

  // Requests the panels set for the next poll.
  uint32_t m_bRunStopRequest = 0;
  uint32_t m_bSetValueRequest = 0;
  int32_t m_nSetValue = 0;  // degrees Celsius x 100
  uint32_t m_bOnTimeRequest = 0;
  int32_t m_nOnTimeSec = 0;
  uint32_t m_bOffTimeRequest = 0;
  int32_t m_nOffTimeSec = 0;
  uint32_t m_bValueReached = 0;

private:
  void DestroyPanels();
  bool IsKnownIndex() const;

  CDeviceFormView* m_pView = nullptr;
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
};
