// The quiet silver look shared by the frame's bars: one palette and the
// few drawing helpers they all use.
#pragma once
#include <windows.h>

namespace fw {
namespace silver {

constexpr COLORREF kBarTop = RGB(246, 247, 249);  // toolbar / caption gradient
constexpr COLORREF kBarBottom = RGB(218, 222, 229);
constexpr COLORREF kBarBorder = RGB(164, 171, 182);
constexpr COLORREF kBarLight = RGB(255, 255, 255);
constexpr COLORREF kPaneFace = RGB(236, 238, 242);  // Outlook pane body
constexpr COLORREF kCaptionTop = RGB(226, 230, 236);
constexpr COLORREF kCaptionBottom = RGB(198, 204, 214);
constexpr COLORREF kText = RGB(38, 44, 56);
constexpr COLORREF kTextDim = RGB(128, 134, 144);
constexpr COLORREF kHotTop = RGB(255, 250, 228);  // hovered item: a pale warm wash
constexpr COLORREF kHotBottom = RGB(255, 232, 166);
constexpr COLORREF kHotBorder = RGB(219, 186, 118);
constexpr COLORREF kSelTop = RGB(255, 230, 160);  // selected / pressed item
constexpr COLORREF kSelBottom = RGB(253, 202, 112);
constexpr COLORREF kSelBorder = RGB(194, 150, 84);

// A vertical gradient from top to bottom colour over rc.
void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom);
// A one-pixel rectangle outline.
void FrameRect(HDC dc, const RECT& rc, COLORREF colour);
// A horizontal line from x0 to x1 (exclusive) at y.
void HLine(HDC dc, int x0, int x1, int y, COLORREF colour);
void VLine(HDC dc, int x, int y0, int y1, COLORREF colour);
// The highlight behind a hovered (selected false) or selected item.
void DrawHighlight(HDC dc, const RECT& rc, bool selected);

}  // namespace silver
}  // namespace fw
