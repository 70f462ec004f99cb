// The UM settings pages without their windows: what each reply shows and
// which read follows it, and what each button writes. A reply is a write
// echo when its function code says so (6 or 16); a read of a register that
// happens to hold 0x0600 or 0x1000 is a value like any other.
#pragma once

#include <array>
#include <cstdint>

#include "panels/um_field.h"
#include "panels/um_registers.h"

namespace core {

// General settings: setting A (register 27) and B (register 24).
class UmGeneralSettings {
public:
  // Kinds 6 and 7; other kinds do nothing.
  um::Requests OnReply(uint16_t kind, const um::Reply& reply);
  // Buttons 3210 to 3213; nothing while the device refuses settings.
  um::Requests OnButton(uint16_t id, bool locked) const;
  // The value each setting shows (-1 until read): its button is disabled.
  int SettingA() const { return a_; }
  int SettingB() const { return b_; }
  bool LoadedB() const { return loadedB_; }

private:
  int a_ = -1, b_ = -1;
  bool loadedB_ = false;
};

// Deviation-limit page: registers 28, 32, 33 and 34, read in turn on the
// first load, then the written one only.
class UmDeviationLimits {
public:
  static constexpr uint16_t kFirstFieldId = 3370;
  explicit UmDeviationLimits(bool fahrenheit);

  // index 0..3 for registers 28, 32, 33, 34.
  um::Requests OnReply(int index, const um::Reply& reply);
  UmField& Field(int index) { return fields_[static_cast<size_t>(index & 3)]; }
  bool Loaded() const { return loaded_; }
  // The first read when the page opens.
  static um::Request FirstRead() { return um::Request::Read(um::kRegDeviation, um::kKindDeviation, 4); }
  // Key pad mode of a field id (3370..3373), -1 for another id.
  static int KeyPadMode(uint32_t fieldId);

private:
  bool fahrenheit_;
  std::array<UmField, 4> fields_;
  bool loaded_ = false;
};

// External start/stop key page: register 35 (0, 1 or 2).
class UmStartStopKey {
public:
  // Returns the reads that follow; *setting takes the new low byte when a
  // value arrived (left alone for an echo).
  um::Requests OnReply(const um::Reply& reply, uint8_t* setting);
  um::Requests OnButton(uint16_t id, bool locked) const;
  static um::Request FirstRead() { return um::Request::Read(um::kRegStartStopKey, um::kKindStartStopKey); }
  // The value the device holds (-1 until read); the button of that value
  // (3410 + value) is disabled, a value above 2 disables none.
  int Value() const { return value_; }

private:
  int value_ = -1;
};

}  // namespace core
