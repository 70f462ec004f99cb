// A popup menu painted from pictures: each item shows the item picture
// (normal or highlighted) with its text on it, each separator the separator
// picture.
//
// Building: CreatePopupMenu, InitMenuBitmaps (and LoadPopupBitmap for
// separators) or SetItemBitmaps / SetSeparatorBitmap, SetMargins and the
// colour members, then AppendItem / AppendSeparator / AppendPopup. The menu
// keeps its own copy of every item text: the caller's string may go at once.
//
// Showing: Windows asks the menu's OWNER window (the one given to
// TrackPopupMenu) to measure and draw the items. The owner's WindowProc
// forwards those two messages first:
//   LRESULT r;
//   if (CNewMenu::HandleOwnerDraw(msg, wParam, lParam, &r)) return r;
// HandleOwnerDraw answers only for items of live CNewMenu objects (their item
// data is a record the menu owns), so any other owner-drawn menu or control
// of the same owner is left alone. Submenus made with AppendPopup need
// nothing more.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Gdi.h"

class CNewMenu {
public:
  CNewMenu();
  virtual ~CNewMenu();
  CNewMenu(const CNewMenu&) = delete;
  CNewMenu& operator=(const CNewMenu&) = delete;

  // The menu handle; null until CreatePopupMenu.
  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  bool CreatePopupMenu();
  // Destroys the menu (and its submenus) unless it was handed to a parent
  // menu with AppendPopup, which then destroys it.
  void DestroyMenu();

  // Pictures 314 (normal item) and 315 (highlighted item) from res (the
  // program's module when null). A missing picture stays empty: its items
  // are painted without a background and measure 0 wide.
  void InitMenuBitmaps(HINSTANCE res = nullptr);
  // Picture 316 (separator) from res.
  void LoadPopupBitmap(HINSTANCE res = nullptr);
  // The same pictures from handles the menu takes over (owned from here on).
  void SetItemBitmaps(HBITMAP normal, HBITMAP highlighted);
  void SetSeparatorBitmap(HBITMAP separator);

  // Text area: from the item's left + left to the absolute x right.
  void SetMargins(int left, int top, int right, int bottom);

  // flags may add MF_GRAYED / MF_DISABLED. The text is copied.
  bool AppendItem(UINT id, const wchar_t* text, UINT flags = 0);
  bool AppendSeparator();
  // hSubMenu (usually another CNewMenu's handle) as an owner-drawn popup item.
  void AppendPopup(HMENU hSubMenu, const wchar_t* text);
  // The text the item with this command id draws, or null.
  const std::wstring* ItemText(UINT id) const;

  // ::TrackPopupMenu on this menu; owner must forward to HandleOwnerDraw.
  BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner) const;

  // See the top of this file. True when msg was a measure or draw request
  // for an item of a live CNewMenu; *result is then the answer.
  static bool HandleOwnerDraw(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

  virtual void MeasureItem(MEASUREITEMSTRUCT* mis);
  virtual void DrawItem(const DRAWITEMSTRUCT* dis);

  // Colours and text format; owners write them after construction.
  RECT m_rcText{};                    // left offset .. absolute right of the text
  COLORREF m_crText = 0x000000;       // enabled item
  COLORREF m_crDisabled = 0xB4B4B4;   // grayed or disabled item
  COLORREF m_crHighlight = 0x000000;  // highlighted enabled item
  UINT m_nDrawFlags = 0;              // DrawText flags; one vertically centred line is always added
  int m_nWidthTrim = 0;               // taken off the measured width besides the fixed 15

private:
  struct Item {
    CNewMenu* menu;
    std::wstring text;
    bool separator;
    UINT id;
  };
  static std::vector<CNewMenu*>& LiveMenus();
  static Item* FindLiveItem(ULONG_PTR data);
  Item* FindItem(ULONG_PTR data) const;
  Item* AddItem(UINT id, const wchar_t* text, bool separator);
  bool InsertOwnerDrawn(Item* item, UINT type, UINT state, HMENU subMenu);
  void PaintItem(HDC dc, const RECT& rc, const std::wstring& text, bool highlighted, bool enabled, bool checked);

  HDC m_memDC = nullptr;     // compatible with the screen, for copying pictures
  fw::CBitmap m_bmpItem[4];  // normal, highlighted, checked, checked highlighted
  fw::CBitmap m_bmpSeparator;
  BOOL m_bSeparatorLoaded = FALSE;
  BITMAP m_bmItem{};
  BITMAP m_bmSeparator{};
  HFONT m_hFont = nullptr;        // owned
  bool m_bOwnedByParent = false;  // handed to a parent menu by AppendPopup
  std::vector<std::unique_ptr<Item>> m_items;
};
