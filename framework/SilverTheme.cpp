#include "SilverTheme.h"

#include "Gdi.h"

namespace fw {
namespace silver {

void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom) {
  const int h = rc.bottom - rc.top;
  if (h <= 0 || rc.right <= rc.left) return;
  TRIVERTEX v[2] = {};
  v[0].x = rc.left;
  v[0].y = rc.top;
  v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
  v[1].x = rc.right;
  v[1].y = rc.bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
  GRADIENT_RECT g = {0, 1};
  if (!::GdiGradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V)) {
    CBrush brush(bottom);
    ::FillRect(dc, &rc, brush);
  }
}

void FrameRect(HDC dc, const RECT& rc, COLORREF colour) {
  CBrush brush(colour);
  ::FrameRect(dc, &rc, brush);
}

void HLine(HDC dc, int x0, int x1, int y, COLORREF colour) {
  if (x1 <= x0) return;
  CBrush brush(colour);
  RECT r = {x0, y, x1, y + 1};
  ::FillRect(dc, &r, brush);
}

void VLine(HDC dc, int x, int y0, int y1, COLORREF colour) {
  if (y1 <= y0) return;
  CBrush brush(colour);
  RECT r = {x, y0, x + 1, y1};
  ::FillRect(dc, &r, brush);
}

void DrawHighlight(HDC dc, const RECT& rc, bool selected) {
  FillGradient(dc, rc, selected ? kSelTop : kHotTop, selected ? kSelBottom : kHotBottom);
  FrameRect(dc, rc, selected ? kSelBorder : kHotBorder);
}

}  // namespace silver
}  // namespace fw
