// "Program Set/Control": the temperature profile editor and host-driven
// program runner of the LED-display, shaker and old-generation devices
// (and the PT codes without a program page). The user types steps into the
// table, saves and loads them as ".lmr" files in "PROFILE\", and runs them a
// number of times; the run is core::ProgramRunner, stepped by every status
// update the device window delivers. The window narrows to its "Operation"
// half while a run is active. Closes with code 1005.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "logs/profile_file.h"
#include "panels/PanelDialog.h"
#include "panels/program_runner.h"

class CListSetProgram;
class CXPGroupBox;
class CColorStatic;

class CDlgSetProgram : public CPanelDialog, private core::IProgramRunnerSink {
public:
  enum : UINT {
    kIdClose = 1400,
    kIdStart = 1401,
    kIdStop = 1402,
    kIdLoad = 1403,
    kIdSave = 1404,
    kIdInsert = 1405,
    kIdDelete = 1406,
    kIdClear = 1407,
    kIdLastCommand = 1408,
    kIdStatusBox = 1410,
    kIdRunLog = 1411,
    kIdLoopBox = 1412,
    kIdOperationGroup = 1420,
    kIdProfileGroup = 1421,
    kIdStepList = 1425,
  };
  static constexpr SIZE kFullSize{740, 400};
  static constexpr SIZE kRunningSize{376, 400};

  CDlgSetProgram(uint32_t deviceNumber, uint16_t slaveAddress);
  ~CDlgSetProgram() override;

  core::PanelClass GetPanelClass() const override { return core::PanelClass::SetProgram; }

  // One engine step, then the status box.
  void OnStatus(const core::StatusRecord& status) override;
  void OnButton(UINT id);

  // What the tests read back.
  const std::vector<core::ProfileStep>& Steps() const { return m_steps; }
  const std::wstring& ProfileName() const { return m_strProfileName; }
  const core::ProgramRunner& Runner() const { return m_runner; }
  uint16_t SelectedStep() const { return m_nSelectedStep; }
  CListSetProgram* StepList() const { return m_pList.get(); }
  // The profile file rules without the file dialogs: the path already
  // chosen. False when nothing was written or read.
  bool SaveProfileTo(const std::wstring& chosenPath);
  bool LoadProfileFrom(const std::wstring& chosenPath);

  // Adds one line, "[hh:mm:ss] text", to the run log in the colour of kind
  // (0 white, 1 yellow, 2 red; any other adds nothing).
  void AppendLog(const std::wstring& text, int kind) override;
  void UpdateStatusText();
  void ReadStepsFromList();
  void RefreshList();

protected:
  BOOL OnInitDialog() override;
  std::wstring CaptionText() const override { return L"Program Set/Control"; }
  SIZE ClientSize() const override { return kFullSize; }
  bool ShowsReadout() const override { return false; }
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  // The runner's requests and window changes.
  void SetRunningState(bool running) override;
  void RequestRunState(uint16_t value) override;
  void RequestWriteSetValue(double celsius, bool floatForm) override;
  void PressOldRunStopKey() override;
  void RequestOldSetValue(double shown) override;

  RECT LoopCaptionRect() const;

  void CreateButtons();
  void CreateBoxes();
  void CreateStepList();
  void SyncRunnerDevice();
  void OnClose();
  void OnStart();
  void OnInsert();
  void OnDelete();
  void OnClear();
  void SaveProfile();
  void LoadProfile();
  bool AskProfilePath(bool save, std::wstring* path, std::wstring* name);
  void OnListClick();
  void OnListDoubleClick(int row, int column);
  void WriteRow(int row);
  CBtnSkin* Button(UINT id) const;

  std::array<std::unique_ptr<CBtnSkin>, kIdClear - kIdStart + 1> m_buttons;
  std::unique_ptr<CListSetProgram> m_pList;
  std::unique_ptr<CXPGroupBox> m_pOperationGroup;
  std::unique_ptr<CXPGroupBox> m_pProfileGroup;
  std::unique_ptr<CColorStatic> m_pLoopCaption;
  HWND m_hStatusBox = nullptr;
  HWND m_hRunLog = nullptr;
  HWND m_hLoopBox = nullptr;
  HIMAGELIST m_hRowImages = nullptr;  // 1 x 25: gives the rows their height

  core::ProgramRunner m_runner;
  uint16_t m_nSelectedStep = 0;
  std::wstring m_strProfileName;
  std::vector<core::ProfileStep> m_steps;
};
