#include "panels/um_keypad.h"

#include <cmath>

#include "bytes/bytes.h"

namespace core {
namespace {

using um::Request;

constexpr uint32_t kVkBack = 0x08, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkUp = 0x26, kVkDelete = 0x2E;

bool Bit(const StatusRecord& s, int byte, int bit) { return (s.GetU8(40 + byte) >> bit) & 1; }

bool Usable(double lo, double hi) { return std::isfinite(lo) && std::isfinite(hi) && lo <= hi; }

double Clamp(double v, double lo, double hi) {
  if (std::isnan(v)) v = lo;
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

uint16_t ClampU16(double v, uint16_t lo, uint16_t hi) {
  const int32_t n = TruncToI32(Clamp(v, lo, hi));
  return static_cast<uint16_t>(n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n);
}

}  // namespace

bool UmKeyPadCanOpen(uint16_t mode, const UmKeyPadEnv& env) {
  const um::Limits& l = env.limits;
  switch (mode) {
    case 0: return env.rangeLoaded && Usable(l.tempMin, l.tempMax);
    case 1: return env.rangeLoaded && l.speedMin <= l.speedMax;
    case 3: return env.rangeLoaded && Usable(l.deviationMin, l.deviationMax);
    case 4: return env.rangeLoaded && l.reg33Min <= l.reg33Max;
    case 2:
    case 5:
    case 6: return true;
    default: return false;
  }
}

UmKeyPad::UmKeyPad(uint16_t mode, const StatusRecord& status, double value, const UmKeyPadEnv& env)
    : mode_(mode), status_(status), env_(env) {
  Build(value);
}

bool UmKeyPad::HasButton(int i) const {
  if (i < 0 || i >= kButtons) return false;
  if (i <= 13) return mode_ <= 6;
  switch (mode_) {
    case 0:
    case 1: return i <= 15;
    case 2: return i >= 16;
    case 3:
    case 4: return true;
    default: return false;
  }
}

void UmKeyPad::Show(int button, bool shown) {
  if (button >= 14 && button < kButtons && HasButton(button)) shown_[button] = shown;
}

int UmKeyPad::BoxField(int box) const {
  switch (mode_) {
    case 0:
    case 3: return box ? 5 : 4;
    case 1:
    case 4: return 6;
    case 2: return box ? 8 : 7;
    case 5:
    case 6: return box ? 10 : 9;
    default: return -1;
  }
}

void UmKeyPad::Build(double value) {
  const bool header = mode_ <= 2;
  const bool temp = env_.series == UmSeries::kTempSpeed;
  auto make = [this](int i, uint16_t type, uint16_t style) {
    fields_[i].emplace(type, style);
    fields_[i]->fahrenheit = env_.fahrenheit;
    fields_[i]->SetText(false, "");
    fields_[i]->clickable = i >= 4;
  };
  if (header && temp) make(0, 14, 7);
  if (header) make(1, 18, 8);
  if (mode_ == 0 || mode_ == 3) make(2, 14, 9), make(3, 14, 9), make(4, 3, 11), make(5, 1, 13);
  if (mode_ == 1 || mode_ == 4) make(2, 17, 9), make(3, 17, 9), make(6, 3, 11);
  if (mode_ == 2) make(7, 3, 11), make(8, 2, 12);
  if (mode_ == 5 || mode_ == 6) make(2, 19, 10), make(3, 19, 10), make(9, 2, 12), make(10, 2, 12);
  for (int i = 0; i < kButtons; ++i) shown_[i] = i < 14 && HasButton(i);

  if (header) {
    if (temp) {
      fields_[0]->SetValue(Scaled(status_.GetF64(8)));
      fields_[1]->SetValue(status_.GetU32(20));
    } else {
      fields_[1]->SetValue(TruncToI16(status_.GetF64(8)));
    }
  }
  const um::Limits& l = env_.limits;
  switch (mode_) {
    case 0:
    case 3: {
      const double lo = mode_ == 0 ? l.tempMin : l.deviationMin, hi = mode_ == 0 ? l.tempMax : l.deviationMax;
      const double v = mode_ == 0 ? Scaled(status_.GetF64(0)) : value;
      fields_[2]->SetValue(Scaled(lo));
      fields_[3]->SetValue(Scaled(hi));
      fields_[4]->SetValue(v);
      fields_[5]->SetValue(TruncToI32(v * 10) % 10);
      fields_[4]->SetEditMode(true);
      fields_[5]->SetEditMode(false);
      if (mode_ == 0) Show(Bit(status_, 0, 1) ? 15 : 14, true);
      break;
    }
    case 1:
    case 4:
      fields_[2]->SetValue(mode_ == 1 ? l.speedMin : l.reg33Min);
      fields_[3]->SetValue(mode_ == 1 ? l.speedMax : l.reg33Max);
      if (mode_ == 4) {
        fields_[6]->SetValue(value);
      } else if (temp) {
        fields_[6]->SetValue(GetU16BE(status_.bytes + 44));
      } else {
        fields_[6]->SetValue(TruncToI16(status_.GetF64(0)));
      }
      fields_[6]->SetEditMode(true);
      if (mode_ == 1) Show(Bit(status_, 0, 2) ? 15 : 14, true);
      break;
    case 2: TimerKeys(Bit(status_, 0, 3)); break;
    case 5:
    case 6: {
      fields_[2]->SetValue(0);
      fields_[3]->SetValue(3599);
      const int32_t t = TruncToI32(value);
      fields_[9]->SetValue(t / 60);
      fields_[10]->SetValue(t % 60);
      fields_[9]->SetEditMode(true);
      break;
    }
    default: break;
  }
}

void UmKeyPad::TimerKeys(bool on) {
  UmField& h = *fields_[7];
  UmField& m = *fields_[8];
  h.clickable = m.clickable = on;
  active_ = 0;
  if (on) {
    const int32_t t = TruncToI32(status_.GetF64(24));
    h.SetValue(t / 3600);
    m.SetValue((t % 3600) / 60);
    h.SetEditMode(true);
    m.SetEditMode(false);
  } else {
    h.SetEditMode(false);
    m.SetEditMode(false);
    h.SetText(false, "MINUS");
    m.SetText(false, "MINUS");
    status_.SetU8(40, status_.GetU8(40) & ~0x08);
  }
  Show(16, !on);
  Show(17, on);
  timerOn_ = on;
}

void UmKeyPad::Close(Result* r) {
  if (closed_) return;
  closed_ = true;
  r->close = true;
}

void UmKeyPad::Digit(int d, Result* r) {
  const int fi = BoxField(active_);
  UmField* box = Field(fi);
  if (box == nullptr) return;
  r->focus = fi;
  if ((mode_ == 0 || mode_ == 3) && fi == 5) {
    box->SetValue(d);
    return;
  }
  if (mode_ == 2) {
    if (!timerOn_) return;
    if (fi == 7 && UmTextToInt(box->GetSavedText()) >= 1000) {
      fields_[7]->SetValue(999);
      fields_[8]->SetValue(59);
      return;
    }
  }
  const bool sixty = fi == 8 || fi == 9 || fi == 10;
  if (sixty && UmTextToInt(box->GetText()) > 59) {
    box->SetValue(59);
    return;
  }
  std::string text = std::to_string(UmTextToInt(box->GetText() + static_cast<char>('0' + d)));
  const size_t width = static_cast<size_t>(box->BoxWidth());
  if (box->fresh()) {
    text = std::to_string(d);
    box->ClearFresh();
  } else if (text.size() >= width) {
    if (!restart_) {
      if (!(mode_ == 2 && fi == 8)) text = text.substr(text.size() - width);
      restart_ = true;
    } else {
      text = std::to_string(d);
      restart_ = false;
    }
  }
  if (sixty && UmTextToInt(text) > 59) text = "59";
  if (fi == 4) {
    box->SetValue(UmTextToDouble(text + "." + fields_[5]->GetText()));
  } else {
    box->SetValue(UmTextToInt(text));
  }
}

void UmKeyPad::Enter(Result* r) {
  const um::Limits& l = env_.limits;
  auto decimal = [this]() {
    double v = UmTextToDouble(fields_[4]->GetText() + "." + fields_[5]->GetText());
    if (env_.fahrenheit) v = (v - 32) / 1.8;
    return v;
  };
  switch (mode_) {
    case 0:
      r->requests.push_back(
          Request::WriteDouble(um::kRegTempSetpoint, um::kKindWrite, Clamp(decimal(), l.tempMin, l.tempMax)));
      break;
    case 1:
      r->requests.push_back(Request::Write(um::kRegSpeedSetpoint, um::kKindWrite,
                                           ClampU16(UmTextToInt(fields_[6]->GetText()), l.speedMin, l.speedMax)));
      r->requests.push_back(Request::Wait(500));
      r->requests.push_back(Request::Write(um::kRegSpeedRun, um::kKindWrite, 1));
      break;
    case 2: {
      const std::string& h = fields_[7]->GetText();
      const std::string& m = fields_[8]->GetText();
      if (timerOn_ && !h.empty() && !m.empty()) {
        const int64_t hours = UmTextToInt(h) < 0 ? 0 : UmTextToInt(h);
        const int64_t minutes = UmTextToInt(m) < 0 ? 0 : UmTextToInt(m);
        int64_t seconds = (hours * 60 + minutes) * 60;
        if (seconds == 0) seconds = 60;
        if (seconds > 0xFFFFFFFFLL) seconds = 0xFFFFFFFFLL;
        r->requests.push_back(Request::WriteTimer(static_cast<uint32_t>(seconds)));
      }
      if (!(Bit(status_, 0, 3) && Bit(status_, 0, 2))) {
        r->requests.push_back(Request::Wait(500));
        r->requests.push_back(Request::Write(um::kRegTimerRun, um::kKindWrite, timerOn_ ? 1 : 0));
      }
      break;
    }
    case 3:
      r->requests.push_back(Request::WriteDouble(um::kRegDeviation, um::kKindDeviation,
                                                 Clamp(decimal(), l.deviationMin, l.deviationMax)));
      break;
    case 4:
      r->requests.push_back(Request::Write(um::kReg33, um::kKind33,
                                           ClampU16(UmTextToInt(fields_[6]->GetText()), l.reg33Min, l.reg33Max)));
      break;
    case 5:
    case 6: {
      const std::string& m = fields_[9]->GetText();
      const std::string& s = fields_[10]->GetText();
      if (!m.empty() && !s.empty()) {
        const int32_t v = UmTextToInt(m) * 60 + UmTextToInt(s);
        r->requests.push_back(Request::Write(mode_ == 5 ? um::kReg32 : um::kReg34,
                                             mode_ == 5 ? um::kKind32 : um::kKind34,
                                             static_cast<uint16_t>(v < 0        ? 0
                                                                   : v > 0xFFFF ? 0xFFFF
                                                                                : v)));
      }
      break;
    }
    default: break;
  }
}

void UmKeyPad::Clear(Result* r) {
  for (int box = 0; box < 2; ++box) {
    const int fi = BoxField(box);
    if (UmField* f = Field(fi)) f->SetValue(0);
    if (mode_ == 1 || mode_ == 4) break;
  }
  r->focus = BoxField(0);
  restart_ = false;
}

UmKeyPad::Result UmKeyPad::OnKey(uint16_t id) {
  Result r;
  if (id < kFirstButtonId || id > kFirstButtonId + kButtons) return r;
  const int i = id - kFirstButtonId;
  if (i >= kButtons || !HasButton(i) || closed_) return r;
  idle_ = 0;
  if (i <= 9) {
    Digit(i, &r);
    return r;
  }
  switch (i) {
    case 10: Clear(&r); break;
    case 11: {
      const int fi = BoxField(active_);
      if (UmField* f = Field(fi)) {
        f->SetValue(f->Value() / 10);
        if (mode_ == 5 || mode_ == 6) f->SetValue(UmTextToInt(f->GetSavedText()));
        r.focus = fi;
      }
      restart_ = false;
      break;
    }
    case 12: Close(&r); break;
    case 13: Enter(&r), Close(&r); break;
    case 14:
      if (mode_ > 1) break;
      Enter(&r);
      if (Bit(status_, 1, 0)) {
        r.notice = 0;
      } else if (mode_ == 0 && Bit(status_, 1, 1)) {
        r.notice = 3;
      } else {
        r.requests.push_back(Request::Write(mode_ == 0 ? um::kRegTempRun : um::kRegSpeedRun, um::kKindWrite, 1));
      }
      Close(&r);
      break;
    case 15:
      if (mode_ > 1) break;
      r.requests.push_back(Request::Write(mode_ == 0 ? um::kRegTempRun : um::kRegSpeedRun, um::kKindWrite, 0));
      if (mode_ == 1 && env_.series == UmSeries::kSpeedOnly && Bit(status_, 0, 3) && Bit(status_, 0, 2)) {
        r.requests.push_back(Request::Wait(500));
        r.requests.push_back(Request::Write(um::kRegTimerRun, um::kKindWrite, 0));
      }
      Close(&r);
      break;
    case 16:
    case 17:
      if (mode_ == 2) TimerKeys(i == 16);
      if (mode_ == 2 && timerOn_) r.focus = 7;
      break;
    default: break;
  }
  return r;
}

UmKeyPad::Result UmKeyPad::OnKeyboardKey(uint32_t vk) {
  Result r;
  if (closed_) return r;
  if ((vk >= '0' && vk <= '9') || (vk >= 0x60 && vk <= 0x69)) {
    Digit(static_cast<int>(vk >= 0x60 ? vk - 0x60 : vk - '0'), &r);
    return r;
  }
  const int fi = BoxField(active_);
  UmField* box = Field(fi);
  switch (vk) {
    case kVkReturn: idle_ = 0, Enter(&r), Close(&r); break;
    case kVkEscape: idle_ = 0, Close(&r); break;
    case kVkDelete: idle_ = 0, Clear(&r); break;
    case kVkBack:
      if (box) box->SetValue(UmTextToInt(box->GetSavedText()));
      if (mode_ == 0) {
        fields_[4]->SetValue(fields_[4]->Value() / 10);
        fields_[5]->SetValue(fields_[5]->Value() / 10);
      }
      restart_ = false;
      break;
    case kVkUp:
      if (mode_ == 2 && fi == 8 && box) {
        const int32_t v = UmTextToInt(box->GetSavedText());
        box->SetValue(v > 59 ? 59 : v);
      }
      break;
    default: break;
  }
  return r;
}

void UmKeyPad::OnValueBoxClicked(uint32_t id) {
  const int fi = static_cast<int>(id) - kFirstFieldId;
  int box = -1;
  for (int b = 0; b < 2; ++b) {
    if (BoxField(b) == fi && Field(fi) && fi != 6) box = b;
  }
  if (box < 0 || (mode_ == 2 && !timerOn_)) return;
  active_ = box;
  Field(BoxField(box))->SetEditMode(true);
  if (UmField* other = Field(BoxField(1 - box))) other->SetEditMode(false);
}

void UmKeyPad::OnStatus(const StatusRecord& s) {
  if (mode_ > 2) return;
  if (env_.series == UmSeries::kTempSpeed) {
    if (s.GetF64(8) != status_.GetF64(8)) {
      status_.SetF64(8, s.GetF64(8));
      fields_[0]->SetValue(Scaled(s.GetF64(8)));
    }
    if (s.GetU32(20) != status_.GetU32(20)) {
      status_.SetU32(20, s.GetU32(20));
      fields_[1]->SetValue(s.GetU32(20));
    }
  } else if (s.GetF64(8) != status_.GetF64(8)) {
    status_.SetF64(8, s.GetF64(8));
    fields_[1]->SetValue(TruncToI16(s.GetF64(8)));
  }
  status_.SetF64(24, s.GetF64(24));
}

bool UmKeyPad::OnIdleTick() {
  if (closed_) return false;
  if (idle_ >= kIdleTicks) {
    closed_ = true;
    return true;
  }
  ++idle_;
  return false;
}

}  // namespace core
