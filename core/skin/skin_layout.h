// Where a skinned window's background picture goes: the draws of one erase
// for each background style, in the order they are made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct SkinRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// The eight pieces of the frame picture (source rectangles, top-down).
struct FrameSlices {
  SkinRect top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight;
};

enum SkinBkStyle : int32_t { kBkTiled = 0, kBkStretched = 1, kBkCentred = 2, kBkFrame = 3 };

enum class SkinOp {
  kDefaultErase,  // the window's own erase
  kFill,          // the client rectangle in the fill colour
  kPicture,       // the whole picture at its own size at (x, y)
  kStretch,       // the whole picture stretched to (x, y, cx, cy)
  kSlice,         // src drawn at (x, y) at its own size, key colour left out
  kCaption,       // the caption text
};

struct SkinDraw {
  SkinOp op;
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  SkinRect src;
};

// The draws for a client area of cx x cy and a picture of picW x picH.
// fill: the frame style's fill colour is not 0. Edges step by their slice's
// own width (top, bottom) or height (left, right) and the right and bottom
// pieces sit their own size in from the border; pieces reaching past it are
// left to the device context's clipping. An edge whose step is not positive
// is left out; an unknown style draws nothing.
std::vector<SkinDraw> PlanBackground(int32_t style, int32_t cx, int32_t cy, int32_t picW, int32_t picH,
                                     const FrameSlices& slices, bool fill);

// A caption is laid out on several lines from its rectangle's top left when
// it holds a line feed after its first character; otherwise on one line,
// centred vertically.
bool CaptionIsMultiLine(const std::wstring& text);

}  // namespace core
