// Measuring and painting decisions of the bitmap-skinned popup menu: item
// sizes from the item pictures, where the text goes, its colour, and which
// pictures a draw request paints.
#pragma once
#include <cstdint>

namespace core {

// Every item is as tall as its picture and 15 pixels (plus the owner's trim)
// narrower. A missing picture measures 0 x 0, never a negative size.
struct MenuItemSize {
  int width = 0;
  int height = 0;
};
MenuItemSize MeasureMenuItem(int pictureWidth, int pictureHeight, int widthTrim);

// The text rectangle: from the item's left plus the left margin to the
// absolute right margin, one text line high, centred vertically one pixel
// low.
struct MenuTextBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
MenuTextBox PlaceMenuText(int itemLeft, int itemTop, int itemBottom, int textHeight, int marginLeft, int marginRight);

struct MenuTextColours {
  uint32_t text = 0;       // enabled item
  uint32_t disabled = 0;   // grayed or disabled item, highlighted or not
  uint32_t highlight = 0;  // highlighted enabled item
};
uint32_t MenuTextColour(const MenuTextColours& colours, bool highlighted, bool enabled);

// What one draw request paints. A whole-item request for a selected item
// paints it highlighted straight away (not plain first, then highlighted).
// drawEntire / selectChanged: the request's action; selected: the item's
// state. A separator is only ever drawn whole.
enum class MenuPaint { None, Separator, Normal, Highlighted };
MenuPaint PlanMenuPaint(bool separator, bool drawEntire, bool selectChanged, bool selected);

}  // namespace core
