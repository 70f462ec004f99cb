// The front panel of the TBX family (0xA120, 0xA220): one skinned popup
// with a single page, the basic page, which draws the panel. The dialog
// owns the two image libraries, the PendingRequestList, the range data and
// the family's two requests; replies and states reach the page through it.
#pragma once

#include "panels/PanelHostDialog.h"
#include "panels/tbx_registers.h"

class CWndTBXTypeBasic;

class CDlgTBXTypeBase : public CPanelHostDialog {
public:
  static constexpr int kBasicPageId = 3720;

  // Closes with code 1003.
  CDlgTBXTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress);
  ~CDlgTBXTypeBase() override;

  core::PanelClass GetPanelClass() const override { return core::PanelClass::TBX; }

  using CPanelDialog::GetDeviceNumber;
  // 0 when dialog is null or has no window, else its device number.
  static uint32_t GetDeviceNumber(const CDlgTBXTypeBase* dialog);
  // The model code the dialog was made for, window or not.
  uint32_t GetConstructedModelCode() const { return m_nModelCode; }

  // Reads input registers 8 to 11 (kind 1). The opener calls it while the
  // range data is missing and the dialog has a window.
  bool RequestRangeData();
  bool HasRangeData() const { return m_bRangeData; }
  const core::tbx::RangeData& GetRangeData() const { return m_range; }
  // Function-6 write; the kind is appended even when it is 0.
  bool RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value);

  // The page number is 0 (the basic page) for the dialog's whole life; the
  // main frame sets it to 0 before it asks for the basic page again.
  uint16_t GetPage() const { return m_nPage; }
  void SetPage(uint16_t page) { m_nPage = page; }
  // Makes the basic page when there is none (OnInitDialog makes it on page 0).
  void CreateBasicPage();
  bool HasBasicPage() const { return m_pBasicPage != nullptr; }
  CWndTBXTypeBasic* GetBasicPage() const { return m_pBasicPage; }

  // Frees the basic library and loads it again (the page and each gauge do
  // so as they are made); bitmaps taken from an earlier load stay valid.
  void LoadBasicResourceDll();
  HMODULE BasicLibrary() const { return m_hBasicLibrary; }
  HMODULE PanelLibrary() const { return ImageLibrary(0); }

  void OnStatus(const core::StatusRecord& status) override;
  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  BOOL OnInitDialog() override;
  std::wstring CaptionText() const override;
  SIZE ClientSize() const override { return SIZE{253, 358}; }
  bool ShowsReadout() const override { return false; }
  std::vector<std::wstring> ImageLibraryNames() const override { return {L"FaceTbxPanel.dll"}; }
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) override;
  uint32_t RequiredReplyBytes(uint16_t kind, uint8_t function) const override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void DestroyBasicPage();
  void FreeBasicLibrary();

  uint16_t m_nPage = 0;
  bool m_bRangeData = false;
  core::tbx::RangeData m_range;
  CWndTBXTypeBasic* m_pBasicPage = nullptr;  // owned
  HMODULE m_hBasicLibrary = nullptr;
};
