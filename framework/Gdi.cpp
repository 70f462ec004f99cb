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

}  // namespace fw
