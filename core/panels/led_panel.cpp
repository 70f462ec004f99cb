#include "panels/led_panel.h"

#include <cmath>
#include <cstdio>

#include "panels/panel_units.h"

namespace core {

SetValueLimits LedSetValueLimits(uint32_t code, int tempScale) {
  SetValueLimits c{-300, 500};
  if (code >= 0x500 && code <= 0x502) c = {-20, 5};
  if (code >= 0x503 && code <= 0x505) c = {-30, -10};
  if (code >= 0x506 && code <= 0x50A) c = {-45, -20};
  return {TempForDisplay(c.lower, tempScale), TempForDisplay(c.upper, tempScale)};
}

double ClampSetValue(double value, const SetValueLimits& limits) {
  if (std::isnan(value)) return limits.lower;
  return value < limits.lower ? limits.lower : value > limits.upper ? limits.upper : value;
}

bool LedWritesFloatForm(uint32_t code) { return (code >= 0x301 && code <= 0x303) || (code >= 0x311 && code <= 0x313); }

int32_t OldGenerationSetValue(double entered, int tempScale) {
  const double rounded = entered < 0 ? entered - 0.05 : entered + 0.05;
  return ClampToInt32(TempFromEntry(rounded, tempScale) * 100.0);
}

std::vector<uint8_t> BuildWriteRegisterRequest(uint8_t slave, int reg, uint16_t value) {
  return {slave,
          6,
          static_cast<uint8_t>(reg >> 8),
          static_cast<uint8_t>(reg),
          static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}

std::vector<LedWrite> LedApplyWrites(int onHours, int onMinutes, int offHours, int offMinutes) {
  const int64_t on = int64_t{onHours} * 3600 + int64_t{onMinutes} * 60;
  const int64_t off = int64_t{offHours} * 3600 + int64_t{offMinutes} * 60;
  std::vector<LedWrite> out;
  if (on != 0) {
    out.push_back({16, 6009, static_cast<double>(on)});
    out.push_back({6, 5499, 1});
  }
  if (off != 0) {
    out.push_back({16, 6017, static_cast<double>(off)});
    out.push_back({6, 5501, 1});
  }
  return out;
}

std::string LedRemainingText(bool oldGeneration, uint8_t byte41, double onSeconds, double offSeconds) {
  const bool on = (byte41 & kWaitOnBit) != 0, off = (byte41 & kWaitOffBit) != 0;
  if (oldGeneration) return on || off ? std::string() : "00 : 00";
  int64_t left = 0;
  if (on || off) left = ClampToInt64(on ? onSeconds : offSeconds) - 1;
  // A field the device never filled, or one past any real wait, shows as the bound.
  constexpr int64_t kMost = int64_t{999999} * 3600 + 59 * 60 + 59;
  left = left < 0 ? 0 : left > kMost ? kMost : left;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", static_cast<long long>(left / 3600),
                static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
  return text;
}

KeyRepeat::Action KeyRepeat::Press() {
  count_ = 0;
  Action a;
  a.nextPhase = 0;
  a.nextMs = kFirstWaitMs;
  return a;
}

KeyRepeat::Action KeyRepeat::StepBy(double size, int ms, int nextPhase, int nextMs) const {
  Action a;
  a.step = true;
  a.delta = direction_ * size;
  a.beepMs = ms;
  a.nextPhase = nextPhase;
  a.nextMs = nextMs;
  return a;
}

KeyRepeat::Action KeyRepeat::Tick(int phase, bool pressed) {
  if (phase == 0) {
    if (!pressed) return StepBy(0.1, 80, -1, 0);
    Action a;
    a.nextPhase = 1;
    a.nextMs = 80;
    return a;
  }
  // A repeat timer that outlived its key goes no further.
  if (!pressed) return {};
  if (phase == 1) {
    if (++count_ < kSlowSteps) return StepBy(0.1, 80, 1, 80);
    count_ = 0;
    return StepBy(0.1, 80, 2, 30);
  }
  if (phase == 2) {
    if (++count_ < kMiddleSteps) return StepBy(0.1, 30, 2, 30);
    count_ = 0;
    return StepBy(0.1, 30, 3, 10);
  }
  if (phase == 3) return StepBy(0.5, 10, 3, 10);
  return {};
}

LedLampGroup LedLampGroupOf(bool oldGeneration, uint32_t code) {
  if (oldGeneration) return LedLampGroup::Old;
  if ((code >= 0x401 && code <= 0x40A) || (code >= 0x410 && code <= 0x423)) return LedLampGroup::Refrigerated;
  if (code >= 0x500 && code <= 0x50A) return LedLampGroup::Freezer;
  return LedLampGroup::Classic;
}

LampTracker::LampTracker(LedLampGroup group, uint32_t oldIndex) {
  constexpr Bit kNone{0, 0}, kHeat{-1, 0};
  using Row = std::array<Bit, 2>;
  switch (group) {
    case LedLampGroup::Old: {
      const bool bit0 = (oldIndex >= 101 && oldIndex <= 103) || (oldIndex >= 121 && oldIndex <= 123) ||
                        (oldIndex >= 141 && oldIndex <= 148) || (oldIndex >= 161 && oldIndex <= 162);
      bits_ = {Row{Bit{41, 0}, kNone}, Row{Bit{40, bit0 ? 0 : 2}, kNone},
               Row{Bit{40, 3}, kNone}, Row{Bit{41, 2}, kNone},
               Row{Bit{41, 3}, kNone}, Row{kHeat, kNone},
               Row{Bit{41, 5}, kNone}};
      break;
    }
    case LedLampGroup::Classic:
      bits_ = {Row{Bit{41, 0}, kNone}, Row{Bit{40, 0}, kNone}, Row{Bit{40, 1}, kNone}, Row{Bit{41, 2}, kNone},
               Row{Bit{41, 3}, kNone}, Row{kHeat, kNone},      Row{Bit{41, 5}, kNone}};
      break;
    case LedLampGroup::Refrigerated:
      bits_ = {Row{Bit{41, 0}, kNone}, Row{Bit{40, 0}, kNone}, Row{Bit{40, 1}, Bit{40, 3}},
               Row{Bit{40, 7}, kNone}, Row{Bit{41, 4}, kNone}, Row{kHeat, kNone},
               Row{kNone, kNone}};
      break;
    case LedLampGroup::Freezer:
      bits_ = {Row{Bit{41, 0}, kNone}, Row{Bit{40, 2}, Bit{40, 0}}, Row{Bit{40, 3}, kNone}, Row{Bit{40, 4}, kNone},
               Row{Bit{40, 1}, kNone}, Row{Bit{40, 7}, kNone},      Row{Bit{41, 4}, kNone}};
      break;
  }
}

std::array<LampTracker::Change, kLedLamps> LampTracker::Update(uint8_t byte40, uint8_t byte41, uint32_t heatingOutput) {
  const uint8_t now[2] = {byte40, byte41};
  std::array<Change, kLedLamps> out{};
  for (int lamp = 0; lamp < kLedLamps; ++lamp) {
    for (const Bit& b : bits_[lamp]) {
      if (b.byte == -1) {
        const bool lit = heatingOutput / 1.2 > 1.0;
        if (lit != heatingLit_) out[lamp] = {true, lit};
        continue;
      }
      if (b.byte == 0) continue;
      const int i = b.byte - 40;
      const bool was = (seen_[i] >> b.bit) & 1, is = (now[i] >> b.bit) & 1;
      if (was != is) out[lamp] = {true, is};
    }
  }
  heatingLit_ = heatingOutput / 1.2 > 1.0;
  seen_[0] = byte40;
  seen_[1] = byte41;
  return out;
}

}  // namespace core
