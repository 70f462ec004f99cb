// The TBX digit panel without its window: what each character position
// shows, the set-value and timer entries key by key, the blink and its
// time-out, and the notices the panel sends its page. The window copies the
// pictures named here and carries out the effects it takes from the model
// (notices to post, the blink timer, focus, redraw).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace tbx {

// An edit began / ended: the lParam of the panel's edit notice. They travel
// on a message of their own, so that no typed value or time can be taken
// for them.
constexpr long kEditBegins = 3661;
constexpr long kEditEnds = 3760;
// Added to the panel id when a time entry ended without Enter.
constexpr int kCancelledOffset = 10000;

struct PanelNotice {
  enum class Channel { kValue, kEdit };
  Channel channel = Channel::kValue;
  long long wParam = 0;
  long lParam = 0;

  bool operator==(const PanelNotice& o) const {
    return channel == o.channel && wParam == o.wParam && lParam == o.lParam;
  }
};

enum class PanelKey {
  kDigit,
  kBackspace,
  kDelete,
  kUp,
  kDown,
  kLeft,
  kRight,
  kDecimal,
  kMinus,
  kEnter,
  kEscape,
  kOther
};

struct PanelKeyPress {
  PanelKey key = PanelKey::kOther;
  int digit = 0;        // kDigit: 0 to 9
  bool keypad = false;  // kDigit: from the numeric keypad
};

class PanelModel {
public:
  enum Kind : uint16_t { kLarge = 0, kSmall3 = 1, kSmall4 = 2, kOneDecimal = 3, kTime = 4 };
  enum Layout : uint16_t { kPlain = 0, kNumberEntry = 1, kTimeEntry = 2, kSecondsOnly = 3, kTimerOff = 4 };
  // Picture ids of the panel image library.
  static constexpr uint16_t kNoPicture = 0;
  static constexpr uint16_t kLargeZero = 101;
  static constexpr uint16_t kLargeBlank = 111;
  static constexpr uint16_t kSmallZero = 112;
  static constexpr uint16_t kSmallBlank = 122;
  static constexpr uint16_t kPoint = 123;
  static constexpr uint16_t kColon = 124;
  static constexpr uint16_t kColonAlternate = 125;
  static constexpr uint16_t kDash = 126;
  static constexpr int kPositions = 8;
  using Pictures = std::array<uint16_t, kPositions>;

  PanelModel(int id, uint16_t kind, uint16_t layout);

  // Display.
  void SetValue(double value);
  void SetDisplayText(const std::string& text);
  const std::string& GetText() const { return m_strValue; }
  void SetTimeFormat(uint16_t layout);
  void ResetTime();

  // Entry.
  void SetEditMode(bool on);
  // True when the key was taken (swallowed).
  bool OnKey(const PanelKeyPress& press);
  // Timer 0 fired; the window re-arms it while the edit goes on.
  void OnBlinkTick();
  // A left-button release.
  void OnClick();

  // Set by the page.
  void SetLimits(int32_t lower, int32_t upper);
  void SetClickable(bool on) { m_bClickable = on; }
  void SetColonFlag(bool on) { m_bColon = on; }

  int Id() const { return m_nId; }
  uint16_t GetKind() const { return m_nKind; }
  uint16_t GetLayout() const { return m_nLayout; }
  uint16_t LastPosition() const { return m_nLastPosition; }
  bool IsEditing() const { return m_bEditing; }
  bool IsClickable() const { return m_bClickable; }
  bool ColonFlag() const { return m_bColon; }
  bool HasLimits() const { return m_bLimits; }
  int32_t Lower() const { return m_nLower; }
  int32_t Upper() const { return m_nUpper; }
  double Value() const { return m_value; }
  const std::string& EditText() const { return m_strEdit; }
  const std::string& ShownText() const { return m_strShown; }
  int Field() const { return m_nField; }
  // Picture of each position, 0 leftmost; kNoPicture shows nothing.
  const Pictures& GetPictures() const { return m_pictures; }
  // The number the value text stands for ("%d" reading; 0 when none).
  long Number() const;

  // Effects for the window, each taken once.
  enum class TimerOp { kNone, kStart, kKill };
  std::vector<PanelNotice> TakeNotices();
  TimerOp TakeTimerOp();
  bool TakeFocusRequest();
  bool TakeRedraw();

private:
  void ShowEdit() { SetDisplayText(m_strEdit); }
  void Notify(PanelNotice::Channel channel, long long wParam, long lParam);
  void EndEntry(bool entered, long value);
  bool NumberKey(const PanelKeyPress& press);
  bool TimeKey(const PanelKeyPress& press);
  uint16_t SmallOrLargeZero() const;
  uint16_t UnusedPlace() const;
  void DrawBlank();
  void DrawEmpty();
  uint16_t PictureOf(char c, int position, const std::string& text) const;

  int m_nId;
  uint16_t m_nKind;
  uint16_t m_nLayout;
  uint16_t m_nLastPosition = 0;
  Pictures m_pictures{};
  bool m_bClickable = false;
  bool m_bEditing = false;
  int m_nField = 0;  // time entry: 0 hours, 1 minutes
  bool m_bBlanked = false;
  bool m_bLimits = false;
  bool m_bFirstKey = true;
  bool m_bColon = false;
  bool m_bEntered = false;
  bool m_bAnnounced = false;  // the begin notice of this edit went out
  uint16_t m_nBlinkCount = 0;
  int32_t m_nUpper = 0;
  int32_t m_nLower = 0;
  double m_value = 0;
  std::string m_strEdit;
  std::string m_strValue;
  std::string m_strShown;

  std::vector<PanelNotice> m_notices;
  TimerOp m_timerOp = TimerOp::kNone;
  bool m_bFocus = false;
  bool m_bRedraw = false;
};

// "%d" reading of a text: optional sign and leading digits, clamped to the
// 32-bit range; 0 when there are none.
long ParseWhole(const std::string& text);

}  // namespace tbx
}  // namespace core
