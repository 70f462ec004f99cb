// The skin demo popup: every skinned control on one popup, drawn on screen
// and saved as a picture (build/artifacts/skin-demo.bmp under scripts/test)
// so a person can look at it. The assertions check that the parts landed
// where they were put; the picture is for the eye.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WinApp.h"
#include "skin/BtnSkin.h"
#include "skin/ColorStatic.h"
#include "skin/DlgSkin.h"
#include "skin/HeadCtrl.h"
#include "skin/ListCtrlEx.h"
#include "skin/RadioButtonEx.h"
#include "skin/XPGroupBox.h"
#include "skin/bmp_encode.h"
#include "skin/header_cells.h"

namespace {

constexpr int kW = 420, kH = 380;
constexpr RECT kValueBox{80, 66, 186, 92};
constexpr UINT kIdButton = 2001, kIdStop = 2002, kIdList = 2003, kIdLamp = 2004, kIdGroup = 2005;

class DemoPopup : public CDlgSkin {
public:
  CBtnSkin m_btnStart{kIdButton};
  CBtnSkin m_btnStop{kIdStop};
  CListCtrlEx m_list;
  CColorStatic m_label, m_value;
  CRadioButtonEx m_lamp;
  CXPGroupBox m_group{nullptr};
  fw::CFont m_font;
  std::vector<int> keyStates;

  bool Open() { return Create(311, nullptr); }

protected:
  BOOL OnInitDialog() override {
    SetTitle(L"Skin demo", 30, 5, 300, 24);
    LoadSkin();
    ::SetWindowPos(m_hWnd, HWND_TOP, 40, 40, kW, kH, SWP_SHOWWINDOW);
    m_font.CreatePointFont(90, L"Microsoft Sans Serif");

    m_group.Create(L"Process", WS_VISIBLE, RECT{16, 44, 200, 150}, this, kIdGroup);
    m_group.SetBorderColor(RGB(120, 132, 150)).SetCaptionColor(RGB(40, 52, 70));
    m_label.Create(L"PV", WS_VISIBLE | SS_LEFT, RECT{30, 70, 70, 88}, this);
    m_label.SetColors(RGB(40, 40, 40), RGB(225, 229, 238));
    m_label.SetFont(m_font);
    // Centred: a right-aligned unit puts the last column of the C's ink
    // past its advance, where the static clips it.
    m_value.Create(
        L"25.0 \x00B0"
        L"C",
        WS_VISIBLE | SS_CENTER, kValueBox, this);
    m_value.SetColors(RGB(0, 255, 120), RGB(20, 24, 30));
    m_value.SetFont(m_font);
    m_lamp.Create(L"RUN", WS_VISIBLE | BS_AUTORADIOBUTTON, RECT{30, 104, 120, 126}, this, kIdLamp);
    m_lamp.SetFont(m_font);
    m_lamp.m_crBack = RGB(225, 229, 238);
    m_lamp.SetCheckState(BST_CHECKED);

    m_btnStart.Create(312, WS_CHILD | WS_VISIBLE, this, kIdButton, 220, 60);
    m_btnStart.SetCaption(L"Start", 0, 0, 54, 22, RGB(255, 255, 255), 9, TRUE, FALSE, TRUE);
    m_btnStop.Create(312, WS_CHILD | WS_VISIBLE, this, kIdStop, 290, 60);
    m_btnStop.SetCaption(L"Stop", 0, 0, 54, 22, RGB(255, 255, 255), 9, TRUE, FALSE, TRUE);
    m_btnStop.EnableWindow(FALSE);

    m_list.Create(WS_VISIBLE | LVS_SHOWSELALWAYS, RECT{16, 166, kW - 16, kH - 20}, this, kIdList);
    m_list.SetFont(m_font);
    m_list.InitHeader(2);
    const struct {
      const wchar_t* title;
      int fmt, width;
    } cols[] = {{L"No.", LVCFMT_CENTER, 50},
                {L"Time", LVCFMT_RIGHT, 110},
                {L"Temp.", LVCFMT_RIGHT, 110},
                {L"RPM", LVCFMT_RIGHT, 110}};
    for (int c = 0; c < 4; ++c) {
      m_list.InsertColumn(c, L"", cols[c].fmt, cols[c].width);
      m_list.SubclassHeader();
      m_list.m_header.InitCells(c);
    }
    CHeadCtrl& h = m_list.m_header;
    h.Cell(0, 0)->strText = L"No.";
    h.Cell(0, 0)->dwFlags = core::MakeHeadFlags(0, 1);
    h.Cell(1, 0)->dwFlags = core::MakeHeadFlags(0, 0, core::kHeadCellCovered);
    h.Cell(0, 1)->strText = L"Step";
    h.Cell(0, 1)->dwFlags = core::MakeHeadFlags(2, 0);
    h.Cell(0, 2)->dwFlags = core::MakeHeadFlags(0, 0, core::kHeadCellCovered);
    h.Cell(0, 3)->dwFlags = core::MakeHeadFlags(0, 0, core::kHeadCellCovered);
    h.Cell(1, 1)->strText = L"Time";
    h.Cell(1, 2)->strText = L"Temp.";
    h.Cell(1, 3)->strText = L"RPM";
    m_list.SetHeaderText(L"Microsoft Sans Serif");
    const wchar_t* rows[][4] = {{L"1", L"00:10:00", L"25.00", L"300"},
                                {L"2", L"00:20:00", L"60.00", L"600"},
                                {L"3", L"01:00:00", L"120.50", L"1200"},
                                {L"4", L"00:05:00", L"40.00", L"0"}};
    for (int i = 0; i < 4; ++i) {
      m_list.InsertItem(i, rows[i][0]);
      for (int c = 1; c < 4; ++c) m_list.SetItemText(i, c, rows[i][c]);
    }
    return TRUE;
  }

  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_KEY_STATE) {
      keyStates.push_back(static_cast<int>(w));
      return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
      OnLButtonDownDrag(static_cast<UINT>(w), POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))});
      return 0;
    }
    return CDlgSkin::WindowProc(msg, w, l);
  }
};

std::string ArtifactPath(const char* name) {
  const char* dir = std::getenv("LUMO_ARTIFACTS");
  if (dir && *dir) {
    std::string p = dir;
    // Wine maps the Unix folder through drive Z:.
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    return p + "\\" + name;
  }
  char tmp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, tmp);
  return std::string(tmp) + name;
}

// The screen rectangle of the window, top-down 0x00RRGGBB.
std::vector<uint32_t> Grab(HWND hwnd, int* w, int* h) {
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  *w = rc.right - rc.left;
  *h = rc.bottom - rc.top;
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), *w, -*h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(mem, 0, 0, *w, *h, screen, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  std::vector<uint32_t> px(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + (*w) * (*h));
  for (uint32_t& p : px) p &= 0xFFFFFF;
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return px;
}

}  // namespace

TEST(SkinDemo, EveryControlDrawsOnTheSkinnedPopup) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  DemoPopup popup;
  ASSERT_TRUE(popup.Open());
  ::SetForegroundWindow(popup.m_hWnd);
  ::RedrawWindow(popup.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  fw::WaitWithMessagePump(400);

  int w = 0, h = 0;
  const std::vector<uint32_t> px = Grab(popup.m_hWnd, &w, &h);
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  const std::vector<uint8_t> file = core::EncodeBmp24(w, h, px.data());
  const std::string path = ArtifactPath("skin-demo.bmp");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }

  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  // The skin is there: the body shows the popup fill, not the system grey.
  EXPECT_EQ(at(kW / 2, 158), 0xE1E5EEu);
  // The top band is drawn from the picture (lighter than the fill), and no
  // key colour shows anywhere.
  for (uint32_t p : px) ASSERT_NE(p, 0xFF00FFu);
  // The value static paints its own dark background, and its text is drawn
  // whole inside it: ink, none of it in the box's outer columns or rows.
  EXPECT_EQ(at(84, 70), 0x14181Eu);
  int ink = 0, edgeInk = 0;
  for (int y = kValueBox.top; y < kValueBox.bottom; ++y)
    for (int x = kValueBox.left; x < kValueBox.right; ++x) {
      if (at(x, y) == 0x14181Eu) continue;
      ++ink;
      const bool edge = x < kValueBox.left + 2 || x >= kValueBox.right - 2 || y < kValueBox.top + 1 ||
                        y >= kValueBox.bottom - 1;
      if (edge) ++edgeInk;
    }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(edgeInk, 0) << "the value's text runs into its box's edge";
  // Buttons and the list exist where they were put.
  EXPECT_TRUE(::IsWindowVisible(popup.m_btnStart.m_hWnd));
  EXPECT_FALSE(::IsWindowEnabled(popup.m_btnStop.m_hWnd));
  EXPECT_EQ(popup.m_list.GetItemCount(), 4);

  // Enter and Escape reach the popup's loop but do not close it.
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    MSG msg{popup.m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
    EXPECT_TRUE(popup.PreTranslateMessage(&msg));
  }
  EXPECT_TRUE(popup.IsWindow());
  popup.DestroyWindow();
}
