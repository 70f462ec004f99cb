// The front panel of the PT family: one skinned popup per PT device that
// shows one of three pages (0 Basic, 1 Program, 2 Config; ProgTypePage.h
// says how a page is made and what it may use). The dialog owns the common
// image library and the current page's library, the PendingRequestList,
// the range pair, the notice queue with its popup and the hidden PID
// dialog. Every request of the family goes through its request operations
// and every reply comes back through OnReadReply, which routes it by kind
// (core::PtRouteReply) to the page or popup that asked.
#pragma once

#include <memory>

#include "panels/PanelHostDialog.h"
#include "panels/pt_host.h"
#include "panels/pt_map.h"

class CProgTypePage;
class CWndProgTypeNotify;
class EasterEggDlg;

class CDlgProgTypeBase : public CPanelHostDialog {
public:
  static constexpr uint16_t kPageCount = 3;
  static constexpr int kCloseKey = 2010;
  static constexpr int kNotifyId = 2880;
  // Page ids 2100, 2300, 2600, each over the page rectangle.
  static int PageId(uint16_t page);
  static RECT PageRect() { return RECT{6, 32, 326, 272}; }

  // firstPage: 0 Basic, 1 Program, 2 Config. Closes with code 1003.
  CDlgProgTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t firstPage);
  ~CDlgProgTypeBase() override;

  core::PanelClass GetPanelClass() const override { return core::PanelClass::PT; }

  using CPanelDialog::GetDeviceNumber;
  // 0 when dialog is null or has no window, else its device number.
  static uint32_t GetDeviceNumber(const CDlgProgTypeBase* dialog);
  // The model code the dialog was made for, window or not.
  uint32_t GetConstructedModelCode() const { return m_nModelCode; }

  // ---- Requests ----
  // Reads the range pair (kind 1): 8 input registers from 1040 for
  // ModelGroupA, from 1030 for ModelGroupB and the PT series 0x21 to 0x23.
  // False, and nothing queued, for a code that has no range pair.
  bool RequestRangeData();
  // Function-4 read; the kind is appended even when it is 0. The tag comes
  // back with the reply (ReplyTag).
  bool RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count, uint16_t tag = 0);
  // Function-6 write; the kind is appended only when it is not 0 (the
  // firmware dialog's update-mode write expects no reply routing).
  bool RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value);
  // Function-16 write of an 8-byte double (the set-value registers), kind 2.
  bool RequestWriteDouble(uint16_t reg, double value);
  // Function-16 block of n bytes; an odd n, one over 246 bytes or no data
  // sends nothing and appends no kind. Kind 0 is not appended.
  bool RequestWriteRegisters(uint16_t reg, const uint8_t* data, int n, uint16_t kind);
  // Any of the above, as a page's logic describes it.
  bool Request(const core::PtRequest& request);

  // ---- Range pair ----
  // False only while both values of the range pair are 0.
  bool HasRangeData() const { return m_dRangeLow != 0.0 || m_dRangeHigh != 0.0; }
  double GetRangeLow() const { return m_dRangeLow; }
  double GetRangeHigh() const { return m_dRangeHigh; }
  // Whether temperatures are shown in Fahrenheit.
  static bool Fahrenheit();

  // ---- Pages ----
  // Refreshes the pages that exist (after the range pair or the settings).
  void RefreshPages();
  // Records the page number, then makes page 0, 1 or 2 current when it is
  // not yet there (the other pages are destroyed); any other number is
  // only recorded.
  void SwitchPage(uint16_t page);
  uint16_t GetPage() const { return m_nPage; }
  // The page window of that number, null when it does not exist.
  CProgTypePage* GetPageWindow(uint16_t page) const { return page < kPageCount ? m_pPages[page] : nullptr; }
  // Frees the page library and loads that of page 0, 1 or 2; a failure is
  // reported once and the page goes on without bitmaps.
  void LoadPageResourceDll(uint16_t page);
  HMODULE CommonLibrary() const { return ImageLibrary(0); }
  HMODULE PageLibrary() const { return m_hPageLibrary; }

  // ---- Notices ----
  core::NoticeList& Notices() { return m_notices.List(); }
  core::PtNoticeQueue& NoticeQueue() { return m_notices; }
  // The notice popup on show, null when none.
  fw::CWnd* GetNotifyPopup() const;
  // Hides the current page and shows the popup for code.
  void ShowNotify(uint16_t code);
  // Shows the page again, closes the popup, busy for 1000 ms.
  void CloseNotify();
  // The popup tells of its own destruction.
  void OnNotifyDestroyed();

  // ---- The PID dialog ----
  // Opens the hidden PID dialog, or gives the open one the focus.
  void OpenPidDialog();
  EasterEggDlg* GetPidDialog() const { return m_pPid; }

  void OnStatus(const core::StatusRecord& status) override;
  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  BOOL OnInitDialog() override;
  std::wstring CaptionText() const override;
  SIZE ClientSize() const override { return SIZE{333, 278}; }
  bool ShowsReadout() const override { return false; }
  std::vector<std::wstring> ImageLibraryNames() const override { return {L"FaceProgCommon.dll"}; }
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  // WM_PAGE_REQUEST from a page or popup: 1100 Program page, 1110 Basic
  // page, 1120 close the Config page, 2880 the notice was confirmed, 1131
  // the PID dialog closed. Other codes are ignored.
  virtual void OnChildRequest(uint16_t code);

private:
  void CreatePage(uint16_t page);
  void DestroyPage(uint16_t page);
  void DestroyAll();
  void FreePageLibrary();
  void OnRange(const uint8_t* data, uint32_t count);
  void ShowCaption();

  uint16_t m_nPage;
  CProgTypePage* m_pPages[kPageCount] = {};  // owned
  HMODULE m_hPageLibrary = nullptr;
  double m_dRangeLow = 0.0;
  double m_dRangeHigh = 0.0;
  core::PtNoticeQueue m_notices;
  CWndProgTypeNotify* m_pNotify = nullptr;  // owned
  EasterEggDlg* m_pPid = nullptr;           // owned
  core::PtPidTrigger m_trigger;
};
