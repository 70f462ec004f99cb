#include "Gdi.h"

namespace fw {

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

CMemDC::CMemDC(HDC dc, int cx, int cy) : m_cx(cx > 0 ? cx : 1), m_cy(cy > 0 ? cy : 1) {
  m_dc = ::CreateCompatibleDC(dc);
  m_bmp = ::CreateCompatibleBitmap(dc, m_cx, m_cy);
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
  m_bmp = m_dc ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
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
