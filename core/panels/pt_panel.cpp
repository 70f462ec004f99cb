#include "panels/pt_panel.h"

#include <cstdio>
#include <cstdlib>

#include "bytes/bytes.h"

namespace core {
namespace {

enum class TagClass : uint8_t { kMain, kSetValue, kOneDecimal, kTime, kDigit01, kDigit05, kInteger };

TagClass ClassOf(uint16_t tag) {
  switch (tag) {
    case 0: return TagClass::kMain;
    case 1:
    case 2: return TagClass::kSetValue;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 14:
    case 19:
    case 20:
    case 21:
    case 22:
    case 29: return TagClass::kOneDecimal;
    case 11:
    case 12:
    case 13:
    case 23:
    case 24:
    case 26:
    case 27:
    case 30: return TagClass::kTime;
    case 17:
    case 25: return TagClass::kDigit01;
    case 15:
    case 39:
    case 40: return TagClass::kDigit05;
    default: return TagClass::kInteger;
  }
}

bool In(uint16_t v, std::initializer_list<uint16_t> set) {
  for (uint16_t s : set)
    if (s == v) return true;
  return false;
}

bool OneDecimalKind(uint16_t k) { return In(k, {0, 7, 13}); }
bool IntegerKind(uint16_t k) { return In(k, {1, 2, 8, 14}); }
bool OnePlaceKind(uint16_t k) { return In(k, {2, 8, 14}); }
bool TwoPlaceKind(uint16_t k) { return In(k, {3, 9, 15}); }
bool HourMinuteKind(uint16_t k) { return In(k, {4, 10, 16}); }
bool HmsKind(uint16_t k) { return In(k, {5, 11, 17}); }
bool PercentKind(uint16_t k) { return In(k, {6, 12, 18}); }

std::string Format(const char* fmt, long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// Tenths as "%.1f" would print them, without going through binary floating
// point, so "0.0" never becomes "-0.0".
std::string FormatTenths(int64_t t) {
  const bool neg = t < 0;
  const uint64_t a = neg ? 0 - static_cast<uint64_t>(t) : static_cast<uint64_t>(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%llu.%llu", neg ? "-" : "", static_cast<unsigned long long>(a / 10),
                static_cast<unsigned long long>(a % 10));
  return buf;
}

// The leading number of a text (blanks, sign, digits), clamped to i32; 0
// when there is none.
int32_t ParseInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (v < 10000000000LL) v = v * 10 + (s[i] - '0');
  }
  return TruncToI32(static_cast<double>(neg ? -v : v));
}

// A one-decimal text as whole tenths, exactly: "25.3" is 253, never 252.
int32_t ParseTenths(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (v < 10000000000LL) v = v * 10 + (s[i] - '0');
  }
  v *= 10;
  if (i < s.size() && s[i] == '.' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') v += s[i + 1] - '0';
  return TruncToI32(static_cast<double>(neg ? -v : v));
}

int GroupOf(uint16_t kind, bool alt) {
  if (alt && (kind == 7 || kind == 9)) return 3;
  if (kind <= 6) return 0;
  if (kind <= 12) return 1;
  return 2;
}

int CaptionOf(const PtPanelLook& l) {
  const uint16_t k = l.kind;
  const int e = l.editingLook ? 1 : 0;
  if (In(k, {7, 13})) {
    if (l.tag == 1 || l.tag == 2) return 179 + e;
    if (l.tag >= 5 && l.tag <= 10) return 181 + 2 * l.tag + e;
    switch (l.tag) {
      case 14: return 203 + e;
      case 19: return 228 + e;
      case 20: return 292 + e;
      case 21: return 230 + e;
      case 22: return 294 + e;
      case 29: return 250 + e;
    }
  } else if (TwoPlaceKind(k)) {
    switch (l.tag) {
      case 3: return 215 + e;
      case 18: return 246 + e;
      case 28: return 248 + e;
      case 33: return 244 + e;
      case 34: return 240 + e;
      case 35: return 236 + e;
      case 36: return 242 + e;
      case 37: return 238 + e;
      case 38: return 234 + e;
    }
  } else if (HourMinuteKind(k)) {
    switch (l.tag) {
      case 11: return l.editable ? 188 + e : 190;
      case 12: return l.editable ? 185 + e : 187;
      case 13: return 205 + e;
      case 23: return 232 + e;
      case 24: return 296 + e;
      case 26: return 224 + e;
      case 27: return 222 + e;
      case 30: return 252 + e;
    }
  } else if (OnePlaceKind(k)) {
    switch (l.tag) {
      case 15: return 209 + e;
      case 17: return 207 + e;
      case 25: return 226 + e;
      case 31: return 290 + e;
      case 32: return 288 + e;
      case 39: return 280 + e;
      case 40: return 282 + e;
    }
  }
  return 0;
}

int CharBitmap(char c, int base) {
  if (c >= '0' && c <= '9') return base + (c - '0');
  if (c == '-') return base + 15;
  if (c == ':') return base + 12;
  if (c == '.') return base + 13;
  return 0;
}

std::string ZeroForm(uint16_t kind) {
  if (OneDecimalKind(kind)) return "0.0";
  if (HourMinuteKind(kind)) return "00:00";
  if (HmsKind(kind)) return "00:00:00";
  return "0";
}

// The number of digits the larger bound needs (at least one).
int DigitsFor(int32_t minimum, int32_t maximum) {
  int64_t a = minimum < 0 ? -static_cast<int64_t>(minimum) : minimum;
  const int64_t b = maximum < 0 ? -static_cast<int64_t>(maximum) : maximum;
  if (b > a) a = b;
  int n = 1;
  for (; a >= 10; a /= 10) ++n;
  return n;
}

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int PtPanelLastPlace(uint16_t kind) {
  if (In(kind, {0, 5, 11, 17})) return 7;
  if (In(kind, {1, 7, 13})) return 6;
  if (OnePlaceKind(kind)) return 0;
  if (TwoPlaceKind(kind)) return 1;
  if (HourMinuteKind(kind)) return 4;
  if (PercentKind(kind)) return 3;
  return 0;
}

std::string PtPanelValueText(uint16_t kind, double value) {
  if (kind == 0) {
    // Through single precision, as the controller's own display rounds.
    const int32_t t = TruncToI32(static_cast<double>(NarrowToF32(value * 10.0)));
    return FormatTenths(t);
  }
  if (In(kind, {7, 13})) {
    char buf[48];
    double v = value != value ? 0.0 : value;
    if (v > 2147483647.0) v = 2147483647.0;
    if (v < -2147483648.0) v = -2147483648.0;
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return std::string(buf) == "-0.0" ? "0.0" : buf;
  }
  if (HourMinuteKind(kind) || HmsKind(kind)) {
    const int64_t s = TruncToI64(value);
    std::string t = Format("%02lld", s / 3600) + ":" + Format("%02lld", (s % 3600) / 60);
    if (HmsKind(kind)) t += ":" + Format("%02lld", s % 60);
    return t;
  }
  return Format("%lld", TruncToI32(value));
}

PtPanelPicture PtPanelDraw(const PtPanelLook& look, const std::string& rawText) {
  PtPanelPicture p;
  const uint16_t k = look.kind;
  if (k > 18) return p;
  p.lastPlace = PtPanelLastPlace(k);
  p.caption = CaptionOf(look);
  const int base = kPtDigitSetBase[GroupOf(k, look.altDigits)];
  const bool blank = rawText == "BLANK";
  const std::string text = rawText.empty() || blank ? ZeroForm(k) : rawText;

  if (TwoPlaceKind(k)) {
    if (look.tag == 38) {
      const int32_t v = rawText.empty() ? 0 : ParseInt(text);
      if (v >= 0 && v <= 11 && !blank) p.places[0] = 256 + v;
      return p;
    }
    if (rawText.empty()) {
      p.places[1] = base;
    } else {
      const std::string t = text.size() > 2 ? text.substr(text.size() - 2) : text;
      for (size_t i = 0; i < t.size(); ++i) p.places[i] = blank ? base + 10 : CharBitmap(t[i], base);
    }
    return p;
  }
  if (OnePlaceKind(k)) {
    const char c = text.back();
    int top = 9;  // highest digit the tag's class shows
    if (look.tag != 0)
      top = In(look.tag, {15, 39, 40}) ? 5 : In(look.tag, {31, 32}) ? 4 : In(look.tag, {17, 25}) ? 1 : 0;
    if (blank) {
      p.places[0] = base + 10;
    } else if (c >= '0' && c - '0' <= top) {
      if (look.tag == 17)
        p.places[0] = 213 + (c - '0');
      else if (look.tag == 25)
        p.places[0] = 254 + (c - '0');
      else
        p.places[0] = base + (c - '0');
    }
    return p;
  }

  // Right-filled kinds: a fixed symbol place on the right for some.
  int right = p.lastPlace;
  if (OneDecimalKind(k) || k == 1) p.places[right--] = look.fahrenheit ? base + 14 : base + 11;
  if (PercentKind(k)) p.places[right--] = base + 16;
  const int pointPlace = OneDecimalKind(k) ? right - 1 : -1;
  int place = right;
  for (size_t i = text.size(); i-- > 0 && place >= 0; --place) {
    const char c = text[i];
    if (place == pointPlace) {
      p.places[place] = (k == 0 && c != '.') ? base + 10 : base + 13;
    } else {
      p.places[place] = CharBitmap(c, base);
    }
  }
  if (In(k, {7, 13}) && pointPlace >= 0) p.places[pointPlace] = base + 13;

  if (blank) {
    for (int i = 0; i <= right; ++i) {
      const size_t fromRight = static_cast<size_t>(right - i);
      const bool colon = fromRight < text.size() && text[text.size() - 1 - fromRight] == ':';
      const bool symbol = i == pointPlace || colon;
      if (symbol) continue;
      if (k == 0 || k == 1) {
        p.places[i] = base;
      } else if (In(k, {7, 13})) {
        const bool decimal = i == right;
        if (decimal == look.secondField) p.places[i] = base + 10;
      } else if (HourMinuteKind(k)) {
        const bool minutes = i >= 3;
        if (minutes == look.secondField) p.places[i] = base + 10;
      } else {
        p.places[i] = base + 10;
      }
    }
  }
  return p;
}

// ---- Editor -----------------------------------------------------------------

PtPanelEditor::PtPanelEditor(uint32_t controlId, uint16_t kind, uint16_t tag)
    : m_id(controlId), m_kind(kind), m_tag(tag), m_lastPlace(PtPanelLastPlace(kind)) {}

void PtPanelEditor::SetBounds(bool on, int32_t minimum, int32_t maximum) {
  m_bounds = on;
  m_min = minimum;
  m_max = maximum;
}

PtPanelEditor::Effects PtPanelEditor::TakeEffects() {
  Effects out = std::move(m_fx);
  m_fx = Effects();
  return out;
}

void PtPanelEditor::Post(PtPanelMessage::Type type, uint32_t wParam, int32_t lParam) {
  m_fx.messages.push_back(PtPanelMessage{type, wParam, lParam});
}

std::string PtPanelEditor::DefaultEntry() const {
  switch (ClassOf(m_tag)) {
    case TagClass::kMain:
      if (OneDecimalKind(m_kind)) return "0.0";
      if (IntegerKind(m_kind)) return "0";
      if (TwoPlaceKind(m_kind)) return "00";
      if (HourMinuteKind(m_kind) || HmsKind(m_kind)) return "00:00";
      return "";
    case TagClass::kSetValue: return m_tag == 1 ? "0.0" : "0";
    case TagClass::kOneDecimal: return "0.0";
    case TagClass::kTime: return "00:00";
    case TagClass::kDigit01:
    case TagClass::kDigit05: return "0";
    case TagClass::kInteger: return In(m_tag, {3, 18, 28, 33, 34, 35, 36, 37}) ? "1" : "0";
  }
  return "";
}

void PtPanelEditor::SetValue(double value) {
  m_value = value;
  if (m_editing) {
    m_pending = value;
    return;
  }
  m_display = PtPanelValueText(m_kind, value);
  ShowText(m_display, false);
}

void PtPanelEditor::ShowText(const std::string& text, bool editingLook) {
  std::string t = text;
  if (TwoPlaceKind(m_kind) && m_bounds && !t.empty() && t != "BLANK") {
    const int32_t v = ParseInt(t);
    if (v < m_min || v > m_max) {
      t = Format("%lld", v < m_min ? m_min : m_max);
      m_entry = t;
    }
  }
  if (In(m_kind, {7, 13}) && !t.empty() && t != "BLANK") t = FormatTenths(ParseTenths(t));
  m_shown = t;
  m_shownEditing = editingLook;
  m_painted = true;
  m_fx.repaint = true;
}

PtPanelPicture PtPanelEditor::Picture(bool fahrenheit, bool altDigits) const {
  if (!m_painted) return PtPanelPicture();
  PtPanelLook look{m_kind, m_tag, m_editable, m_shownEditing, m_secondField, fahrenheit, altDigits};
  if (m_shown == "BLANK") {
    // The blank phase hides the field being edited; the rest of the entry stays.
    PtPanelPicture entry = PtPanelDraw(look, m_entry);
    const PtPanelPicture blank = PtPanelDraw(look, "BLANK");
    const int base = kPtDigitSetBase[GroupOf(m_kind, altDigits)];
    for (int i = 0; i < kPtMaxPlaces; ++i) {
      if (blank.places[i] == base + 10 || ((m_kind == 0 || m_kind == 1) && blank.places[i] == base))
        entry.places[i] = blank.places[i];
    }
    return entry;
  }
  return PtPanelDraw(look, m_shown);
}

void PtPanelEditor::Redraw(bool editingLook) {
  ShowText(m_entry, editingLook);
  m_blinkShown = true;
}

void PtPanelEditor::SetEditMode(bool start) {
  if (start) {
    if (m_editing || !m_editable) return;
    m_editing = true;
    m_firstKey = true;
    Post(PtPanelMessage::Type::kEdit, m_id, kPtEditStarted);
    m_entry = m_display.empty() ? DefaultEntry() : m_display;
    Redraw(true);
    m_fx.armBlink = true;
    m_blinkCount = 0;
    m_fx.focus = true;
    return;
  }
  if (!m_editing) return;
  m_editing = false;
  m_firstKey = false;
  m_secondField = false;
  m_blinkCount = 0;
  m_fx.killBlink = true;
  m_fx.armBlink = false;
  Post(PtPanelMessage::Type::kEdit, m_tag, kPtEditEnded);
  m_entry = m_display.empty() ? DefaultEntry() : m_display;
  ShowText(m_display, false);
}

void PtPanelEditor::OnClick() {
  if (m_editable && !m_editing) SetEditMode(true);
}

void PtPanelEditor::OnBlinkTimer() {
  if (!m_editing) return;
  if (m_blinkShown) {
    m_shown = "BLANK";
    m_shownEditing = true;
    m_fx.repaint = true;
    m_blinkShown = false;
    m_fx.armBlink = true;
  } else if (m_blinkCount > 5) {
    SetEditMode(false);
  } else {
    Redraw(true);
    ++m_blinkCount;
    m_fx.armBlink = true;
  }
}

void PtPanelEditor::OnToggle(uint32_t id) {
  if (!m_editable) return;
  if (id == kPtToggleOnId) {
    m_toggleModified = true;
    m_toggleOnEnabled = false;
    m_toggleOffEnabled = true;
  } else if (id == kPtToggleOffId) {
    m_toggleModified = true;
    m_toggleOffEnabled = false;
    m_toggleOnEnabled = true;
  } else {
    return;
  }
  m_fx.focus = true;
  m_fx.repaint = true;
}

void PtPanelEditor::ShowToggle(bool on) {
  m_toggleOnEnabled = !on;
  m_toggleOffEnabled = on;
  m_fx.repaint = true;
}

// The entry as tenths (or a whole number) held within the bounds; an entry
// outside them becomes the bound it passed, so the box posts only what its
// limits allow.
int32_t PtPanelEditor::BoundedTenths() {
  const int32_t t = ParseTenths(m_entry);
  if (!m_bounds) return t;
  const int64_t c = Clamp64(t, static_cast<int64_t>(m_min) * 10, static_cast<int64_t>(m_max) * 10);
  if (c != t) m_entry = FormatTenths(c);
  return TruncToI32(static_cast<double>(c));
}

int32_t PtPanelEditor::BoundedInt() {
  const int32_t v = ParseInt(m_entry);
  if (!m_bounds) return v;
  const int32_t c = static_cast<int32_t>(Clamp64(v, m_min, m_max));
  if (c != v) m_entry = Format("%lld", c);
  return c;
}

void PtPanelEditor::Enter() {
  const TagClass cls = ClassOf(m_tag);
  int32_t value = 0;
  switch (cls) {
    case TagClass::kMain:
      if (OneDecimalKind(m_kind)) {
        value = BoundedTenths();
      } else if (IntegerKind(m_kind)) {
        value = BoundedInt();
      } else {
        return;  // nothing to post; editing goes on
      }
      break;
    case TagClass::kSetValue:
    case TagClass::kOneDecimal: value = BoundedTenths(); break;
    case TagClass::kTime: {
      const size_t colon = m_entry.find(':');
      const int64_t h = ParseInt(m_entry.substr(0, colon));
      const int64_t m = colon == std::string::npos ? 0 : ParseInt(m_entry.substr(colon + 1));
      value = TruncToI32(static_cast<double>(h * 60 + m));
      break;
    }
    default: value = BoundedInt(); break;
  }
  Post(PtPanelMessage::Type::kValue, m_id, value);
  SetEditMode(false);
}

void PtPanelEditor::StepUp(int dir) {
  const TagClass cls = ClassOf(m_tag);
  const bool oneDec = (cls == TagClass::kMain && OneDecimalKind(m_kind)) || m_tag == 1 || cls == TagClass::kOneDecimal;
  const bool integer = (cls == TagClass::kMain && IntegerKind(m_kind)) ||
                       In(m_tag, {2, 3, 15, 18, 28, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40});
  if (oneDec) {
    int64_t t = ParseTenths(m_entry);
    if (m_secondField) {
      const int64_t sign = (t < 0 || (!m_entry.empty() && m_entry[0] == '-')) ? -1 : 1;
      const int64_t a = t < 0 ? -t : t;
      const int64_t d = (a % 10 + dir + 10) % 10;
      t = sign * ((a / 10) * 10 + d);
    } else {
      t += dir * 10;
    }
    // The decimal place counts too: 250.0 Up in the second field stays 250.0.
    if (m_bounds) t = Clamp64(t, static_cast<int64_t>(m_min) * 10, static_cast<int64_t>(m_max) * 10);
    m_entry = FormatTenths(t);
  } else if (integer) {
    if (!m_bounds) return;
    const int32_t v = ParseInt(m_entry);
    const int32_t n = dir > 0 ? (v < m_max ? v + 1 : m_max) : (v > m_min ? v - 1 : m_min);
    m_entry = Format("%lld", n);
  } else if (cls == TagClass::kTime) {
    size_t colon = m_entry.find(':');
    if (colon == std::string::npos) {
      m_entry = "00:00";
      colon = 2;
    }
    std::string hours = m_entry.substr(0, colon), minutes = m_entry.substr(colon + 1);
    std::string& field = m_secondField ? minutes : hours;
    int64_t v = static_cast<int64_t>(ParseInt(field)) + dir;
    v = v < 0 ? 0 : v > 99 ? 99 : v;
    field = Format("%02lld", v);
    m_entry = hours + ":" + minutes;
  } else if (m_tag == 17 || m_tag == 25) {
    m_entry = dir > 0 ? "1" : "0";
  }
}

void PtPanelEditor::InsertDigit(int d) {
  const char dc = static_cast<char>('0' + d);
  const size_t point = m_entry.find('.');
  if (m_secondField && point != std::string::npos) {
    // A decimal that would pass a bound (250.5 over 250, -50.5 under -50)
    // leaves the entry as it is.
    std::string t = m_entry;
    if (!t.empty()) t.back() = dc;
    const int64_t tenths = ParseTenths(t);
    if (m_bounds && (tenths > static_cast<int64_t>(m_max) * 10 || tenths < static_cast<int64_t>(m_min) * 10)) return;
    m_entry = t;
    return;
  }
  if (point != std::string::npos) {
    std::string ip = m_entry.substr(0, point);
    const std::string rest = m_entry.substr(point);
    if (m_firstKey) {
      ip = std::string(1, dc);
    } else if (!ip.empty() && ip[0] == '-') {
      ip = ip.size() >= 4 ? "-" + ip.substr(ip.size() - 2) + dc : ip + dc;
      ip = Format("%lld", ParseInt(ip));
    } else if (ip.size() < 3) {
      ip = ParseInt(ip) != 0 ? ip + dc : std::string(1, dc);
    } else {
      ip = Format("%lld", ParseInt(ip.substr(ip.size() - 2) + dc));
    }
    m_entry = ip + rest;
    return;
  }
  if (!m_entry.empty() && m_entry[0] == '-') {
    std::string t = m_entry.size() > 3 ? "-" + m_entry.substr(m_entry.size() - 2) + dc : m_entry + dc;
    m_entry = Format("%lld", ParseInt(t)) + ".0";
    return;
  }
  const bool replaceKind =
      (m_tag == 0 && In(m_kind, {0, 1, 2, 7, 8, 13, 14})) || In(m_tag, {3, 18, 28, 33, 34, 36, 37, 38});
  if (replaceKind) {
    if (d != 0)
      m_entry = std::string(1, dc);
    else
      m_entry = ParseInt(m_entry) != 0 ? m_entry + "0" : "0";
    return;
  }
  if (m_tag == 35 && ParseInt(m_entry) == m_max) m_entry = "0";
  m_entry = ParseInt(m_entry) != 0 ? m_entry + dc : std::string(1, dc);
  // A box with limits keeps only the digits they need; the oldest drops out,
  // so a one-place box shows the digit it will post.
  if (m_bounds) {
    const size_t n = static_cast<size_t>(DigitsFor(m_min, m_max));
    if (m_entry.size() > n) m_entry = Format("%lld", ParseInt(m_entry.substr(m_entry.size() - n)));
  }
}

void PtPanelEditor::InsertTimeDigit(int d) {
  size_t colon = m_entry.find(':');
  if (colon == std::string::npos) {
    m_entry = "00:00";
    colon = 2;
  }
  std::string hours = m_entry.substr(0, colon), minutes = m_entry.substr(colon + 1);
  std::string& f = m_secondField ? minutes : hours;
  const char dc = static_cast<char>('0' + d);
  if (m_firstKey && d != 0) {
    f = Format("%02lld", d);
  } else if (f.size() < 2) {
    f = ParseInt(f) == 0 ? std::string(1, dc) : f + dc;
  } else {
    f = f.substr(f.size() - 1) + dc;
  }
  m_entry = hours + ":" + minutes;
}

bool PtPanelEditor::OnKey(PtKey key) {
  if (!m_editing) return key == PtKey::kEnter || key == PtKey::kEscape;
  if (key == PtKey::kOther) return false;
  if (key == PtKey::kEnter) {
    Enter();
    return true;
  }
  if (key == PtKey::kEscape) {
    SetEditMode(false);
    return true;
  }
  m_blinkCount = 0;
  const TagClass cls = ClassOf(m_tag);
  const bool main = cls == TagClass::kMain;
  bool clearFirst = true;
  switch (key) {
    case PtKey::kPoint:
    case PtKey::kRight:
      if (cls != TagClass::kDigit01 && cls != TagClass::kDigit05 && !In(m_tag, {31, 32})) m_secondField = true;
      break;
    case PtKey::kLeft: m_secondField = false; break;
    case PtKey::kMinus:
      if ((main && In(m_kind, {0, 1, 7, 13})) || cls == TagClass::kSetValue || cls == TagClass::kOneDecimal) {
        m_entry = "-";
      } else if ((main && In(m_kind, {3, 4, 5, 6, 9, 10, 11, 12})) || In(m_tag, {3, 18, 28, 33, 34, 35, 36, 37, 38}) ||
                 cls == TagClass::kTime) {
        // only the first key is spent
      } else {
        return true;
      }
      break;
    case PtKey::kUp: StepUp(1); break;
    case PtKey::kDown: StepUp(-1); break;
    case PtKey::kDelete:
      m_secondField = false;
      if ((main && OneDecimalKind(m_kind)) || m_tag == 1 || cls == TagClass::kOneDecimal) {
        m_entry = m_bounds && m_min > 0 ? FormatTenths(static_cast<int64_t>(m_min) * 10) : "0.0";
      } else if (main && IntegerKind(m_kind)) {
        m_entry = m_bounds && ParseInt(m_entry) < m_min ? Format("%lld", m_min) : "0";
      } else if (In(m_tag, {2, 15, 17, 25, 31, 32, 35, 39, 40})) {
        m_entry = "0";
      } else if (cls == TagClass::kTime) {
        m_entry = m_display = "00:00";
      }
      break;
    default: {
      const int d = static_cast<int>(key);
      // A one-place box takes only the digits of its range (1..4 takes no 0 or 7).
      if (OnePlaceKind(m_kind) && m_bounds && (d < m_min || d > m_max)) return true;
      if (cls == TagClass::kDigit01 || cls == TagClass::kDigit05) {
        if (d > (cls == TagClass::kDigit01 ? 1 : 5)) return true;
        m_entry = std::string(1, static_cast<char>('0' + d));
        clearFirst = false;
      } else if (main && IntegerKind(m_kind)) {
        m_entry = std::string(1, static_cast<char>('0' + d));
      } else if ((main && OneDecimalKind(m_kind)) || cls == TagClass::kSetValue || cls == TagClass::kOneDecimal ||
                 cls == TagClass::kInteger) {
        InsertDigit(d);
      } else if (cls == TagClass::kTime) {
        InsertTimeDigit(d);
      } else {
        return true;
      }
      break;
    }
  }
  Redraw(true);
  if (clearFirst) m_firstKey = false;
  return true;
}

}  // namespace core
