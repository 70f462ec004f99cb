// The front panel of the UM family: one dialog per UM device that shows one
// of three pages (0 main display, 1 general settings, 2 system settings)
// and, over the page, the key pad or a notice popup. The dialog's logic
// (core::UmDialogLogic) routes replies by their RequestKind, keeps the
// range data, the notice flow and the re-reads after a damaged reply; this
// window carries out what it asks for: frames, timers and child windows.
#pragma once

#include <memory>

#include "device/notice_latch.h"
#include "panels/PanelHostDialog.h"
#include "panels/WndUMTypeGenSet.h"
#include "panels/WndUMTypeKeyPad.h"
#include "panels/WndUMTypePanel.h"
#include "panels/um_dialog.h"

class CWndUMTypeMainDisp;
class CWndUMTypeNotify;
class CWndUMTypeSysSet;

class CDlgUMTypeBase : public CPanelHostDialog, public IUmPageOwner, private core::UmDialogHost {
public:
  static constexpr uint16_t kPageCount = 3;
  // Pages, key pad and notice popup share this rectangle of the client area.
  static constexpr RECT kPageRect{6, 32, 326, 272};

  // page: the first page shown (0..2). Closes with code 1003.
  CDlgUMTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t page);
  ~CDlgUMTypeBase() override;

  void OnStatus(const core::StatusRecord& status) override;
  // The main display page while it is on show, else null.
  CWndUMTypeMainDisp* GetMainDisplay() const { return m_pMainDisp.get(); }
  CWndUMTypeGenSet* GetGeneralPage() const { return m_pGenSet.get(); }
  CWndUMTypeSysSet* GetSystemPage() const { return m_pSysSet.get(); }

  core::PanelClass GetPanelClass() const override { return core::PanelClass::UM; }

  using CPanelDialog::GetDeviceNumber;
  // 0 when dialog is null or has no window, else its device number.
  static uint32_t GetDeviceNumber(const CDlgUMTypeBase* dialog);

  // Reads the limits block (kind 1): 20 input registers from 3, 2 for the
  // speed-only codes 0x2701-0x2705.
  bool RequestRangeData();
  // The four request helpers; each appends its kind, 0 included.
  bool RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count = 1);
  bool RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value);
  bool RequestWriteDouble(uint16_t reg, uint16_t kind, double value);
  // Register 41, two registers: the timer's seconds in the PC's byte order (kind 3).
  bool RequestWriteTimer(const uint8_t seconds[4]);
  // A request of the page logic.
  bool Request(const core::um::Request& request) { return Send(request); }

  // Which main-display values open the key pad, from the external
  // start/stop key setting, once it has been read; after the options change.
  void RefreshMainDisplayPage() {
    if (m_logic.RangeLoaded()) RefreshMainDisplay();
  }
  // Shows page 0, 1 or 2; any other number is ignored.
  void SwitchPage(uint16_t page);
  uint16_t GetPage() const { return m_logic.Page(); }

  // Set once the range data (and for series 0x16 register 35) have arrived.
  bool IsRangeLoaded() const { return m_logic.RangeLoaded(); }
  const core::um::Limits& GetLimits() const { return m_logic.Limits(); }
  uint8_t GetStartStopKeySetting() const { return const_cast<core::UmDialogLogic&>(m_logic).StartStopKeySetting(); }
  // 1 while the device does not accept settings from the PC; set by the
  // document's decoder, read by the main frame's Control List.
  uint32_t GetLockFlag() const { return const_cast<core::UmDialogLogic&>(m_logic).LockFlag(); }
  void SetLockFlag(uint32_t locked) { m_logic.LockFlag() = locked ? 1 : 0; }
  bool IsNoticeHoldOff() const { return m_logic.HoldOff(); }
  // Device notice codes waiting to be shown, each at most once.
  core::NoticeList& Notices() { return m_logic.Notices(); }
  // The notice popup on show, else null.
  CWndUMTypeNotify* GetNotifyPopup() const { return m_pNotify; }
  // The key pad while it is open, else null.
  CWndUMTypeKeyPad* GetKeyPad() const { return m_pKeyPad; }
  // Shows the notice of code over the page (the key pad's notices 0 and 3
  // at once; the dialog's timer 1 shows the head of the notice list).
  void OpenNotify(uint16_t code) override { m_logic.OpenNotify(code, false); }

  // IUmPanelOwner: the value displays' clicks.
  bool IsSettingsLocked() const override { return GetLockFlag() != 0; }
  void OpenKeyPad(uint16_t mode) override;
  void OpenKeyPadForValue(UINT id, double value) override;
  HWND OwnerWindow() const override { return m_hWnd; }
  bool KeyPadRequest(const core::um::Request& request) override { return Send(request); }
  void SetStartStopKeySetting(uint8_t setting) override { m_logic.StartStopKeySetting() = setting; }
  bool Fahrenheit() const override;

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  std::wstring CaptionText() const override;
  SIZE ClientSize() const override { return SIZE{333, 278}; }
  bool ShowsReadout() const override { return false; }
  std::vector<std::wstring> ImageLibraryNames() const override;
  BOOL OnInitDialog() override;
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) override;
  uint32_t RequiredReplyBytes(uint16_t kind, uint8_t function) const override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  // core::UmDialogHost
  bool Send(const core::um::Request& request) override;
  void StartTimer(uint32_t id, uint32_t ms) override;
  void SetGraphRange(int graph, double minimum, double maximum) override;
  void RefreshMainDisplay() override;
  bool PageExists(uint16_t page) const override;
  void CreatePage(uint16_t page) override;
  void ShowPage(bool shown) override;
  bool KeyPadOpen() const override { return m_pKeyPad != nullptr; }
  void DestroyKeyPad() override;
  void CreateNotice(uint16_t code) override;
  void DestroyNotice() override;
  bool GeneralPageReply(uint16_t kind, const core::um::Reply& reply) override;
  bool SystemPageReply(uint16_t kind, const core::um::Reply& reply) override;

  void OnDialogTimer(UINT_PTR id);
  void OnMainDisplayKey();
  void CreateKeyPad(uint16_t mode, double value);
  core::UmKeyPadEnv KeyPadEnv() const;
  const core::StatusRecord& LatestRecord() const;
  void DestroyPages();
  HWND PageWindow() const;

  core::UmDialogLogic m_logic;
  // The page windows, created and destroyed with their page.
  std::unique_ptr<CWndUMTypeMainDisp> m_pMainDisp;
  std::unique_ptr<CWndUMTypeGenSet> m_pGenSet;
  std::unique_ptr<CWndUMTypeSysSet> m_pSysSet;
  CWndUMTypeKeyPad* m_pKeyPad = nullptr;  // owned
  CWndUMTypeNotify* m_pNotify = nullptr;  // owned
};
