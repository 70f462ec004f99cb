#include "panels/um_field.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bytes/bytes.h"

namespace core {
namespace {

// A character set: the "0" id and the signs; 0 where the set has none.
struct CharSet {
  int zero, colon, point, celsius, fahrenheit, unit, dash, colonOff;
};
// Every set has a dash, so a negative value keeps its sign (A' 128, B 144,
// C 191 and C' 206 are the ids the sets' own blocks leave free).
constexpr CharSet kSetA{101, 112, 113, 114, 115, 116, 117, 0};
constexpr CharSet kSetA2{118, 129, 130, 131, 132, 133, 128, 0};
constexpr CharSet kSetB{134, 145, 147, 0, 0, 0, 144, 146};
constexpr CharSet kSetB2{150, 161, 162, 0, 0, 0, 165, 0};
constexpr CharSet kSetC{181, 192, 193, 0, 0, 0, 191, 0};
constexpr CharSet kSetC2{196, 0, 208, 209, 210, 212, 206, 0};

bool IsTime(uint16_t t) { return t == 5 || t == 12 || t == 19; }
bool IsHms(uint16_t t) { return t == 6 || t == 13 || t == 20; }
bool IsDecimal(uint16_t t) { return t == 0 || t == 7 || t == 14; }

const CharSet& SetOf(uint16_t type, uint16_t style, bool alt) {
  switch (type) {
    case 0:
    case 3:
    case 4:
    case 5: return alt ? kSetA2 : kSetA;
    case 1:
    case 2:
    case 6: return kSetA;
    case 7:
    case 9:
    case 10:
    case 11:
    case 12: return alt ? kSetB2 : kSetB;
    case 8:
    case 13: return kSetB;
    case 14: return style == 7 ? kSetC2 : kSetC;
    case 18: return kSetC2;
    default: return kSetC;  // 15, 16, 17, 19, 20
  }
}

int PlacesOf(uint16_t type, uint16_t style) {
  switch (type) {
    case 0: return 6;
    case 7:
    case 14: return style == 7 ? 6 : 5;
    case 1:
    case 8:
    case 15: return 1;
    case 2:
    case 9:
    case 16: return 2;
    case 3:
    case 10: return 3;
    case 11:
    case 17: return 4;
    case 4:
    case 18: return 5;
    case 5:
    case 12:
    case 19: return style == 4 ? 6 : 5;
    case 6:
    case 13:
    case 20: return 8;
    default: return 1;
  }
}

// The place at the right end that a sign takes, so the text ends before it.
bool HasTrailingSign(uint16_t type, uint16_t style) {
  return type == 0 || ((type == 7 || type == 14) && style == 7) || (type == 4 && style == 3) ||
         (type == 18 && style == 8);
}

std::string Bounded(const char* s) {
  std::string t(s);
  if (t.size() > kUmTextMax) t.erase(0, t.size() - kUmTextMax);
  return t;
}

std::string Printf(const char* fmt, int a) {
  char b[40];
  std::snprintf(b, sizeof b, fmt, a);
  return Bounded(b);
}

std::string Printf2(const char* fmt, int a, int c) {
  char b[40];
  std::snprintf(b, sizeof b, fmt, a, c);
  return Bounded(b);
}

// One decimal of a value kept inside what the row can ever show.
std::string OneDecimal(double v) {
  if (std::isnan(v)) v = 0;
  if (v > 1e9) v = 1e9;
  if (v < -1e9) v = -1e9;
  char b[40];
  std::snprintf(b, sizeof b, "%.1f", v);
  return Bounded(b);
}

}  // namespace

int32_t UmTextToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > 0x80000000LL) v = 0x80000000LL;
  }
  if (neg) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(v);
}

double UmTextToDouble(const std::string& text) {
  const std::string t = text.substr(0, kUmTextMax);
  const double v = std::strtod(t.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

UmField::UmField(uint16_t type, uint16_t style) : type_(type), style_(style), places_(PlacesOf(type, style)) {}

void UmField::SetValue(double value) {
  value_ = value;
  const int n = TruncToI32(value);
  if (IsDecimal(type_)) {
    valueText_ = OneDecimal(value);
  } else if (IsTime(type_)) {
    const bool minutesSeconds = (style_ == 6 || style_ == 10) && !edit_;
    if (style_ == 4) {
      valueText_ = Printf2("%03d:%02d", n / 3600, (n % 3600) / 60);
    } else if (style_ == 5) {
      valueText_ = Printf(":%02d", n);
    } else if (minutesSeconds) {
      valueText_ = Printf2("%02d:%02d", n / 60, n % 60);
    } else {
      valueText_ = Printf2("%02d:%02d", n / 3600, (n % 3600) / 60);
    }
  } else if (IsHms(type_)) {
    char b[48];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", n / 3600, (n % 3600) / 60, n % 60);
    valueText_ = Bounded(b);
  } else {
    valueText_ = Printf("%d", n);
  }
  SetText(edit_, valueText_);
}

void UmField::SetText(bool active, const std::string& raw) {
  active_ = active;
  std::string text = raw.size() > kUmTextMax ? raw.substr(raw.size() - kUmTextMax) : raw;
  const bool minus = text == "MINUS";
  if (!text.empty()) {
    switch (type_) {
      case 7:
      case 14: text = OneDecimal(UmTextToDouble(text)); break;
      case 0:
        if (text[0] == '-') text = "0.0";
        break;
      case 1:
      case 8:
      case 15: text = Printf("%d", UmTextToInt(text)); break;
      case 2:
      case 9:
      case 16:
        if (!minus) text = Printf("%02d", UmTextToInt(text));
        break;
      case 3:
      case 10:
        if (!minus) text = Printf("%03d", UmTextToInt(text));
        break;
      case 4:
      case 11:
      case 17:
      case 18: text = Printf("%d", UmTextToInt(text)); break;
      default: break;
    }
  }
  Layout(text);
  ready_ = true;
}

void UmField::Layout(const std::string& text) {
  ids_.fill(0);
  shown_ = text;
  const CharSet& set = SetOf(type_, style_, alternate);
  const int last = places_ - 1;
  const bool dashTime = text == "MINUS" && (type_ == 5 || type_ == 12) && style_ == 4;
  const bool emptyTimer = text.empty() && type_ == 12 && style_ == 4;
  if (dashTime || emptyTimer) {
    const int dash = type_ == 5 ? 117 : 165, colon = type_ == 5 ? 112 : 161;
    for (int p = 0; p < places_; ++p) ids_[p] = p == 3 ? colon : dash;
    return;
  }
  if (text == "MINUS" && (type_ == 2 || type_ == 9 || type_ == 16 || type_ == 3 || type_ == 10)) {
    for (int p = 0; p < places_; ++p) ids_[p] = 117;
    return;
  }
  std::string t = text;
  if (t.empty()) {
    if (IsDecimal(type_))
      t = "0.0";
    else if (IsTime(type_))
      t = "00:00";
    else if (IsHms(type_))
      t = "00:00:00";
    else
      t = "0";
  }
  if (text == "MINUS") t.clear();  // types with no dashes for it show nothing
  const bool sign = HasTrailingSign(type_, style_);
  const int end = sign ? last - 1 : last;
  const bool colonOff = colonBlink && colonPhase && style_ == 4;
  int p = end;
  for (size_t i = t.size(); i-- > 0 && p >= 0; --p) {
    const char c = t[i];
    int id = 0;
    if (c >= '0' && c <= '9') {
      id = set.zero + (c - '0');
    } else if (c == ':' && (IsTime(type_) || IsHms(type_))) {
      id = set.colon;
      if (colonOff) id = type_ == 12 ? 146 : 0;
    } else if (c == '.') {
      id = set.point;
    } else if (c == '-') {
      // The sets have no minus sign: it shows as the set's dash.
      id = set.dash;
    }
    ids_[p] = id;
  }
  // Fixed places override the text.
  if (IsDecimal(type_) && places_ > 3) ids_[3] = set.point;
  if (type_ == 0 || (type_ == 14 && style_ == 7)) ids_[last] = fahrenheit ? set.fahrenheit : set.celsius;
  if (type_ == 7 && style_ == 7) ids_[last] = 0;
  if ((type_ == 4 && style_ == 3) || (type_ == 18 && style_ == 8)) ids_[last] = set.unit;
  if (IsHms(type_)) ids_[2] = ids_[5] = set.colon;
}

void UmField::SetEditMode(bool on) {
  edit_ = on;
  fresh_ = on;
  if (valueText_.empty()) valueText_ = "0";
  editText_ = valueText_;
  SetText(on, on ? editText_ : valueText_);
}

void UmField::SetStyle(uint16_t style) {
  if (type_ == 12 && style == 5) places_ = 3;
  if (type_ == 12 && style == 4) places_ = 6;
  style_ = style;
}

void UmField::SetSavedText(const std::string& text) {
  editText_ = text.size() > kUmTextMax ? text.substr(text.size() - kUmTextMax) : text;
}

int UmField::BoxWidth() const {
  if (places_ >= 3) return 3;
  return places_;
}

void UmField::StepUp() {
  const int cap = BoxWidth() == 1 ? 9 : BoxWidth() == 2 ? 99 : 999;
  int v = UmTextToInt(valueText_) + 1;
  if (v > cap) v = cap;
  valueText_ = Printf("%d", v);
  editText_ = valueText_;
  SetText(active_, editText_);
}

void UmField::StepDown() {
  int v = UmTextToInt(valueText_) - 1;
  if (v < 0) v = 0;
  valueText_ = Printf("%d", v);
  editText_ = valueText_;
  SetText(active_, editText_);
}

void UmField::DropLastEditChar() {
  if (places_ == 1 || editText_.size() <= 1) {
    editText_ = "0";
  } else {
    editText_.pop_back();
  }
  SetText(active_, editText_);
}

int UmField::BackgroundId() const {
  switch (style_) {
    case 1: return (type_ == 7 || type_ == 14) ? 213 : 0;
    case 2: return (type_ == 11 || type_ == 17) ? 213 : 0;
    case 4:
    case 5: return type_ == 12 ? (running ? 215 : 214) : 0;
    case 6: return 216;
    case 11:
    case 12:
    case 13: {
      const bool entry = (type_ >= 1 && type_ <= 3) || (type_ >= 8 && type_ <= 10) || type_ == 15 || type_ == 16;
      if (!entry) return 0;
      const int base = style_ == 11 ? 225 : style_ == 12 ? 227 : 229;
      return active_ ? base + 1 : base;
    }
    default: return 0;
  }
}

uint32_t UmField::FillColor() const {
  if (style_ == 7 || style_ == 8) return 0x044759;
  if (style_ == 9 || style_ == 10) return 0xDBDBDB;
  return 0xF5F5F5;
}

UmClick UmField::ClickAction() const {
  switch (style_) {
    case 1: return UmClick::kKeyPadMode0;
    case 2: return UmClick::kKeyPadMode1;
    case 4:
    case 5: return UmClick::kKeyPadMode2;
    case 6: return UmClick::kKeyPadForValue;
    case 11:
    case 12:
    case 13: return UmClick::kValueBox;
    default: return UmClick::kNone;
  }
}

}  // namespace core
