// The skinned report list under Wine, with the common controls 6 the
// programs' manifest asks for: a two-line header whose painted cells follow
// the core planner, rows in their colours, fixed column widths.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Gdi.h"
#include "Wnd.h"
#include "skin/ListCtrlEx.h"
#include "skin/header_cells.h"

namespace {

// Creates windows under an activation context for common controls 6, as the
// programs' manifest does.
class ComCtl6 {
public:
  ComCtl6() {
    wchar_t dir[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, dir);
    m_path = std::wstring(dir) + L"lumo_skin_list.manifest";
    const char xml[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
        "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"*\" "
        "publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/></dependentAssembly></dependency></assembly>";
    if (FILE* f = _wfopen(m_path.c_str(), L"wb")) {
      fwrite(xml, 1, sizeof(xml) - 1, f);
      fclose(f);
    }
    ACTCTXW ctx{};
    ctx.cbSize = sizeof(ctx);
    ctx.lpSource = m_path.c_str();
    m_ctx = ::CreateActCtxW(&ctx);
    if (m_ctx != INVALID_HANDLE_VALUE) ::ActivateActCtx(m_ctx, &m_cookie);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
  }
  ~ComCtl6() {
    if (m_ctx != INVALID_HANDLE_VALUE) {
      ::DeactivateActCtx(0, m_cookie);
      ::ReleaseActCtx(m_ctx);
    }
    ::DeleteFileW(m_path.c_str());
  }
  bool Active() const { return m_ctx != INVALID_HANDLE_VALUE; }

private:
  std::wstring m_path;
  HANDLE m_ctx = INVALID_HANDLE_VALUE;
  ULONG_PTR m_cookie = 0;
};

class HostWnd : public fw::CWnd {};

// A 32-bit top-down picture of a window's client area, painted by the window
// itself through WM_PRINTCLIENT.
class Snapshot {
public:
  Snapshot(HWND hwnd) {
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    m_w = rc.right;
    m_h = rc.bottom;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = m_w;
    bi.bmiHeader.biHeight = -m_h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_dc = ::CreateCompatibleDC(nullptr);
    m_bmp = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<const uint32_t*>(bits);
    m_old = ::SelectObject(m_dc, m_bmp);
    RECT all{0, 0, m_w, m_h};
    ::FillRect(m_dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT);
    ::GdiFlush();
  }
  ~Snapshot() {
    ::SelectObject(m_dc, m_old);
    ::DeleteObject(m_bmp);
    ::DeleteDC(m_dc);
  }
  // As a COLORREF, or 0xFFFFFFFF outside.
  COLORREF At(int x, int y) const {
    if (!m_bits || x < 0 || y < 0 || x >= m_w || y >= m_h) return 0xFFFFFFFF;
    const uint32_t p = m_bits[static_cast<size_t>(y) * m_w + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // x range of the pixels of colour c (each channel within tolerance) inside
  // [l, r) x [t, b); false if none.
  bool Extent(COLORREF c, int l, int t, int r, int b, int* minX, int* maxX, int tolerance = 0) const {
    auto close = [&](COLORREF p) {
      return std::abs(GetRValue(p) - GetRValue(c)) <= tolerance && std::abs(GetGValue(p) - GetGValue(c)) <= tolerance &&
             std::abs(GetBValue(p) - GetBValue(c)) <= tolerance && p != 0xFFFFFFFF;
    };
    bool any = false;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (close(At(x, y))) {
          if (!any || x < *minX) *minX = x;
          if (!any || x > *maxX) *maxX = x;
          any = true;
        }
    return any;
  }

private:
  int m_w = 0, m_h = 0;
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  const uint32_t* m_bits = nullptr;
};

class SkinList : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_ctl6.Active());
    ASSERT_TRUE(fw::CWnd::RegisterClass(L"skin.list.host"));
    ASSERT_TRUE(
        m_host.CreateEx(0, L"skin.list.host", L"list", WS_POPUP | WS_VISIBLE, 20, 20, 420, 260, nullptr, nullptr));
    m_font.CreatePointFont(90, L"Microsoft Sans Serif");
  }

  // The two-line header of the tests: "No." over both lines; "Step" over
  // "Time" (right-aligned) and "Value" (left-aligned, drawn centred).
  void BuildList(CListCtrlEx& list, int rows = 6) {
    RECT rc{10, 10, 410, 250};
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_SHOWSELALWAYS, rc, &m_host, 1000));
    list.SetFont(m_font);
    list.InitHeader(2);
    const struct {
      const wchar_t* title;
      int fmt, width;
    } cols[] = {{L"No.", LVCFMT_CENTER, 50}, {L"Time", LVCFMT_RIGHT, 100}, {L"Value", LVCFMT_LEFT, 100}};
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(list.InsertColumn(c, L"", cols[c].fmt, cols[c].width), c);
      ASSERT_TRUE(list.SubclassHeader());
      list.m_header.InitCells(c);
    }
    CHeadCtrl& h = list.m_header;
    h.Cell(0, 0)->strText = L"No.";
    h.Cell(0, 0)->dwFlags = core::MakeHeadFlags(0, 1);
    h.Cell(1, 0)->dwFlags = core::MakeHeadFlags(0, 0, core::kHeadCellCovered);
    h.Cell(0, 1)->strText = L"Step";
    h.Cell(0, 1)->dwFlags = core::MakeHeadFlags(1, 0);
    h.Cell(0, 2)->dwFlags = core::MakeHeadFlags(0, 0, core::kHeadCellCovered);
    h.Cell(1, 1)->strText = L"Time";
    h.Cell(1, 2)->strText = L"Value";
    list.SetHeaderText(L"Microsoft Sans Serif");
    for (int i = 0; i < rows; ++i) {
      const std::wstring n = std::to_wstring(i + 1);
      ASSERT_EQ(list.InsertItem(i, n.c_str()), i);
      list.SetItemText(i, 1, L"00:10");
      list.SetItemText(i, 2, L"25.0");
    }
  }

  std::vector<core::HeadItemSpan> HeaderItems(HWND header, int* height) {
    std::vector<core::HeadItemSpan> items;
    const int n = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      RECT rc{};
      ::SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
      items.push_back({rc.left, rc.right});
      *height = rc.bottom - rc.top;
    }
    return items;
  }

  ComCtl6 m_ctl6;
  HostWnd m_host;
  fw::CFont m_font;
};

TEST_F(SkinList, TwoLineHeaderPaintsTheCellsThePlannerGives) {
  CListCtrlEx list;
  BuildList(list);
  HWND header = list.m_header.m_hWnd;
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header, reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER)));

  int height = 0;
  const auto items = HeaderItems(header, &height);
  ASSERT_EQ(items.size(), 3u);
  // Two lines of m_nRowHeight: the header window grew to fit them.
  RECT hr{};
  ::GetClientRect(header, &hr);
  EXPECT_GE(height, 2 * list.m_nRowHeight);
  EXPECT_EQ(hr.bottom, height);
  // The list's rows start under the header.
  RECT row0{};
  row0.left = LVIR_BOUNDS;
  list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0));
  EXPECT_GE(row0.top, height);
  EXPECT_EQ(row0.bottom - row0.top, 20);

  std::vector<std::vector<uint32_t>> flags = {
      {core::MakeHeadFlags(0, 1), core::MakeHeadFlags(1, 0), core::MakeHeadFlags(0, 0, 2)},
      {core::MakeHeadFlags(0, 0, 2), 0, 0}};
  const core::HeadLayout plan = core::PlanHeaderCells(items, height, 2, flags, 0, 400);
  ASSERT_EQ(plan.cells.size(), 4u);
  const int h = plan.lineHeight;
  const COLORREF back = list.m_header.m_crCellBack, frame = list.m_header.m_crCellFrame;

  Snapshot s(header);
  for (const auto& c : plan.cells) {
    SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
    EXPECT_EQ(s.At(c.rect.left, c.rect.top + 3), frame);         // left grid line
    EXPECT_EQ(s.At(c.rect.left + 2, c.rect.top + 2), back);      // inside
    EXPECT_EQ(s.At(c.rect.left + 2, c.rect.bottom - 1), frame);  // bottom grid line
    int lo = 0, hi = 0;
    EXPECT_TRUE(s.Extent(list.m_header.m_crCellText, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, &lo, &hi));
  }
  // "No." spans both lines: no grid line between them in column 0.
  EXPECT_EQ(s.At(10, h - 1), back);
  EXPECT_EQ(s.At(items[1].left + 10, h - 1), frame);
  // "Step" spans both items on line 0: no grid line at item 2's left edge,
  // which line 1 has.
  EXPECT_EQ(s.At(items[2].left, 2), back);
  EXPECT_EQ(s.At(items[2].left, h + 2), frame);
  // "Step" is centred over both items (smoothed glyph edges count too).
  int lo = 0, hi = 0;
  ASSERT_TRUE(s.Extent(list.m_header.m_crCellText, items[1].left, 0, items[2].right, h - 1, &lo, &hi, 100));
  EXPECT_NEAR((lo + hi) / 2, (items[1].left + items[2].right) / 2, 3);
  // Right of the last item: the empty area in the frame colour.
  EXPECT_EQ(s.At(plan.fillLeft + 5, h), frame);
}

TEST_F(SkinList, RowsTakeParitySelectionAndRowColours) {
  CListCtrlEx list;
  BuildList(list);
  list.m_crRowBack[0] = RGB(10, 20, 30);
  list.m_crRowBack[1] = RGB(40, 50, 60);
  list.m_crRowText[1] = RGB(200, 210, 220);
  LVITEMW sel{};
  sel.stateMask = LVIS_SELECTED;
  sel.state = LVIS_SELECTED;
  list.SendMessage(LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&sel));
  list.SetRowColor(2, RGB(130, 130, 130));

  Snapshot s(list.m_hWnd);
  auto rowRect = [&](int i) {
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    list.SendMessage(LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
    return rc;
  };
  const RECT r0 = rowRect(0), r1 = rowRect(1), r2 = rowRect(2), r4 = rowRect(4);
  EXPECT_EQ(s.At(r0.left + 3, r0.top + 3), RGB(10, 20, 30));
  EXPECT_EQ(s.At(r1.left + 3, r1.top + 3), RGB(40, 50, 60));
  EXPECT_EQ(s.At(r4.left + 3, r4.top + 3), list.m_crSelBack);
  // The grid: every cell framed, its left edge and top edge drawn.
  EXPECT_EQ(s.At(r0.left, r0.top + 5), list.m_crGrid);
  EXPECT_EQ(s.At(r0.left + 50, r0.top + 5), list.m_crGrid);
  EXPECT_EQ(s.At(r0.left + 20, r0.top), list.m_crGrid);

  int lo = 0, hi = 0;
  // Odd row text in its colour; row 2 all grey (its own colour, even row).
  EXPECT_TRUE(s.Extent(RGB(200, 210, 220), r1.left, r1.top, r1.right, r1.bottom, &lo, &hi));
  EXPECT_TRUE(s.Extent(RGB(130, 130, 130), r2.left + 1, r2.top + 1, r2.left + 50, r2.bottom, &lo, &hi));
  EXPECT_TRUE(s.Extent(RGB(130, 130, 130), r2.left + 151, r2.top + 1, r2.left + 250, r2.bottom, &lo, &hi));
  EXPECT_FALSE(s.Extent(list.m_crRowText[0], r2.left + 1, r2.top + 1, r2.right, r2.bottom, &lo, &hi));
  // The selected row's text in the selection colour.
  EXPECT_TRUE(s.Extent(list.m_crSelText, r4.left + 1, r4.top + 1, r4.right, r4.bottom, &lo, &hi));

  // Right-aligned "Time" sits at its cell's right edge; left-aligned "Value"
  // is drawn centred.
  ASSERT_TRUE(s.Extent(RGB(200, 210, 220), r1.left + 51, r1.top + 1, r1.left + 150, r1.bottom, &lo, &hi));
  EXPECT_GE(hi, r1.left + 150 - 6);
  ASSERT_TRUE(s.Extent(RGB(200, 210, 220), r1.left + 151, r1.top + 1, r1.left + 250, r1.bottom, &lo, &hi));
  EXPECT_NEAR((lo + hi) / 2, r1.left + 200, 3);
}

TEST_F(SkinList, RowsAreAsTallAsTheRowHeightOrATallerImageList) {
  CListCtrlEx list;
  BuildList(list, 2);
  auto rowHeight = [&] {
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return rc.bottom - rc.top;
  };
  EXPECT_EQ(rowHeight(), 20);
  HIMAGELIST tall = ::ImageList_Create(1, 25, ILC_COLOR24, 1, 1);
  list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(tall));
  EXPECT_EQ(rowHeight(), 25);
  list.SetFont(m_font);  // a new font measures again: still 25
  EXPECT_EQ(rowHeight(), 25);
  HIMAGELIST small = ::ImageList_Create(1, 12, ILC_COLOR24, 1, 1);
  list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
  EXPECT_EQ(rowHeight(), 20);
  list.DestroyWindow();       // takes the current image list with it
  ::ImageList_Destroy(tall);  // the replaced one is still ours
}

TEST_F(SkinList, ColumnWidthsNeverChange) {
  CListCtrlEx list;
  BuildList(list);
  HWND header = list.m_header.m_hWnd;
  list.SendMessage(LVM_SETCOLUMNWIDTH, 1, 180);
  EXPECT_EQ(list.SendMessage(LVM_GETCOLUMNWIDTH, 1), 100);
  // Drag the divider between "Time" and "Value" 40 pixels to the right.
  const int x = 149, y = 10;
  ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 20, y));
  ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y));
  ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(x + 40, y));
  EXPECT_EQ(list.SendMessage(LVM_GETCOLUMNWIDTH, 1), 100);
  RECT rc{};
  ::SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.right - rc.left, 100);

  // Without resizing, the divider shows the arrow cursor.
  list.m_header.m_bAllowResize = FALSE;
  EXPECT_EQ(::SendMessageW(header, WM_SETCURSOR, reinterpret_cast<WPARAM>(header), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(SkinList, RowColoursAreKeptPerRowAndFreed) {
  CListCtrlEx list;
  BuildList(list);
  list.SetRowColor(2, RGB(130, 130, 130));
  list.SetRowColor(2, RGB(0, 0, 0));
  list.SetRowColor(3, RGB(0, 0, 0));
  EXPECT_EQ(list.RowColorCount(), 2u);
  // Clearing: the owner deletes the items, then the colours.
  list.DeleteAllItems();
  list.DeleteAllRows();
  EXPECT_EQ(list.RowColorCount(), 0u);
  EXPECT_EQ(list.GetItemCount(), 0);
  list.SetRowColor(1, RGB(1, 2, 3));
  ASSERT_TRUE(list.DestroyWindow());
  EXPECT_EQ(list.RowColorCount(), 0u);
  EXPECT_EQ(list.m_header.m_hWnd, nullptr);
}

TEST_F(SkinList, OtherViewsGetNoHeaderWork) {
  HWND hwnd = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_LIST, 0, 0, 100, 100, m_host.m_hWnd,
                                reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CListCtrlEx list;
  ASSERT_TRUE(list.SubclassWindow(hwnd));
  EXPECT_FALSE(list.SubclassHeader());
  list.InitHeader(2);
  EXPECT_EQ(list.m_header.m_hWnd, nullptr);
  EXPECT_EQ(list.m_header.m_nRows, 1);
}

TEST_F(SkinList, UpdaterLookIsASettingOfTheSameList) {
  CListCtrlEx list(core::ListVariant::Updater);
  EXPECT_EQ(list.m_crSelBack, 0xFF3232u);
  EXPECT_EQ(list.m_crRowBack[0], 0xFFFFFFu);
  EXPECT_EQ(list.m_strTextFace, L"Verdana");
  EXPECT_EQ(list.m_header.m_crCellBack, 0xFFFFFFu);
  EXPECT_EQ(list.m_header.m_strTextFace, L"Verdana");
  BuildList(list, 2);
  list.SetHeaderText(L"Verdana");
  Snapshot s(list.m_hWnd);
  RECT r0{};
  r0.left = LVIR_BOUNDS;
  list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  EXPECT_EQ(s.At(r0.left + 3, r0.top + 3), 0xFFFFFFu);
  EXPECT_EQ(s.At(r0.left + 50, r0.top + 5), 0xFFFFFFu);  // white grid
  int lo = 0, hi = 0;
  EXPECT_TRUE(s.Extent(0x000000, r0.left, r0.top, r0.right, r0.bottom, &lo, &hi));
}

}  // namespace
