// Stand-in for the TBX dialog (0xA120, 0xA220): one dialog with a single
// basic page, its requests and its PendingRequestList.
#pragma once

#include "panels/PanelHostDialog.h"

class CDlgTBXTypeBase : public CPanelHostDialog {
public:
  // Closes with code 1003.
  CDlgTBXTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress);

  core::PanelClass GetPanelClass() const override { return core::PanelClass::TBX; }

  using CPanelDialog::GetDeviceNumber;
  // 0 when dialog is null or has no window, else its device number.
  static uint32_t GetDeviceNumber(const CDlgTBXTypeBase* dialog);

  // Reads input registers 8 to 11 (kind 1). The opener calls it while the
  // range data is missing and the dialog has a window.
  bool RequestRangeData();
  bool HasRangeData() const { return m_bRangeData; }
  // Function-6 write; the kind is appended even when it is 0.
  bool RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value);

  // The page number is 0 (the basic page) for the dialog's whole life; the
  // main frame sets it to 0 before it asks for the basic page again.
  uint16_t GetPage() const { return m_nPage; }
  void SetPage(uint16_t page) { m_nPage = page; }
  // Makes the basic page when there is none (OnInitDialog makes it on page 0).
  void CreateBasicPage();
  bool HasBasicPage() const { return m_bBasicPage; }

protected:
  BOOL OnInitDialog() override;
  std::wstring CaptionText() const override;

private:
  uint16_t m_nPage = 0;
  bool m_bRangeData = false;
  bool m_bBasicPage = false;
};
