#include "panels/shaker_panel.h"

#include <algorithm>
#include <cstdio>

#include "panels/panel_units.h"

namespace core {

namespace {

// Byte 42: shaking run (bit 0), then the timer and items 6 to 8 switched
// on (bits 4 to 7), which also light SHAKE, F/WARD, B/WARD and PAUSE.
constexpr uint8_t kShakingRun = 0x01, kTimerOn = 0x10, kForward = 0x20, kBackward = 0x40, kPause = 0x80;
// Byte 43: the blinking of SHAKE, F/WARD, B/WARD and PAUSE.
constexpr uint8_t kBlinkShake = 0x01, kBlinkForward = 0x02, kBlinkBackward = 0x04, kBlinkPause = 0x08;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

uint16_t ShakerWord(const StatusRecord& s, size_t offset) {
  return static_cast<uint16_t>(s.GetU8(offset) << 8 | s.GetU8(offset + 1));
}

SetValueLimits ShakerSetValueLimits(int tempScale) {
  return {TempForDisplay(-10.0, tempScale), TempForDisplay(60.0, tempScale)};
}

// ---- Edit items -----------------------------------------------------------------

int32_t* ShakerItemMachine::ItemSlot(int item) {
  switch (item) {
    case 3: return &values_.speed;
    case 4: return &values_.hours;
    case 5: return &values_.rest;
    case 6: return &values_.item6;
    case 7: return &values_.item7;
    case 8: return &values_.item8;
    case 9: return &values_.item9;
    default: return nullptr;
  }
}

int32_t ShakerItemMachine::ItemValue(int item) const {
  const int32_t* slot = const_cast<ShakerItemMachine*>(this)->ItemSlot(item);
  return slot ? *slot : 0;
}

void ShakerItemMachine::TakeStatus(const StatusRecord& s, int tempScale) {
  if (item_ != kShakerNormal) return;
  editValue_ = TempForDisplay(s.GetF64(0), tempScale);
  const uint32_t timer = s.GetU32(48);
  values_.speed = ShakerWord(s, 44);
  values_.hours = static_cast<int32_t>(timer / 3600);
  values_.rest = static_cast<int32_t>(timer % 3600);
  values_.item6 = ShakerWord(s, 52);
  values_.item7 = ShakerWord(s, 54);
  values_.item8 = ShakerWord(s, 56);
}

bool ShakerItemMachine::PressSetValue() {
  if (item_ != kShakerNormal) return false;
  item_ = kShakerSetValue;
  return true;
}

bool ShakerItemMachine::CanPressMenu() const {
  return item_ == kShakerNormal || (item_ >= kShakerFirstItem && item_ <= kShakerLastItem);
}

bool ShakerItemMachine::PressMenu() {
  if (!CanPressMenu()) return false;
  item_ = item_ == kShakerNormal ? int16_t{kShakerFirstItem} : static_cast<int16_t>(item_ + 1);
  return true;
}

void ShakerItemMachine::Step(int direction, bool fast, int tempScale) {
  const int sign = direction < 0 ? -1 : 1;
  if (item_ == kShakerSetValue) {
    editValue_ = ClampSetValue(editValue_ + sign * (fast ? 0.5 : 0.1), ShakerSetValueLimits(tempScale));
    return;
  }
  int32_t* slot = ItemSlot(item_);
  if (!slot) return;
  if (item_ == 9) {
    *slot = *slot ? 0 : 1;
    return;
  }
  const int32_t lo = item_ >= 6 ? 10 : 0;
  const int32_t hi = item_ == 3 ? 300 : item_ == 4 ? 999 : 3599;
  *slot = Clamp(*slot + sign * (fast ? 5 : 1), lo, hi);
}

std::vector<LedWrite> ShakerItemMachine::TimerWrites(const StatusRecord& last) {
  const uint32_t t = last.GetU32(48);
  const int64_t h = t / 3600, r = t % 3600;
  const bool on = (last.GetU8(42) & kTimerOn) != 0;
  auto timer = [](int64_t seconds, int flag) {
    return std::vector<LedWrite>{{16, kShakerTimerRegister, static_cast<double>(seconds)},
                                 {6, kShakerTimerFlagRegister, static_cast<double>(flag)}};
  };
  if (!on) {
    if (item_ == 4) return values_.hours == 0 ? std::vector<LedWrite>{} : timer(int64_t{values_.hours} * 3600, 1);
    return timer(values_.rest, 1);
  }
  if (item_ == 4 && values_.hours != h) return timer(int64_t{values_.hours} * 3600 + r, 1);
  if (item_ == 5 && values_.rest != r) return timer(h * 3600 + values_.rest, 1);
  // Set on an unchanged part of a running timer switches it off. With the
  // other part 0 the device is left with a 10-second timer.
  const int64_t other = item_ == 4 ? r : h;
  if (other == 0) {
    values_.rest = 10;
    return timer(10, 0);
  }
  return timer(t, 0);
}

std::vector<LedWrite> ShakerItemMachine::PressSet(const StatusRecord& last, int tempScale) {
  std::vector<LedWrite> out;
  switch (item_) {
    case kShakerSetValue: out.push_back({16, kSetValueRegister, TempFromEntry(editValue_, tempScale)}); break;
    case 3: out.push_back({6, kSpeedSetRegister, static_cast<double>(values_.speed)}); break;
    case 4:
    case 5: out = TimerWrites(last); break;
    case 6:
    case 7:
    case 8: {
      const int i = item_ - 6;
      const int32_t value = *ItemSlot(item_);
      const bool on = ((last.GetU8(42) >> (5 + i)) & 1) != 0;
      if (on && value == ShakerWord(last, 52 + 2 * i)) {
        out.push_back({6, kShakerItemFlagRegister[i], 0});
      } else {
        out.push_back({6, kShakerItemValueRegister[i], static_cast<double>(value)});
        out.push_back({6, kShakerItemFlagRegister[i], 1});
      }
      break;
    }
    case 9: out.push_back({6, kShakerItem9Register, static_cast<double>(values_.item9)}); break;
    default: break;
  }
  item_ = kShakerNormal;
  return out;
}

std::vector<LedWrite> ShakerApplyWrites(int onHours, int onMinutes, int offHours, int offMinutes) {
  std::vector<LedWrite> out;
  const struct {
    int64_t seconds;
    int timeRegister, flagRegister;
  } parts[] = {{int64_t{onHours} * 3600 + int64_t{onMinutes} * 60, 6009, 5499},
               {int64_t{offHours} * 3600 + int64_t{offMinutes} * 60, 6017, 5501}};
  for (const auto& p : parts) {
    if (p.seconds == 0) {
      out.push_back({6, p.flagRegister, 0});
      continue;
    }
    out.push_back({16, p.timeRegister, static_cast<double>(p.seconds)});
    out.push_back({6, p.flagRegister, 1});
  }
  return out;
}

// ---- Lamps ------------------------------------------------------------------------

std::string ShakerRemainingText(int32_t seconds) {
  const int32_t t = seconds > 0 ? seconds - 1 : 0;
  char text[40];
  std::snprintf(text, sizeof text, "%02d : %02d : %02d", static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60),
                static_cast<int>(t % 60));
  return text;
}

ShakerLampTracker::Result ShakerLampTracker::Update(const StatusRecord& s) {
  Result out;
  const uint8_t b40 = s.GetU8(40), b41 = s.GetU8(41), b42 = s.GetU8(42), b43 = s.GetU8(43);
  const uint8_t p40 = prev_.GetU8(40), p41 = prev_.GetU8(41), p42 = prev_.GetU8(42);
  const bool running = (b41 & 1) != 0;
  // A lamp that follows its bit when the bit changes and keeps its state
  // otherwise.
  auto onChange = [&](int lamp, uint8_t now, uint8_t was, uint8_t mask) {
    if ((now & mask) != (was & mask)) lit_[lamp] = (now & mask) != 0;
  };
  lit_[kLampTemp] = running;
  lit_[kLampHeat] = s.GetU32(16) / 1.2 > 1.0;
  onChange(kLampAutoTune, b41, p41, 0x20);
  onChange(kLampDoor, b40, p40, 0x04);
  if ((b40 & 0x02) != (p40 & 0x02)) {
    lit_[kLampOverTemp] = (b40 & 0x02) != 0;
    if (!running) out.runKey = lit_[kLampOverTemp] ? -1 : 1;
  }
  // W/ON and W/OFF blink while the device counts the wait down.
  const struct {
    int lamp;
    uint8_t bit, countingBit;
    size_t remainingAt;
  } waits[] = {{kLampWaitOn, 0x04, 0x40, 24}, {kLampWaitOff, 0x08, 0x80, 32}};
  for (const auto& w : waits) {
    if ((b41 & w.bit) != (p41 & w.bit)) {
      lit_[w.lamp] = (b41 & w.bit) != 0;
    } else if ((b41 & w.bit) && (p41 & w.countingBit)) {
      lit_[w.lamp] = !lit_[w.lamp];
      out.showsRemaining = true;
      out.remaining = ShakerRemainingText(s.GetI32(w.remainingAt));
    }
  }
  if ((b42 & kTimerOn) != (p42 & kTimerOn))
    lit_[kLampShake] = (b42 & kTimerOn) != 0;
  else if (!(b42 & kTimerOn))
    lit_[kLampShake] = false;
  else
    lit_[kLampShake] = (b42 & kShakingRun) ? !lit_[kLampShake] : true;
  const struct {
    int lamp;
    uint8_t bit, blink;
  } modes[] = {{kLampForward, kForward, kBlinkForward},
               {kLampBackward, kBackward, kBlinkBackward},
               {kLampPause, kPause, kBlinkPause}};
  for (const auto& m : modes) {
    if ((b42 & m.bit) != (p42 & m.bit))
      lit_[m.lamp] = (b42 & m.bit) != 0;
    else if (!(b42 & m.bit))
      lit_[m.lamp] = false;
    else if (!(b43 & m.blink))
      lit_[m.lamp] = true;
    else
      lit_[m.lamp] = (b43 & kBlinkShake) ? lit_[kLampShake] : !lit_[m.lamp];
  }
  prev_ = s;
  out.lit = lit_;
  return out;
}

// ---- Animation -------------------------------------------------------------------

int ShakerAnimationNext(int a, const StatusRecord& s) {
  const uint8_t b42 = s.GetU8(42), b43 = s.GetU8(43);
  const bool shake = b42 & kTimerOn, fw = b42 & kForward, bw = b42 & kBackward, pause = b42 & kPause;
  const bool run = b42 & kShakingRun;
  const bool stopped = ShakerWord(s, 46) == 0;
  // The rules are tried in order; the first whose bits hold decides, also
  // when it leaves the mode as it is.
  if (pause && (b43 & kBlinkPause)) return a != 0 ? 5 : -1;
  if (bw && (b43 & kBlinkBackward)) return a == 0 ? 3 : -1;
  if (fw && (b43 & kBlinkForward)) return a == 0 ? 1 : -1;
  if (shake && (b43 & kBlinkShake) && !fw && !bw && !pause) return a == 0 ? 1 : -1;
  if (run && bw && !fw && !pause) return a == 0 ? 3 : -1;
  if (run && pause && !fw && !bw) return a == 0 ? 1 : -1;
  if (b43 & (kBlinkForward | kBlinkBackward | kBlinkPause)) return -1;
  if (shake || fw || bw || pause) {
    int next = a == 1 ? 2 : a == 3 ? 4 : a;
    if (stopped && next != 0) next = 0;
    return next != a ? next : -1;
  }
  if (b43 & kBlinkShake) return -1;
  if (run) return a == 0 ? 1 : -1;
  if (a == 1) return 2;
  if (a == 3) return 4;
  if (stopped && (a == 2 || a == 4 || a == 5)) return 0;
  return -1;
}

}  // namespace core
