// Geometry of the lamp radio button and the drawn group box: where the lamp,
// the caption and the frame go inside a control's rectangle.
#pragma once
#include "skin/button_states.h"

namespace core {

// Side of the drawn lamp when no icons are given.
constexpr int kLampIndicatorSize = 15;

enum class LampAlign { kLeft, kCenter, kRight };

struct LampLayout {
  SkinRect lamp;     // where the icon or the drawn dot goes
  SkinRect caption;  // the area the caption is placed in
};

// item: the control's rectangle; side: the lamp square's side; lampRight: the
// lamp sits at the right with the caption before it (left-text style);
// icons: an icon is drawn (its square starts at the item's top, and the
// caption area 15 pixels before the square's right edge, over the part of the
// icon beside its lamp); without icons the caption starts 3 pixels after the
// drawn dot;
// pressed: everything moves 1 pixel right and down.
LampLayout PlanLamp(const SkinRect& item, int side, bool lampRight, bool icons, bool pressed);

// The caption's measured rectangle (textW x textH) placed in the caption area.
SkinRect PlaceLampCaption(const SkinRect& area, int textW, int textH, LampAlign align, bool pressed);

// BM_SETCHECK's wParam: checked (1) and indeterminate (2) both light the lamp.
int LampCheckFromWParam(unsigned long long wParam);

// Group box caption position: 0 left, 1 centre, 2 right; anything else is left.
int ClampGroupAlign(int align);

struct GroupBoxLayout {
  SkinRect frame;    // rounded frame, its top line through the caption's middle
  SkinRect caption;  // the caption's cell, filled to cut the frame line
};

// box: the client rectangle shrunk by 1 pixel; captionW x captionH: the
// caption's extent (0 x 0 without a caption).
GroupBoxLayout PlanGroupBox(const SkinRect& box, int captionW, int captionH, int align);

}  // namespace core
