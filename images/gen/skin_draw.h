// The skin pictures of the programs, drawn from a few shared colours.
//
// The list of pictures and their layout heads skin.cpp.
#pragma once
#include "raster.h"

namespace skin {

constexpr uint32_t kKey = 0xFF00FF;
// What the pictures sit on: the main window's MDI background (behind every
// popup) and the fill colour of the skinned popups (behind their buttons).
constexpr uint32_t kMdiBack = 0xBAC1CA;    // RGB(186, 193, 202)
constexpr uint32_t kPopupFill = 0xE1E5EE;  // RGB(225, 229, 238)

// Frame geometry of the popup picture; DrawPopupFrame draws it at any size
// so that the generator can check that the slices tile into the same frame.
constexpr int kPopupWidth = 287, kPopupHeight = 347;
constexpr int kBandHeight = 33, kLeftBorder = 7, kRightBorder = 8, kBottomBorder = 7;

raster::Canvas DrawPopupFrame(int width, int height);
// Colour of the top band at row y (the close button blends into it).
raster::Rgb BandColour(int y);

// Close button strip: its top edge lies this many rows below the band's top.
constexpr int kCloseButtonTop = 5;
raster::Canvas DrawCloseStrip();                          // 310
raster::Canvas DrawPushStrip(int cellWidth, int height);  // 312, 313

raster::Canvas DrawMenuItem(bool highlighted);  // 314, 315
raster::Canvas DrawMenuSeparator();             // 316

// The trend graph's legend background, stretched and blended translucent
// over the graph.
constexpr int kLegendBackWidth = 24, kLegendBackHeight = 23;
raster::Canvas DrawLegendBack();  // 319

}  // namespace skin
