// Coloured statics, the lamp radio button and the drawn group box under Wine.
#include <gtest/gtest.h>

#include "skin/ColorStatic.h"
#include "skin/RadioButtonEx.h"
#include "skin/XPGroupBox.h"
#include "skin_test_util.h"

namespace {

using skintest::Parent;
using skintest::Surface;

LOGBRUSH BrushInfo(HBRUSH b) {
  LOGBRUSH lb{};
  ::GetObjectW(b, sizeof(lb), &lb);
  return lb;
}

DRAWITEMSTRUCT Item(HWND h, HDC dc, UINT state) {
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_BUTTON;
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = state;
  d.hwndItem = h;
  d.hDC = dc;
  ::GetClientRect(h, &d.rcItem);
  return d;
}

}  // namespace

TEST(SkinColorStatic, AnswersCtlColorWithItsColoursAndOneBrush) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 240, 100));
  CColorStatic label;
  ASSERT_TRUE(label.Create(L"Port", WS_VISIBLE | SS_LEFT, RECT{10, 10, 110, 28}, &parent));
  Surface s(4, 4);
  auto ask = [&] {
    return reinterpret_cast<HBRUSH>(::SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(s.dc()),
                                                   reinterpret_cast<LPARAM>(label.m_hWnd)));
  };

  // Before any SetColors: black on white, the white brush.
  HBRUSH first = ask();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BrushInfo(first).lbColor, RGB(255, 255, 255));
  EXPECT_EQ(::GetTextColor(s.dc()), RGB(0, 0, 0));
  EXPECT_EQ(::GetBkColor(s.dc()), RGB(255, 255, 255));

  label.SetColors(0x454545, 0xEEE5E1);
  HBRUSH set = ask();
  EXPECT_EQ(BrushInfo(set).lbColor, static_cast<COLORREF>(0xEEE5E1));
  EXPECT_EQ(::GetTextColor(s.dc()), static_cast<COLORREF>(0x454545));
  EXPECT_EQ(::GetBkColor(s.dc()), static_cast<COLORREF>(0xEEE5E1));
  // Many messages, one brush: nothing is made per message.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(ask(), set);

  // The updater's fixed look.
  label.SetColors();
  EXPECT_EQ(BrushInfo(ask()).lbColor, RGB(255, 255, 255));
  EXPECT_EQ(::GetTextColor(s.dc()), RGB(0, 0, 0));

  // The static's own painting goes through the parent and comes back to it.
  label.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
  Surface painted(100, 18, RGB(9, 9, 9));
  ::SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(painted.dc()), PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(painted.At(95, 2), RGB(0, 0, 0));
  EXPECT_GT(painted.Count(RGB(255, 255, 255), 0, 0, 40, 18), 0);
}

TEST(SkinLamp, SetCheckAndMouseNeverCheckIt) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 240, 100));
  CRadioButtonEx lamp;
  ASSERT_TRUE(
      lamp.Create(L"RUN", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, RECT{10, 10, 70, 30}, &parent, 1330));
  EXPECT_EQ(::GetWindowLongPtrW(lamp, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  struct Case {
    WPARAM w;
    int check;
  };
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(::SendMessageW(lamp, BM_SETCHECK, c.w, 0), 1);
    EXPECT_EQ(::SendMessageW(lamp, BM_GETCHECK, 0, 0), c.check);
  }
  lamp.SetCheckState(0);
  ::SendMessageW(lamp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessageW(lamp, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  skintest::Pump(30);
  EXPECT_EQ(lamp.GetCheckState(), 0);
  EXPECT_TRUE(parent.clicks.empty());
}

TEST(SkinLamp, DrawnDotAndIconsByState) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 240, 100));
  CRadioButtonEx lamp;
  ASSERT_TRUE(lamp.Create(L"", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, RECT{10, 10, 70, 30}, &parent, 1330));
  lamp.m_crBack = 0xEEE5E1;
  // The dot's centre: side 15 at the left, top (20 - 15) / 2 + 2 = 4.
  const int cx = 7, cy = 11;
  struct Case {
    int check;
    UINT state;
    COLORREF centre;
  };
  const Case dots[] = {
      {1, 0, RGB(0, 255, 0)},
      {0, 0, RGB(0, 127, 0)},
      {1, ODS_DISABLED, ::GetSysColor(COLOR_BTNSHADOW)},
  };
  for (const Case& c : dots) {
    SCOPED_TRACE(testing::Message() << "dot check " << c.check << " state " << c.state);
    lamp.SetCheckState(c.check);
    Surface s(60, 20);
    const DRAWITEMSTRUCT d = Item(lamp, s.dc(), c.state);
    lamp.DrawItem(&d);
    EXPECT_EQ(s.At(cx, cy), c.centre);
    EXPECT_EQ(s.At(50, 10), static_cast<COLORREF>(0xEEE5E1));
  }

  HICON on = skintest::MakeIcon(16, RGB(220, 20, 20));
  HICON off = skintest::MakeIcon(16, RGB(20, 20, 220));
  HICON grey = skintest::MakeIcon(16, RGB(128, 128, 128));
  ASSERT_TRUE(lamp.SetIcons(on, off, grey));
  const Case icons[] = {
      {1, 0, RGB(220, 20, 20)},
      {0, 0, RGB(20, 20, 220)},
      {1, ODS_DISABLED, RGB(128, 128, 128)},
  };
  for (const Case& c : icons) {
    SCOPED_TRACE(testing::Message() << "icon check " << c.check << " state " << c.state);
    lamp.SetCheckState(c.check);
    Surface s(60, 20);
    const DRAWITEMSTRUCT d = Item(lamp, s.dc(), c.state);
    lamp.DrawItem(&d);
    EXPECT_EQ(s.At(8, 8), c.centre);  // the icon's square starts at the top
  }

  // An icon that cannot be read leaves no icons: the dot comes back.
  EXPECT_FALSE(lamp.SetIcons(nullptr, off, grey));
  lamp.SetCheckState(1);
  Surface s(60, 20);
  const DRAWITEMSTRUCT d = Item(lamp, s.dc(), 0);
  lamp.DrawItem(&d);
  EXPECT_EQ(s.At(cx, cy), RGB(0, 255, 0));
  lamp.DestroyWindow();
  for (HICON i : {on, off, grey}) ::DestroyIcon(i);
}

TEST(SkinLamp, HoverSwitchesTheCaptionColourAndDisabledIsEmbossed) {
  Parent parent;
  ASSERT_TRUE(parent.Make(300, 300, 240, 100));
  CRadioButtonEx lamp;
  // Right-aligned, so that the caption's pixels are counted well away from the dot.
  ASSERT_TRUE(
      lamp.Create(L"HEAT", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | BS_RIGHT, RECT{10, 10, 90, 30}, &parent, 1335));
  lamp.m_crBack = RGB(255, 255, 255);
  lamp.m_crText = RGB(0, 0, 0);
  lamp.m_crTextHot = RGB(200, 0, 0);
  lamp.m_crTextOn = RGB(0, 0, 200);
  auto draw = [&](UINT state, Surface& s) {
    const DRAWITEMSTRUCT d = Item(lamp, s.dc(), state);
    lamp.DrawItem(&d);
  };
  const int x0 = 40;  // right of the dot
  {
    Surface s(80, 20);
    draw(0, s);
    EXPECT_GT(s.Count(RGB(0, 0, 0), x0, 0, 80, 20), 0);
  }
  lamp.SetCheckState(1);
  {
    Surface s(80, 20);
    draw(0, s);
    EXPECT_GT(s.Count(RGB(0, 0, 200), x0, 0, 80, 20), 0);
  }
  // The pointer over the lamp (as the system routes it) makes it hot.
  ::SendMessageW(lamp, WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
  EXPECT_TRUE(lamp.IsHover());
  {
    Surface s(80, 20);
    draw(0, s);
    EXPECT_GT(s.Count(RGB(200, 0, 0), x0, 0, 80, 20), 0);
    EXPECT_EQ(s.Count(RGB(0, 0, 200), x0, 0, 80, 20), 0);
  }
  ::SendMessageW(lamp, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(lamp.IsHover());
  {
    Surface s(80, 20);
    draw(ODS_DISABLED, s);
    EXPECT_GT(s.Count(::GetSysColor(COLOR_BTNSHADOW), x0, 0, 80, 20), 0);
    EXPECT_GT(s.Count(::GetSysColor(COLOR_3DHILIGHT), x0, 0, 80, 20), 0);
  }
}

TEST(SkinGroupBox, SettersChainAndShapeTheCaption) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 300, 200));
  CXPGroupBox early(&parent);
  early.SetText(L"Step");  // no window yet: nothing changes
  EXPECT_TRUE(early.GetCaption().empty());

  CXPGroupBox box(&parent);
  ASSERT_TRUE(box.Create(L"Operation", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 110}, &parent, 1420));
  EXPECT_TRUE(::GetWindowLongPtrW(box, GWL_STYLE) & BS_ICON);
  CXPGroupBox& chained =
      box.SetBackgroundColor(0xEEE5E1).SetCaptionColor(0).SetFontBold(TRUE).SetFontName(L"Microsoft Sans Serif", 0);
  EXPECT_EQ(&chained, &box);
  EXPECT_EQ(box.GetLogFont().lfWeight, FW_BOLD);
  EXPECT_STREQ(box.GetLogFont().lfFaceName, L"Microsoft Sans Serif");
  box.SetText(L"Step");
  EXPECT_EQ(box.GetCaption(), L" Step ");
  EXPECT_EQ(box.SetAlignment(5).GetAlignment(), 0);
  EXPECT_EQ(box.SetAlignment(2).GetAlignment(), 2);
  LOGFONTW before = box.GetLogFont();
  box.SetFontSize(14);
  EXPECT_LT(box.GetLogFont().lfHeight, before.lfHeight);  // taller: more negative
}

TEST(SkinGroupBox, FrameLineIsCutUnderTheCaption) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 300, 200));
  CXPGroupBox box(&parent);
  ASSERT_TRUE(box.Create(L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 110}, &parent, 1421));
  const COLORREF border = RGB(10, 20, 30), fill = RGB(200, 210, 220), back = RGB(1, 2, 3);
  box.SetBorderColor(border).SetBackgroundColor(fill).SetCaptionColor(RGB(250, 0, 0));
  for (int align : {0, 2}) {
    SCOPED_TRACE(align);
    box.SetAlignment(align).SetText(L"Step");
    Surface s(200, 100, back);
    ::SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.dc()), PRF_CLIENT);
    // Find the frame's top line in the middle column, then look along it.
    int line = -1;
    for (int y = 0; y < 40 && line < 0; ++y)
      if (s.At(100, y) == border) line = y;
    ASSERT_GT(line, 0);
    const int captionX = align == 0 ? 14 : 185;  // just inside the caption cell
    const int otherX = align == 0 ? 185 : 14;
    EXPECT_EQ(s.At(captionX, line), fill);
    EXPECT_EQ(s.At(otherX, line), border);
    EXPECT_GT(s.Count(RGB(250, 0, 0), 0, 0, 200, 30), 0);
    EXPECT_EQ(s.At(100, 60), back);  // the inside is not filled
  }
}

TEST(SkinGroupBox, PressesGoToTheNotifyWindow) {
  Parent parent;
  ASSERT_TRUE(parent.Make(40, 40, 300, 200));
  CXPGroupBox box(&parent);
  ASSERT_TRUE(box.Create(L"Operation", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 110}, &parent, 1420));
  ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  EXPECT_EQ(parent.presses, 1);
  EXPECT_EQ(parent.lastPress.x, 30);  // the box's own client coordinates
  EXPECT_EQ(parent.lastPress.y, 40);
  EXPECT_TRUE(parent.clicks.empty());

  CXPGroupBox alone(nullptr);
  ASSERT_TRUE(alone.Create(L"x", WS_CHILD | WS_VISIBLE, RECT{10, 120, 210, 190}, &parent, 1422));
  ::SendMessageW(alone, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(alone, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  skintest::Pump(30);
  EXPECT_EQ(parent.presses, 1);
  EXPECT_TRUE(parent.clicks.empty());
}

TEST(SkinGroupBox, ParentThatClipsChildrenStillPaintsInsideTheBox) {
  Parent parent;
  const COLORREF back = 0xEEE5E1;
  ASSERT_TRUE(parent.Make(300, 300, 300, 200, back));
  ::SetWindowLongPtrW(parent, GWL_STYLE, ::GetWindowLongPtrW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  CXPGroupBox box(&parent);
  ASSERT_TRUE(box.Create(L"Operation", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 150}, &parent, 1420));
  box.SetBackgroundColor(back).SetBorderColor(RGB(0, 0, 0));
  ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  skintest::Pump(50);
  HDC dc = ::GetDC(parent);
  EXPECT_EQ(::GetPixel(dc, 110, 90), back);
  EXPECT_EQ(::GetPixel(dc, 110, 148), RGB(0, 0, 0));  // the bottom frame line
  ::ReleaseDC(parent, dc);
}
