#include "panels/digit_display.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

constexpr int kMinus = 10;
constexpr int kPoint = 31;
constexpr int kColonDot = 32;
constexpr int kCelsius = 43;
constexpr int kFahrenheit = 44;
constexpr int kFrames = 63;  // 63 to 69, then the still picture 70
constexpr int kStill = 70;

// First slot of the ten digits of places 1 to 4.
constexpr int kDigitBase[4] = {0, 11, 21, 33};

// The place (1 to 4) a slot is created in; 0 for the decimal point, the
// colon dot and the unit signs, which have rectangles of their own.
int HomePlace(int slot) {
  if (slot <= 10) return 1;
  if (slot <= 20) return 2;
  if (slot <= 30) return 3;
  if (slot <= 32) return 0;
  if (slot <= 42) return 4;
  if (slot <= 44) return 0;
  // Letters 45 to 62; 48, 59 and 60 are moved before they first show.
  static const int letters[] = {2, 1, 3, 1, 4, 4, 4, 3, 2, 3, 2, 4, 2, 3, 3, 4, 4, 2};
  if (slot <= 62) return letters[slot - 45];
  return 1;  // animation frames and the still picture
}

}  // namespace

uint16_t DigitSlotBitmap(uint16_t display, int slot) {
  if (slot < 0 || slot >= kDigitSlots) return 0;
  static const uint16_t pvLetters[13] = {144, 145, 155, 147, 148, 149, 150, 151, 152, 153, 154, 106, 156};
  static const uint16_t svLetters[5] = {157, 158, 159, 118, 160};
  static const uint16_t frames[8] = {137, 138, 139, 140, 141, 142, 135, 143};
  const bool digit = slot <= 30 || (slot >= 33 && slot <= 42);
  const int d = slot <= 10 ? slot : slot <= 20 ? slot - 11 : slot <= 30 ? slot - 21 : slot - 33;
  switch (display) {
    case kDigitsPv:
      if (slot == kMinus) return 112;
      if (digit) return static_cast<uint16_t>(101 + d);
      if (slot == kPoint || slot == kColonDot) return 111;
      if (slot == kCelsius) return 146;
      if (slot == kFahrenheit) return 147;
      if (slot >= 45 && slot <= 57) return pvLetters[slot - 45];
      return 0;
    case kDigitsSv:
      if (slot == kMinus) return 124;
      if (digit) return static_cast<uint16_t>(113 + d);
      if (slot == kPoint || slot == kColonDot) return 123;
      if (slot >= 58 && slot <= 62) return svLetters[slot - 58];
      return 0;
    case kDigitsRpm:
      if (digit && slot >= 11) return static_cast<uint16_t>(125 + d);
      if (slot >= kFrames) return frames[slot - kFrames];
      return 0;
    default: return 0;
  }
}

DigitDisplay::DigitDisplay(uint16_t display, int cw, int ch) : display_(display) {
  const bool pv = display == kDigitsPv;
  const int w = pv ? (cw - 5) / 5 : (cw - 4) / 4;
  width_ = w;
  top_ = pv ? 4 : 5;
  bottom_ = ch - 20;
  places_[0] = {4, top_, w, bottom_};
  places_[1] = {w, top_, 2 * w, bottom_};
  places_[2] = {2 * w, top_, 3 * w, bottom_};
  places_[3] = {3 * w + 5, top_, 4 * w + 5, bottom_};
  places_[4] = {3 * w, ch - 30, 3 * w + 5, ch - 20};  // decimal point
  places_[5] = {2 * w, ch - 40, 2 * w + 5, ch - 30};  // colon dot
  for (int s = 0; s < kDigitSlots; ++s) {
    DigitSlot& slot = slots_[s];
    slot.bitmapId = DigitSlotBitmap(display, s);
    const int home = HomePlace(s);
    if (home != 0) slot.at = {places_[home - 1].left, top_, 0, 0};
    if (s == kPoint) slot.at = {places_[4].left, places_[4].top, 0, 0};
    if (s == kColonDot) slot.at = {places_[5].left, places_[5].top, 0, 0};
    if (s == kCelsius || s == kFahrenheit) slot.at = {4 * w + 5, top_, 0, 0};
  }
  // The RPM display has no decimal point: its place 4 starts where it would be.
  if (display == kDigitsRpm)
    for (int d = 0; d < 10; ++d) slots_[33 + d].at.x = 3 * w;
  if (display != kDigitsRpm) {
    for (int p = 0; p < 4; ++p) slots_[kDigitBase[p]].shown = true;
    slots_[kPoint].shown = true;
  }
}

void DigitDisplay::Show(int slot, bool shown) {
  if (slot < 0 || slot >= kDigitSlots || slots_[slot].bitmapId == 0) return;
  slots_[slot].shown = shown;
}

void DigitDisplay::MoveTo(int slot, const DigitRect& r) {
  if (slots_[slot].bitmapId == 0) return;
  slots_[slot].at = {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void DigitDisplay::ShowDigit(int place, int digit) {
  const int base = kDigitBase[place - 1];
  for (int d = 0; d < 10; ++d) Show(base + d, d == digit);
  if (place == 1) Show(kMinus, digit == -2);
}

int DigitDisplay::PlaceDigit(int place) const {
  const int base = kDigitBase[place - 1];
  if (place == 1 && slots_[kMinus].shown) return -2;
  for (int d = 0; d < 10; ++d)
    if (slots_[base + d].shown) return d;
  return -1;
}

void DigitDisplay::ShowUnitSign(int tempScale) {
  if (display_ != kDigitsPv || (tempScale != 0 && tempScale != 1)) return;
  Show(kCelsius, tempScale == 0);
  Show(kFahrenheit, tempScale == 1);
}

void DigitDisplay::SetValue(double value, int tempScale) {
  if (!std::isfinite(value)) return;
  // Far beyond anything a device reports, and small enough that the cuts
  // below stay within 64-bit integers.
  constexpr double kLimit = 1e12;
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;
  const double cut = std::trunc(value * 1000.0) / 1000.0;
  char text[64];
  std::snprintf(text, sizeof text, "%0.2f", cut);
  shownValue_ = std::strtod(text, nullptr);

  if (shownValue_ >= 0) {
    const int64_t hundreds = static_cast<int64_t>(std::trunc((shownValue_ * 100.0 + 5.0) / 100.0));
    ShowDigit(1, static_cast<int>((hundreds % 1000) / 100));
  } else {
    ShowDigit(1, -2);
  }
  const int64_t n = std::llabs(static_cast<int64_t>(std::trunc(shownValue_ * 100.0))) + 5;
  ShowDigit(2, static_cast<int>(((n / 100) % 100) / 10));
  ShowDigit(3, static_cast<int>((n / 100) % 10));
  ShowDigit(4, static_cast<int>((n / 10) % 10));
  ShowUnitSign(tempScale);
}

void DigitDisplay::SetTime(int32_t v, int tempScale) {
  shownTime_ = static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  if (v < 0 || valueMode_ >= 2) return;
  // The minutes and seconds side by side as decimal digits: 90 s is 130.
  const int64_t m = valueMode_ == 1 ? int64_t{v / 60} * 100 + v % 60 : int64_t{v};
  if (valueMode_ == 1) ShowDigit(1, static_cast<int>((m / 1000) % 10));
  ShowDigit(2, static_cast<int>((m % 1000) / 100));
  ShowDigit(3, static_cast<int>((m % 100) / 10));
  ShowDigit(4, static_cast<int>(m % 10));
  ShowUnitSign(tempScale);
}

void DigitDisplay::SetLayout(int layout) {
  const bool point = layout == 1 || (layout >= 4 && layout <= 8);
  for (int s = 0; s < kDigitSlots; ++s) Show(s, s == kPoint && point);
  // Letter slots of places 1 to 4 (0: none) for the layouts 3 to 9.
  static const int words[7][4] = {
      {55, 54, 51, 0},  {55, 57, 52, 49}, {55, 57, 52, 56}, {48, 53, 55, 56},
      {46, 45, 47, 56}, {54, 45, 57, 56}, {56, 52, 47, 50},
  };
  if (layout < 3 || layout > 9) return;
  for (int p = 0; p < 4; ++p) {
    const int slot = words[layout - 3][p];
    if (slot == 0) continue;
    MoveTo(slot, places_[p]);
    Show(slot, true);
  }
}

void DigitDisplay::SetShakerLayout(int layout, int word) {
  if (display_ != kDigitsSv) return;
  valueMode_ = static_cast<int16_t>(word);
  if (layout >= 5 && layout <= 8) {
    Show(kPoint, true);
    Show(kColonDot, true);
  } else {
    for (int s = 0; s < kDigitSlots; ++s) Show(s, false);
  }
  auto pointAndPlace3Back = [this] {
    MoveTo(kPoint, places_[4]);
    for (int d = 0; d < 10; ++d) MoveTo(21 + d, places_[2]);
  };
  if (layout == 1) {
    pointAndPlace3Back();
    Show(kPoint, true);
  } else if (layout == 5) {
    const DigitRect& colon = places_[5];
    MoveTo(kPoint, {colon.left, top_ + 10, colon.left + 5, top_ + 20});
    for (int d = 0; d < 10; ++d) MoveTo(21 + d, {colon.right, top_, colon.right + width_, bottom_});
  } else if (layout == 9) {
    pointAndPlace3Back();
  }
  if (word == 0) {
    pointAndPlace3Back();
  } else if (word == 2) {
    const int slots[3] = {62, 58, 61};
    for (int p = 0; p < 3; ++p) {
      MoveTo(slots[p], places_[p + 1]);
      Show(slots[p], true);
    }
  } else if (word == 3) {
    MoveTo(59, places_[2]);
    MoveTo(60, places_[3]);
    Show(59, true);
    Show(60, true);
  }
}

void DigitDisplay::HideAnimationFrames() {
  for (int s = kFrames; s <= kStill; ++s) Show(s, false);
}

void DigitDisplay::SetAnimation(int mode) {
  animMode_ = static_cast<int16_t>(mode);
  if (mode == 1 || mode == 3 || mode == 5) animFrame_ = 0;
  if (mode == 2 || mode == 4) animFrame_ = 5;
  HideAnimationFrames();
  if (mode == 5) Show(kStill, true);
}

void DigitDisplay::AnimationTick() {
  if (animMode_ < 1 || animMode_ > 4) return;
  for (int f = 0; f < 7; ++f) Show(kFrames + f, f == animFrame_);
  int next = animFrame_;
  switch (animMode_) {
    case 1: next = animFrame_ == 2 ? 6 : animFrame_ == 6 ? 0 : animFrame_ + 1; break;
    case 2: next = animFrame_ == 6 ? 3 : animFrame_ + 1; break;
    case 3: next = animFrame_ == 6 ? 2 : animFrame_ - 1 < 0 ? 6 : animFrame_ - 1; break;
    case 4: next = animFrame_ == 6 ? 5 : animFrame_ - 1 < 3 ? 6 : animFrame_ - 1; break;
  }
  animFrame_ = static_cast<int16_t>(next);
}

void DigitDisplay::BlankDigits() {
  for (int s = 0; s <= 42; ++s)
    if (s != kPoint && s != kColonDot) Show(s, false);
}

}  // namespace core
