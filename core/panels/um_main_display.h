// The UM main display page without its window: how each status record
// turns into the value displays, the ten lamps and key 3120, and what it
// changes in its dialog (lock flag, notice list, the frame's settings-lock
// marker). The window draws the fields and lamps this object holds.
#pragma once

#include <array>
#include <cstdint>

#include "device/notice_latch.h"
#include "device/records.h"
#include "panels/um_field.h"
#include "panels/um_registers.h"

namespace core {

// What the page reads and changes of its dialog and the main frame.
struct UmMainDispHost {
  bool holdOff = false;
  bool rangeLoaded = false;
  bool noticeOpen = false;
  bool keyPadOpen = false;
  bool fahrenheit = false;
  uint32_t lockFlag = 0;
  uint32_t settingsLockMarker = 0;
  NoticeList* notices = nullptr;  // the dialog's list (not owned)
};

class UmMainDisplay {
public:
  enum FieldIndex { kTempSet, kTempPresent, kSpeedSet, kSpeedPresent, kTimer, kFieldCount };
  static constexpr uint16_t kFirstFieldId = 3110;
  static constexpr int kLamps = 10;  // group 0: 0..6, group 1: 7..9

  explicit UmMainDisplay(UmSeries series);

  struct Effects {
    bool startNoticeTimer = false;  // the dialog's timer 1, 10 ms
    bool closeKeyPad = false;       // child code 1230 to the dialog
    bool resumePolling = false;     // a notice's bit cleared while its popup shows
  };
  Effects OnStatus(const StatusRecord& record, UmMainDispHost& host);
  // Which displays open the key pad, by the external start/stop key
  // setting (register 35); other values change nothing.
  void Refresh(uint8_t startStopKeySetting);

  UmSeries Series() const { return series_; }
  // Null for the temperature displays of the speed-only series.
  UmField* Field(int i) { return i >= 0 && i < kFieldCount && has_[i] ? &fields_[i] : nullptr; }
  bool Lamp(int i) const { return i >= 0 && i < kLamps && lamps_[i]; }
  // The bitmap a lamp shows now (its on or off picture).
  int LampBitmap(int i) const;
  bool LampDrawn(int i) const { return !(i == 4 && series_ != UmSeries::kTempSpeed); }
  bool KeyShown() const { return keyShown_; }
  void HideKey() { keyShown_ = false; }
  const StatusRecord& Latest() const { return latest_; }

private:
  bool Bit(int byte, int bit) const { return (latest_.bytes[40 + byte] >> bit) & 1; }
  void SetBit(int byte, int bit, bool on);
  void SetClickable(bool on);
  double Scaled(double c, const UmMainDispHost& h) const { return h.fahrenheit ? c * 1.8 + 32 : c; }

  UmSeries series_;
  std::array<UmField, kFieldCount> fields_;
  std::array<bool, kFieldCount> has_{};
  std::array<bool, kLamps> lamps_{};
  bool keyShown_ = false;
  StatusRecord latest_;
  bool firstTemp_ = true, firstSpeed_ = true;
  bool last01_ = false, last02_ = false;
};

// Request of key 3120.
um::Request UmKey3120Request();

}  // namespace core
