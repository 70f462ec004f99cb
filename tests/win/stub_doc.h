// A device-window document that does nothing, for the tests that need one
// the frame or a worker can talk to; tests override what they look at.
#pragma once

#include "shell/DeviceWindowDoc.h"

struct StubDoc : IDeviceWindowDoc {
  uint32_t GetDeviceNumber() const override { return 0; }
  uint32_t GetModel() const override { return 0; }
  uint16_t GetPort() const override { return 0; }
  void OnSettingsChanged() override {}
  void HidePanels() override {}
  void CreateGraphs() override {}
  void OpenMainPanel() override {}
  void OnPanelClosed(uint32_t) override {}
  void Disconnect() override {}
  void SetDeviceRun(uint32_t) override {}
  void SetGraphRange(uint32_t, int32_t, int32_t) override {}
  core::ControlPanelState GetControlState() const override { return {}; }
  void DoControlAction(const core::ControlAction&) override {}
  void ShowPanels(bool) override {}
  core::SampleStore store;
  core::SampleStore& Samples() override { return store; }
  void ShowLoadedSamples() override {}
};
