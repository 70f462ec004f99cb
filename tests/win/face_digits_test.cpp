// The digit displays under Wine: their pictures come from FaceDigits.dll and
// stand, show and hide as the display's state says; a picture of the three
// displays goes to build/artifacts/face-digits.bmp for the eye.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WinApp.h"
#include "Wnd.h"
#include "panels/FaceDigits.h"
#include "shell/MainFrame.h"
#include "window_picture.h"

namespace {

class Host : public fw::CWnd {
public:
  bool Open() {
    if (!RegisterClass(L"Lumova.TestDigitsHost")) return false;
    return CreateEx(0, L"Lumova.TestDigitsHost", L"digits", WS_POPUP | WS_VISIBLE, 40, 40, 360, 160, nullptr, nullptr);
  }
  ~Host() override {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
};

// The picture's rectangle in its display's client pixels.
RECT PictureRect(const CFaceDigits& d, int slot) {
  RECT rc{};
  ::GetWindowRect(d.Picture(slot)->m_hWnd, &rc);
  ::MapWindowPoints(nullptr, d.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

bool Visible(const CFaceDigits& d, int slot) {
  return d.Picture(slot) && (::GetWindowLongW(d.Picture(slot)->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

TEST(FaceDigits, PicturesFollowTheDisplayState) {
  g_nTempScale = 0;
  Host host;
  ASSERT_TRUE(host.Open());
  CFaceDigits pv(core::kDigitsPv), sv(core::kDigitsSv), rpm(core::kDigitsRpm);
  ASSERT_TRUE(pv.Create(&host, RECT{4, 4, 192, 74}));
  ASSERT_TRUE(sv.Create(&host, RECT{200, 4, 342, 72}));
  ASSERT_TRUE(rpm.Create(&host, RECT{200, 80, 342, 148}));
  EXPECT_EQ(::GetDlgCtrlID(sv.m_hWnd), 1301);

  // Every slot a display uses has its picture, the size of its bitmap.
  for (int s = 0; s < core::kDigitSlots; ++s) {
    EXPECT_EQ(pv.Picture(s) != nullptr, core::DigitSlotBitmap(core::kDigitsPv, s) != 0) << s;
    EXPECT_EQ(rpm.Picture(s) != nullptr, core::DigitSlotBitmap(core::kDigitsRpm, s) != 0) << s;
  }
  EXPECT_EQ(::GetDlgCtrlID(pv.Picture(33)->m_hWnd), 1543);
  const RECT p4 = PictureRect(pv, 35);
  EXPECT_EQ(p4.left, 113);
  EXPECT_EQ(p4.right - p4.left, 36);
  EXPECT_EQ(p4.bottom - p4.top, 46);
  // A new display reads 000.0; RPM shows nothing.
  for (int s : {0, 11, 21, 31, 33}) EXPECT_TRUE(Visible(pv, s)) << s;
  for (int s = 0; s < core::kDigitSlots; ++s) EXPECT_FALSE(Visible(rpm, s)) << s;

  pv.SetValue(-123.25);
  EXPECT_TRUE(Visible(pv, 10));
  EXPECT_TRUE(Visible(pv, 13) && Visible(pv, 24) && Visible(pv, 36));
  EXPECT_FALSE(Visible(pv, 0) || Visible(pv, 11));
  EXPECT_TRUE(Visible(pv, 43));

  sv.SetShakerLayout(5, 1);
  sv.SetTime(90);
  const RECT three = PictureRect(sv, 24);
  EXPECT_EQ(three.left, 73);
  EXPECT_TRUE(Visible(sv, 32) && Visible(sv, 24));

  rpm.SetTime(1234);
  rpm.SetAnimation(1);
  fw::WaitWithMessagePump(700);
  int frames = 0;
  for (int s = 63; s <= 69; ++s) frames += Visible(rpm, s);
  EXPECT_EQ(frames, 1);
  rpm.SetAnimation(0);

  ::RedrawWindow(host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  fw::WaitWithMessagePump(300);
  SaveWindowPicture(TakeWindowPicture(host.m_hWnd), "face-digits.bmp");

  // Gone with the window: pictures destroyed, operations keep working.
  ::DestroyWindow(pv.m_hWnd);
  EXPECT_EQ(pv.Picture(10), nullptr);
}

}  // namespace
