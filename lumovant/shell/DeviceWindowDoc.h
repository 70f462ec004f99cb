// What the main frame asks of a device window's document. The documents of
// both device generations implement it and register themselves in the
// frame's device-window registry while their window is open.
#pragma once
#include <windows.h>

#include <cstdint>

#include "WinApp.h"
#include "device/records.h"
#include "device/sample_store.h"
#include "shell/control_list.h"

class CDlgProgressBar;

class IDeviceWindowDoc {
public:
  virtual uint32_t GetDeviceNumber() const = 0;
  // The model code (current generation) or the old model index.
  virtual uint32_t GetModel() const = 0;
  // The COM port while the device is connected, else 0.
  virtual uint16_t GetPort() const = 0;

  // The options pages saved new settings: a current-generation document
  // applies them, an old-generation window's form view reloads its graph
  // settings.
  virtual void OnSettingsChanged() = 0;
  // The frame was minimised: hide the document's panels (its main or
  // controller panel and its program panel) without forgetting that they
  // are open.
  virtual void HidePanels() = 0;
  // The window was just opened: its view makes its graphs.
  virtual void CreateGraphs() = 0;
  // Opens the device's main panel (the window was opened with a port).
  virtual void OpenMainPanel() = 0;
  // A panel posted its close code (1003 main, 1004 timer, 1005 program).
  virtual void OnPanelClosed(uint32_t code) = 0;
  // Closes the port and the panels; the window stays open with its samples.
  virtual void Disconnect() = 0;
  // Starts (1) or stops (0) the device.
  virtual void SetDeviceRun(uint32_t run) = 0;
  // A data-server frame naming this device (a remote command, or the
  // answer to one of its reports).
  virtual void OnServerCommand(const uint8_t* /*frame*/, size_t /*length*/) {}
  // The Y range of graph 0 or 1; windows without such a graph ignore it.
  virtual void SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum) = 0;

  // The Control List: the panels as they are (alarm left clear), and one of
  // its actions carried out.
  virtual core::ControlPanelState GetControlState() const = 0;
  virtual void DoControlAction(const core::ControlAction& action) = 0;
  // The active device's panels that are marked visible come back (show), or
  // every panel is hidden with its mark kept (another device is active).
  virtual void ShowPanels(bool show) = 0;
  // The panels on show come before the program's other windows: the user
  // asked for the device (its Equipment List button, DISPLAY).
  virtual void BringPanelsToFront() {}

  // The samples of the window (thread-safe), and one read from a data-log
  // file (a loading thread), which says whether the store took it; with
  // last set the graphs take the store's count (ShowLoadedSamples), taken
  // or not.
  virtual core::SampleStore& Samples() = 0;
  core::StoreResult AddLoadedRecord(const core::SampleRecord& record, bool last) {
    const core::StoreResult result = Samples().AddLoadedRecord(record);
    if (last) ShowLoadedSamples();
    return result;
  }
  // The graphs take the store's count: the last record's step, by itself
  // for a load that ends before its last record. Any thread.
  virtual void ShowLoadedSamples() = 0;

  // A save or load thread holds the document while it reads or fills it;
  // closing the window waits for every holder to let go, so nothing a
  // thread still uses is freed under it. Any thread may call these.
  void AddWorker() { ::InterlockedIncrement(&m_nWorkers); }
  void ReleaseWorker() { ::InterlockedDecrement(&m_nWorkers); }
  LONG WorkerCount() const { return m_nWorkers; }
  // The window is closing: a loading thread stops feeding it.
  void MarkClosing() { ::InterlockedExchange(&m_nClosing, 1); }
  bool IsClosing() const { return m_nClosing != 0; }

  // 0 data log, 1 export: which file the next save writes.
  uint16_t m_nSaveMode = 0;
  // The progress dialog of the save that runs (null when none runs); Save
  // and Export wait while it exists.
  CDlgProgressBar* m_pDlgProgress = nullptr;

protected:
  ~IDeviceWindowDoc() = default;

  // The first steps of closing the window, once: loads stop feeding it, the
  // device disconnects, the threads that hold the document are waited for
  // (running messages), and only then are the samples let go. False for a
  // close that arrives while the first one waits.
  bool DisconnectForClose() {
    if (IsClosing()) return false;
    MarkClosing();
    Disconnect();
    while (WorkerCount() > 0) fw::WaitWithMessagePump(20);
    Samples().Clear();
    return true;
  }

private:
  volatile LONG m_nWorkers = 0;
  volatile LONG m_nClosing = 0;
};
