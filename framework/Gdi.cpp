#include "Gdi.h"

#include <cstdint>

namespace fw {

HBITMAP CreatePaintBitmap(HDC dc, int cx, int cy) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = cx;
  info.bmiHeader.biHeight = -cy;  // top-down, like the screen
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  return bmp || !dc ? bmp : ::CreateCompatibleBitmap(dc, cx, cy);
}

bool CFont::CreatePointFont(int pointSize10, const wchar_t* face, HDC dc) {
  HDC screen = dc ? dc : ::GetDC(nullptr);
  LOGFONTW lf{};
  // Tenths of a point to logical units at the device's vertical resolution.
  lf.lfHeight = -::MulDiv(pointSize10, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  if (face) lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  if (!dc) ::ReleaseDC(nullptr, screen);
  Reset(::CreateFontIndirectW(&lf));
  return m_h != nullptr;
}

namespace {

struct PixelView {
  uint8_t* bits = nullptr;
  int width = 0, height = 0;
  size_t stride = 0;
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * stride); }
};

bool ViewPixels(HBITMAP bmp, PixelView* view) {
  DIBSECTION dib{};
  if (!bmp || ::GetObjectW(bmp, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 32)
    return false;
  const bool plain = dib.dsBmih.biCompression == BI_RGB ||
                     (dib.dsBmih.biCompression == BI_BITFIELDS && dib.dsBitfields[0] == 0xFF0000 &&
                      dib.dsBitfields[1] == 0xFF00 && dib.dsBitfields[2] == 0xFF);
  if (!plain || dib.dsBm.bmWidth <= 0 || dib.dsBm.bmHeight <= 0) return false;
  view->bits = static_cast<uint8_t*>(dib.dsBm.bmBits);
  view->width = dib.dsBm.bmWidth;
  view->height = dib.dsBm.bmHeight;
  view->stride = static_cast<size_t>(dib.dsBm.bmWidthBytes);
  return true;
}

}  // namespace

bool TransparentCopy(HBITMAP dst, int x, int y, HBITMAP src, const RECT& cell, COLORREF key) {
  PixelView to, from;
  if (!ViewPixels(dst, &to) || !ViewPixels(src, &from)) return false;
  ::GdiFlush();  // drawing still queued for either bitmap lands first
  const uint32_t keyPixel =
      (static_cast<uint32_t>(GetRValue(key)) << 16) | (static_cast<uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
  for (int row = cell.top; row < cell.bottom; ++row) {
    const int toRow = y + row - cell.top;
    if (row < 0 || row >= from.height || toRow < 0 || toRow >= to.height) continue;
    const uint32_t* in = from.Row(row);
    uint32_t* out = to.Row(toRow);
    for (int col = cell.left; col < cell.right; ++col) {
      const int toCol = x + col - cell.left;
      if (col < 0 || col >= from.width || toCol < 0 || toCol >= to.width) continue;
      const uint32_t pixel = in[col] & 0xFFFFFFu;
      if (pixel != keyPixel) out[toCol] = pixel;
    }
  }
  return true;
}

CMemDC::CMemDC(HDC dc, int cx, int cy) : m_cx(cx > 0 ? cx : 1), m_cy(cy > 0 ? cy : 1) {
  m_dc = ::CreateCompatibleDC(dc);
  m_bmp = CreatePaintBitmap(dc, m_cx, m_cy);
  if (m_dc && m_bmp) m_old = ::SelectObject(m_dc, m_bmp);
}

CMemDC::~CMemDC() {
  if (m_dc && m_old) ::SelectObject(m_dc, m_old);
  if (m_bmp) ::DeleteObject(m_bmp);
  if (m_dc) ::DeleteDC(m_dc);
}

void CMemDC::BlitTo(HDC target, int x, int y) const {
  if (IsValid()) ::BitBlt(target, x, y, m_cx, m_cy, m_dc, 0, 0, SRCCOPY);
}

HDC CPaintBuffer::Prepare(HDC dc, int cx, int cy) {
  cx = cx > 0 ? cx : 1;
  cy = cy > 0 ? cy : 1;
  if (m_dc && m_bmp && cx <= m_cx && cy <= m_cy) return m_dc;
  const int w = cx > m_cx ? cx : m_cx, h = cy > m_cy ? cy : m_cy;
  Reset();
  m_dc = ::CreateCompatibleDC(dc);
  m_bmp = m_dc ? CreatePaintBitmap(dc, w, h) : nullptr;
  if (!m_dc || !m_bmp) {
    Reset();
    return nullptr;
  }
  m_old = ::SelectObject(m_dc, m_bmp);
  m_cx = w;
  m_cy = h;
  ++m_nMade;
  return m_dc;
}

void CPaintBuffer::BlitTo(HDC target, const RECT& rc) const {
  if (m_dc && m_bmp)
    ::BitBlt(target, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_dc, rc.left, rc.top, SRCCOPY);
}

void CPaintBuffer::Reset() {
  if (m_dc && m_old) ::SelectObject(m_dc, m_old);
  if (m_bmp) ::DeleteObject(m_bmp);
  if (m_dc) ::DeleteDC(m_dc);
  m_dc = nullptr;
  m_bmp = nullptr;
  m_old = nullptr;
  m_cx = m_cy = 0;
}

void PaintBuffered(HWND hwnd, const std::function<void(HDC, const RECT&)>& paint) {
  CPaintDC dc(hwnd);
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) {
    paint(dc, rc);
    return;
  }
  paint(mem, rc);
  mem.BlitTo(dc);
}

bool HasVisiblePart(HWND hwnd) {
  if (!hwnd || !::IsWindowVisible(hwnd)) return false;
  for (HWND w = hwnd; w; w = ::GetAncestor(w, GA_PARENT))
    if (::IsIconic(w)) return false;
  // The DC's clip box is the window's visible region: empty when sibling
  // windows of it or of its parents lie over all of it.
  HDC dc = ::GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return true;
  RECT box;
  const int kind = ::GetClipBox(dc, &box);
  ::ReleaseDC(hwnd, dc);
  return kind != NULLREGION;
}

}  // namespace fw
