// Scope objects for GDI handles. Owning wrappers delete their object; the
// select scope restores what was selected before.
#pragma once
#include <windows.h>

#include <functional>
#include <utility>

namespace fw {

template <class H>
class CGdiObject {
public:
  CGdiObject() = default;
  explicit CGdiObject(H h) : m_h(h) {}
  ~CGdiObject() { Reset(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  CGdiObject(CGdiObject&& o) noexcept : m_h(std::exchange(o.m_h, nullptr)) {}
  CGdiObject& operator=(CGdiObject&& o) noexcept {
    if (this != &o) Reset(std::exchange(o.m_h, nullptr));
    return *this;
  }
  void Reset(H h = nullptr) {
    if (m_h) ::DeleteObject(m_h);
    m_h = h;
  }
  H Detach() { return std::exchange(m_h, nullptr); }
  H Get() const { return m_h; }
  operator H() const { return m_h; }
  explicit operator bool() const { return m_h != nullptr; }

protected:
  H m_h = nullptr;
};

class CPen : public CGdiObject<HPEN> {
public:
  CPen() = default;
  CPen(int style, int width, COLORREF c) : CGdiObject(::CreatePen(style, width, c)) {}
};
class CBrush : public CGdiObject<HBRUSH> {
public:
  CBrush() = default;
  explicit CBrush(COLORREF c) : CGdiObject(::CreateSolidBrush(c)) {}
};
class CFont : public CGdiObject<HFONT> {
public:
  // A font of the given face and size in tenths of a point, for the screen.
  bool CreatePointFont(int pointSize10, const wchar_t* face, HDC dc = nullptr);
};
using CBitmap = CGdiObject<HBITMAP>;
using CRgn = CGdiObject<HRGN>;

class CSelectObject {
public:
  CSelectObject(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(::SelectObject(dc, obj)) {}
  ~CSelectObject() {
    if (m_old && m_old != HGDI_ERROR) ::SelectObject(m_dc, m_old);
  }
  CSelectObject(const CSelectObject&) = delete;
  CSelectObject& operator=(const CSelectObject&) = delete;

private:
  HDC m_dc;
  HGDIOBJ m_old;
};

class CPaintDC {
public:
  explicit CPaintDC(HWND hwnd) : m_hwnd(hwnd) { m_dc = ::BeginPaint(hwnd, &m_ps); }
  ~CPaintDC() { ::EndPaint(m_hwnd, &m_ps); }
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
  operator HDC() const { return m_dc; }
  const PAINTSTRUCT& ps() const { return m_ps; }

private:
  HWND m_hwnd;
  PAINTSTRUCT m_ps{};
  HDC m_dc = nullptr;
};

class CClientDC {
public:
  explicit CClientDC(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
  ~CClientDC() {
    if (m_dc) ::ReleaseDC(m_hwnd, m_dc);
  }
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;
  operator HDC() const { return m_dc; }

private:
  HWND m_hwnd;
  HDC m_dc;
};

class CWindowDC {
public:
  explicit CWindowDC(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetWindowDC(hwnd)) {}
  ~CWindowDC() {
    if (m_dc) ::ReleaseDC(m_hwnd, m_dc);
  }
  CWindowDC(const CWindowDC&) = delete;
  CWindowDC& operator=(const CWindowDC&) = delete;
  operator HDC() const { return m_dc; }

private:
  HWND m_hwnd;
  HDC m_dc;
};

// A memory DC with a bitmap compatible with dc, cx x cy pixels. Draw into it,
// then BlitTo the target: the double buffer of every layered paint.
// A bitmap for a paint to draw into off-screen: a 32-bit DIB section rather
// than a bitmap compatible with the screen. Both hold the same pixels, but
// putting a device-dependent bitmap into a DC makes the system compare its
// format with the display's each time, which under Wine costs several round
// trips to the window server (about 0.1 ms); a DIB section goes in as it is.
HBITMAP CreatePaintBitmap(HDC dc, int cx, int cy);

// Copies the pixels of cell (in src) that are not the key colour to (x, y) in
// dst, as an unstretched GdiTransparentBlt between the two bitmaps' DCs
// would, clipped to both bitmaps. That call builds a mask and a work bitmap
// compatible with the display at each use (under Wine several round trips to
// the window server each); this reads and writes the pixels in place. Both
// must be top-down 32-bit DIB sections as CreatePaintBitmap makes them (the
// system does not always tell a DIB section's row order), and the copy obeys
// no clip or transform of a DC they are in. Returns false, copying nothing,
// when either is not a 32-bit DIB section.
bool TransparentCopy(HBITMAP dst, int x, int y, HBITMAP src, const RECT& cell, COLORREF key);

class CMemDC {
public:
  CMemDC(HDC dc, int cx, int cy);
  ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;
  operator HDC() const { return m_dc; }
  bool IsValid() const { return m_dc && m_bmp; }
  HBITMAP Bitmap() const { return m_bmp; }
  void BlitTo(HDC target, int x = 0, int y = 0) const;
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }

private:
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  int m_cx, m_cy;
};

// A memory DC and bitmap kept from one paint to the next, for windows that
// repaint often: making a compatible bitmap for every paint costs more than
// the paint. The bitmap grows to the largest size asked for and is re-made
// only when a paint needs more; a paint of a smaller window uses its upper
// left part. One buffer may serve many windows of a thread, one paint at a
// time.
class CPaintBuffer {
public:
  CPaintBuffer() = default;
  ~CPaintBuffer() { Reset(); }
  CPaintBuffer(const CPaintBuffer&) = delete;
  CPaintBuffer& operator=(const CPaintBuffer&) = delete;
  // The memory DC, at least cx x cy pixels and compatible with dc; null
  // when none can be made. What the last paint drew is still there.
  HDC Prepare(HDC dc, int cx, int cy);
  // Copies the part rc of the buffer to the same place in target.
  void BlitTo(HDC target, const RECT& rc) const;
  // Frees the DC and bitmap.
  void Reset();
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }
  // How often a bitmap was made (for the window tests).
  unsigned BitmapsMade() const { return m_nMade; }

private:
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  int m_cx = 0, m_cy = 0;
  unsigned m_nMade = 0;
};

// A WM_PAINT answered off screen: paint draws the whole client area into a
// memory DC, which is then copied to the window in one go (no flicker). When
// no memory DC can be made, paint draws straight to the window.
void PaintBuffered(HWND hwnd, const std::function<void(HDC, const RECT&)>& paint);

// Whether any part of hwnd can be seen now: it and its parents are shown,
// none of them is minimised, and other windows do not cover all of it. A
// window that cannot be seen needs no paint: the system invalidates what
// becomes visible when it is shown, restored or uncovered.
bool HasVisiblePart(HWND hwnd);

}  // namespace fw
