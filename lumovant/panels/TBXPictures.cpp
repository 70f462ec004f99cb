#include "panels/TBXPictures.h"

namespace tbx_pictures {

fw::CBitmap Load(HMODULE library, int id) {
  if (!library) return fw::CBitmap();
  return fw::CBitmap(
      static_cast<HBITMAP>(::LoadImageW(library, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !::GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void Draw(HDC dc, HBITMAP bitmap, int x, int y) {
  if (!bitmap) return;
  const SIZE size = SizeOf(bitmap);
  HDC src = ::CreateCompatibleDC(dc);
  if (!src) return;
  HGDIOBJ old = ::SelectObject(src, bitmap);
  ::BitBlt(dc, x, y, size.cx, size.cy, src, 0, 0, SRCCOPY);
  ::SelectObject(src, old);
  ::DeleteDC(src);
}

}  // namespace tbx_pictures
