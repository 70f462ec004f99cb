// What a UM value display shows: a row of bitmap characters of the device's
// segment look. This is the field without its window: the value and edit
// texts, the flags its owners set, and the resource id of the picture in
// each place, which the window then draws right to left.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

// Every text of a field fits here; longer input keeps its rightmost
// characters, which are the ones a right-aligned row shows.
constexpr size_t kUmTextMax = 24;
constexpr int kUmMaxPlaces = 8;

// What a left-button release on the field asks for.
enum class UmClick : uint8_t { kNone, kKeyPadMode0, kKeyPadMode1, kKeyPadMode2, kKeyPadForValue, kValueBox };

class UmField {
public:
  UmField(uint16_t type, uint16_t style);

  // Formats by display type into the value text, then SetText(edit, text).
  void SetValue(double value);
  // Corrects the text as the type requires and lays out the places.
  void SetText(bool active, const std::string& text);
  // Enters (on) or leaves the key pad's edit mode.
  void SetEditMode(bool on);
  // Type 12: style 5 makes 3 places, style 4 makes 6.
  void SetStyle(uint16_t style);

  uint16_t Type() const { return type_; }
  uint16_t Style() const { return style_; }
  int Places() const { return places_; }
  double Value() const { return value_; }
  const std::string& GetText() const { return valueText_; }
  const std::string& GetSavedText() const { return editText_; }
  void SetSavedText(const std::string& text);
  // The text last laid out (after correction).
  const std::string& ShownText() const { return shown_; }

  // Resource id in each place (0 = blank), place 0 leftmost.
  const std::array<int, kUmMaxPlaces>& PlaceIds() const { return ids_; }
  // Background bitmap id (0 = fill with FillColor, an RGB triple as 0xRRGGBB).
  int BackgroundId() const;
  uint32_t FillColor() const;
  UmClick ClickAction() const;

  // Flags the owning windows set; pictures follow at the next SetText.
  bool clickable = false;
  bool alternate = false;
  bool colonBlink = false;
  bool colonPhase = false;
  bool running = false;
  // The temperature unit shows Fahrenheit while set.
  bool fahrenheit = false;

  bool edit() const { return edit_; }
  bool fresh() const { return fresh_; }
  void ClearFresh() { fresh_ = false; }
  bool ready() const { return ready_; }
  bool active() const { return active_; }

  // Keyboard steps of an edit box: Up adds 1 to the value text (at most
  // 9, 99 or 999 by width), Down takes 1 (not below 0); both copy it to the
  // edit text. Backspace drops the edit text's last character.
  void StepUp();
  void StepDown();
  void DropLastEditChar();
  // 1, 2 or 3 for the one-, two- and three-place entry boxes.
  int BoxWidth() const;

private:
  void Layout(const std::string& text);

  uint16_t type_;
  uint16_t style_;
  int places_;
  double value_ = 0;
  std::string valueText_, editText_, shown_;
  std::array<int, kUmMaxPlaces> ids_{};
  bool edit_ = false, fresh_ = true, ready_ = false, active_ = false;
};

// Number texts as the device windows read them: the leading integer (C's
// atoi, clamped to 32 bits) and the full decimal value (atof, NaN as 0).
int32_t UmTextToInt(const std::string& text);
double UmTextToDouble(const std::string& text);

}  // namespace core
