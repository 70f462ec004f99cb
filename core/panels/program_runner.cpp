#include "panels/program_runner.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "bytes/bytes.h"
#include "panels/panel_choice.h"
#include "panels/panel_units.h"
#include "panels/step_cells.h"

namespace core {

namespace {

constexpr double kBand = 0.5;
constexpr double kShakerLowC = -10.0;
constexpr double kShakerHighC = 60.0;

std::wstring Printed(const wchar_t* format, ...) {
  wchar_t text[256];
  va_list args;
  va_start(args, format);
  std::vswprintf(text, 256, format, args);
  va_end(args);
  return text;
}

}  // namespace

SetValueLimits ProgramStepLimits(const RunnerDevice& device) {
  const int scale = NormaliseTempScale(device.tempScale);
  SetValueLimits model = LedSetValueLimits(device.category == 1 ? device.modelCode : 0, scale);
  if (device.category == 1 && IsShakerPanelModel(static_cast<int>(device.modelCode)))
    model = {TempForDisplay(kShakerLowC, scale), TempForDisplay(kShakerHighC, scale)};
  return {model.lower > kStepTempLow ? model.lower : kStepTempLow,
          model.upper < kStepTempHigh ? model.upper : kStepTempHigh};
}

ProgramRunner::StartResult ProgramRunner::Start(const std::vector<ProfileStep>& steps, const std::wstring& loopText,
                                                std::wstring* error) {
  if (steps.empty()) return StartResult::kNoSteps;
  if (steps.size() > kMaxProfileSteps) {
    if (error) *error = Printed(L"A profile has at most %d steps.", static_cast<int>(kMaxProfileSteps));
    return StartResult::kBadStep;
  }
  const SetValueLimits limits = ProgramStepLimits(m_device);
  for (size_t i = 0; i < steps.size(); ++i) {
    const ProfileStep& s = steps[i];
    const int number = static_cast<int>(i + 1);
    std::wstring why;
    if (s.minutes < kStepMinutesLow || s.minutes > kStepMinutesHigh)
      why = Printed(L"Step %d: %d minutes cannot run (1 to %d).", number, s.minutes, kStepMinutesHigh);
    else if (!std::isfinite(s.temperature))
      why = Printed(L"Step %d: the temperature is not a number.", number);
    else if (s.temperature < limits.lower || s.temperature > limits.upper)
      why = Printed(L"Step %d: %.1f is outside %.1f to %.1f.", number, static_cast<double>(s.temperature), limits.lower,
                    limits.upper);
    if (!why.empty()) {
      if (error) *error = why;
      return StartResult::kBadStep;
    }
  }
  Reset();
  m_steps = steps;
  m_bRunning = true;
  m_nCurrentLoop = 1;
  m_nLoopCount = ParseLoopCount(loopText);
  m_nTotalSteps = static_cast<uint16_t>(steps.size() * m_nLoopCount);
  m_sink.AppendLog(L"Calculating step for control", kRunLogYellow);
  m_sink.SetRunningState(true);
  m_sink.AppendLog(L"Operation Start", kRunLogYellow);
  if (m_device.category == 1)
    m_sink.RequestRunState(1);
  else if (m_device.category == 2 && !m_bDeviceRunning)
    m_sink.PressOldRunStopKey();
  return StartResult::kStarted;
}

void ProgramRunner::Reset() {
  m_bRunning = false;
  m_bForcedRun = false;
  m_nForcedRuns = 0;
  m_runList.clear();
  m_nStepTime = 0;
  m_nCurrentStep = 0;
  m_nTotalSteps = 0;
  m_nCurrentLoop = 0;
  m_nLoopCount = 0;
  m_nInBand = 0;
}

void ProgramRunner::CommandRun() {
  if (m_device.category == 1) m_sink.RequestRunState(1);
  if (m_device.category == 2) m_sink.PressOldRunStopKey();
}

void ProgramRunner::CommandStop() {
  if (m_device.category == 1) m_sink.RequestRunState(0);
  if (m_device.category == 2 && m_bDeviceRunning) m_sink.PressOldRunStopKey();
}

void ProgramRunner::Stop() {
  m_sink.AppendLog(L"Operation Stop by User", kRunLogYellow);
  Reset();
  m_sink.SetRunningState(false);
  CommandStop();
}

void ProgramRunner::Abandon() {
  const bool wasRunning = m_bRunning;
  Reset();
  if (wasRunning && m_bDeviceRunning) CommandStop();
}

void ProgramRunner::LogStepLine() {
  m_sink.AppendLog(Printed(L"Total Loop: %d/ Current Step: %d", m_nLoopCount, m_nCurrentStep), kRunLogWhite);
}

void ProgramRunner::OnStatus(double setValueC, double processValueC, bool deviceRunning) {
  const int scale = NormaliseTempScale(m_device.tempScale);
  m_dSetValueC = setValueC;
  m_dShownSetValue = TempForDisplay(setValueC, scale);
  m_dShownProcessValue = TempForDisplay(processValueC, scale);
  m_bDeviceRunning = deviceRunning;
  if (!m_bRunning) return;
  if (deviceRunning) {
    m_bForcedRun = false;
    if (m_nCurrentStep == 0) {
      m_runList = m_steps;
      m_nCurrentStep = 1;
      LogStepLine();
    }
    if (!m_runList.empty()) RunStep();
    if (m_bRunning && m_runList.empty() && m_nCurrentLoop < m_nLoopCount) {
      m_runList = m_steps;
      ++m_nCurrentLoop;
    }
    return;
  }
  if (m_bForcedRun || m_nCurrentStep == 0) return;
  // Stopped at the equipment (or by itself) during the run: commanded to run
  // again a few times, then the user at the device is taken to mean it.
  if (++m_nForcedRuns > kForcedRunsPerRun) {
    m_sink.AppendLog(L"Operation stopped at the equipment", kRunLogRed);
    Reset();
    m_sink.SetRunningState(false);
    return;
  }
  m_sink.AppendLog(L"Equipment operating force", kRunLogRed);
  m_bForcedRun = true;
  CommandRun();
}

void ProgramRunner::RunStep() {
  const ProfileStep head = m_runList.front();
  const double wanted = head.temperature;
  if (m_device.category == 1) {
    const int scale = NormaliseTempScale(m_device.tempScale);
    const double celsius = TempFromEntry(wanted, scale);
    const bool floatForm = LedWritesFloatForm(m_device.modelCode);
    // Compared in the form the device keeps: a single never equals the
    // double it was narrowed from, and would be written on every update.
    const bool same = floatForm ? NarrowToF32(celsius) == NarrowToF32(m_dSetValueC) : celsius == m_dSetValueC;
    if (!same) m_sink.RequestWriteSetValue(celsius, floatForm);
  } else if (m_device.category == 2) {
    m_sink.RequestOldSetValue(wanted);
  }

  const bool inBand = m_dShownProcessValue - kBand < wanted && wanted < m_dShownProcessValue + kBand;
  if (inBand) {
    if (m_nInBand < 0xFFFF) ++m_nInBand;
  } else if (m_nInBand < kLatchCount) {
    m_nInBand = 0;
  }

  if (m_nInBand == 0) {
    m_nStepTime = 0;
    return;
  }
  if (m_nStepTime == 0) {
    m_sink.AppendLog(L"reached the Set-point", kRunLogYellow);
    m_sink.AppendLog(L"Step Control", kRunLogYellow);
  }
  ++m_nStepTime;
  if (m_nStepTime == uint32_t{head.minutes} * 60) EndStep();
}

void ProgramRunner::EndStep() {
  m_runList.erase(m_runList.begin());
  m_sink.AppendLog(L"Completion of Step Control.", kRunLogYellow);
  if (m_nCurrentStep >= m_nTotalSteps) {
    m_sink.AppendLog(L"Operation Complete.", kRunLogYellow);
    Reset();
    m_sink.SetRunningState(false);
    CommandStop();
    return;
  }
  m_sink.AppendLog(L"Step Control/Set-point Adjust", kRunLogYellow);
  ++m_nCurrentStep;
  m_nInBand = 0;
  m_nStepTime = 0;
  LogStepLine();
}

std::wstring ProgramStatusText(double shownProcessValue, double shownSetValue, int tempScale, bool deviceRunning,
                               uint16_t currentLoop, uint16_t loopCount, uint32_t currentStep, uint32_t stepCount,
                               const std::wstring& profileName) {
  const wchar_t* unit = tempScale == 0 ? L" C" : tempScale == 1 ? L" F" : L"";
  std::wstring text;
  text += Printed(L" \u25B6 Process Temp.  :  %.01f%ls\n", shownProcessValue, unit);
  text += Printed(L" \u25B6 Set Temp.  :  %.01f%ls\t\u25B6 State  : %ls\n", shownSetValue, unit,
                  deviceRunning ? L"Running" : L"Stop");
  text += Printed(L" \u25B6 Loop/Total Loop  :  %d/%d\n", currentLoop, loopCount);
  text += Printed(L" \u25B6 Step/Total Step  :  %u/%u\n", currentStep, stepCount);
  text += L" \u25B6 Profile Name  :  " + profileName;
  return text;
}

}  // namespace core
