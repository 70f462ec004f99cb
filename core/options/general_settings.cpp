#include "options/general_settings.h"

#include "shell/setup_ini.h"

namespace core {

const wchar_t* const kTimeSpanChoices[kTimeSpanChoiceCount] = {L"1 Sec.", L"2 Sec.", L"5 Sec.", L"10 Sec.", L"60 Sec."};
const int kTimeSpanChoiceMs[kTimeSpanChoiceCount] = {1000, 2000, 5000, 10000, 60000};
const wchar_t* const kTempScaleChoices[2] = {L"Celsius(C)", L"Fahrenheit(F)"};

int TimeSpanChoiceIndex(int ms) {
  for (int i = 0; i < kTimeSpanChoiceCount; ++i)
    if (kTimeSpanChoiceMs[i] == ms) return i;
  return -1;
}

void GeneralSettings::Load(const IIniStore& ini) {
  m_timeSpan = IniToInt(ini.Read(kSetupSection, kSetupTimeSpanKey));
  m_scale = IniToInt(ini.Read(kSetupSection, kSetupTempScaleKey));
}

bool GeneralSettings::SelectTimeSpan(int index) {
  if (index < 0 || index >= kTimeSpanChoiceCount) return false;
  const int ms = kTimeSpanChoiceMs[index];
  if (ms == m_timeSpan) return false;
  m_timeSpan = ms;
  m_timeSpanChanged = true;
  return true;
}

bool GeneralSettings::SelectScale(int index) {
  if (index != 0 && index != 1) return false;
  if (index == m_scale) return false;
  m_scale = index;
  m_scaleChanged = true;
  return true;
}

GeneralSaveResult GeneralSettings::Save(IIniStore& ini) const {
  GeneralSaveResult r;
  if (m_timeSpanChanged) {
    r.ok = ini.Write(kSetupSection, kSetupTimeSpanKey, std::to_wstring(m_timeSpan)) && r.ok;
    r.wroteTimeSpan = true;
  }
  if (m_scaleChanged) {
    r.ok = ini.Write(kSetupSection, kSetupTempScaleKey, std::to_wstring(m_scale)) && r.ok;
    r.wroteScale = true;
  }
  return r;
}

}  // namespace core
