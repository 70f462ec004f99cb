// Checks the PT value panels of a window as the screen shows them: each
// shown panel lies inside its parent and over no other control, its field
// (frame and fill) is drawn to its whole rectangle, and its value strip is
// drawn whole inside it. Panels can be given their widest value first.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePanel.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"
#include "WinApp.h"
#include "window_picture.h"

namespace pt_field_check {

constexpr uint32_t kFace = 0x1C2430;  // the digit sets' face
constexpr uint32_t kLit[4] = {0x7CF07C, 0xFFD060, 0xE8ECF4, 0x70C8FF};

inline bool IsPanel(HWND h) {
  wchar_t name[64] = {};
  ::GetClassNameW(h, name, 64);
  return std::wstring(name) == L"LumoProgTypePanel";
}

inline bool IsControl(HWND h) {
  return IsPanel(h) || dynamic_cast<CBtnSkin*>(fw::CWnd::FromHandle(h)) != nullptr;
}

inline std::vector<HWND> Panels(HWND root) {
  std::vector<HWND> out;
  ::EnumChildWindows(
      root,
      [](HWND h, LPARAM l) {
        if (IsPanel(h)) reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

inline RECT RectIn(HWND h, HWND parent) {
  RECT rc{};
  ::GetWindowRect(h, &rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

inline bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A shown panel that a page above it in the z-order covers is not on show.
inline bool OnShow(HWND panel) {
  if (!::IsWindowVisible(panel)) return false;
  HWND parent = ::GetParent(panel);
  const RECT me = RectIn(panel, parent);
  for (HWND h = ::GetWindow(panel, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV))
    if (::IsWindowVisible(h) && !IsControl(h) && Overlap(RectIn(h, parent), me)) return false;
  return true;
}

// A value that fills every place of the panel's kind.
inline double WidestValue(uint16_t kind, uint16_t tag) {
  switch (kind) {
    case 0: return -8888.8;
    case 1: return -88888;
    case 7:
    case 13: return -888.8;
    case 3:
    case 9:
    case 15: return tag == 38 ? 11 : 88;
    case 4:
    case 10:
    case 16: return 99 * 3600 + 59 * 60;
    case 5:
    case 11:
    case 17: return 99 * 3600 + 59 * 60 + 59;
    case 6:
    case 12:
    case 18: return 888;
    default: {
      // One place: the highest digit the tag shows.
      if (tag == 15 || tag == 39 || tag == 40) return 5;
      if (tag == 31 || tag == 32) return 4;
      if (tag == 17 || tag == 25) return 1;
      return 8;
    }
  }
}

// Gives every panel of root its widest value.
inline void ShowWidest(HWND root) {
  for (HWND h : Panels(root)) {
    auto* panel = dynamic_cast<CWndProgTypePanel*>(fw::CWnd::FromHandle(h));
    if (!panel) continue;
    core::PtPanelEditor& e = panel->Editor();
    e.SetBounds(false, 0, 0);
    e.SetValue(WidestValue(e.Kind(), e.Tag()));
    panel->Sync();
  }
  ::UpdateWindow(root);
}

// The size of the strip that draws the panel's value.
inline SIZE StripSize(CWndProgTypePanel& panel, HMODULE library) {
  const core::PtPanelPicture p = panel.Editor().Picture(CDlgProgTypeBase::Fahrenheit(), false);
  SIZE s{0, 0};
  for (int i = 0; i <= p.lastPlace; ++i) {
    if (p.places[i] == 0) continue;
    fw::CBitmap bmp = tbx_pictures::Load(library, p.places[i]);
    const SIZE b = tbx_pictures::SizeOf(bmp);
    s.cx += b.cx;
    s.cy = std::max(s.cy, b.cy);
  }
  return s;
}

inline bool Lit(uint32_t c) { return c == kFace || std::find(std::begin(kLit), std::end(kLit), c) != std::end(kLit); }

// Checks every panel of dlg on show; where names the case.
inline void CheckPanels(CDlgProgTypeBase& dlg, const char* where) {
  fw::WaitWithMessagePump(100);  // let the pages' own posted work run first
  const WindowPicture pic = TakeWindowPicture(dlg.m_hWnd);
  SaveWindowPicture(pic, (std::string(where) + ".bmp").c_str());
  RECT outer{};
  ::GetWindowRect(dlg.m_hWnd, &outer);
  int checked = 0;
  for (HWND h : Panels(dlg.m_hWnd)) {
    auto* panel = dynamic_cast<CWndProgTypePanel*>(fw::CWnd::FromHandle(h));
    if (!panel || !OnShow(h) || !panel->Editor().Painted()) continue;
    ++checked;
    const int id = ::GetDlgCtrlID(h);
    SCOPED_TRACE(std::string(where) + ": panel " + std::to_string(id) + " showing " + panel->Editor().ShownText());
    HWND parent = ::GetParent(h);
    const RECT rc = RectIn(h, parent);
    RECT client{};
    ::GetClientRect(parent, &client);
    EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= client.right && rc.bottom <= client.bottom)
        << "outside its page";
    for (HWND s = ::GetWindow(parent, GW_CHILD); s; s = ::GetWindow(s, GW_HWNDNEXT)) {
      if (s == h || !::IsWindowVisible(s) || !IsControl(s)) continue;
      // The two value panels of one place (a temperature and a whole number) show one at a time.
      if (IsPanel(s) && RectIn(s, parent).left == rc.left && RectIn(s, parent).top == rc.top) continue;
      EXPECT_FALSE(Overlap(RectIn(s, parent), rc)) << "over control " << ::GetDlgCtrlID(s);
    }
    RECT screen{};
    ::GetWindowRect(h, &screen);
    const int x0 = screen.left - outer.left, y0 = screen.top - outer.top;
    const int w = screen.right - screen.left, hgt = screen.bottom - screen.top;
    int black = 0, left = w, right = -1, top = hgt, bottom = -1;
    for (int y = 0; y < hgt; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = pic.At(x0 + x, y0 + y);
        black += c == 0;
        if (!Lit(c)) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    EXPECT_EQ(black, 0) << "part of the panel is drawn by nothing";
    const core::PtPanelPicture p = panel->Editor().Picture(CDlgProgTypeBase::Fahrenheit(), false);
    const bool framed = tbx_pictures::Load(dlg.CommonLibrary(), p.caption);
    if (framed) {
      // The frame runs whole round the panel, in one colour.
      const uint32_t edge = pic.At(x0, y0);
      int off = 0;
      for (int x = 0; x < w; ++x) off += (pic.At(x0 + x, y0) != edge) + (pic.At(x0 + x, y0 + hgt - 1) != edge);
      for (int y = 0; y < hgt; ++y) off += (pic.At(x0, y0 + y) != edge) + (pic.At(x0 + w - 1, y0 + y) != edge);
      EXPECT_EQ(off, 0) << "the field's frame is broken or covered";
    }
    const SIZE strip = StripSize(*panel, dlg.CommonLibrary());
    if (strip.cx == 0) continue;
    EXPECT_EQ(right - left + 1, strip.cx) << "the value is not drawn whole across";
    EXPECT_EQ(bottom - top + 1, strip.cy) << "the value is not drawn whole in height";
    const int inset = framed ? 1 : 0;
    EXPECT_TRUE(left >= inset && top >= inset && right < w - inset && bottom < hgt - inset)
        << "the value crosses the field's frame";
  }
  EXPECT_GT(checked, 0) << where << ": no panel on show";
}

}  // namespace pt_field_check
