// Stand-in for the UM dialog: one dialog per UM device that shows one of
// three pages (0 main display, 1 general settings, 2 system settings). It
// has the dialog's requests, its PendingRequestList and the state that the
// documents and the main frame read; the pages themselves come later.
#pragma once

#include "device/notice_latch.h"
#include <memory>

#include "panels/PanelHostDialog.h"

class CWndUMTypeMainDisp;

class CDlgUMTypeBase : public CPanelHostDialog {
public:
  static constexpr uint16_t kPageCount = 3;

  // page: the first page shown (0..2). Closes with code 1003.
  CDlgUMTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t page);
  ~CDlgUMTypeBase() override;

  void OnStatus(const core::StatusRecord& status) override;
  // The main display page while it is on show, else null.
  CWndUMTypeMainDisp* GetMainDisplay() const { return m_pMainDisp.get(); }

  core::PanelClass GetPanelClass() const override { return core::PanelClass::UM; }

  using CPanelDialog::GetDeviceNumber;
  // 0 when dialog is null or has no window, else its device number.
  static uint32_t GetDeviceNumber(const CDlgUMTypeBase* dialog);

  // Reads the limits block (kind 1): 20 input registers from 3, 2 for the
  // speed-only codes 0x2701-0x2705.
  bool RequestRangeData();
  // Function-4 read for the dialog; the kind is appended even when it is 0.
  bool RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count = 1);
  // Function-6 write; the kind is appended even when it is 0.
  bool RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value);

  // Shows page 0, 1 or 2; any other number is ignored.
  void SwitchPage(uint16_t page);
  uint16_t GetPage() const { return m_nPage; }

  // Set once the range data has arrived; the openers read it first.
  bool IsRangeLoaded() const { return m_bRangeLoaded; }
  // 1 while the device does not accept settings from the PC; set by the
  // document's decoder, read by the main frame's Control List.
  uint32_t GetLockFlag() const { return m_nLockFlag; }
  void SetLockFlag(uint32_t locked) { m_nLockFlag = locked ? 1 : 0; }
  // Device notice codes waiting to be shown, each at most once.
  core::NoticeList& Notices() { return m_lstNotice; }
  // The notice popup on show; the stand-in shows none.
  fw::CWnd* GetNotifyPopup() const { return nullptr; }

protected:
  std::wstring CaptionText() const override;
  std::wstring StateText() const override;
  SIZE ClientSize() const override { return SIZE{333, 278}; }
  bool ShowsReadout() const override { return m_nPage != 0; }
  std::vector<std::wstring> ImageLibraryNames() const override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  uint16_t m_nPage;
  bool m_bRangeLoaded = false;
  uint32_t m_nLockFlag = 0;
  core::NoticeList m_lstNotice;
  uint32_t m_nSettingsLockMarker = 0;
  // The page windows, created and destroyed with their page.
  std::unique_ptr<CWndUMTypeMainDisp> m_pMainDisp;

  void CreatePageWindow();
};
