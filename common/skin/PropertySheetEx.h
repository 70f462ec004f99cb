// A modal settings sheet of pages: the page names (with small icons) in a
// list at the left, the active page beside it, and the skinned OK, Cancel
// and Apply buttons below. Pages are child dialogs from the empty template
// 325, made the first time they are shown; the sheet never owns them.
//
// OK and Apply give every page whose window exists its OnApply (which, as a
// page's base behaviour, runs its OnOK); OK then ends the sheet. Cancel ends
// it without a word to the pages. Apply is enabled while a page says it is
// modified.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "Dialog.h"
#include "skin/BtnSkin.h"

class CPropertySheetEx;

class CPropertyPageEx : public fw::CDialog {
public:
  CPropertyPageEx() : fw::CDialog(325) {}

  void SetTitle(const std::wstring& title) { m_strTitle = title; }
  const std::wstring& GetTitle() const { return m_strTitle; }

  // The page has (or no longer has) changes that Apply would save.
  void SetModified(BOOL modified = TRUE);
  bool IsModified() const { return m_bModified; }
  CPropertySheetEx* GetSheet() const { return m_pSheet; }

  // Apply or OK: the base runs OnOK. TRUE lets the sheet go on.
  virtual BOOL OnApply();
  // Called by the base OnApply and by OK; the base does nothing (a page
  // never ends a dialog itself).
  void OnOK() override {}
  void OnCancel() override {}

private:
  friend class CPropertySheetEx;
  CPropertySheetEx* m_pSheet = nullptr;  // not owned; set while added
  std::wstring m_strTitle;
  bool m_bModified = false;
};

class CPropertySheetEx : public fw::CDialog {
public:
  enum : UINT {
    kIdPageList = 0x3020,
    kIdApply = 0x3021,
  };
  // Template of the sheet window itself: a captioned modal frame.
  static constexpr UINT kTemplateId = 0x7F21;
  static constexpr int kPageWidth = 440;
  static constexpr int kPageHeight = 400;
  static constexpr int kMargin = 8;
  static constexpr int kButtonBand = 36;

  CPropertySheetEx(const std::wstring& title, fw::CWnd* parent, int selectPage = 0);
  ~CPropertySheetEx() override;

  // The list at the left, width pixels wide.
  void SetListLook(int width) { m_nListWidth = width; }
  // Icons for the page names from a bitmap resource of the program: a strip
  // of square icons of cx pixels, transparent colour as given. False when
  // the bitmap is missing (the names are then shown without icons).
  bool SetIconStrip(UINT bitmapId, int cx, COLORREF transparent);

  void AddPage(CPropertyPageEx* page);
  // The page leaves the sheet; its window (if any) is destroyed.
  void RemovePage(CPropertyPageEx* page);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPageEx* GetPage(int index) const;
  int GetActiveIndex() const { return m_nActive; }
  CPropertyPageEx* GetActivePage() const { return GetPage(m_nActive); }
  // Before the window exists this only chooses the page it opens on.
  bool SetActivePage(CPropertyPageEx* page);
  bool SetActivePage(int index);

  INT_PTR DoModal() { return fw::CDialog::DoModal(m_pParent); }

  // Any page's modified state changed.
  void OnPageModified();
  // OK or Apply: every page with a window applies. False when one refused.
  bool ApplyPages();

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void CreateButtons();
  void ShowPage(int index);
  RECT PageRect() const;
  void DrawPageItem(const DRAWITEMSTRUCT& dis);

  std::wstring m_strTitle;
  fw::CWnd* m_pParent;
  std::vector<CPropertyPageEx*> m_pages;  // not owned
  int m_nActive = 0;
  int m_nListWidth = 120;
  HIMAGELIST m_hIcons = nullptr;
  HWND m_hList = nullptr;
  CBtnSkin m_btnOk{IDOK};
  CBtnSkin m_btnCancel{IDCANCEL};
  CBtnSkin m_btnApply{kIdApply};
};
