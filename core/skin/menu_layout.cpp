#include "skin/menu_layout.h"

#include <algorithm>

namespace core {

MenuItemSize MeasureMenuItem(int pictureWidth, int pictureHeight, int widthTrim) {
  MenuItemSize s;
  const long long w = static_cast<long long>(pictureWidth) - widthTrim - 15;
  s.width = static_cast<int>(std::clamp<long long>(w, 0, 0x7FFFFFFF));
  s.height = std::max(pictureHeight, 0);
  return s;
}

MenuTextBox PlaceMenuText(int itemLeft, int itemTop, int itemBottom, int textHeight, int marginLeft, int marginRight) {
  MenuTextBox b;
  b.left = itemLeft + marginLeft;
  b.top = itemTop + 1 + (itemBottom - itemTop - textHeight) / 2;
  b.right = marginRight;
  b.bottom = b.top + textHeight;
  return b;
}

uint32_t MenuTextColour(const MenuTextColours& colours, bool highlighted, bool enabled) {
  if (!enabled) return colours.disabled;
  return highlighted ? colours.highlight : colours.text;
}

MenuPaint PlanMenuPaint(bool separator, bool drawEntire, bool selectChanged, bool selected) {
  if (separator) return drawEntire ? MenuPaint::Separator : MenuPaint::None;
  if (selected && (drawEntire || selectChanged)) return MenuPaint::Highlighted;
  if (drawEntire || selectChanged) return MenuPaint::Normal;
  return MenuPaint::None;
}

}  // namespace core
