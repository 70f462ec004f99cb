#include "panels/tbx_panel.h"

#include <cmath>
#include <cstdio>

namespace core {
namespace tbx {

namespace {

constexpr int kMaxHours = 999;
constexpr int kMaxMinutes = 59;
constexpr int kMaxKeypadMinutes = 99;
constexpr uint16_t kBlinkLimit = 8;
const char kBlank[] = "BLANK";
const char kFirstTime[] = "000:01";

std::string Format(const char* format, long a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, a);
  return buf;
}

std::string FormatTime(int hours, int minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03d:%02d", hours, minutes);
  return buf;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Hours before the colon, minutes after it, each bounded to what the entry
// can show; a text without a colon reads as the first time an entry offers.
void ParseTime(const std::string& text, int* hours, int* minutes) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    *hours = 0;
    *minutes = 1;
    return;
  }
  long h = 0, m = 0;
  for (size_t i = 0; i < colon; ++i)
    if (IsDigit(text[i]) && h <= kMaxHours) h = h * 10 + (text[i] - '0');
  for (size_t i = colon + 1; i < text.size(); ++i)
    if (IsDigit(text[i]) && m <= kMaxKeypadMinutes) m = m * 10 + (text[i] - '0');
  *hours = static_cast<int>(h > kMaxHours ? kMaxHours : h);
  *minutes = static_cast<int>(m > kMaxKeypadMinutes ? kMaxKeypadMinutes : m);
}

long TruncToLong(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 2147483647.0) return 2147483647L;
  if (v < -2147483648.0) return -2147483647L - 1;
  return static_cast<long>(std::trunc(v));
}

}  // namespace

long ParseWhole(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  return static_cast<long>(v);
}

PanelModel::PanelModel(int id, uint16_t kind, uint16_t layout) : m_nId(id), m_nKind(kind), m_nLayout(layout) {
  switch (kind) {
    case kLarge:
    case kSmall4: m_nLastPosition = 3; break;
    case kSmall3: m_nLastPosition = 2; break;
    default: m_nLastPosition = 5; break;
  }
}

long PanelModel::Number() const { return ParseWhole(m_strValue); }

void PanelModel::Notify(PanelNotice::Channel channel, long long wParam, long lParam) {
  m_notices.push_back(PanelNotice{channel, wParam, lParam});
}

std::vector<PanelNotice> PanelModel::TakeNotices() {
  std::vector<PanelNotice> out;
  out.swap(m_notices);
  return out;
}

PanelModel::TimerOp PanelModel::TakeTimerOp() {
  const TimerOp op = m_timerOp;
  m_timerOp = TimerOp::kNone;
  return op;
}

bool PanelModel::TakeFocusRequest() {
  const bool f = m_bFocus;
  m_bFocus = false;
  return f;
}

bool PanelModel::TakeRedraw() {
  const bool r = m_bRedraw;
  m_bRedraw = false;
  return r;
}

void PanelModel::SetLimits(int32_t lower, int32_t upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_bLimits = true;
}

void PanelModel::SetValue(double value) {
  m_value = value;
  if (m_bEditing) return;
  switch (m_nKind) {
    case kOneDecimal: {
      char buf[32];
      const double shown = std::isfinite(value) && std::fabs(value) < 1e9 ? value : 0;
      std::snprintf(buf, sizeof buf, "%.01f", shown);
      m_strValue = buf;
      break;
    }
    case kTime: {
      long s = TruncToLong(value);
      if (s < 0) s = 0;  // a time is never negative; "-" has no time picture
      if (m_nLayout == kSecondsOnly)
        m_strValue = Format(":%02ld", s);
      else
        m_strValue = FormatTime(static_cast<int>(s / 3600), static_cast<int>((s % 3600) / 60));
      break;
    }
    default: m_strValue = Format("%ld", TruncToLong(value)); break;
  }
  SetDisplayText(m_strValue);
}

void PanelModel::SetTimeFormat(uint16_t layout) {
  // Every layout of the timer keeps its six places: the seconds alone
  // stand right of the colon, the places before it unlit.
  m_nLayout = layout;
}

void PanelModel::ResetTime() {
  if (m_strShown.empty()) return;
  if (m_nLayout == kTimerOff)
    SetDisplayText("000:00");
  else
    SetDisplayText(std::string(m_strShown));
}

uint16_t PanelModel::UnusedPlace() const {
  // A timer's place shows unlit (a dash while the timer is off), as its
  // leading zeros do; a number's unused places stay empty.
  if (m_nKind != kTime) return kNoPicture;
  return m_nLayout == kTimerOff ? kDash : kSmallBlank;
}

uint16_t PanelModel::SmallOrLargeZero() const { return m_nKind == kLarge ? kLargeZero : kSmallZero; }

void PanelModel::DrawBlank() {
  switch (m_nKind) {
    case kOneDecimal:
      for (int p = 0; p <= m_nLastPosition; ++p) m_pictures[p] = p == 4 ? kPoint : kSmallBlank;
      break;
    case kTime:
      if (m_nField == 0) {
        for (int p = 0; p <= 2; ++p) m_pictures[p] = kSmallBlank;
      } else {
        m_pictures[4] = m_pictures[5] = kSmallBlank;
      }
      break;
    default: {
      const uint16_t blank = m_nKind == kLarge ? kLargeBlank : kSmallBlank;
      for (int p = 0; p <= m_nLastPosition; ++p) m_pictures[p] = blank;
      break;
    }
  }
}

void PanelModel::DrawEmpty() {
  switch (m_nKind) {
    case kOneDecimal:
      m_pictures[5] = kSmallZero;
      m_pictures[4] = kPoint;
      m_pictures[3] = kSmallZero;
      break;
    case kTime:
      for (int p = 0; p <= m_nLastPosition; ++p) m_pictures[p] = p == 3 ? kColon : kDash;
      break;
    default: m_pictures[m_nLastPosition] = SmallOrLargeZero(); break;
  }
}

uint16_t PanelModel::PictureOf(char c, int position, const std::string& text) const {
  switch (m_nKind) {
    case kOneDecimal:
      if (position == 4) return kPoint;
      if (c == '-') return kDash;
      return IsDigit(c) ? static_cast<uint16_t>(c + 64) : kNoPicture;
    case kTime:
      if (c == ':') return m_bColon && (m_nLayout == kPlain || m_nLayout == kNumberEntry) ? kColonAlternate : kColon;
      if (!IsDigit(c)) return kNoPicture;
      if (m_nLayout != kTimerOff && c == '0' && (position == 0 || (position == 1 && text[0] == '0')))
        return kSmallBlank;
      // The timer-off layout has no digit pictures of its own: every place is a dash.
      return m_nLayout == kTimerOff ? kDash : static_cast<uint16_t>(kSmallZero + (c - '0'));
    default:
      // A negative whole number shows its sign as the dash.
      if (c == '-') return kDash;
      return IsDigit(c) ? static_cast<uint16_t>(SmallOrLargeZero() + (c - '0')) : kNoPicture;
  }
}

void PanelModel::SetDisplayText(const std::string& given) {
  std::string text = given;
  const bool whole = m_nKind == kLarge || m_nKind == kSmall3 || m_nKind == kSmall4;
  if (whole && text != kBlank && (!text.empty() || m_bLimits)) text = Format("%ld", ParseWhole(text));
  if (text == kBlank) {
    DrawBlank();
  } else if (text.empty()) {
    DrawEmpty();
  } else {
    m_strShown = text;
    const int length = static_cast<int>(text.size());
    for (int p = 0; p <= m_nLastPosition; ++p) {
      const int index = p + length - 1 - m_nLastPosition;
      m_pictures[p] = index < 0 ? UnusedPlace() : PictureOf(text[index], p, text);
    }
  }
  m_bRedraw = true;
}

void PanelModel::SetEditMode(bool on) {
  if (on) {
    m_bEditing = true;
    m_bFirstKey = true;
    if (m_nLayout == kNumberEntry || m_nLayout == kTimeEntry) {
      Notify(PanelNotice::Channel::kEdit, m_nId, kEditBegins);
      m_bAnnounced = true;
      if (m_nLayout == kNumberEntry) {
        m_strEdit = m_strValue.empty() ? "0" : m_strValue;
      } else {
        int h, m;
        ParseTime(m_strValue.empty() ? kFirstTime : m_strValue, &h, &m);
        m_strEdit = FormatTime(h, m);
      }
    }
    ShowEdit();
    m_timerOp = TimerOp::kStart;
    m_nBlinkCount = 0;
    m_bFocus = true;
    return;
  }
  if (!m_bEditing) return;  // nothing to end: no end notice either
  m_bEditing = false;
  m_bFirstKey = false;
  m_nField = 0;
  m_nBlinkCount = 0;
  m_bBlanked = false;
  m_timerOp = TimerOp::kKill;
  // An end is told only for an edit whose beginning was told.
  if (m_bAnnounced && m_nLayout == kNumberEntry) Notify(PanelNotice::Channel::kEdit, m_nId, kEditEnds);
  if (m_bAnnounced && m_nLayout == kTimeEntry)
    Notify(PanelNotice::Channel::kEdit, m_bEntered ? m_nId : m_nId + kCancelledOffset, kEditEnds);
  m_bAnnounced = false;
  if (m_nLayout == kNumberEntry || m_nLayout == kTimeEntry) {
    if (m_strValue.empty()) m_strValue = m_nLayout == kNumberEntry ? "0" : kFirstTime;
    m_strEdit = m_strValue;
    SetDisplayText(m_strValue);
  }
  m_bRedraw = true;
  m_bEntered = false;
}

void PanelModel::OnClick() {
  if (m_bClickable) SetEditMode(true);
}

void PanelModel::OnBlinkTick() {
  if (!m_bEditing) return;
  if (m_bBlanked) {
    SetDisplayText(kBlank);
    m_bBlanked = false;
    return;
  }
  if (m_nBlinkCount > kBlinkLimit) {
    m_bBlanked = false;
    m_nBlinkCount = 0;
    m_bEntered = false;
    SetEditMode(false);
    return;
  }
  ShowEdit();
  ++m_nBlinkCount;
  m_bBlanked = true;
}

bool PanelModel::OnKey(const PanelKeyPress& press) {
  if (!m_bEditing) return press.key == PanelKey::kEnter || press.key == PanelKey::kEscape;
  if (m_nLayout == kNumberEntry) return NumberKey(press);
  if (m_nLayout == kTimeEntry) return TimeKey(press);
  if (press.key == PanelKey::kEnter || press.key == PanelKey::kEscape) {
    m_bEntered = press.key == PanelKey::kEnter;
    SetEditMode(false);
    return true;
  }
  return false;
}

void PanelModel::EndEntry(bool entered, long value) {
  // The value goes out before the end of the same Enter.
  m_bEntered = entered;
  if (entered) Notify(PanelNotice::Channel::kValue, m_nId, value);
  SetEditMode(false);
}

bool PanelModel::NumberKey(const PanelKeyPress& press) {
  bool clearFirst = true;
  switch (press.key) {
    case PanelKey::kDigit:
      if (m_bFirstKey) {
        m_strEdit = press.digit == 0 ? std::string() : std::string(1, static_cast<char>('0' + press.digit));
      } else if (m_strEdit.size() > m_nLastPosition) {
        m_strEdit = std::string(1, static_cast<char>('0' + press.digit));
      } else if (ParseWhole(m_strEdit) == 0 && press.digit == 0) {
        m_strEdit.clear();
      } else {
        m_strEdit += static_cast<char>('0' + press.digit);
      }
      Notify(PanelNotice::Channel::kValue, m_nId, ParseWhole(m_strEdit));
      break;
    case PanelKey::kBackspace:
      if (!m_strEdit.empty()) m_strEdit.pop_back();
      m_strEdit.insert(0, "0");
      Notify(PanelNotice::Channel::kValue, m_nId, ParseWhole(m_strEdit));
      break;
    case PanelKey::kDelete: m_strEdit = "0"; break;
    case PanelKey::kUp:
    case PanelKey::kDown: {
      clearFirst = false;
      if (!m_bLimits) break;
      const long v = ParseWhole(m_strEdit);
      long next;
      if (press.key == PanelKey::kUp)
        next = v >= m_nUpper ? m_nUpper : v + 1;
      else
        next = v <= m_nLower ? m_nLower : v - 1;
      m_strEdit = Format("%ld", next);
      break;
    }
    case PanelKey::kLeft:
    case PanelKey::kRight: clearFirst = false; break;
    case PanelKey::kDecimal: return true;  // not a whole number's key; the blink count runs on
    case PanelKey::kMinus: m_nBlinkCount = 0; return true;
    case PanelKey::kEnter: EndEntry(true, ParseWhole(m_strEdit)); return true;
    case PanelKey::kEscape: EndEntry(false, 0); return true;
    default: return false;
  }
  m_nBlinkCount = 0;
  ShowEdit();
  if (clearFirst) m_bFirstKey = false;
  return true;
}

bool PanelModel::TimeKey(const PanelKeyPress& press) {
  int h, m;
  ParseTime(m_strEdit, &h, &m);
  bool clearFirst = true;
  switch (press.key) {
    case PanelKey::kDigit: {
      const int cap = press.keypad ? kMaxKeypadMinutes : kMaxMinutes;
      if (m_bFirstKey) {
        if (m_nField == 0)
          h = press.digit;
        else
          m = press.digit;
      } else if (m_nField == 0) {
        h = (h % 100) * 10 + press.digit;
        if (h > kMaxHours) h = kMaxHours;
      } else {
        m = (m % 10) * 10 + press.digit;
        if (m > cap) m = cap;
      }
      if (h == 0 && m == 0) m = 1;
      break;
    }
    case PanelKey::kBackspace:
      if (m_nField == 0)
        h /= 10;
      else
        m = (m / 10 > kMaxMinutes) ? kMaxMinutes : m / 10;
      break;
    case PanelKey::kDelete:
      h = 0;
      m = 1;
      m_strValue = kFirstTime;
      m_nField = 0;
      break;
    case PanelKey::kUp:
      clearFirst = false;
      if (m_nField == 0)
        h = h + 1 > kMaxHours ? kMaxHours : h + 1;
      else
        m = m + 1 > kMaxMinutes ? kMaxMinutes : m + 1;
      break;
    case PanelKey::kDown:
      clearFirst = false;
      if (m_nField == 0)
        h = h > 0 ? h - 1 : 0;
      else
        m = m > 0 ? m - 1 : 0;
      break;
    case PanelKey::kLeft:
      clearFirst = false;
      m_nField = 0;
      break;
    case PanelKey::kRight:
      clearFirst = false;
      m_nField = 1;
      break;
    case PanelKey::kDecimal: m_nField = 1; break;
    case PanelKey::kMinus: m_nBlinkCount = 0; return true;
    case PanelKey::kEnter: EndEntry(true, h * 60L + m); return true;
    case PanelKey::kEscape: EndEntry(false, 0); return true;
    default: return false;
  }
  m_strEdit = FormatTime(h, m);
  m_nBlinkCount = 0;
  ShowEdit();
  if (clearFirst) m_bFirstKey = false;
  return true;
}

}  // namespace tbx
}  // namespace core
