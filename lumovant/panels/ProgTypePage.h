// A page of the PT dialog (CDlgProgTypeBase): Basic (0), Program (1) or
// Config (2), a child window over the dialog's page rectangle.
//
// To add a page class: derive it from CProgTypePage, override what it
// takes (records, replies, refresh, run-command state, keys), and make it
// in MakeProgTypePage (ProgTypePage.cpp) for its page number. The dialog
// creates the page with Create, shows one page at a time, and destroys and
// deletes it on a page switch or with the dialog. A page:
//   - calls owner->LoadPageResourceDll(its page) from its WM_CREATE and
//     takes its bitmaps from owner->PageLibrary() and owner->CommonLibrary();
//   - sends every request through the owner (RequestReadInputRegisters,
//     RequestWriteRegister, RequestWriteDouble, RequestWriteRegisters, or
//     Request with a core::PtRequest); its replies come back in OnReadReply
//     by the kinds the dialog routes to it (core::PtRouteReply);
//   - posts WM_PAGE_REQUEST (wParam 0, lParam = code) to the owner to ask
//     for a page switch or a close; CDlgProgTypeBase::OnChildRequest handles
//     the codes;
//   - never waits with the message pump inside OnStatus or OnReadReply (the
//     document is then inside its parser); a pause between writes runs on a
//     timer of the page.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Wnd.h"
#include "device/records.h"

class CDlgProgTypeBase;

// Creates window as a child of parent over rc with its control id, in a
// class of its own name registered on first use (WS_CHILD | WS_VISIBLE and
// extraStyle). The windows of the PT dialog are all made this way.
bool CreatePtChild(fw::CWnd* window, const wchar_t* className, fw::CWnd* parent, UINT id, const RECT& rc,
                   DWORD extraStyle = 0);

// Page -> dialog: lParam is the request code (1100, 1110, 1120, 2880, 1131).
// Dialog -> page and sub-window -> page: WM_USER + 1 with the page's codes.
constexpr UINT WM_PAGE_REQUEST = WM_USER + 1;

class CProgTypePage : public fw::CWnd {
public:
  CProgTypePage(CDlgProgTypeBase* owner, uint16_t page) : m_pOwner(owner), m_nPage(page) {}

  // A child window of the dialog with its page id over rc.
  virtual bool Create(fw::CWnd* parent, UINT id, const RECT& rc);

  uint16_t PageNumber() const { return m_nPage; }

  // Every decoded record while the page is current.
  virtual void OnStatus(const core::StatusRecord& /*record*/) {}
  // A reply routed to this page: its kind, function code and data (function
  // 4: the register data; echoes: from the function code on).
  virtual void OnReadReply(uint16_t /*kind*/, uint8_t /*function*/, const uint8_t* /*data*/, uint32_t /*count*/) {}
  // The range pair arrived or the options (temperature scale) changed.
  virtual void Refresh() {}
  // The dialog sets the run-command state (0 first record pending, 3 inactive).
  virtual void SetRunCommand(uint16_t /*state*/) {}
  // A WM_KEYDOWN for the dialog, offered to the current page first; the
  // result is not used by the dialog.
  virtual BOOL PreTranslateKey(MSG* /*msg*/) { return FALSE; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // After the page library is loaded at WM_CREATE: the page's own set-up.
  virtual void OnCreatePage() {}
  // Paints the page into a memory DC of the client size; by default the
  // page library's background (bitmap 101) on the panel fill.
  virtual void OnPaint(HDC dc);

  CDlgProgTypeBase* m_pOwner;  // not owned
  const uint16_t m_nPage;
};

// The page class of page 0, 1 or 2 for owner; null for another number.
CProgTypePage* MakeProgTypePage(uint16_t page, CDlgProgTypeBase* owner);
