// The PT value panel without its window: the text of a value by panel kind,
// the pictures that draw a text, and the entry editor (keys, blinking,
// bounds) with the messages it posts to its page.
//
// The page gets two messages: WM_VALUE_EDIT carries only the codes (2921
// editing starts, wParam = control id; 2920 editing ended, wParam = tag),
// WM_VALUE_ENTERED only entered values (wParam = control id). Sharing one
// message would make an entry of 292.0 or a time of 48:40 read as a code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

constexpr int32_t kPtEditStarted = 2921;
constexpr int32_t kPtEditEnded = 2920;
constexpr uint32_t kPtBlinkMs = 500;
constexpr uint32_t kPtToggleOnId = 2910;
constexpr uint32_t kPtToggleOffId = 2911;
// The first bitmap of each digit set in the common library; +0..9 digits,
// +10 blank, +11 Celsius, +12 colon, +13 point, +14 Fahrenheit, +15 minus,
// +16 percent.
constexpr int kPtDigitSetBase[4] = {107, 125, 143, 161};
constexpr int kPtMaxPlaces = 8;

enum class PtKey : uint8_t {
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kPoint,
  kMinus,
  kLeft,
  kRight,
  kUp,
  kDown,
  kDelete,
  kEnter,
  kEscape,
  kOther
};
inline PtKey PtDigitKey(int d) { return static_cast<PtKey>(d); }

// Places of a panel kind minus 1 (0..7); 0 for a kind above 18.
int PtPanelLastPlace(uint16_t kind);
// The text of a value as the kind shows it. Conversions are defined for
// every input: NaN gives 0, values out of range clamp, times are counted
// in 64 bits.
std::string PtPanelValueText(uint16_t kind, double value);

struct PtPanelLook {
  uint16_t kind = 0;
  uint16_t tag = 0;
  bool editable = false;
  bool editingLook = false;
  bool secondField = false;
  bool fahrenheit = false;
  bool altDigits = false;
};

// The bitmaps that draw one text: a caption (0 = none, grey background)
// and a bitmap id per place (0 = empty), place 0 leftmost. The painter
// draws places from lastPlace down to 0, right-aligned at the digit origin.
struct PtPanelPicture {
  int caption = 0;
  int lastPlace = 0;
  int places[kPtMaxPlaces] = {};
};

// An empty text draws the kind's zero form; "BLANK" is the blink's blank
// phase. A text longer than the places loses its leftmost characters.
PtPanelPicture PtPanelDraw(const PtPanelLook& look, const std::string& text);

// A message the panel posts to its page.
struct PtPanelMessage {
  enum class Type : uint8_t { kEdit, kValue };
  Type type;
  uint32_t wParam;
  int32_t lParam;
  bool operator==(const PtPanelMessage& o) const { return type == o.type && wParam == o.wParam && lParam == o.lParam; }
};

class PtPanelEditor {
public:
  PtPanelEditor(uint32_t controlId, uint16_t kind, uint16_t tag);

  uint32_t ControlId() const { return m_id; }
  uint16_t Kind() const { return m_kind; }
  uint16_t Tag() const { return m_tag; }

  // Set by the page.
  void SetEditable(bool on) { m_editable = on; }
  void SetBounds(bool on, int32_t minimum, int32_t maximum);
  bool Editable() const { return m_editable; }
  bool Editing() const { return m_editing; }
  bool SecondField() const { return m_secondField; }
  bool BoundsOn() const { return m_bounds; }
  int32_t Minimum() const { return m_min; }
  int32_t Maximum() const { return m_max; }

  // Shows a value; while editing it is only kept as pending.
  void SetValue(double value);
  double Value() const { return m_value; }
  // Draws a text (the page's empty form uses ""), normal or editing look.
  void ShowText(const std::string& text, bool editingLook);
  void SetEditMode(bool start);
  // A left-button release: starts editing an editable idle panel.
  void OnClick();
  // WM_KEYDOWN while the panel has the focus; true when swallowed.
  bool OnKey(PtKey key);
  // The blink timer fired.
  void OnBlinkTimer();

  // Toggle buttons 2910 (on) and 2911 (off) of the time panels.
  void OnToggle(uint32_t id);
  // Shows a switch state without marking a change.
  void ShowToggle(bool on);
  bool ToggleState() const { return m_toggleOffEnabled; }
  bool ToggleOnEnabled() const { return m_toggleOnEnabled; }
  bool ToggleOffEnabled() const { return m_toggleOffEnabled; }
  bool ToggleModified() const { return m_toggleModified; }

  const std::string& EntryText() const { return m_entry; }
  const std::string& DisplayText() const { return m_display; }
  // What is drawn now.
  const std::string& ShownText() const { return m_shown; }
  bool ShownEditingLook() const { return m_shownEditing; }
  bool Painted() const { return m_painted; }
  PtPanelPicture Picture(bool fahrenheit, bool altDigits) const;

  // What the window must do after a call: post these messages, (re)arm or
  // kill the blink timer, take the focus, repaint. Taking clears them.
  struct Effects {
    std::vector<PtPanelMessage> messages;
    bool armBlink = false;
    bool killBlink = false;
    bool focus = false;
    bool repaint = false;
  };
  Effects TakeEffects();

private:
  std::string DefaultEntry() const;
  void Post(PtPanelMessage::Type type, uint32_t wParam, int32_t lParam);
  void Redraw(bool editingLook);
  void Enter();
  int32_t BoundedTenths();
  int32_t BoundedInt();
  void StepUp(int direction);
  void InsertDigit(int d);
  void InsertTimeDigit(int d);

  uint32_t m_id;
  uint16_t m_kind;
  uint16_t m_tag;
  int m_lastPlace;
  bool m_editable = false;
  bool m_editing = false;
  bool m_secondField = false;
  bool m_blinkShown = false;
  bool m_bounds = false;
  int32_t m_max = 0;
  int32_t m_min = 0;
  bool m_toggleModified = false;
  bool m_toggleOnEnabled = false;
  bool m_toggleOffEnabled = false;
  bool m_firstKey = true;
  bool m_painted = false;
  uint16_t m_blinkCount = 0;
  double m_value = 0.0;
  double m_pending = 0.0;
  std::string m_entry;
  std::string m_display;
  std::string m_shown;
  bool m_shownEditing = false;
  Effects m_fx;
};

}  // namespace core
