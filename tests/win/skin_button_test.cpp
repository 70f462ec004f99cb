// The skinned push button under Wine: which strip cell each state draws, the
// window's shape and where clicks on it go, WM_KEY_STATE around presses and
// drags, hover tracking, the caption and the updater's look.
#include <gtest/gtest.h>

#include <memory>

#include "skin/BtnSkin.h"
#include "skin_test_util.h"

namespace {

using skintest::kKey;
using skintest::Parent;
using skintest::Posted;
using skintest::Surface;

const COLORREF kCell[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
constexpr int kW = 20, kH = 12;
constexpr UINT kId = 7;

std::vector<COLORREF> Cells(int n) { return std::vector<COLORREF>(kCell, kCell + n); }

DRAWITEMSTRUCT Item(const CBtnSkin& b, HDC dc, UINT state) {
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_BUTTON;
  d.CtlID = kId;
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = state;
  d.hwndItem = b.m_hWnd;
  d.hDC = dc;
  ::GetClientRect(b.m_hWnd, &d.rcItem);
  return d;
}

Posted Key(WPARAM pressed, LPARAM id = kId) { return Posted{WM_KEY_STATE, pressed, id}; }

// Real mouse input through the display server, so that hit testing and
// capture work as they do for a user.
void MouseTo(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = ::MulDiv(screen.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = ::MulDiv(screen.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof(in));
  skintest::Pump(60);
}
void LeftButton(bool down) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &in, sizeof(in));
}

POINT ScreenOf(HWND h, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(h, &p);
  return p;
}

LPARAM Client(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

TEST(SkinButton, EachStateDrawsItsStripCell) {
  struct Case {
    int states;
    core::BtnVariant variant;
    UINT itemState;
    bool hover;
    int cell;
  };
  using V = core::BtnVariant;
  const Case cases[] = {
      {4, V::Main, 0, false, 0},
      {4, V::Main, ODS_FOCUS, false, 0},  // focus has no image of its own
      {4, V::Main, 0, true, 1},
      {4, V::Main, ODS_SELECTED, true, 2},
      {4, V::Main, ODS_DISABLED | ODS_SELECTED, true, 3},
      {3, V::Main, ODS_DISABLED, false, 2},
      {3, V::Main, 0, true, 0},
      {2, V::Main, ODS_SELECTED, false, 1},
      {2, V::Main, ODS_DISABLED, false, 1},
      {2, V::Updater, ODS_DISABLED, false, 0},
      {1, V::Main, ODS_DISABLED, false, 0},
  };
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.states << " images, item state " << c.itemState << " hover " << c.hover);
    CBtnSkin b(kId);
    b.SetVariant(c.variant);
    ASSERT_TRUE(b.CreateStates(skintest::MakeStrip(kW, kH, Cells(c.states)), c.states, WS_CHILD | WS_VISIBLE, &parent,
                               kId, 10, 10));
    EXPECT_EQ(b.GetStateWidth(), kW);
    if (c.hover) ::SendMessageW(b, WM_MOUSEHOVER, 0, 0);
    Surface s(kW, kH);
    const DRAWITEMSTRUCT d = Item(b, s.dc(), c.itemState);
    b.DrawItem(&d);
    EXPECT_EQ(s.At(kW / 2, kH / 2), kCell[c.cell]);
    EXPECT_EQ(b.m_bEnabled, (c.itemState & ODS_DISABLED) ? FALSE : TRUE);
  }
}

TEST(SkinButton, KeyPixelsShowTheStateFillAtEveryDraw) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  // The pressed image has a key-coloured hole in its middle.
  auto paint = [](int x, int y, COLORREF c) {
    return (x >= 2 * kW + 8 && x < 2 * kW + 12 && y >= 4 && y < 8) ? kKey : c;
  };
  CBtnSkin b(kId);
  ASSERT_TRUE(
      b.CreateStates(skintest::MakeStrip(kW, kH, Cells(4), paint), 4, WS_CHILD | WS_VISIBLE, &parent, kId, 0, 0));
  b.m_crStateFill[core::kBtnPressed] = RGB(9, 99, 199);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Surface s(kW, kH);
    const DRAWITEMSTRUCT d = Item(b, s.dc(), ODS_SELECTED);
    b.DrawItem(&d);
    EXPECT_EQ(s.At(10, 6), RGB(9, 99, 199));
    EXPECT_EQ(s.At(3, 3), kCell[2]);
  }
}

TEST(SkinButton, ShapeFollowsTheFirstImage) {
  Parent parent;
  ASSERT_TRUE(parent.Make(200, 200, 200, 100));
  // First image: a 6 x 6 key corner at its top left; the other images are
  // entirely opaque, and must not widen the shape.
  auto paint = [](int x, int y, COLORREF c) { return (x < 6 && y < 6) ? kKey : c; };
  CBtnSkin b(kId);
  ASSERT_TRUE(
      b.CreateStates(skintest::MakeStrip(kW, kH, Cells(4), paint), 4, WS_CHILD | WS_VISIBLE, &parent, kId, 20, 20));
  RECT wr;
  ::GetWindowRect(b, &wr);
  EXPECT_EQ(wr.right - wr.left, kW);
  EXPECT_EQ(wr.bottom - wr.top, kH);
  fw::CRgn rgn(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(b, rgn), ERROR);
  EXPECT_FALSE(::PtInRegion(rgn, 2, 2));
  EXPECT_TRUE(::PtInRegion(rgn, 10, 6));
  EXPECT_FALSE(::PtInRegion(rgn, kW + 2, 6));

  // Hit testing follows the shape: the key corner belongs to the parent.
  EXPECT_EQ(::WindowFromPoint(ScreenOf(b, 2, 2)), parent.m_hWnd);
  EXPECT_EQ(::WindowFromPoint(ScreenOf(b, 10, 6)), b.m_hWnd);

  // Drawing leaves the key corner alone.
  Surface s(kW, kH, RGB(1, 2, 3));
  const DRAWITEMSTRUCT d = Item(b, s.dc(), 0);
  b.DrawItem(&d);
  EXPECT_EQ(s.At(2, 2), RGB(1, 2, 3));
  EXPECT_EQ(s.At(10, 6), kCell[0]);
}

TEST(SkinButton, ImageLinesUpWithAShapeInsetFromItsCell) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  // Key margin: 3 columns at the left and 2 rows at the top of every image.
  auto paint = [](int x, int y, COLORREF c) { return (x % kW < 3 || y < 2) ? kKey : c; };
  CBtnSkin b(kId);
  ASSERT_TRUE(
      b.CreateStates(skintest::MakeStrip(kW, kH, Cells(4), paint), 4, WS_CHILD | WS_VISIBLE, &parent, kId, 30, 30));
  RECT wr;
  ::GetWindowRect(b, &wr);
  POINT origin = ScreenOf(parent, 30, 30);
  EXPECT_EQ(wr.left, origin.x);  // the opaque part starts where the owner asked
  EXPECT_EQ(wr.right - wr.left, kW - 3);
  EXPECT_EQ(wr.bottom - wr.top, kH - 2);
  Surface s(kW, kH);
  const DRAWITEMSTRUCT d = Item(b, s.dc(), 0);
  b.DrawItem(&d);
  EXPECT_EQ(s.At(0, 0), kCell[0]);
  EXPECT_EQ(s.At(kW - 4, kH - 3), kCell[0]);
}

TEST(SkinButton, MissingStripGivesAnEmptyWindowThatDrawsNothing) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  CBtnSkin b(kId);
  ASSERT_TRUE(b.Create(0x7F01, WS_CHILD | WS_VISIBLE | WS_TABSTOP, &parent, kId, 15, 25));
  RECT wr;
  ::GetWindowRect(b, &wr);
  EXPECT_EQ(wr.right - wr.left, 0);
  EXPECT_EQ(wr.bottom - wr.top, 0);
  EXPECT_EQ(b.GetStates(), 4);
  Surface s(8, 8, RGB(1, 2, 3));
  const DRAWITEMSTRUCT d = Item(b, s.dc(), 0);
  b.DrawItem(&d);
  EXPECT_EQ(s.Count(RGB(1, 2, 3), 0, 0, 8, 8), 64);
}

TEST(SkinButton, MousePressesPostKeyStatesAndClicksOnlyOverTheButton) {
  Parent parent;
  ASSERT_TRUE(parent.Make(300, 300, 200, 120));
  auto paint = [](int x, int y, COLORREF c) { return (x < 6 && y < 6) ? kKey : c; };
  CBtnSkin b(kId);
  ASSERT_TRUE(b.CreateStates(skintest::MakeStrip(kW, kH, Cells(4), paint), 4, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                             &parent, kId, 20, 20));
  ::SetForegroundWindow(parent);
  skintest::Pump(50);

  // A normal click: 1, 0 and BN_CLICKED.
  MouseTo(ScreenOf(b, 10, 6));
  parent.Clear();
  LeftButton(true);
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.keyStates.size() >= 1; }));
  EXPECT_TRUE(b.IsPressed());
  LeftButton(false);
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.keyStates.size() >= 2 && !parent.clicks.empty(); }));
  EXPECT_EQ(parent.keyStates, (std::vector<Posted>{Key(1), Key(0)}));
  EXPECT_EQ(parent.clicks, std::vector<UINT>{kId});
  EXPECT_GT(parent.moves, 0);

  // Press, drag off, release outside: 1, 0 when leaving, 0 at the release,
  // and no click. (Pressed away from the first click, which would otherwise
  // make this one a double click.)
  MouseTo(ScreenOf(b, 17, 10));
  parent.Clear();
  LeftButton(true);
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.keyStates.size() >= 1; }));
  MouseTo(ScreenOf(b, 80, 60));
  MouseTo(ScreenOf(b, 90, 70));  // a second move outside posts nothing more
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.keyStates.size() >= 2; }));
  LeftButton(false);
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.keyStates.size() >= 3; }));
  skintest::Pump(100);
  EXPECT_EQ(parent.keyStates, (std::vector<Posted>{Key(1), Key(0), Key(0)}));
  EXPECT_TRUE(parent.clicks.empty());

  // A click on a key-coloured pixel goes to the window below.
  MouseTo(ScreenOf(b, 2, 2));
  parent.Clear();
  LeftButton(true);
  LeftButton(false);
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.presses >= 1; }));
  skintest::Pump(100);
  EXPECT_TRUE(parent.keyStates.empty());
  EXPECT_TRUE(parent.clicks.empty());
  EXPECT_EQ(parent.lastPress.x, 22);
  EXPECT_EQ(parent.lastPress.y, 22);
}

TEST(SkinButton, HoverShowsTheHoverImageUntilThePointerLeaves) {
  Parent parent;
  ASSERT_TRUE(parent.Make(300, 300, 200, 120));
  CBtnSkin b(kId);
  ASSERT_TRUE(b.CreateStates(skintest::MakeStrip(kW, kH, Cells(4)), 4, WS_CHILD | WS_VISIBLE, &parent, kId, 20, 20));
  MouseTo(ScreenOf(parent, 150, 100));
  parent.Clear();
  MouseTo(ScreenOf(b, 10, 6));
  ASSERT_TRUE(skintest::PumpUntil([&] { return b.IsHover(); }));
  EXPECT_EQ(b.GetLastState(), core::kBtnHover);  // redrawn at once
  MouseTo(ScreenOf(parent, 150, 100));
  ASSERT_TRUE(skintest::PumpUntil([&] { return parent.leaves > 0; }));
  EXPECT_FALSE(b.IsHover());
  EXPECT_EQ(b.GetLastState(), core::kBtnNormal);

  // A disabled button never takes the hover state.
  ::EnableWindow(b, FALSE);
  ::SendMessageW(b, WM_MOUSEMOVE, 0, Client(10, 6));
  ::SendMessageW(b, WM_MOUSEHOVER, 0, Client(10, 6));  // as if a stale request fired
  skintest::Pump(50);
  Surface s(kW, kH);
  const DRAWITEMSTRUCT d = Item(b, s.dc(), ODS_DISABLED);
  b.DrawItem(&d);
  EXPECT_EQ(s.At(10, 6), kCell[3]);
}

TEST(SkinButton, DoubleClickPressesWithoutASecondKeyDown) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  CBtnSkin b(kId);
  ASSERT_TRUE(b.CreateStates(skintest::MakeStrip(kW, kH, Cells(4)), 4, WS_CHILD | WS_VISIBLE, &parent, kId, 20, 20));
  ::SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, Client(5, 5));
  ::SendMessageW(b, WM_LBUTTONUP, 0, Client(5, 5));
  ::SendMessageW(b, WM_LBUTTONDBLCLK, MK_LBUTTON, Client(5, 5));
  ::SendMessageW(b, WM_LBUTTONUP, 0, Client(5, 5));
  skintest::Pump(50);
  EXPECT_EQ(parent.keyStates, (std::vector<Posted>{Key(1), Key(0), Key(0)}));
  EXPECT_EQ(parent.clicks, (std::vector<UINT>{kId, kId}));
}

TEST(SkinButton, UpdaterLookNotifiesWithZeroAndFixesTheStyle) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  ASSERT_EQ(CBtnSkin::GetDefaultVariant(), core::BtnVariant::Main);
  CBtnSkin::SetDefaultVariant(core::BtnVariant::Updater);
  auto b = std::make_unique<CBtnSkin>(kId);
  CBtnSkin::SetDefaultVariant(core::BtnVariant::Main);
  EXPECT_EQ(b->GetVariant(), core::BtnVariant::Updater);
  ASSERT_TRUE(b->CreateStates(skintest::MakeStrip(kW, kH, Cells(4)), 4, WS_CHILD, &parent, kId, 20, 20));
  const LONG_PTR style = ::GetWindowLongPtrW(*b, GWL_STYLE);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_TRUE(style & WS_TABSTOP);
  EXPECT_EQ(::GetDlgCtrlID(*b), static_cast<int>(kId));
  ::SendMessageW(*b, WM_LBUTTONDOWN, MK_LBUTTON, Client(5, 5));
  ::SendMessageW(*b, WM_LBUTTONUP, 0, Client(5, 5));
  skintest::Pump(50);
  EXPECT_EQ(parent.keyStates, (std::vector<Posted>{Key(1, 0), Key(0, 0)}));
  EXPECT_EQ(parent.clicks, std::vector<UINT>{kId});  // the window keeps its own id
}

TEST(SkinButton, ParentMayDestroyTheButtonFromItsClickHandler) {
  struct Closer : Parent {
    std::unique_ptr<CBtnSkin> button;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
      if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) button.reset();
      return Parent::WindowProc(msg, w, l);
    }
  } parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  parent.button = std::make_unique<CBtnSkin>(kId);
  ASSERT_TRUE(parent.button->CreateStates(skintest::MakeStrip(kW, kH, Cells(4)), 4, WS_CHILD | WS_VISIBLE, &parent, kId,
                                          20, 20));
  HWND h = *parent.button;
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Client(5, 5));
  ::SendMessageW(h, WM_LBUTTONUP, 0, Client(5, 5));
  skintest::Pump(50);
  EXPECT_EQ(parent.button, nullptr);
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(parent.clicks, std::vector<UINT>{kId});
}

TEST(SkinButton, TwoLineCaptionFillsUpperAndLowerHalves) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  constexpr int cw = 60, ch = 34;
  const COLORREF white = RGB(255, 255, 255);
  struct Case {
    const wchar_t* text;
    BOOL twoLines;
    bool upper, lower;
  };
  const Case cases[] = {
      {L"AB\nCD", TRUE, true, true}, {L"AB\n", TRUE, true, false},  // an empty half is not drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twoLines);
    CBtnSkin b(kId);
    ASSERT_TRUE(
        b.CreateStates(skintest::MakeStrip(cw, ch, {RGB(30, 30, 30)}), 1, WS_CHILD | WS_VISIBLE, &parent, kId, 0, 0));
    b.SetCaption(c.text, 0, 2, cw, ch - 2, white, 9, TRUE, c.twoLines, TRUE);
    Surface s(cw, ch);
    const DRAWITEMSTRUCT d = Item(b, s.dc(), 0);
    b.DrawItem(&d);
    const int mid = 2 + (ch - 4) / 2;
    EXPECT_EQ(s.Count(white, 0, 0, cw, mid) > 0, c.upper);
    EXPECT_EQ(s.Count(white, 0, mid + 1, cw, ch) > 0, c.lower);
    // Centred: as much text left of the middle as right of it, give or take.
    const int left = s.Count(white, 0, 0, cw / 2, ch), right = s.Count(white, cw / 2, 0, cw, ch);
    EXPECT_LT(std::abs(left - right), (left + right) / 3 + 4);
  }
}

TEST(SkinButton, OnScreenTheParentsDrawItemReachesTheButton) {
  Parent parent;
  ASSERT_TRUE(parent.Make(300, 300, 200, 100));
  CBtnSkin normal(1), pressed(2), disabled(3);
  CBtnSkin* buttons[] = {&normal, &pressed, &disabled};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(buttons[i]->CreateStates(skintest::MakeStrip(kW, kH, Cells(4)), 4, WS_CHILD | WS_VISIBLE, &parent,
                                         static_cast<UINT>(i + 1), 10 + 30 * i, 10));
  ::SendMessageW(pressed, BM_SETSTATE, TRUE, 0);
  disabled.m_bEnabled = FALSE;
  ::EnableWindow(disabled, FALSE);
  ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  skintest::Pump(50);
  // Read the pixels back from the parent's window as it is on screen.
  HDC dc = ::GetDC(parent);
  EXPECT_EQ(::GetPixel(dc, 10 + kW / 2, 10 + kH / 2), kCell[0]);
  EXPECT_EQ(::GetPixel(dc, 40 + kW / 2, 10 + kH / 2), kCell[2]);
  EXPECT_EQ(::GetPixel(dc, 70 + kW / 2, 10 + kH / 2), kCell[3]);
  ::ReleaseDC(parent, dc);
  EXPECT_EQ(normal.GetLastState(), core::kBtnNormal);
  EXPECT_EQ(pressed.GetLastState(), core::kBtnPressed);
  EXPECT_EQ(disabled.GetLastState(), core::kBtnDisabled);
}

TEST(SkinButton, CreateLoadsItsFourImageStripFromTheResources) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 200, 100));
  // The panels' close button: strip 310, 92 x 23, four 23 x 23 images with
  // key-coloured corners.
  CBtnSkin b(1200);
  ASSERT_TRUE(b.Create(310, WS_CHILD | WS_VISIBLE | WS_TABSTOP, &parent, 1200, 30, 20));
  EXPECT_EQ(b.GetStates(), 4);
  EXPECT_EQ(b.GetStateWidth(), 23);
  EXPECT_EQ(b.GetStateHeight(), 23);
  fw::CRgn rgn(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(b, rgn), ERROR);
  EXPECT_TRUE(::PtInRegion(rgn, 11, 11));

  fw::CBitmap strip(static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(310), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  ASSERT_TRUE(strip);
  HDC sdc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(sdc, strip);
  RECT box = b.GetRgnBox();
  EXPECT_EQ(::PtInRegion(rgn, 0, 0), ::GetPixel(sdc, 0, 0) != kKey);
  for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED), static_cast<UINT>(ODS_DISABLED)}) {
    SCOPED_TRACE(state);
    const int cell = state == ODS_SELECTED ? 2 : state == ODS_DISABLED ? 3 : 0;
    Surface s(box.right, box.bottom);
    const DRAWITEMSTRUCT d = Item(b, s.dc(), state);
    b.DrawItem(&d);
    EXPECT_EQ(s.At(11, 11), ::GetPixel(sdc, cell * 23 + 11, 11));
  }
  ::SelectObject(sdc, old);
  ::DeleteDC(sdc);
}
