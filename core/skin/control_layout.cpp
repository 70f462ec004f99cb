#include "skin/control_layout.h"

namespace core {

namespace {
// With icons the caption area starts this far left of the icon square's right
// edge: a lamp icon draws its lamp in the left part of its square.
constexpr int kCaptionBackOff = 15;
// Gap between a caption and a drawn lamp or a lamp placed after it.
constexpr int kLeftTextGap = 3;
// The frame's inset from the box for a left- or right-aligned caption.
constexpr int kGroupCaptionInset = 10;

void Shift(SkinRect* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}
}  // namespace

LampLayout PlanLamp(const SkinRect& item, int side, bool lampRight, bool icons, bool pressed) {
  if (side < 0) side = 0;
  LampLayout out;
  out.caption = item;
  if (lampRight) {
    out.lamp.left = item.right - side;
    out.caption.right = out.lamp.left - kLeftTextGap;
  } else {
    out.lamp.left = item.left;
    // The drawn dot fills its whole square: the caption starts after it, not
    // over it.
    out.caption.left = icons ? item.left + side - kCaptionBackOff : item.left + side + kLeftTextGap;
  }
  out.lamp.right = out.lamp.left + side;
  out.lamp.top = icons ? item.top : item.top + (item.Height() - side) / 2 + 2;
  out.lamp.bottom = out.lamp.top + side;
  if (pressed) Shift(&out.lamp, 1, 1);
  return out;
}

SkinRect PlaceLampCaption(const SkinRect& area, int textW, int textH, LampAlign align, bool pressed) {
  SkinRect r;
  r.top = area.top + (area.Height() - textH) / 2;
  r.bottom = r.top + textH;
  switch (align) {
    case LampAlign::kCenter: r.left = area.left + (area.Width() - textW) / 2; break;
    case LampAlign::kRight: r.left = area.right - textW; break;
    case LampAlign::kLeft: r.left = area.left; break;
  }
  r.right = r.left + textW;
  if (pressed) Shift(&r, 1, 1);
  return r;
}

int LampCheckFromWParam(unsigned long long wParam) { return (wParam == 1 || wParam == 2) ? 1 : 0; }

int ClampGroupAlign(int align) { return (align >= 0 && align <= 2) ? align : 0; }

GroupBoxLayout PlanGroupBox(const SkinRect& box, int captionW, int captionH, int align) {
  GroupBoxLayout out;
  out.frame = {box.left, box.top + captionH / 2, box.right, box.bottom};
  out.caption.top = box.top;
  out.caption.bottom = box.top + captionH;
  switch (ClampGroupAlign(align)) {
    case 1: out.caption.left = box.left + (box.Width() - captionW) / 2; break;
    case 2: out.caption.left = box.right - kGroupCaptionInset - captionW; break;
    default: out.caption.left = box.left + kGroupCaptionInset; break;
  }
  out.caption.right = out.caption.left + captionW;
  return out;
}

}  // namespace core
