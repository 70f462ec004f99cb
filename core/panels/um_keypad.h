// The UM key pad without its window: the entry boxes and limits of each
// mode, the digit rules, and the writes that ENTER, start, stop and the
// timer keys ask for. The window builds a value display over each field
// and a button for each key this object says the mode has, and carries out
// the requests it returns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/records.h"
#include "panels/um_field.h"
#include "panels/um_registers.h"

namespace core {

struct UmKeyPadEnv {
  UmSeries series = UmSeries::kNone;
  um::Limits limits;
  bool rangeLoaded = false;
  bool fahrenheit = false;
};

// Modes 0, 1, 3 and 4 clamp their entry to limits from the range data: they
// do not open before those have arrived, nor while the pair is unusable (a
// bound not finite, or the minimum above the maximum), since ENTER would
// then write a value the device never offered.
bool UmKeyPadCanOpen(uint16_t mode, const UmKeyPadEnv& env);

class UmKeyPad {
public:
  static constexpr int kFields = 11;
  static constexpr int kButtons = 18;
  static constexpr uint16_t kFirstFieldId = 3510;
  static constexpr uint16_t kFirstButtonId = 3520;
  static constexpr int kIdleTicks = 10;

  // status: the main display's latest record (modes 0 to 2); value: the
  // clicked field's value (modes 3 to 6).
  UmKeyPad(uint16_t mode, const StatusRecord& status, double value, const UmKeyPadEnv& env);

  struct Result {
    um::Requests requests;
    int notice = -1;     // open this notice (0 or 3) after the requests
    bool close = false;  // post the close code (given at most once)
    int focus = -1;      // field index that takes the keyboard focus
  };

  uint16_t Mode() const { return mode_; }
  // Field i (0..10); null where the mode builds none.
  UmField* Field(int i) { return i >= 0 && i < kFields && fields_[i] ? &*fields_[i] : nullptr; }
  bool HasButton(int i) const;
  // Buttons 14 to 17 share one spot: at most one is shown.
  bool ButtonShown(int i) const { return i >= 0 && i < kButtons && shown_[i]; }
  int ActiveBox() const { return active_; }
  bool TimerOn() const { return timerOn_; }

  // A key pad button (3520 to 3538).
  Result OnKey(uint16_t id);
  // A key the active box handed on (a virtual-key code).
  Result OnKeyboardKey(uint32_t vk);
  // A click on an entry box (a field id).
  void OnValueBoxClicked(uint32_t id);
  // Modes 0 to 2: a new status record; only the header fields follow it.
  void OnStatus(const StatusRecord& status);
  // One expiry of the 1000 ms idle timer; true once the key pad should
  // close (the close is then marked as given).
  bool OnIdleTick();

private:
  void Build(double value);
  void Digit(int d, Result* r);
  void Enter(Result* r);
  void Clear(Result* r);
  void TimerKeys(bool on);
  void Show(int button, bool shown);
  void Close(Result* r);
  int BoxField(int box) const;
  double Scaled(double celsius) const { return env_.fahrenheit ? celsius * 1.8 + 32 : celsius; }

  uint16_t mode_;
  StatusRecord status_;
  UmKeyPadEnv env_;
  std::array<std::optional<UmField>, kFields> fields_;
  std::array<bool, kButtons> shown_{};
  bool restart_ = false;
  bool timerOn_ = false;
  bool closed_ = false;
  uint16_t idle_ = 0;
  int active_ = 0;
};

}  // namespace core
