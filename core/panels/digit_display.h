// The seven-segment display of the LED-display and shaker panels as pure
// state: 71 picture slots, each with its bitmap, whether it is showing and
// where it stands. The window (CFaceDigits) creates one picture per slot and
// mirrors this state onto them after every operation.
#pragma once

#include <array>
#include <cstdint>

namespace core {

constexpr int kDigitSlots = 71;

// Display indices; the control id of a display is 1300 + index.
enum DigitDisplayIndex : uint16_t { kDigitsPv = 0, kDigitsSv = 1, kDigitsRpm = 2 };

// Where a picture stands, in the display's client pixels. A width and height
// of 0 mean the picture keeps its bitmap's own size; a layout that moves a
// picture gives it the whole rectangle of its new place.
struct DigitPlacement {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const DigitPlacement& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  bool operator!=(const DigitPlacement& o) const { return !(*this == o); }
};

struct DigitSlot {
  uint16_t bitmapId = 0;  // 0: this display has no picture in the slot
  bool shown = false;
  DigitPlacement at;
};

struct DigitRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Bitmap resource id in "FaceDigits.dll" of a slot on a display, 0 for none.
uint16_t DigitSlotBitmap(uint16_t display, int slot);

class DigitDisplay {
public:
  // clientWidth / clientHeight: the display window's client size.
  DigitDisplay(uint16_t display, int clientWidth, int clientHeight);

  uint16_t Display() const { return display_; }
  const DigitSlot& Slot(int slot) const { return slots_[slot]; }
  // Places 1 to 4, the decimal-point and colon-dot rectangles.
  const DigitRect& Place(int place) const { return places_[place - 1]; }

  // Three integer digits and one decimal, rounded half up from the
  // hundredths; a negative number has the minus sign in place 1. NaN and
  // infinity change nothing. tempScale 0 shows the Celsius sign (PV only),
  // 1 the Fahrenheit sign, others leave both.
  void SetValue(double value, int tempScale);
  double ShownValue() const { return shownValue_; }

  // A number (value mode 0) or minutes:seconds (value mode 1) in places 2
  // to 4, in time form also the thousands in place 1. Stores only, when
  // negative or while a word shows (value mode 2 or more).
  void SetTime(int32_t value, int tempScale);
  int16_t ShownTime() const { return shownTime_; }
  void SetShownTime(int16_t t) { shownTime_ = t; }

  // The words of the shaker's set-up items on PV (0 to 9; above 9 blank).
  void SetLayout(int layout);
  // The SV display's colon and words; other displays ignore it.
  void SetShakerLayout(int layout, int word);
  int16_t ValueMode() const { return valueMode_; }
  void SetValueMode(int16_t mode) { valueMode_ = mode; }

  // The rotation animation (RPM): SetAnimation picks the start frame and
  // hides the frames; each Tick of the 500 ms timer shows the current frame
  // and steps it.
  void SetAnimation(int mode);
  void AnimationTick();
  int16_t AnimationMode() const { return animMode_; }
  int16_t AnimationFrame() const { return animFrame_; }
  void HideAnimationFrames();

  // The set-mode blink: hides every digit and the minus sign; the decimal
  // point, the colon dot and the unit signs keep their state.
  void BlankDigits();
  void Show(int slot, bool shown);

  // The digit a place shows (0 to 9), -1 for none, -2 for the minus sign.
  int PlaceDigit(int place) const;

private:
  void ShowDigit(int place, int digit);
  void ShowUnitSign(int tempScale);
  void MoveTo(int slot, const DigitRect& r);

  uint16_t display_;
  std::array<DigitSlot, kDigitSlots> slots_{};
  std::array<DigitRect, 6> places_{};  // 4 places, decimal point, colon dot
  int top_ = 0, bottom_ = 0, width_ = 0;
  double shownValue_ = 0;
  int16_t shownTime_ = 0;
  int16_t valueMode_ = 0;
  int16_t animMode_ = 0;
  int16_t animFrame_ = 0;
};

}  // namespace core
