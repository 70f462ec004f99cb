// Draws the skin pictures into a folder, after checking that they keep the
// rules the skinned controls rely on. Runs on the build machine.
//
// Pictures and their layout (resource id or file name -> size, layout):
//   IDB_POPUP_BG.bmp  287 x 347  the frame of every skinned popup, cut into
//                     eight slices by the dialog base (left, top, right,
//                     bottom, source pixels, top-down):
//                       top     72,0-155,33      bottom       72,340-155,347
//                       left    0,55-7,155       right        279,55-287,280
//                       top-left 0,0-22,33       top-right    279,0-287,33
//                       bottom-left 0,321-20,347 bottom-right 266,321-287,347
//                     Top band rows 0-32 (caption and close button sit on
//                     it), side borders 7 (left) and 8 (right) pixels, bottom
//                     border 7 pixels. Everything inside the frame is key
//                     colour, so the window's own fill colour shows there,
//                     also inside the two bottom corner slices. Outside the
//                     rounded outer corners lies the MDI background colour,
//                     opaque (see DrawPopupFrame).
//   Resources by id (file btn_ID.bmp or menu_ID.bmp, listed in skin.rc):
//   310  92 x 23   close button: 4 states of 23 x 23 side by side
//   312  216 x 22  small button: 4 states of 54 x 22
//   313  332 x 22  large button: 4 states of 83 x 22
//                  States from the left: normal, hover, pressed, disabled.
//                  Key colour outside the rounded shape; every state has the
//                  same shape (the window region comes from the first one).
//   314  185 x 23  menu item, normal
//   315  185 x 23  menu item, highlighted
//   316  185 x 13  menu separator
//                  The menu pictures are copied as they are (no key colour);
//                  item text runs from x 30, so a gutter lies left of it.
//   319  24 x 23   graph legend background (file legend_319.bmp), opaque;
//                  stretched and alpha-blended by the graph
//
//   skin OUTPUT_DIR                  writes every picture
//   skin --preview OUT.bmp W H [STATE]  writes a popup of W x H laid out from
//                                       the frame slices as the dialog base
//                                       lays it, with a close button and three
//                                       buttons in STATE (0 normal .. 3
//                                       disabled), to look at
#include <cstdio>
#include <cstdlib>
#include <string>

#include "raster.h"
#include "skin_draw.h"

namespace {

using raster::Canvas;

struct Slice {
  int left, top, right, bottom;
};
// The dialog base's slice table.
constexpr Slice kTop{72, 0, 155, 33}, kBottom{72, 340, 155, 347}, kLeft{0, 55, 7, 155}, kRight{279, 55, 287, 280},
    kTopLeft{0, 0, 22, 33}, kTopRight{279, 0, 287, 33}, kBottomLeft{0, 321, 20, 347}, kBottomRight{266, 321, 287, 347};

// Draws a slice of the picture at (x, y), leaving key pixels out.
void DrawTransparent(Canvas& dst, const Canvas& pic, const Slice& s, int x, int y) {
  for (int j = s.top; j < s.bottom; ++j)
    for (int i = s.left; i < s.right; ++i) {
      const uint32_t p = pic.Raw(i, j);
      if (p != skin::kKey) dst.SetRaw(x + i - s.left, y + j - s.top, p);
    }
}

// The frame style of the dialog base: fill, the four edges stepped by the
// slices' own sizes, then the corners.
Canvas LayFrame(const Canvas& pic, int cx, int cy, uint32_t fill) {
  Canvas c(cx, cy, fill);
  const int topW = kTop.right - kTop.left, leftH = kLeft.bottom - kLeft.top, rightH = kRight.bottom - kRight.top;
  const int bottomH = kBottom.bottom - kBottom.top, rightW = kRight.right - kRight.left;
  for (int x = 0; x < cx; x += topW) DrawTransparent(c, pic, kTop, x, 0);
  for (int x = 0; x < cx; x += topW) DrawTransparent(c, pic, kBottom, x, cy - bottomH);
  for (int y = 0; y < cy; y += leftH) DrawTransparent(c, pic, kLeft, 0, y);
  for (int y = 0; y < cy; y += rightH) DrawTransparent(c, pic, kRight, cx - rightW, y);
  DrawTransparent(c, pic, kTopLeft, 0, 0);
  DrawTransparent(c, pic, kTopRight, cx - (kTopRight.right - kTopRight.left), 0);
  DrawTransparent(c, pic, kBottomLeft, 0, cy - (kBottomLeft.bottom - kBottomLeft.top));
  DrawTransparent(c, pic, kBottomRight, cx - (kBottomRight.right - kBottomRight.left),
                  cy - (kBottomRight.bottom - kBottomRight.top));
  return c;
}

// A pixel that came out pinkish: a blend of some colour with the key.
bool Pinkish(uint32_t p) {
  if (p == skin::kKey) return false;
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r - g > 60 && b - g > 60;
}

bool Fail(const char* what) {
  std::fprintf(stderr, "skin: %s\n", what);
  return false;
}

// The slices must tile into exactly the frame drawn at the window's size,
// whatever that size: then no seam can show.
bool CheckFrame(const Canvas& pic) {
  const int widths[] = {31, 100, 150, 287, 400, 533, 685};
  const int heights[] = {60, 100, 278, 347, 476, 800};
  for (int cx : widths)
    for (int cy : heights) {
      const Canvas laid = LayFrame(pic, cx, cy, skin::kPopupFill);
      const Canvas want = skin::DrawPopupFrame(cx, cy);
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
          const uint32_t w = want.Raw(x, y);
          if (laid.Raw(x, y) != (w == skin::kKey ? skin::kPopupFill : w)) {
            std::fprintf(stderr, "skin: frame %dx%d differs at %d,%d\n", cx, cy, x, y);
            return false;
          }
        }
    }
  for (uint32_t p : pic.Pixels())
    if (Pinkish(p)) return Fail("popup frame has a pinkish pixel");
  return true;
}

// Every state of a strip has the shape of the first (the window region is cut
// from it), and that shape reaches the cell's left and top edges (the images
// are drawn from the window's origin).
bool CheckStrip(const Canvas& strip, int states) {
  const int w = strip.Width() / states, h = strip.Height();
  bool left = false, top = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool opaque = strip.Raw(x, y) != skin::kKey;
      left |= opaque && x == 0;
      top |= opaque && y == 0;
      for (int s = 1; s < states; ++s)
        if ((strip.Raw(s * w + x, y) != skin::kKey) != opaque) return Fail("button states differ in shape");
    }
  if (!left || !top) return Fail("button shape leaves the cell's left or top edge");
  for (uint32_t p : strip.Pixels())
    if (Pinkish(p)) return Fail("button has a pinkish pixel");
  return true;
}

// Menu pictures are copied as they are: the key colour would show.
bool CheckOpaque(const Canvas& c) {
  for (uint32_t p : c.Pixels())
    if (p == skin::kKey || Pinkish(p)) return Fail("menu picture holds key colour");
  return true;
}

bool Write(const std::string& dir, const char* name, const Canvas& c) {
  const std::string path = dir + "/" + name;
  if (raster::WriteBmp(path, c)) return true;
  std::fprintf(stderr, "skin: cannot write %s\n", path.c_str());
  return false;
}

int Preview(const char* out, int cx, int cy, int state) {
  if (cx < 1 || cy < 1 || cx > 4000 || cy > 4000 || state < 0 || state > 3) return 2;
  const Canvas pic = skin::DrawPopupFrame(skin::kPopupWidth, skin::kPopupHeight);
  const Canvas frame = LayFrame(pic, cx, cy, skin::kPopupFill);
  constexpr int kMargin = 24;
  Canvas c(cx + 2 * kMargin, cy + 2 * kMargin, skin::kMdiBack);
  c.Place(frame, kMargin, kMargin);
  // Buttons where the Connection dialog puts them, key pixels left out.
  auto button = [&](const Canvas& strip, int x, int y) {
    const int w = strip.Width() / 4;
    for (int j = 0; j < strip.Height(); ++j)
      for (int i = 0; i < w; ++i) {
        const uint32_t p = strip.Raw(state * w + i, j);
        if (p != skin::kKey) c.SetRaw(kMargin + x + i, kMargin + y + j, p);
      }
  };
  const Canvas small = skin::DrawPushStrip(54, 22);
  button(skin::DrawCloseStrip(), cx - 30, skin::kCloseButtonTop);
  button(small, cx - 126, cy - 35);
  button(small, cx - 68, cy - 35);
  button(skin::DrawPushStrip(83, 22), 20, cy - 35);
  return raster::WriteBmp(out, c) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "--preview")
    return Preview(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc > 5 ? std::atoi(argv[5]) : 0);
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin OUTPUT_DIR | skin --preview OUT.bmp W H [STATE]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const Canvas popup = skin::DrawPopupFrame(skin::kPopupWidth, skin::kPopupHeight);
  const Canvas close = skin::DrawCloseStrip();
  const Canvas small = skin::DrawPushStrip(54, 22);
  const Canvas large = skin::DrawPushStrip(83, 22);
  const Canvas item = skin::DrawMenuItem(false), itemHot = skin::DrawMenuItem(true);
  const Canvas separator = skin::DrawMenuSeparator();
  const Canvas legend = skin::DrawLegendBack();
  const bool good = CheckFrame(popup) && CheckStrip(close, 4) && CheckStrip(small, 4) && CheckStrip(large, 4) &&
                    CheckOpaque(item) && CheckOpaque(itemHot) && CheckOpaque(separator) && CheckOpaque(legend);
  if (!good) return 1;
  const bool written = Write(dir, "IDB_POPUP_BG.bmp", popup) && Write(dir, "btn_310.bmp", close) &&
                       Write(dir, "btn_312.bmp", small) && Write(dir, "btn_313.bmp", large) &&
                       Write(dir, "menu_314.bmp", item) && Write(dir, "menu_315.bmp", itemHot) &&
                       Write(dir, "menu_316.bmp", separator) && Write(dir, "legend_319.bmp", legend);
  return written ? 0 : 1;
}
