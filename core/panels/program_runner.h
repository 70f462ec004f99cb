// The program runner of the profile editor: it steps a device through a
// profile, driven only by the status updates the device window delivers
// (one update is one tick; it has no clock of its own). It sets the device's
// set value to the step's temperature, waits for the process value to come
// within 0.5 of it, counts the step's minutes x 60 updates from there, runs
// the profile the chosen number of times and then stops the device.
//
// Everything it does goes out through the sink: log lines, the window's
// running state, and the requests for the device's generation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logs/profile_file.h"
#include "panels/led_panel.h"

namespace core {

// The run log's colours by kind.
enum RunLogKind : int { kRunLogWhite = 0, kRunLogYellow = 1, kRunLogRed = 2 };

class IProgramRunnerSink {
public:
  virtual ~IProgramRunnerSink() = default;
  virtual void AppendLog(const std::wstring& text, int kind) = 0;
  // The window narrows to its operation half and locks editing while true.
  virtual void SetRunningState(bool running) = 0;
  // Current generation: register 5503, 1 run, 0 stop.
  virtual void RequestRunState(uint16_t value) = 0;
  // Current generation: register 5999, degrees Celsius, as a single when
  // floatForm, else as a double.
  virtual void RequestWriteSetValue(double celsius, bool floatForm) = 0;
  // Old generation: one press of the run/stop key with the next request.
  virtual void PressOldRunStopKey() = 0;
  // Old generation: the set value as entered on screen.
  virtual void RequestOldSetValue(double shown) = 0;
};

// Which device the runner commands. Category 0 (no document yet) commands
// nothing.
struct RunnerDevice {
  uint16_t category = 0;  // 1 current, 2 old generation
  uint32_t modelCode = 0;
  int tempScale = 0;  // 0 Celsius, otherwise Fahrenheit on screen
};

// The set values a step may ask of the device, in the scale on screen: the
// table's -300.0..300.0 within the model's own limits (the LED panel's, or
// -10.0..60.0 C on a shaker).
SetValueLimits ProgramStepLimits(const RunnerDevice& device);

class ProgramRunner {
public:
  // A device stopped at its keys is commanded to run again this often in a
  // run; the next stop ends the run.
  static constexpr int kForcedRunsPerRun = 2;
  static constexpr uint16_t kLatchCount = 10;

  enum class StartResult { kStarted, kNoSteps, kBadStep };

  explicit ProgramRunner(IProgramRunnerSink& sink) : m_sink(sink) {}

  void SetDevice(const RunnerDevice& device) { m_device = device; }
  const RunnerDevice& Device() const { return m_device; }

  // Starts a run of steps, loopText times (1..9, else once). Refuses an
  // empty profile and a step that cannot run (0 or more than 2000 minutes,
  // a temperature not finite or outside ProgramStepLimits): *error then
  // names the step.
  StartResult Start(const std::vector<ProfileStep>& steps, const std::wstring& loopText, std::wstring* error);
  // The user's Stop: logs it, ends the run and stops the device.
  void Stop();
  // A confirmed close during a run: ends the run without a log line and
  // stops the device when it runs.
  void Abandon();

  // One tick: set value and process value in degrees Celsius, the run bit.
  void OnStatus(double setValueC, double processValueC, bool deviceRunning);

  bool Running() const { return m_bRunning; }
  bool DeviceRunning() const { return m_bDeviceRunning; }
  bool ForcedRun() const { return m_bForcedRun; }
  double ShownSetValue() const { return m_dShownSetValue; }
  double ShownProcessValue() const { return m_dShownProcessValue; }
  uint32_t StepTime() const { return m_nStepTime; }
  uint16_t CurrentStep() const { return m_nCurrentStep; }
  uint16_t TotalSteps() const { return m_nTotalSteps; }
  uint16_t CurrentLoop() const { return m_nCurrentLoop; }
  uint16_t LoopCount() const { return m_nLoopCount; }
  uint16_t InBandCount() const { return m_nInBand; }
  const std::vector<ProfileStep>& RunList() const { return m_runList; }

private:
  void RunStep();
  void EndStep();
  void Reset();
  void CommandRun();
  void CommandStop();
  void LogStepLine();

  IProgramRunnerSink& m_sink;
  RunnerDevice m_device;
  std::vector<ProfileStep> m_steps;    // the profile of the run
  std::vector<ProfileStep> m_runList;  // this loop's steps still to run
  bool m_bRunning = false;
  bool m_bDeviceRunning = false;
  bool m_bForcedRun = false;
  int m_nForcedRuns = 0;
  double m_dShownSetValue = 0;
  double m_dShownProcessValue = 0;
  double m_dSetValueC = 0;
  uint32_t m_nStepTime = 0;
  uint16_t m_nCurrentStep = 0;
  uint16_t m_nTotalSteps = 0;
  uint16_t m_nCurrentLoop = 0;
  uint16_t m_nLoopCount = 0;
  uint16_t m_nInBand = 0;
};

// The five lines of the editor's status box.
std::wstring ProgramStatusText(double shownProcessValue, double shownSetValue, int tempScale, bool deviceRunning,
                               uint16_t currentLoop, uint16_t loopCount, uint32_t currentStep, uint32_t stepCount,
                               const std::wstring& profileName);

}  // namespace core
