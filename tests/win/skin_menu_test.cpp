// The picture-skinned popup menu under Wine: tracked for real (a timer ends
// it, so no test can hang), measured and drawn through its owner window, and
// painted into memory pictures to check what it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Gdi.h"
#include "Wnd.h"
#include "skin/NewMenu.h"
#include "skin_test_util.h"

namespace {

constexpr COLORREF kNormal = RGB(30, 60, 120);
constexpr COLORREF kHighlight = RGB(250, 200, 60);
constexpr COLORREF kSeparator = RGB(40, 160, 40);

HBITMAP Solid(int w, int h, COLORREF c) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) return nullptr;
  const int stride = (w * 3 + 3) & ~3;
  auto* p = static_cast<uint8_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p[y * stride + x * 3 + 0] = GetBValue(c);
      p[y * stride + x * 3 + 1] = GetGValue(c);
      p[y * stride + x * 3 + 2] = GetRValue(c);
    }
  return bmp;
}

void Skin(CNewMenu& m) {
  m.SetItemBitmaps(Solid(185, 23, kNormal), Solid(185, 23, kHighlight));
  m.SetSeparatorBitmap(Solid(185, 13, kSeparator));
  m.SetMargins(30, 0, 160, 26);
  m.m_crText = 0x641F00;
  m.m_crDisabled = 0x9D8B71;
  m.m_crHighlight = 0x161616;
}

ULONG_PTR ItemData(HMENU menu, UINT pos) {
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_DATA;
  ::GetMenuItemInfoW(menu, pos, TRUE, &mii);
  return mii.dwItemData;
}

// A 32-bit memory picture an item is drawn into, as Windows would.
class Canvas : public skintest::Surface {
public:
  Canvas(int w, int h) : Surface(w, h, RGB(0x80, 0x80, 0x80)) {}
  // Draws item pos of menu (action, state) over the whole canvas.
  void Draw(CNewMenu& menu, UINT pos, UINT action, UINT state) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = ::GetMenuItemID(menu.m_hMenu, static_cast<int>(pos));
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    dis.hDC = dc();
    dis.rcItem = {0, 0, Width(), Height()};
    dis.itemData = ItemData(menu.m_hMenu, pos);
    menu.DrawItem(&dis);
    ::GdiFlush();
  }
  int Count(COLORREF c, int fromX = 0) const { return Surface::Count(c, fromX, 0, Width(), Height()); }
};

// The menu's owner: forwards measure and draw requests and records them.
class OwnerWnd : public fw::CWnd {
public:
  struct Measured {
    ULONG_PTR data;
    UINT width, height;
  };
  struct Drawn {
    ULONG_PTR data;
    UINT action, state;
    RECT rc;
  };
  std::vector<Measured> measured;
  std::vector<Drawn> drawn;
  int foreign = 0;  // requests CNewMenu did not claim

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    LRESULT r = 0;
    if (msg == WM_MEASUREITEM || msg == WM_DRAWITEM) {
      if (!CNewMenu::HandleOwnerDraw(msg, w, l, &r)) {
        ++foreign;
        return CWnd::WindowProc(msg, w, l);
      }
      if (msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        measured.push_back({mis->itemData, mis->itemWidth, mis->itemHeight});
      } else {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        drawn.push_back({dis->itemData, dis->itemAction, dis->itemState, dis->rcItem});
      }
      return r;
    }
    return CWnd::WindowProc(msg, w, l);
  }
};

// While the menu is open: first move the highlight onto the first item, then
// close the menu. A last timer closes it whatever happens.
int g_ticks = 0;
void CALLBACK DriveMenu(HWND owner, UINT, UINT_PTR id, DWORD) {
  ++g_ticks;
  if (g_ticks == 1) {
    ::PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
  } else {
    ::KillTimer(owner, id);
    ::EndMenu();
  }
}

void CALLBACK EndMenuGuard(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

class SkinMenu : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fw::CWnd::RegisterClass(L"skin.menu.owner"));
    ASSERT_TRUE(
        m_owner.CreateEx(0, L"skin.menu.owner", L"owner", WS_POPUP | WS_VISIBLE, 500, 40, 200, 100, nullptr, nullptr));
    ::SetForegroundWindow(m_owner.m_hWnd);
  }
  OwnerWnd m_owner;
};

TEST_F(SkinMenu, TrackedMenuIsMeasuredAndDrawnThroughItsOwner) {
  CNewMenu menu;
  CNewMenu sub;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(sub.CreatePopupMenu());
  Skin(menu);
  Skin(sub);
  {
    // The caller's strings are gone before the menu is shown.
    auto first = std::make_unique<std::wstring>(L"Zoom in");
    ASSERT_TRUE(menu.AppendItem(101, first->c_str()));
    first->assign(L"#######");
    first.reset();
  }
  ASSERT_TRUE(menu.AppendSeparator());
  ASSERT_TRUE(menu.AppendItem(102, L"Print preview", MF_GRAYED));
  ASSERT_TRUE(sub.AppendItem(201, L"Latest"));
  menu.AppendPopup(sub.m_hMenu, L"Position");
  ASSERT_NE(menu.ItemText(101), nullptr);
  EXPECT_EQ(*menu.ItemText(101), L"Zoom in");

  g_ticks = 0;
  const UINT_PTR t = ::SetTimer(m_owner.m_hWnd, 7, 300, &DriveMenu);
  ASSERT_NE(t, 0u);
  const UINT_PTR guard = ::SetTimer(nullptr, 0, 5000, &EndMenuGuard);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 520, 60, m_owner.m_hWnd);
  ::KillTimer(m_owner.m_hWnd, 7);
  ::KillTimer(nullptr, guard);
  EXPECT_GE(g_ticks, 2);

  const ULONG_PTR zoom = ItemData(menu.m_hMenu, 0), sep = ItemData(menu.m_hMenu, 1), popup = ItemData(menu.m_hMenu, 3);
  // Items measure their picture less 15, the separator its own picture.
  bool sawZoom = false, sawSep = false, sawPopup = false;
  for (const auto& m : m_owner.measured) {
    if (m.data == zoom || m.data == popup) {
      EXPECT_EQ(m.width, 170u);
      EXPECT_EQ(m.height, 23u);
    }
    if (m.data == sep) {
      EXPECT_EQ(m.width, 170u);
      EXPECT_EQ(m.height, 13u);
    }
    sawZoom |= m.data == zoom;
    sawSep |= m.data == sep;
    sawPopup |= m.data == popup;
  }
  EXPECT_TRUE(sawZoom && sawSep && sawPopup);
  // Every item drawn whole, then the first one again, highlighted.
  bool entire = false, highlighted = false;
  for (const auto& d : m_owner.drawn) {
    if (d.data == sep && (d.action & ODA_DRAWENTIRE)) entire = true;
    if (d.data == zoom && (d.state & ODS_SELECTED)) highlighted = true;
  }
  EXPECT_TRUE(entire);
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(m_owner.foreign, 0);
}

TEST_F(SkinMenu, OwnedTextDrawsRightAfterTheSourceIsFreed) {
  CNewMenu a, b, c;
  for (CNewMenu* m : {&a, &b, &c}) {
    ASSERT_TRUE(m->CreatePopupMenu());
    Skin(*m);
  }
  wchar_t* source = new wchar_t[32];
  wcscpy(source, L"Print preview");
  ASSERT_TRUE(a.AppendItem(1, source));
  wcscpy(source, L"XXXXXXXXXXXXX");
  delete[] source;
  ASSERT_TRUE(b.AppendItem(1, L"Print preview"));
  ASSERT_TRUE(c.AppendItem(1, L"XXXXXXXXXXXXX"));

  Canvas ca(185, 23), cb(185, 23), cc(185, 23);
  ca.Draw(a, 0, ODA_DRAWENTIRE, 0);
  cb.Draw(b, 0, ODA_DRAWENTIRE, 0);
  cc.Draw(c, 0, ODA_DRAWENTIRE, 0);
  EXPECT_TRUE(ca.SameAs(cb));
  EXPECT_FALSE(ca.SameAs(cc));
  EXPECT_GT(ca.Count(a.m_crText), 0);
  EXPECT_EQ(ca.At(2, 2), kNormal);
}

TEST_F(SkinMenu, HighlightSeparatorAndDisabledPaintTheirPictureAndColour) {
  CNewMenu m;
  ASSERT_TRUE(m.CreatePopupMenu());
  Skin(m);
  ASSERT_TRUE(m.AppendItem(1, L"Zoom out"));
  ASSERT_TRUE(m.AppendSeparator());
  ASSERT_TRUE(m.AppendItem(2, L"Print", MF_GRAYED));

  Canvas on(185, 23);
  on.Draw(m, 0, ODA_SELECT, ODS_SELECTED);
  EXPECT_EQ(on.At(2, 2), kHighlight);
  EXPECT_GT(on.Count(m.m_crHighlight), 0);
  EXPECT_EQ(on.Count(m.m_crText), 0);
  // Moving away repaints it plain.
  on.Draw(m, 0, ODA_SELECT, 0);
  EXPECT_EQ(on.At(2, 2), kNormal);
  EXPECT_GT(on.Count(m.m_crText), 0);
  EXPECT_EQ(on.Count(m.m_crHighlight), 0);

  Canvas sep(185, 13);
  sep.Draw(m, 1, ODA_DRAWENTIRE, 0);
  EXPECT_EQ(sep.At(100, 6), kSeparator);

  Canvas grey(185, 23);
  grey.Draw(m, 2, ODA_SELECT, ODS_SELECTED | ODS_GRAYED);
  EXPECT_EQ(grey.At(2, 2), kHighlight);
  EXPECT_GT(grey.Count(m.m_crDisabled), 0);
  EXPECT_EQ(grey.Count(m.m_crHighlight), 0);
}

TEST_F(SkinMenu, LongTextIsCutAtTheRightMargin) {
  CNewMenu m;
  ASSERT_TRUE(m.CreatePopupMenu());
  Skin(m);
  m.m_crText = RGB(255, 255, 255);
  ASSERT_TRUE(m.AppendItem(1, L"A text far too long for the text area of one menu item"));
  Canvas wide(300, 23);
  wide.Draw(m, 0, ODA_DRAWENTIRE, 0);
  EXPECT_GT(wide.Count(m.m_crText), 0);
  EXPECT_EQ(wide.Count(m.m_crText, 160), 0);
}

TEST_F(SkinMenu, MissingPicturesMeasureNothingAndDrawOnlyText) {
  CNewMenu m;
  ASSERT_TRUE(m.CreatePopupMenu());
  // A module without pictures 314 to 316 (the test program itself has them).
  HINSTANCE bare = ::GetModuleHandleW(L"kernel32.dll");
  m.InitMenuBitmaps(bare);
  m.LoadPopupBitmap(bare);
  m.SetMargins(30, 0, 160, 26);
  m.m_crText = RGB(255, 255, 255);
  ASSERT_TRUE(m.AppendItem(1, L"Zoom"));
  ASSERT_TRUE(m.AppendSeparator());
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemData = ItemData(m.m_hMenu, 0);
  m.MeasureItem(&mis);
  EXPECT_EQ(mis.itemWidth, 0u);
  EXPECT_EQ(mis.itemHeight, 0u);
  Canvas item(185, 23);
  item.Draw(m, 0, ODA_DRAWENTIRE, 0);
  EXPECT_EQ(item.At(2, 2), RGB(0x80, 0x80, 0x80));  // no background painted
  EXPECT_GT(item.Count(m.m_crText), 0);
  Canvas sep(185, 13);
  sep.Draw(m, 1, ODA_DRAWENTIRE, 0);
  EXPECT_EQ(sep.Count(RGB(0x80, 0x80, 0x80)), 185 * 13);
}

TEST_F(SkinMenu, OnlyItsOwnItemsAreClaimedAndSubmenusDieWithTheirParent) {
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemData = 0x1234;
  LRESULT r = 0;
  EXPECT_FALSE(CNewMenu::HandleOwnerDraw(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis), &r));
  ULONG_PTR stale = 0;
  HMENU subHandle = nullptr;
  {
    auto top = std::make_unique<CNewMenu>();
    auto sub = std::make_unique<CNewMenu>();
    ASSERT_TRUE(top->CreatePopupMenu());
    ASSERT_TRUE(sub->CreatePopupMenu());
    ASSERT_TRUE(sub->AppendItem(5, L"Latest"));
    top->AppendPopup(sub->m_hMenu, L"Position");
    subHandle = sub->m_hMenu;
    stale = ItemData(subHandle, 0);
    mis.itemData = stale;
    EXPECT_TRUE(CNewMenu::HandleOwnerDraw(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis), &r));
    top.reset();  // destroys the submenu with it
    EXPECT_FALSE(::IsMenu(subHandle));
  }  // the submenu object goes without destroying anything twice
  EXPECT_FALSE(CNewMenu::HandleOwnerDraw(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis), &r));
}

}  // namespace
