// The skinned popup base, its picture class and bitmap regions under Wine.
// Drawing is checked by painting into memory bitmaps and reading pixels.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WinApp.h"
#include "helpers/ProgramFolder.h"
#include "skin/DIBitmap.h"
#include "skin/DlgSkin.h"
#include "skin/SkinCommon.h"
#include "skin/bmp_encode.h"

namespace {

constexpr uint32_t kKey = 0xFF00FF;  // RGB(255, 0, 255) as 0xRRGGBB
constexpr uint32_t kTopBand = 0xB4C3D7;
constexpr uint32_t kEdge = 0x8C9BB4;
constexpr uint32_t kBottomBand = 0x7D8CA5;
constexpr uint32_t kCorner = 0x6F86A8;
constexpr uint32_t kSentinel = 0x00FF00;

uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The popup picture: a title band, thin edges and a bottom band round a
// key-coloured middle, with key-coloured outer corner pixels (round corners).
std::vector<uint32_t> PopupPicture() {
  const int w = 287, h = 347;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, kKey);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t& p = px[static_cast<size_t>(y) * w + x];
      if (y < 33)
        p = kTopBand + static_cast<uint32_t>(y / 3) * 0x030303;
      else if (y >= 340)
        p = kBottomBand;
      else if (x < 7 || x >= 279)
        p = kEdge;
      if (x < 22 && y < 33) p = kCorner;
      if ((x < 2 || x >= w - 2) && (y < 2 || y >= h - 2)) p = kKey;
    }
  return px;
}

bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  const bool ok =
      ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size();
  ::CloseHandle(f);
  return ok;
}

// A DIB section of w x h at the given depth from top-down 0xRRGGBB pixels;
// 8 bits take a table of colours and pixels as indexes.
HBITMAP MakeDib(int w, int h, int bits, const std::vector<uint32_t>& px, const std::vector<uint32_t>& table = {}) {
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(block.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = w;
  bi->bmiHeader.biHeight = -h;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = static_cast<WORD>(bits);
  for (size_t i = 0; i < table.size() && i < 256; ++i)
    bi->bmiColors[i] =
        RGBQUAD{static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8), static_cast<BYTE>(table[i] >> 16), 0};
  void* data = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &data, nullptr, 0);
  if (!bmp) return nullptr;
  const int row = ((w * bits + 31) / 32) * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE* p = static_cast<BYTE*>(data) + y * row;
      const uint32_t v = px[static_cast<size_t>(y) * w + x];
      if (bits == 8) p[x] = static_cast<BYTE>(v);
      if (bits == 24) {
        p[x * 3] = BYTE(v);
        p[x * 3 + 1] = BYTE(v >> 8);
        p[x * 3 + 2] = BYTE(v >> 16);
      }
      if (bits == 32) reinterpret_cast<uint32_t*>(p)[x] = v;
    }
  return bmp;
}

// A 32-bit memory canvas filled with one colour; Pixel reads 0xRRGGBB.
class Canvas {
public:
  Canvas(int w, int h, uint32_t fill) : m_w(w) {
    m_dc = ::CreateCompatibleDC(nullptr);
    m_bmp = MakeDib(w, h, 32, std::vector<uint32_t>(static_cast<size_t>(w) * h, fill));
    DIBSECTION ds{};
    ::GetObjectW(m_bmp, sizeof(ds), &ds);
    m_bits = static_cast<uint32_t*>(ds.dsBm.bmBits);
    m_old = ::SelectObject(m_dc, m_bmp);
  }
  ~Canvas() {
    ::SelectObject(m_dc, m_old);
    ::DeleteObject(m_bmp);
    ::DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  uint32_t Pixel(int x, int y) const {
    ::GdiFlush();
    return m_bits[static_cast<size_t>(y) * m_w + x] & 0xFFFFFF;
  }
  // The rows holding a pixel near colour c inside rc.
  std::vector<int> RowsWith(const RECT& rc, uint32_t c) const {
    std::vector<int> rows;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const uint32_t p = Pixel(x, y);
        auto close = [](uint32_t a, uint32_t b, int s) {
          return std::abs(int((a >> s) & 255) - int((b >> s) & 255)) < 40;
        };
        if (close(p, c, 0) && close(p, c, 8) && close(p, c, 16)) {
          rows.push_back(y);
          break;
        }
      }
    return rows;
  }

private:
  int m_w;
  HDC m_dc;
  HBITMAP m_bmp;
  HGDIOBJ m_old;
  uint32_t* m_bits;
};

// Puts the popup picture in place for a test, or takes it away, keeping
// whatever picture the build put there and restoring it afterwards.
class PictureFileScope {
public:
  explicit PictureFileScope(bool present) {
    const std::wstring dir = GetProgramFolder() + L"Image";
    m_path = dir + L"\\IDB_POPUP_BG.bmp";
    m_saved = m_path + L".kept-by-test";
    m_madeDir = ::CreateDirectoryW(dir.c_str(), nullptr) != 0;
    m_moved = ::MoveFileExW(m_path.c_str(), m_saved.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (present) {
      const std::vector<uint32_t> px = PopupPicture();
      m_ok = WriteFileBytes(m_path, core::EncodeBmp24(287, 347, px.data()));
    }
  }
  ~PictureFileScope() {
    ::DeleteFileW(m_path.c_str());
    if (m_moved) ::MoveFileExW(m_saved.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (m_madeDir) ::RemoveDirectoryW((GetProgramFolder() + L"Image").c_str());
  }
  bool ok() const { return m_ok; }

private:
  std::wstring m_path, m_saved;
  bool m_madeDir = false, m_moved = false, m_ok = true;
};

constexpr int kLeftStatic = 101, kCentredStatic = 102, kTrackbar = 103, kEdit1 = 104, kEdit2 = 105;

// A popup as the programs make them: caption, skin, a few controls; it
// closes on OK and Cancel, so only the key filter keeps it open.
class TestPopup : public CDlgSkin {
public:
  std::wstring caption = L"Connection";
  RECT captionRect{30, 5, 230, 24};
  bool baseGivesNoBrush = false;
  int drags = 0;

  bool Open() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    return Create(311, nullptr);
  }
  HWND Item(int id) const { return GetDlgItem(id); }
  HBRUSH CtlColor(UINT msg, HDC dc, HWND ctl) {
    return reinterpret_cast<HBRUSH>(SendMessage(msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)));
  }

protected:
  BOOL OnInitDialog() override {
    SetTitle(caption.c_str(), captionRect.left, captionRect.top, captionRect.right, captionRect.bottom);
    LoadSkin();
    ::SetWindowPos(m_hWnd, nullptr, 100, 100, 287, 347, SWP_NOZORDER | SWP_NOACTIVATE);
    Child(L"STATIC", L"Port:", SS_LEFT, 20, 60, 60, 18, kLeftStatic);
    Child(L"STATIC", L"9600", SS_CENTER, 90, 60, 60, 18, kCentredStatic);
    Child(TRACKBAR_CLASSW, L"", 0, 20, 90, 150, 28, kTrackbar);
    Child(L"EDIT", L"", WS_BORDER | WS_TABSTOP, 20, 130, 120, 22, kEdit1);
    Child(L"EDIT", L"", WS_BORDER | WS_TABSTOP, 20, 160, 120, 22, kEdit2);
    return TRUE;
  }
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  HBRUSH DefaultCtlColor(HDC dc, HWND ctl, UINT type) override {
    return baseGivesNoBrush ? nullptr : CDlgSkin::DefaultCtlColor(dc, ctl, type);
  }
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_LBUTTONDOWN) {
      ++drags;
      OnLButtonDownDrag(static_cast<UINT>(w), POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))});
      return 0;
    }
    return CDlgSkin::WindowProc(msg, w, l);
  }

private:
  void Child(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int cx, int cy, int id) {
    ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  }
};

// The popup's background as its erase handler paints it over a sentinel colour.
std::unique_ptr<Canvas> Erase(TestPopup& popup) {
  auto canvas = std::make_unique<Canvas>(287, 347, kSentinel);
  popup.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas->dc()));
  return canvas;
}

}  // namespace

TEST(SkinDialog, SkinnedPopupPaintsFrameFillAndCaption) {
  PictureFileScope picture(true);
  ASSERT_TRUE(picture.ok());
  TestPopup popup;
  ASSERT_TRUE(popup.Open());
  ASSERT_TRUE(popup.m_bSkinLoaded);
  EXPECT_EQ(popup.m_dibBack.Width(), 287);
  EXPECT_EQ(popup.m_dibBack.Height(), 347);

  auto c = Erase(popup);
  const uint32_t fill = Rgb(CDlgSkin::kPopupFill);
  EXPECT_EQ(c->Pixel(143, 200), fill);         // the key-coloured middle shows the fill
  EXPECT_EQ(c->Pixel(15, 20), kCorner);        // corners come after the edges...
  EXPECT_EQ(c->Pixel(0, 0), kEdge);            // ...and their key pixels show the edge drawn before
  EXPECT_EQ(c->Pixel(250, 1), kTopBand);       // top edge
  EXPECT_EQ(c->Pixel(3, 200), kEdge);          // left edge
  EXPECT_EQ(c->Pixel(283, 300), kEdge);        // right edge, 8 in from the border
  EXPECT_EQ(c->Pixel(143, 344), kBottomBand);  // bottom edge, 7 up
  // The caption in 0x454545 inside its rectangle, nowhere below it.
  EXPECT_FALSE(c->RowsWith(popup.captionRect, 0x454545).empty());
  EXPECT_TRUE(c->RowsWith(RECT{30, 40, 230, 340}, 0x454545).empty());

  // Fill colour 0: the frame style leaves the middle unpainted.
  popup.m_crBkFill = 0;
  auto unfilled = Erase(popup);
  EXPECT_EQ(unfilled->Pixel(143, 200), kSentinel);
  EXPECT_EQ(unfilled->Pixel(250, 1), kTopBand);
}

TEST(SkinDialog, CaptionLineFeedRule) {
  PictureFileScope picture(true);
  struct Case {
    const wchar_t* text;
    bool multiLine;
  };
  const RECT rc{40, 60, 240, 140};  // 80 pixels tall
  for (const Case& k : {Case{L"Hello", false}, Case{L"\nHello", false}, Case{L"H\nello", true}}) {
    TestPopup popup;
    popup.caption = k.text;
    popup.captionRect = rc;
    ASSERT_TRUE(popup.Open());
    auto c = Erase(popup);
    const std::vector<int> rows = c->RowsWith(rc, 0x454545);
    ASSERT_FALSE(rows.empty());
    if (k.multiLine) {
      EXPECT_LT(rows.front(), rc.top + 6) << "several lines start at the top";
      EXPECT_GT(rows.back(), rc.top + 20) << "a second line";
    } else {
      EXPECT_GT(rows.front(), rc.top + 20) << "one line, centred vertically";
      EXPECT_LT(rows.back(), rc.bottom - 20);
    }
  }
}

TEST(SkinDialog, ControlColoursOverTheSkin) {
  PictureFileScope picture(true);
  TestPopup popup;
  ASSERT_TRUE(popup.Open());
  Canvas c(4, 4, 0);
  const HBRUSH hollow = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  const HBRUSH face = ::GetSysColorBrush(COLOR_3DFACE);
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORDLG, c.dc(), popup.m_hWnd), hollow);
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORSTATIC, c.dc(), popup.Item(kLeftStatic)), hollow);
  EXPECT_EQ(::GetBkMode(c.dc()), TRANSPARENT);
  EXPECT_EQ(popup.m_hbrCtl, hollow);
  // A centred static and a trackbar keep the dialog's default brush; an edit too.
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORSTATIC, c.dc(), popup.Item(kCentredStatic)), face);
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORSTATIC, c.dc(), popup.Item(kTrackbar)), face);
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLOREDIT, c.dc(), popup.Item(kEdit1)), ::GetSysColorBrush(COLOR_WINDOW));

  // On screen, the left-aligned static shows the skin's fill round its text.
  popup.ShowWindow(SW_SHOWNOACTIVATE);
  ::UpdateWindow(popup.m_hWnd);
  fw::WaitWithMessagePump(100);
  HDC screen = ::GetDC(nullptr);
  const COLORREF underStatic = ::GetPixel(screen, 100 + 20 + 58, 100 + 60 + 1);  // right end of "Port:"
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(underStatic, CDlgSkin::kPopupFill);

  // Where the default gives none, the fill brush: the same one every time,
  // a new one only for a new fill colour, deleted with the window.
  popup.baseGivesNoBrush = true;
  const HBRUSH first = popup.CtlColor(WM_CTLCOLORSTATIC, c.dc(), popup.Item(kCentredStatic));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORSTATIC, c.dc(), popup.Item(kCentredStatic)), first);
  LOGBRUSH lb{};
  ASSERT_TRUE(::GetObjectW(first, sizeof(lb), &lb));
  EXPECT_EQ(lb.lbColor, CDlgSkin::kPopupFill);
  popup.m_crBkFill = RGB(1, 2, 3);
  const HBRUSH second = popup.CtlColor(WM_CTLCOLORSTATIC, c.dc(), popup.Item(kCentredStatic));
  ASSERT_TRUE(::GetObjectW(second, sizeof(lb), &lb));
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  popup.DestroyWindow();
  EXPECT_EQ(::GetObjectType(second), 0u) << "fill brush outlived the window";
}

TEST(SkinDialog, WithoutThePictureAPlainDialogThatKeysDoNotClose) {
  PictureFileScope picture(false);
  TestPopup popup;
  ASSERT_TRUE(popup.Open());
  EXPECT_FALSE(popup.m_bSkinLoaded);
  auto c = Erase(popup);
  EXPECT_EQ(c->Pixel(143, 200), Rgb(::GetSysColor(COLOR_3DFACE)));
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORSTATIC, c->dc(), popup.Item(kLeftStatic)), ::GetSysColorBrush(COLOR_3DFACE));
  EXPECT_EQ(popup.CtlColor(WM_CTLCOLORDLG, c->dc(), popup.m_hWnd), ::GetSysColorBrush(COLOR_3DFACE));

  popup.ShowWindow(SW_SHOW);
  ::SetFocus(popup.Item(kEdit1));
  // Through the message loop, as a user's keys come: this popup closes on
  // OK and Cancel, so it is the filter that keeps it open.
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
    ::PostMessageW(popup.Item(kEdit1), WM_KEYDOWN, key, 1);
    fw::WaitWithMessagePump(50);
    ASSERT_TRUE(popup.IsWindow()) << "closed by key " << key;
  }
  // Other keys still get the dialog's handling: Tab moves the focus.
  ::PostMessageW(popup.Item(kEdit1), WM_KEYDOWN, VK_TAB, 1);
  fw::WaitWithMessagePump(50);
  EXPECT_EQ(::GetFocus(), popup.Item(kEdit2));
}

TEST(SkinDialog, PressOnTheBodyDragsThePopup) {
  PictureFileScope picture(true);
  TestPopup popup;
  ASSERT_TRUE(popup.Open());
  popup.ShowWindow(SW_SHOW);
  ::SetForegroundWindow(popup.m_hWnd);
  fw::WaitWithMessagePump(100);
  RECT before{};
  popup.GetWindowRect(&before);

  // The input comes from another thread: once the press starts the
  // system's move loop, this thread is inside it until the button is up.
  const int sx = ::GetSystemMetrics(SM_CXSCREEN) - 1, sy = ::GetSystemMetrics(SM_CYSCREEN) - 1;
  const int x0 = before.left + 200, y0 = before.top + 250;  // body, no control
  std::atomic<bool> sent{false};
  std::thread mouse([=, &sent] {
    auto at = [&](int x, int y, DWORD flags) {
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dx = x * 65535 / sx;
      in.mi.dy = y * 65535 / sy;
      in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
      ::SendInput(1, &in, sizeof(in));
      ::Sleep(60);
    };
    at(x0, y0, 0);
    at(x0, y0, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 5; ++i) at(x0 + 10 * i, y0 + 8 * i, 0);
    at(x0 + 50, y0 + 40, MOUSEEVENTF_LEFTUP);
    sent = true;
  });
  // Pumped until the input is all sent and the move loop has let go of the window where it ends.
  RECT after{};
  const ULONGLONG deadline = ::GetTickCount64() + 20000;
  do {
    fw::WaitWithMessagePump(20);
    popup.GetWindowRect(&after);
  } while (!(sent && ::GetCapture() == nullptr && after.left - before.left == 50 && after.top - before.top == 40) &&
           ::GetTickCount64() < deadline);
  mouse.join();
  fw::WaitWithMessagePump(20);
  popup.GetWindowRect(&after);
  EXPECT_EQ(popup.drags, 1);
  EXPECT_EQ(after.left - before.left, 50);
  EXPECT_EQ(after.top - before.top, 40);
}

TEST(SkinDib, DepthsFromBitmapHandles) {
  const std::vector<uint32_t> px = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  fw::CBitmap b24(MakeDib(2, 2, 24, px));
  CDIBitmap d24;
  ASSERT_TRUE(d24.CreateFromBitmap(nullptr, &b24));
  EXPECT_EQ(d24.BitCount(), 24);
  EXPECT_EQ(d24.m_pInfo->bmiHeader.biClrUsed, 0u);
  EXPECT_EQ(d24.m_pPalette, nullptr);
  EXPECT_FALSE(d24.m_bFromFile);
  // Bottom-up rows: the first held pixel is the picture's bottom-left one.
  EXPECT_EQ(d24.m_pBits[0] | (d24.m_pBits[1] << 8) | (d24.m_pBits[2] << 16), 0x708090);

  fw::CBitmap b32(MakeDib(2, 2, 32, px));
  CDIBitmap d32;
  ASSERT_TRUE(d32.CreateFromBitmap(nullptr, &b32));
  EXPECT_EQ(d32.BitCount(), 24);
  EXPECT_EQ(d32.m_pPalette, nullptr);

  std::vector<uint32_t> table(256);
  for (uint32_t i = 0; i < 256; ++i) table[i] = (i << 16) | ((255 - i) << 8) | 7;
  fw::CBitmap b8(MakeDib(2, 2, 8, {0, 1, 200, 255}, table));
  CDIBitmap d8;
  ASSERT_TRUE(d8.CreateFromBitmap(nullptr, &b8));
  EXPECT_EQ(d8.BitCount(), 8);
  ASSERT_NE(d8.GetPalette(), nullptr);
  WORD entries = 0;
  ASSERT_TRUE(::GetObjectW(d8.GetPalette(), sizeof(entries), &entries));
  EXPECT_EQ(entries, 256);
  PALETTEENTRY e{};
  ::GetPaletteEntries(d8.GetPalette(), 200, 1, &e);
  EXPECT_EQ(e.peRed, 200);
  EXPECT_EQ(e.peGreen, 55);
  EXPECT_EQ(d8.m_pInfo->bmiColors[200].rgbRed, 200);

  CDIBitmap none;
  fw::CBitmap empty;
  EXPECT_FALSE(none.CreateFromBitmap(nullptr, &empty));
  EXPECT_FALSE(none.HasPixels());
}

TEST(SkinDib, DrawTransparentTakesTopRowsAndLeavesOutTheKey) {
  // 4 x 4: top two rows red with one key pixel, bottom two rows blue.
  const uint32_t R = 0xFF0000, B = 0x0000FF;
  fw::CBitmap bmp(MakeDib(4, 4, 24, {R, kKey, R, R, R, R, R, R, B, B, B, B, B, B, B, B}));
  CDIBitmap dib;
  ASSERT_TRUE(dib.CreateFromBitmap(nullptr, &bmp));
  Canvas c(20, 20, kSentinel);
  const RECT top{0, 0, 4, 2};
  EXPECT_GT(dib.DrawTransparent(c.dc(), 10, 10, &top), 0);
  EXPECT_EQ(c.Pixel(10, 10), R);
  EXPECT_EQ(c.Pixel(11, 10), kSentinel);  // the key pixel is left out
  EXPECT_EQ(c.Pixel(13, 11), R);
  EXPECT_EQ(c.Pixel(10, 12), kSentinel);  // nothing past the source rectangle
  const RECT bottom{1, 2, 3, 4};
  dib.DrawTransparent(c.dc(), 0, 0, &bottom);
  EXPECT_EQ(c.Pixel(0, 0), B);
  EXPECT_EQ(c.Pixel(1, 1), B);
  EXPECT_EQ(c.Pixel(2, 0), kSentinel);
  const RECT empty{2, 2, 2, 4};
  EXPECT_EQ(dib.DrawTransparent(c.dc(), 0, 0, &empty), 0);

  // DrawRect copies dst's size from src's top left, key pixels included.
  const RECT dst{5, 0, 7, 1}, src{0, 0, 2, 2};
  dib.DrawRect(c.dc(), &dst, &src);
  EXPECT_EQ(c.Pixel(5, 0), R);
  EXPECT_EQ(c.Pixel(6, 0), kKey);
  EXPECT_EQ(c.Pixel(5, 1), kSentinel);
}

TEST(SkinDib, PictureAndBmpFiles) {
  const std::wstring dir = GetProgramFolder();
  const std::wstring bmpPath = dir + L"skin_dib_test.bmp", copyPath = dir + L"skin_dib_copy.bmp",
                     junkPath = dir + L"skin_dib_junk.bmp";
  const std::vector<uint32_t> px = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
  const std::vector<uint8_t> file = core::EncodeBmp24(3, 2, px.data());
  ASSERT_TRUE(WriteFileBytes(bmpPath, file));

  CDIBitmap viaLoader;
  ASSERT_TRUE(viaLoader.LoadPicture(bmpPath.c_str()));
  EXPECT_EQ(viaLoader.Width(), 3);
  EXPECT_EQ(viaLoader.Height(), 2);
  EXPECT_EQ(viaLoader.BitCount(), 24);
  Canvas c(3, 2, 0);
  viaLoader.Draw(c.dc(), 0, 0);
  EXPECT_EQ(c.Pixel(0, 0), 0x112233u);
  EXPECT_EQ(c.Pixel(2, 1), 0x010203u);

  CDIBitmap viaFile;
  ASSERT_TRUE(viaFile.LoadFile(bmpPath));
  EXPECT_TRUE(viaFile.m_bFromFile);
  ASSERT_TRUE(viaFile.SaveFile(copyPath));
  CDIBitmap again;
  ASSERT_TRUE(again.LoadFile(copyPath));
  EXPECT_EQ(std::memcmp(again.m_pBits, viaFile.m_pBits, 8 * 2), 0);

  // Missing, not a picture, cut short: refused, and the object is empty.
  std::vector<uint8_t> cut(file.begin(), file.end() - 3);
  ASSERT_TRUE(WriteFileBytes(junkPath, cut));
  EXPECT_FALSE(again.LoadFile(junkPath));
  EXPECT_FALSE(again.HasPixels());
  ASSERT_TRUE(WriteFileBytes(junkPath, std::vector<uint8_t>(100, 'x')));
  EXPECT_FALSE(again.LoadPicture(junkPath.c_str()));
  EXPECT_FALSE(again.LoadPicture((dir + L"no_such_picture.bmp").c_str()));
  EXPECT_FALSE(again.LoadFile(dir + L"no_such_picture.bmp"));
  ::DeleteFileW(bmpPath.c_str());
  ::DeleteFileW(copyPath.c_str());
  ::DeleteFileW(junkPath.c_str());
}

TEST(SkinRegion, BitmapToRegion) {
  CSkinCommon common;  // constructible as a base
  EXPECT_EQ(CSkinCommon::BitmapToRegion(nullptr), nullptr);

  fw::CBitmap allKey(MakeDib(5, 4, 32, std::vector<uint32_t>(20, kKey)));
  EXPECT_EQ(CSkinCommon::BitmapToRegion(allKey), nullptr);

  fw::CBitmap noKey(MakeDib(5, 4, 24, std::vector<uint32_t>(20, 0x123456)));
  fw::CRgn whole(CSkinCommon::BitmapToRegion(noKey));
  ASSERT_TRUE(whole);
  RECT box{};
  EXPECT_EQ(::GetRgnBox(whole, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 4);

  // 100 wide, 45 rows of alternating opaque and key: 2250 runs, two parts.
  // The bottom row is opaque, key, opaque and then key to the end.
  const int w = 100, h = 45;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = (x % 2) ? kKey : 0x203040;
  for (int x = 3; x < w; ++x) px[static_cast<size_t>(h - 1) * w + x] = kKey;
  fw::CBitmap stripes(MakeDib(w, h, 24, px));
  fw::CRgn rgn(CSkinCommon::BitmapToRegion(stripes));
  ASSERT_TRUE(rgn);
  for (int y : {0, 20, 39, 40, 43}) {
    EXPECT_TRUE(::PtInRegion(rgn, 0, y)) << y;
    EXPECT_FALSE(::PtInRegion(rgn, 1, y)) << y;
    EXPECT_TRUE(::PtInRegion(rgn, 98, y)) << y;
    EXPECT_FALSE(::PtInRegion(rgn, 99, y)) << y;
  }
  EXPECT_TRUE(::PtInRegion(rgn, 0, 44));
  EXPECT_FALSE(::PtInRegion(rgn, 1, 44));
  EXPECT_TRUE(::PtInRegion(rgn, 2, 44));
  EXPECT_FALSE(::PtInRegion(rgn, 4, 44));
  EXPECT_FALSE(::PtInRegion(rgn, 0, 45));
}
