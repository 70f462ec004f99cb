#include "skin/NewMenu.h"

#include <algorithm>

#include "skin/menu_layout.h"

namespace {

constexpr int kItemPicture = 314;
constexpr int kItemHighlightPicture = 315;
constexpr int kSeparatorPicture = 316;

HBITMAP LoadPicture(HINSTANCE res, int id) {
  return static_cast<HBITMAP>(
      ::LoadImageW(res ? res : ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
}

BITMAP Describe(HBITMAP bmp) {
  BITMAP bm{};
  if (!bmp || ::GetObjectW(bmp, sizeof(bm), &bm) == 0) bm = BITMAP{};
  return bm;
}

}  // namespace

std::vector<CNewMenu*>& CNewMenu::LiveMenus() {
  // UI thread only, like every menu.
  static std::vector<CNewMenu*> live;
  return live;
}

CNewMenu::CNewMenu() {
  m_memDC = ::CreateCompatibleDC(nullptr);
  m_hFont = ::CreateFontW(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, L"Microsoft Sans Serif");
  LiveMenus().push_back(this);
}

CNewMenu::~CNewMenu() {
  auto& live = LiveMenus();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  DestroyMenu();
  if (m_hFont) ::DeleteObject(m_hFont);
  if (m_memDC) ::DeleteDC(m_memDC);
}

bool CNewMenu::CreatePopupMenu() {
  if (m_hMenu) return false;
  m_hMenu = ::CreatePopupMenu();
  m_bOwnedByParent = false;
  return m_hMenu != nullptr;
}

void CNewMenu::DestroyMenu() {
  if (m_hMenu && !m_bOwnedByParent && ::IsMenu(m_hMenu)) ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  m_items.clear();
}

void CNewMenu::SetItemBitmaps(HBITMAP normal, HBITMAP highlighted) {
  m_bmpItem[0].Reset(normal);
  m_bmpItem[1].Reset(highlighted);
  m_bmItem = Describe(normal);
}

void CNewMenu::SetSeparatorBitmap(HBITMAP separator) {
  m_bmpSeparator.Reset(separator);
  m_bmSeparator = Describe(separator);
  // Only a picture that exists is copied; a missing one leaves the menu's
  // own background.
  m_bSeparatorLoaded = separator != nullptr;
}

void CNewMenu::InitMenuBitmaps(HINSTANCE res) {
  SetItemBitmaps(LoadPicture(res, kItemPicture), LoadPicture(res, kItemHighlightPicture));
}

void CNewMenu::LoadPopupBitmap(HINSTANCE res) { SetSeparatorBitmap(LoadPicture(res, kSeparatorPicture)); }

void CNewMenu::SetMargins(int left, int top, int right, int bottom) { m_rcText = {left, top, right, bottom}; }

CNewMenu::Item* CNewMenu::AddItem(UINT id, const wchar_t* text, bool separator) {
  m_items.push_back(std::make_unique<Item>(Item{this, text ? text : L"", separator, id}));
  return m_items.back().get();
}

bool CNewMenu::InsertOwnerDrawn(Item* item, UINT type, UINT state, HMENU subMenu) {
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE | (subMenu ? MIIM_SUBMENU : 0);
  mii.fType = MFT_OWNERDRAW | type;
  mii.fState = state;
  mii.wID = item->id;
  mii.hSubMenu = subMenu;
  mii.dwItemData = reinterpret_cast<ULONG_PTR>(item);
  const UINT pos = static_cast<UINT>(std::max(::GetMenuItemCount(m_hMenu), 0));
  if (::InsertMenuItemW(m_hMenu, pos, TRUE, &mii)) return true;
  m_items.pop_back();  // the record was the last one added
  return false;
}

bool CNewMenu::AppendItem(UINT id, const wchar_t* text, UINT flags) {
  if (!m_hMenu) return false;
  const UINT state = (flags & MF_GRAYED) ? MFS_GRAYED : ((flags & MF_DISABLED) ? MFS_DISABLED : 0);
  return InsertOwnerDrawn(AddItem(id, text, false), 0, state, nullptr);
}

bool CNewMenu::AppendSeparator() {
  if (!m_hMenu) return false;
  return InsertOwnerDrawn(AddItem(0, nullptr, true), MFT_SEPARATOR, 0, nullptr);
}

void CNewMenu::AppendPopup(HMENU hSubMenu, const wchar_t* text) {
  if (!m_hMenu || !hSubMenu) return;
  if (!InsertOwnerDrawn(AddItem(0, text, false), 0, 0, hSubMenu)) return;
  // This menu destroys the submenu with itself from now on.
  for (CNewMenu* m : LiveMenus())
    if (m->m_hMenu == hSubMenu) m->m_bOwnedByParent = true;
}

const std::wstring* CNewMenu::ItemText(UINT id) const {
  for (const auto& it : m_items)
    if (!it->separator && it->id == id) return &it->text;
  return nullptr;
}

BOOL CNewMenu::TrackPopupMenu(UINT flags, int x, int y, HWND owner) const {
  if (!m_hMenu) return FALSE;
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, nullptr);
}

CNewMenu::Item* CNewMenu::FindItem(ULONG_PTR data) const {
  if (!data) return nullptr;
  for (const auto& it : m_items)
    if (reinterpret_cast<ULONG_PTR>(it.get()) == data) return it.get();
  return nullptr;
}

CNewMenu::Item* CNewMenu::FindLiveItem(ULONG_PTR data) {
  for (CNewMenu* m : LiveMenus())
    if (Item* it = m->FindItem(data)) return it;
  return nullptr;
}

bool CNewMenu::HandleOwnerDraw(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (!lParam) return false;
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (mis->CtlType != ODT_MENU) return false;
    Item* it = FindLiveItem(mis->itemData);
    if (!it) return false;
    it->menu->MeasureItem(mis);
    *result = TRUE;
    return true;
  }
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType != ODT_MENU) return false;
    Item* it = FindLiveItem(dis->itemData);
    if (!it) return false;
    it->menu->DrawItem(dis);
    *result = TRUE;
    return true;
  }
  return false;
}

void CNewMenu::MeasureItem(MEASUREITEMSTRUCT* mis) {
  const Item* it = FindItem(mis->itemData);
  const BITMAP& bm = (it && it->separator) ? m_bmSeparator : m_bmItem;
  const core::MenuItemSize s = core::MeasureMenuItem(bm.bmWidth, bm.bmHeight, m_nWidthTrim);
  mis->itemWidth = static_cast<UINT>(s.width);
  mis->itemHeight = static_cast<UINT>(s.height);
}

void CNewMenu::DrawItem(const DRAWITEMSTRUCT* dis) {
  if (!dis || dis->CtlType != ODT_MENU) return;
  const Item* it = FindItem(dis->itemData);
  if (!it) return;
  const bool separator = it->separator;
  const core::MenuPaint paint =
      core::PlanMenuPaint(separator, (dis->itemAction & ODA_DRAWENTIRE) != 0, (dis->itemAction & ODA_SELECT) != 0,
                          (dis->itemState & ODS_SELECTED) != 0);
  if (paint == core::MenuPaint::None) return;
  HDC dc = dis->hDC;
  const int saved = ::SaveDC(dc);
  const RECT& rc = dis->rcItem;
  if (paint == core::MenuPaint::Separator) {
    if (m_bSeparatorLoaded) {
      HGDIOBJ old = ::SelectObject(m_memDC, m_bmpSeparator);
      ::BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_memDC, 0, 0, SRCCOPY);
      ::SelectObject(m_memDC, old);
    }
  } else {
    const bool enabled = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) == 0;
    PaintItem(dc, rc, it->text, paint == core::MenuPaint::Highlighted, enabled, (dis->itemState & ODS_CHECKED) != 0);
  }
  ::RestoreDC(dc, saved);
}

void CNewMenu::PaintItem(HDC dc, const RECT& rc, const std::wstring& text, bool highlighted, bool enabled,
                         bool checked) {
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  // Checked pictures are kept for owners that load them; without one the
  // unchecked picture serves.
  const int index = highlighted ? 1 : 0;
  HBITMAP picture = (checked && m_bmpItem[index + 2]) ? m_bmpItem[index + 2].Get() : m_bmpItem[index].Get();
  if (picture) {
    HGDIOBJ old = ::SelectObject(m_memDC, picture);
    ::BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_memDC, 0, 0, SRCCOPY);
    ::SelectObject(m_memDC, old);
  }
  HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  const core::MenuTextBox b = core::PlaceMenuText(rc.left, rc.top, rc.bottom, extent.cy, m_rcText.left, m_rcText.right);
  RECT box{b.left, b.top, b.right, b.bottom};
  const core::MenuTextColours colours{m_crText, m_crDisabled, m_crHighlight};
  const COLORREF oldColour = ::SetTextColor(dc, core::MenuTextColour(colours, highlighted, enabled));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, m_nDrawFlags | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(dc, oldColour);
  ::SelectObject(dc, oldFont);
  ::SetBkMode(dc, oldMode);
}
