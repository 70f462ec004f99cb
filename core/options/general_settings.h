// The General page of the Options sheet without its window: the time-span
// and temperature-scale choices as read from "Config\Setup.ini", the user's
// selections, and what a save writes.
#pragma once
#include <cstdint>
#include <string>

#include "ini/ini.h"

namespace core {

constexpr int kTimeSpanChoiceCount = 5;
extern const wchar_t* const kTimeSpanChoices[kTimeSpanChoiceCount];  // "1 Sec." .. "60 Sec."
extern const int kTimeSpanChoiceMs[kTimeSpanChoiceCount];            // 1000 .. 60000
extern const wchar_t* const kTempScaleChoices[2];                    // "Celsius(C)", "Fahrenheit(F)"

// The index of the choice for a period in ms, -1 when it is none of them.
int TimeSpanChoiceIndex(int ms);

struct GeneralSaveResult {
  bool wroteTimeSpan = false;
  bool wroteScale = false;  // the open device windows must show the new scale
  bool ok = true;           // every write succeeded
};

class GeneralSettings {
public:
  // TIME_SPAN and TEMP_SCALE of [GENERAL]. A value that is none of the
  // choices leaves its box empty (index -1), and nothing is written for it
  // until the user picks an item. The value is kept whole, so that a
  // hand-edited 66536 does not wrap to a choice it never was.
  void Load(const IIniStore& ini);

  int TimeSpanIndex() const { return TimeSpanChoiceIndex(m_timeSpan); }
  int ScaleIndex() const { return (m_scale == 0 || m_scale == 1) ? m_scale : -1; }
  int TimeSpanMs() const { return m_timeSpan; }
  int Scale() const { return m_scale; }

  // The user picked an item (its index). True when the page becomes
  // modified. Picking the value already held changes nothing, but a change
  // once made stays pending while the page lives.
  bool SelectTimeSpan(int index);
  bool SelectScale(int index);

  // Writes each changed value ("%d"); the poll period itself applies at the
  // next start.
  GeneralSaveResult Save(IIniStore& ini) const;

private:
  int m_timeSpan = 0;
  int m_scale = 0;
  bool m_timeSpanChanged = false;
  bool m_scaleChanged = false;
};

}  // namespace core
