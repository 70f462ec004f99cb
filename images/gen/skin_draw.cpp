#include "skin_draw.h"

#include <cmath>

namespace skin {

using raster::Box;
using raster::Canvas;
using raster::Hex;
using raster::Mix;
using raster::Rgb;

namespace {

// ---- Popup frame ---------------------------------------------------------

const Rgb kOutline = Hex(0x707C8E);
const Rgb kBandTop = Hex(0xF7F9FC);
const Rgb kBandBottom = Hex(0xD4DBE6);
const Rgb kBandRim = Hex(0xFFFFFF);
const Rgb kDivider = Hex(0x9EAABC);
const Rgb kBorderRim = Hex(0xE6EAF0);
const Rgb kBorderBody = Hex(0xD3D9E4);
const Rgb kBorderInner = Hex(0xA8B3C4);

constexpr double kTopRadius = 6, kBottomRadius = 5;

// ---- Push buttons ----------------------------------------------------------

struct Look {
  Rgb outline, rim, top, bottom, glyph;
};

// Normal, hover, pressed, disabled: the order of the strips.
const Look kPushLooks[4] = {
    {Hex(0x34466A), Hex(0x98AFCF), Hex(0x7890B4), Hex(0x4C648A), {}},
    {Hex(0x3A5078), Hex(0xB0C6E2), Hex(0x8AA4C8), Hex(0x587298), {}},
    {Hex(0x2A3A5A), Hex(0x3A4E72), Hex(0x44587E), Hex(0x5A7098), {}},
    {Hex(0x8C95A4), Hex(0xC4CAD4), Hex(0xB2BAC6), Hex(0x9CA5B3), {}},
};

const Look kCloseLooks[4] = {
    {Hex(0x96A2B4), Hex(0xFFFFFF), Hex(0xEEF1F6), Hex(0xD2D9E4), Hex(0x56627A)},
    {Hex(0x3A5078), Hex(0xB0C6E2), Hex(0x8AA4C8), Hex(0x587298), Hex(0xFFFFFF)},
    {Hex(0x2A3A5A), Hex(0x3A4E72), Hex(0x44587E), Hex(0x5A7098), Hex(0xFFFFFF)},
    {Hex(0xBCC3CE), Hex(0xF4F6F9), Hex(0xE6E9EE), Hex(0xDCE0E7), Hex(0xB4BBC6)},
};

constexpr double kPushRadius = 4, kCloseRadius = 4;

// One button cell at cellX: the key colour wherever the shape does not reach,
// the colour underneath where it covers part of a pixel, so that the edge
// blends into what the button will stand on.
void PaintButtonCell(Canvas& strip, int cellX, int width, int height, const Look& look, double radius,
                     Rgb (*under)(int y)) {
  const Box outer{static_cast<double>(cellX),
                  0,
                  static_cast<double>(cellX + width),
                  static_cast<double>(height),
                  radius,
                  radius,
                  radius,
                  radius};
  for (int y = 0; y < height; ++y)
    for (int x = cellX; x < cellX + width; ++x) {
      if (raster::Coverage(outer, x, y) > 0)
        strip.Set(x, y, under(y));
      else
        strip.SetRaw(x, y, kKey);
    }
  strip.PaintBox(outer, [&](int, int) { return look.outline; });
  // Row 1 is the rim (a highlight, or a shadow when pressed); below it the
  // body runs from top to bottom colour.
  strip.PaintBox(outer.Inset(1), [&](int, int y) {
    if (y <= 1) return look.rim;
    const double t = height > 4 ? (y - 2.0) / (height - 4.0) : 0;
    return Mix(look.top, look.bottom, t);
  });
}

Rgb UnderPushButton(int) { return Hex(kPopupFill); }
Rgb UnderCloseButton(int y) { return BandColour(kCloseButtonTop + y); }

// ---- Menus -----------------------------------------------------------------

constexpr int kMenuWidth = 185, kMenuItemHeight = 23, kMenuSeparatorHeight = 13;
constexpr int kGutterWidth = 24;  // item text starts at x 30
const Rgb kMenuBack = Hex(0xF9FAFC);
const Rgb kGutterLeft = Hex(0xEAEEF4);
const Rgb kGutterRight = Hex(0xDDE3EC);
const Rgb kGutterEdge = Hex(0xCBD3DE);
const Rgb kGutterLight = Hex(0xFFFFFF);

Canvas DrawMenuBase(int height) {
  Canvas c(kMenuWidth, height, raster::Pack(kMenuBack));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kGutterWidth; ++x) c.Set(x, y, Mix(kGutterLeft, kGutterRight, x / (kGutterWidth - 1.0)));
    c.Set(kGutterWidth, y, kGutterEdge);
    c.Set(kGutterWidth + 1, y, kGutterLight);
  }
  return c;
}

}  // namespace

// ---- Popup frame ---------------------------------------------------------

Rgb BandColour(int y) {
  if (y <= 0) return kOutline;
  if (y == 1) return kBandRim;
  if (y >= kBandHeight - 1) return kDivider;
  return Mix(kBandTop, kBandBottom, (y - 2.0) / (kBandHeight - 4.0));
}

Canvas DrawPopupFrame(int width, int height) {
  // Outside the rounded corners lies the MDI background: the frame slices are
  // laid over a rectangular window, so a key pixel there would only uncover
  // the edge slices drawn beneath the corner, never what is behind the window.
  Canvas c(width, height, kMdiBack);
  const Box outer{0,
                  0,
                  static_cast<double>(width),
                  static_cast<double>(height),
                  kTopRadius,
                  kTopRadius,
                  kBottomRadius,
                  kBottomRadius};
  const int innerRight = width - kRightBorder;  // first column of the right border
  const int innerBottom = height - kBottomBorder;
  c.PaintBox(outer, [](int, int) { return kOutline; });
  c.PaintBox(outer.Inset(1), [](int, int y) { return y < kBandHeight ? kBandRim : kBorderRim; });
  c.PaintBox(outer.Inset(2), [=](int x, int y) {
    if (y < kBandHeight) return BandColour(y);
    // One line round the inside, where the border meets the window's fill.
    const bool besideInside = y <= innerBottom && (x == kLeftBorder - 1 || x == innerRight);
    const bool belowInside = y == innerBottom && x >= kLeftBorder - 1 && x <= innerRight;
    return besideInside || belowInside ? kBorderInner : kBorderBody;
  });
  // The inside is key colour with straight, unblended edges: the fill colour
  // differs from window to window.
  c.FillRect(kLeftBorder, kBandHeight, innerRight, innerBottom, kKey);
  return c;
}

// ---- Buttons -------------------------------------------------------------

Canvas DrawCloseStrip() {
  constexpr int kSide = 23;
  Canvas strip(4 * kSide, kSide, kKey);
  for (int s = 0; s < 4; ++s) {
    const Look& look = kCloseLooks[s];
    const int x0 = s * kSide;
    PaintButtonCell(strip, x0, kSide, kSide, look, kCloseRadius, UnderCloseButton);
    // The cross, moved one pixel right and down while pressed.
    const double shift = s == 2 ? 1 : 0;
    const double c = kSide / 2.0 + shift, arm = 4.0, half = 0.95;
    for (int y = 0; y < kSide; ++y)
      for (int x = x0; x < x0 + kSide; ++x) {
        const double lx = x - x0;
        const double ink =
            std::fmax(raster::StrokeCoverage(c - arm, c - arm, c + arm, c + arm, half, static_cast<int>(lx), y),
                      raster::StrokeCoverage(c + arm, c - arm, c - arm, c + arm, half, static_cast<int>(lx), y));
        strip.Blend(x, y, look.glyph, ink);
      }
  }
  return strip;
}

Canvas DrawPushStrip(int cellWidth, int height) {
  Canvas strip(4 * cellWidth, height, kKey);
  for (int s = 0; s < 4; ++s)
    PaintButtonCell(strip, s * cellWidth, cellWidth, height, kPushLooks[s], kPushRadius, UnderPushButton);
  return strip;
}

// ---- Menus -------------------------------------------------------------------

Canvas DrawMenuItem(bool highlighted) {
  Canvas c = DrawMenuBase(kMenuItemHeight);
  if (!highlighted) return c;
  // The selection bar ends a little before the picture's right edge: the
  // item is measured 15 pixels narrower than the picture and the system adds
  // a few pixels of its own.
  const Box bar{2, 1, 181, kMenuItemHeight - 1.0, 3, 3, 3, 3};
  c.PaintBox(bar, [](int, int) { return Hex(0x7A96C0); });
  c.PaintBox(bar.Inset(1), [](int, int y) {
    if (y <= 2) return Hex(0xF4F8FD);
    return Mix(Hex(0xE4ECF8), Hex(0xC8D8EE), (y - 3.0) / (kMenuItemHeight - 6.0));
  });
  return c;
}

Canvas DrawMenuSeparator() {
  Canvas c = DrawMenuBase(kMenuSeparatorHeight);
  const int mid = kMenuSeparatorHeight / 2;
  for (int x = 30; x < 181; ++x) {
    c.Set(x, mid, Hex(0xC2CAD6));
    c.Set(x, mid + 1, Hex(0xFFFFFF));
  }
  return c;
}

// ---- Graph legend ------------------------------------------------------------

Canvas DrawLegendBack() {
  // A pale blue-grey that brightens towards the top. The graph stretches it
  // over boxes of 100 x 20 and 100 x 40 pixels and blends it at low alpha
  // over both the frame and the dark plot, so it stays smooth: no border,
  // no pattern that stretching would blur into stripes.
  Canvas c(kLegendBackWidth, kLegendBackHeight, 0);
  for (int y = 0; y < kLegendBackHeight; ++y) {
    const Rgb row = Mix(Hex(0xF4F8FF), Hex(0xB8C6DC), y / (kLegendBackHeight - 1.0));
    for (int x = 0; x < kLegendBackWidth; ++x) c.Set(x, y, row);
  }
  return c;
}

}  // namespace skin
