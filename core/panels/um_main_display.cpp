#include "panels/um_main_display.h"

#include "bytes/bytes.h"

namespace core {
namespace {

bool RecBit(const StatusRecord& r, int byte, int bit) { return (r.bytes[40 + byte] >> bit) & 1; }

constexpr int kLampOn[UmMainDisplay::kLamps] = {103, 104, 105, 106, 107, 107, 110, 113, 114, 115};
constexpr int kLampOff[UmMainDisplay::kLamps] = {109, 109, 109, 109, 108, 108, 111, 112, 112, 112};

}  // namespace

um::Request UmKey3120Request() { return um::Request::Write(um::kRegKey3120, um::kKindWrite, 1); }

UmMainDisplay::UmMainDisplay(UmSeries series)
    : series_(series), fields_{UmField(7, 1), UmField(0, 0), UmField(11, 2), UmField(4, 3), UmField(12, 4)} {
  const bool temp = series == UmSeries::kTempSpeed;
  has_ = {temp, temp, true, true, true};
  for (UmField& f : fields_) f.SetText(false, "");
}

int UmMainDisplay::LampBitmap(int i) const {
  if (i < 0 || i >= kLamps) return 0;
  return lamps_[i] ? kLampOn[i] : kLampOff[i];
}

void UmMainDisplay::SetBit(int byte, int bit, bool on) {
  uint8_t& b = latest_.bytes[40 + byte];
  b = static_cast<uint8_t>(on ? (b | (1u << bit)) : (b & ~(1u << bit)));
}

void UmMainDisplay::SetClickable(bool on) {
  fields_[kTempSet].clickable = on && has_[kTempSet];
  fields_[kSpeedSet].clickable = on;
  fields_[kTimer].clickable = on;
}

void UmMainDisplay::Refresh(uint8_t setting) {
  if (setting > 2) return;
  fields_[kTempSet].clickable = setting == 2 && has_[kTempSet];
  fields_[kSpeedSet].clickable = setting != 1;
  fields_[kTimer].clickable = setting != 1;
}

UmMainDisplay::Effects UmMainDisplay::OnStatus(const StatusRecord& r, UmMainDispHost& host) {
  Effects fx;
  if (host.holdOff) return fx;
  const bool temp = series_ == UmSeries::kTempSpeed;
  const bool first = firstTemp_;
  for (UmField& f : fields_) f.fahrenheit = host.fahrenheit;
  UmField& tSet = fields_[kTempSet];
  UmField& tPv = fields_[kTempPresent];
  UmField& sSet = fields_[kSpeedSet];
  UmField& sPv = fields_[kSpeedPresent];
  UmField& timer = fields_[kTimer];

  // 2: temperature control running.
  const bool b01 = RecBit(r, 0, 1);
  if (temp && (firstTemp_ || b01 != last01_)) {
    lamps_[4] = !b01;
    tSet.alternate = tPv.alternate = !b01;
    tSet.SetValue(Scaled(latest_.GetF64(0), host));
    tPv.SetValue(Scaled(latest_.GetF64(8), host));
    if (firstTemp_) host.lockFlag = RecBit(r, 3, 3) ? 0 : 1;
  }
  last01_ = b01;
  firstTemp_ = false;

  // 3: timer on.
  const bool b03 = RecBit(r, 0, 3);
  const bool changed03 = b03 != Bit(0, 3);
  SetBit(0, 3, b03);

  // 4: speed control running.
  const bool b02 = RecBit(r, 0, 2);
  const bool changed02 = firstSpeed_ || b02 != last02_;
  if (changed02) {
    if (b02) {
      timer.alternate = false;
      timer.colonBlink = true;
      timer.running = b03;
      if (b03)
        timer.SetValue(r.GetF64(32));
      else
        timer.SetText(false, "000:00");
    } else {
      timer.SetStyle(4);
      timer.alternate = true;
      timer.colonBlink = false;
      timer.running = b03;
      if (b03)
        timer.SetValue(r.GetF64(24));
      else
        timer.SetText(false, "MINUS");
    }
    sSet.alternate = sPv.alternate = !b02;
    lamps_[5] = !b02;
    if (temp) {
      sPv.SetValue(latest_.GetU32(20));
      sSet.SetValue(GetU16BE(latest_.bytes + 44));
    } else {
      sPv.SetValue(TruncToI32(latest_.GetF64(8)));
      sSet.SetValue(TruncToI32(latest_.GetF64(0)));
    }
  }
  last02_ = b02;
  firstSpeed_ = false;

  // 5: temperatures.
  if (temp) {
    if (r.GetF64(0) != latest_.GetF64(0)) {
      if (!host.keyPadOpen) tSet.SetValue(Scaled(r.GetF64(0), host));
      latest_.SetF64(0, r.GetF64(0));
    }
    if (r.GetF64(8) != latest_.GetF64(8)) {
      if (!host.keyPadOpen) tPv.SetValue(Scaled(r.GetF64(8), host));
      latest_.SetF64(8, r.GetF64(8));
    }
  }

  // 6: notices waiting.
  if (!host.holdOff && host.rangeLoaded && !host.noticeOpen && host.notices && !host.notices->Empty()) {
    fx.startNoticeTimer = true;
  }

  // 7: speeds.
  auto follow = [&host](UmField& f, double now, double stored, auto store) {
    if (now != stored || now != f.Value()) {
      if (!host.keyPadOpen) f.SetValue(now);
      store(now);
    }
  };
  if (temp) {
    follow(sPv, r.GetU32(20), latest_.GetU32(20), [this](double v) { latest_.SetU32(20, static_cast<uint32_t>(v)); });
    follow(sSet, GetU16BE(r.bytes + 44), GetU16BE(latest_.bytes + 44), [this, &r](double) {
      latest_.bytes[44] = r.bytes[44];
      latest_.bytes[45] = r.bytes[45];
    });
  } else {
    follow(sPv, TruncToI32(r.GetF64(8)), TruncToI32(latest_.GetF64(8)), [this](double v) { latest_.SetF64(8, v); });
    follow(sSet, TruncToI32(r.GetF64(0)), TruncToI32(latest_.GetF64(0)), [this](double v) { latest_.SetF64(0, v); });
  }

  // 8 and 9: whether the device accepts settings from the PC.
  if (temp) {
    const bool b33 = RecBit(r, 3, 3);
    if (!first && b33 != Bit(3, 3)) {
      lamps_[6] = !b33;
      host.lockFlag = b33 ? 0 : 1;
      host.settingsLockMarker = b33 ? 0 : 1;
      if (!b33 && host.keyPadOpen) fx.closeKeyPad = true;
      SetClickable(b33);
    }
    SetBit(3, 3, b33);
    const uint8_t enable = r.bytes[46];
    if (enable != latest_.bytes[46]) {
      host.settingsLockMarker = enable == 0 ? 1 : 0;
      if (enable == 0 && host.keyPadOpen) fx.closeKeyPad = true;
      SetClickable(enable != 0);
      latest_.bytes[46] = enable;
    }
  }

  // 10.
  if (host.keyPadOpen) return fx;

  // 11: lamps and notices on a change of their bit.
  struct Entry {
    uint8_t byte, bit;
    int8_t lamp;    // lamp index, -1 none
    int8_t notice;  // notice code, -1 none
    int8_t series;  // 0 both, 1 temperature-and-speed only, 2 speed-only only
    bool key;
  };
  static constexpr Entry kTable[] = {
      {1, 6, 3, -1, 0, false}, {0, 4, 2, -1, 0, false}, {1, 0, 1, -1, 0, false}, {0, 5, 0, -1, 1, false},
      {0, 5, 0, 7, 2, false},  {0, 6, -1, -1, 0, true}, {3, 5, -1, 6, 2, false}, {2, 2, -1, 2, 2, false},
      {2, 3, 9, -1, 2, false}, {2, 3, -1, 2, 1, false}, {2, 2, 9, -1, 1, false}, {2, 4, -1, 5, 0, false},
      {1, 1, -1, 3, 0, false}, {1, 3, -1, 3, 0, false}, {1, 4, -1, 4, 0, false}, {3, 0, -1, 8, 0, false},
      {1, 2, -1, 1, 0, false}, {2, 0, 7, -1, 0, false}, {2, 1, 8, -1, 0, false}, {1, 7, -1, -1, 0, false},
  };
  const int mySeries = temp ? 1 : 2;
  for (const Entry& e : kTable) {
    if (e.series != 0 && e.series != mySeries) continue;
    const bool now = RecBit(r, e.byte, e.bit);
    if (now == Bit(e.byte, e.bit)) continue;
    if (e.lamp >= 0) lamps_[e.lamp] = now;
    if (e.key) keyShown_ = now;
    if (e.notice >= 0 && host.notices) {
      if (now) {
        host.notices->AppendUnique(static_cast<uint16_t>(e.notice));
      } else if (host.notices->Remove(static_cast<uint16_t>(e.notice)) && host.noticeOpen) {
        fx.resumePolling = true;
      }
    }
  }
  for (const Entry& e : kTable) {
    if (e.series == 0 || e.series == mySeries) SetBit(e.byte, e.bit, RecBit(r, e.byte, e.bit));
  }

  // 12: the timer display.
  const double t1 = r.GetF64(24), t2 = r.GetF64(32);
  const bool changed1 = t1 != latest_.GetF64(24);
  if (changed1) latest_.SetF64(24, t1);
  const bool onlyRun = changed03 && !changed02;
  if (b02) {
    timer.alternate = false;
    if (b03) {
      if (onlyRun) timer.running = timer.colonBlink = true;
      const double shown = temp ? t1 - t2 : t2;
      const uint16_t style = shown <= 59 ? 5 : 4;
      if (timer.Style() != style) timer.SetStyle(style);
      timer.colonPhase = (TruncToI64(t2) & 1) != 0;
      timer.SetValue(shown);
    }
  } else if (changed1 || onlyRun) {
    timer.colonBlink = timer.colonPhase = false;
    timer.running = b03;
    timer.alternate = true;
    if (b03)
      timer.SetValue(t1);
    else
      timer.SetText(false, "MINUS");
  }
  return fx;
}

}  // namespace core
