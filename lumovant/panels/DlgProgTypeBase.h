// Stand-in for the PT dialog: one dialog per PT device that shows one of
// three pages (0 Basic, 1 Program, 2 Config). It has the dialog's requests,
// its PendingRequestList, the range pair and the state the documents, the
// main frame and the firmware dialog use; the pages come later.
#pragma once

#include "device/notice_latch.h"
#include "panels/PanelHostDialog.h"

class CDlgProgTypeBase : public CPanelHostDialog {
public:
  static constexpr uint16_t kPageCount = 3;

  // firstPage: 0 Basic, 1 Program, 2 Config. Closes with code 1003.
  CDlgProgTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t firstPage);

  core::PanelClass GetPanelClass() const override { return core::PanelClass::PT; }

  using CPanelDialog::GetDeviceNumber;
  // 0 when dialog is null or has no window, else its device number.
  static uint32_t GetDeviceNumber(const CDlgProgTypeBase* dialog);

  // Reads the range pair (kind 1): 8 input registers from 1040 for
  // ModelGroupA, from 1030 for ModelGroupB and the PT series 0x21 to 0x23.
  // False, and nothing queued, for a code that has no range pair.
  bool RequestRangeData();
  // False only while both values of the range pair are 0.
  bool HasRangeData() const { return m_dRangeLow != 0.0 || m_dRangeHigh != 0.0; }
  double GetRangeLow() const { return m_dRangeLow; }
  double GetRangeHigh() const { return m_dRangeHigh; }

  // Function-4 read; the kind is appended even when it is 0.
  bool RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count);
  // Function-6 write; the kind is appended only when it is not 0 (the
  // firmware dialog's update-mode write expects no reply routing).
  bool RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value);

  // Refreshes the pages that exist (after the settings changed).
  void RefreshPages() { RefreshTexts(); }
  // Shows page 0, 1 or 2; any other number is ignored.
  void SwitchPage(uint16_t page);
  uint16_t GetPage() const { return m_nPage; }

  core::NoticeList& Notices() { return m_lstNotice; }
  // The notice popup on show; the stand-in shows none.
  fw::CWnd* GetNotifyPopup() const { return nullptr; }

protected:
  std::wstring CaptionText() const override;
  std::wstring StateText() const override;

private:
  uint16_t m_nPage;
  double m_dRangeLow = 0.0;
  double m_dRangeHigh = 0.0;
  core::NoticeList m_lstNotice;
};
