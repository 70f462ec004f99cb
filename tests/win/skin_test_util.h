// Fixtures for the skinned-control tests: pictures made in code, a surface to
// draw into and read back, and a parent window that records what its
// children tell it.
#pragma once
#include <windows.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "WinApp.h"
#include "Wnd.h"
#include "skin/BtnSkin.h"

namespace skintest {

constexpr COLORREF kKey = RGB(255, 0, 255);

// A 32-bit top-down DIB section selected into a memory DC.
class Surface {
public:
  Surface(int cx, int cy, COLORREF fill = RGB(1, 2, 3)) : m_cx(cx), m_cy(cy) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    m_dc = ::CreateCompatibleDC(nullptr);
    m_bmp = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_old = ::SelectObject(m_dc, m_bmp);
    Fill(fill);
  }
  ~Surface() {
    ::SelectObject(m_dc, m_old);
    ::DeleteObject(m_bmp);
    ::DeleteDC(m_dc);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  HDC dc() const { return m_dc; }
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }
  void Fill(COLORREF c) {
    ::GdiFlush();
    for (int i = 0; i < m_cx * m_cy; ++i) m_bits[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  COLORREF At(int x, int y) const {
    ::GdiFlush();
    const DWORD v = m_bits[y * m_cx + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Pixels of colour c inside [x0, x1) x [y0, y1).
  int Count(COLORREF c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == c;
    return n;
  }
  bool SameAs(const Surface& o) const {
    ::GdiFlush();
    return m_cx == o.m_cx && m_cy == o.m_cy &&
           std::memcmp(m_bits, o.m_bits, static_cast<size_t>(m_cx) * m_cy * sizeof(DWORD)) == 0;
  }

private:
  int m_cx, m_cy;
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  DWORD* m_bits = nullptr;
};

// A strip of n cells of cellW x h, cell i filled with colours[i]; paint may
// change single pixels afterwards (x, y over the whole strip).
inline HBITMAP MakeStrip(int cellW, int h, const std::vector<COLORREF>& colours,
                         const std::function<COLORREF(int x, int y, COLORREF c)>& paint = nullptr) {
  const int n = static_cast<int>(colours.size());
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = cellW * n;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  DWORD* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  if (!bmp) return nullptr;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < cellW * n; ++x) {
      COLORREF c = colours[static_cast<size_t>(x / cellW)];
      if (paint) c = paint(x, y, c);
      bits[y * cellW * n + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return bmp;
}

// An icon of side x side pixels in one colour.
inline HICON MakeIcon(int side, COLORREF c) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP colour = ::CreateCompatibleBitmap(screen, side, side);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, colour);
  HBRUSH b = ::CreateSolidBrush(c);
  RECT r{0, 0, side, side};
  ::FillRect(dc, &r, b);
  ::DeleteObject(b);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  std::vector<BYTE> maskBits(static_cast<size_t>(((side + 15) / 16) * 2 * side), 0);  // all opaque
  HBITMAP mask = ::CreateBitmap(side, side, 1, 1, maskBits.data());
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = colour;
  ii.hbmMask = mask;
  HICON icon = ::CreateIconIndirect(&ii);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  return icon;
}

struct Posted {
  UINT msg;
  WPARAM w;
  LPARAM l;
  bool operator==(const Posted& o) const { return msg == o.msg && w == o.w && l == o.l; }
};

// A top-level window on screen that records what its children tell it.
class Parent : public fw::CWnd {
public:
  std::vector<Posted> keyStates;  // WM_KEY_STATE (wParam, lParam)
  std::vector<UINT> clicks;       // ids of BN_CLICKED
  int moves = 0, leaves = 0, presses = 0;
  POINT lastPress{};

  bool Make(int x, int y, int cx, int cy, COLORREF back = RGB(40, 60, 90)) {
    m_back.Reset(::CreateSolidBrush(back));
    if (!fw::CWnd::RegisterClass(L"skin.test.parent")) return false;
    if (!CreateEx(0, L"skin.test.parent", L"skin test", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr))
      return false;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, cx, cy, SWP_SHOWWINDOW);
    ::UpdateWindow(m_hWnd);
    return true;
  }
  void Clear() {
    keyStates.clear();
    clicks.clear();
    moves = leaves = presses = 0;
  }

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_KEY_STATE: keyStates.push_back({msg, w, l}); return 0;
      case WM_SKINBTN_MOVE: ++moves; return 0;
      case WM_SKINBTN_LEAVE: ++leaves; return 0;
      case WM_COMMAND:
        if (HIWORD(w) == BN_CLICKED) clicks.push_back(LOWORD(w));
        return 0;
      case WM_LBUTTONDOWN:
        ++presses;
        lastPress = POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        return 0;
      case WM_ERASEBKGND: {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::FillRect(reinterpret_cast<HDC>(w), &rc, m_back.h);
        return 1;
      }
    }
    return CWnd::WindowProc(msg, w, l);
  }

private:
  struct Brush {
    HBRUSH h = nullptr;
    ~Brush() { Reset(nullptr); }
    void Reset(HBRUSH b) {
      if (h) ::DeleteObject(h);
      h = b;
    }
  } m_back;
};

// Dispatches this thread's messages for about ms milliseconds.
inline void Pump(DWORD ms) { fw::WaitWithMessagePump(ms); }

// Pumps until done() holds or timeoutMs passed.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 2000) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > timeoutMs) return false;
    Pump(10);
  }
  return true;
}

}  // namespace skintest
