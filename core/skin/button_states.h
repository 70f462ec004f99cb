// The skinned push button's decisions that need no window: which strip image
// each state shows, where that image sits in the strip, and how the caption
// is laid out. The window class draws what these tables say.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace core {

// Which program's look the skinned controls wear. Both programs link the
// same classes; the updater selects its look at start-up.
enum class BtnVariant { Main, Updater };

// State numbers of the button; also the index of its per-state fill colours.
enum BtnState : int { kBtnDisabled = 0, kBtnPressed = 1, kBtnHover = 2, kBtnNormal = 3 };

// A rectangle in pixels: left, top inclusive; right, bottom exclusive.
struct SkinRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const SkinRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// What differs between the two programs' buttons.
struct BtnSkinLook {
  const wchar_t* fontFace;     // caption face
  bool twoImageDisabledFirst;  // a 2-image strip shows image 0 when disabled
  bool notifyWithZeroId;       // notifications carry 0 instead of the id
  bool fixedStyle;             // the style argument is replaced by child|visible|tabstop
};
const BtnSkinLook& BtnSkinLookFor(BtnVariant variant);

// The strip holds 1 to 4 images; anything else is brought into that range so
// that the width division and the image table stay defined.
int ClampBtnStates(int nStates);

// State from the draw item's flags and the hover flag: disabled wins, then
// pressed (selected), then hover.
BtnState BtnStateFromItem(bool disabled, bool selected, bool hover);

// Image number (0 = leftmost) that the state shows in a strip of nStates images.
int BtnStripImage(int nStates, BtnState state, BtnVariant variant = BtnVariant::Main);

// Width of one image: strip width / images (integer division); 0 for a
// non-positive width.
int BtnStateWidth(int stripWidth, int nStates);

// Where image number `image` lies in the strip.
SkinRect BtnStripCell(int image, int stateWidth, int stateHeight);

// Caption layout. A caption "has a line feed" when one stands after its first
// character; such a caption is split in two halves when two-line mode is set.
enum class CaptionFormat {
  kCenteredLine,     // one line, centred both ways
  kLeftLine,         // one line, left-aligned, centred vertically
  kCenteredTopLines  // several lines from the top, each centred
};
struct CaptionPiece {
  size_t begin = 0, length = 0;  // the part of the text drawn here
  SkinRect rect;
  CaptionFormat format = CaptionFormat::kCenteredLine;
};
// The pieces to draw for text in rc (none for an empty text, at most two).
std::vector<CaptionPiece> PlanBtnCaption(const std::wstring& text, const SkinRect& rc, bool twoLines, bool center);

// Longest caption kept, without the terminating zero.
constexpr size_t kBtnCaptionMax = 259;

}  // namespace core
