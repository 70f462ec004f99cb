#include "panels/DlgControllerLED.h"

#include <cstdio>

#include "shell/MainFrame.h"

CDlgControllerLED::CDlgControllerLED(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress,
                                     uint16_t panelKind)
    : CPanelDialog(deviceNumber, modelCode, slaveAddress,
                   panelKind == core::kPanelKindTimer ? kTimerPanelClosed : kMainPanelClosed, PanelWrite::kAppendOnly),
      m_nPanelKind(panelKind) {}

std::wstring CDlgControllerLED::CaptionText() const {
  return ModelName() + (m_nPanelKind == core::kPanelKindTimer ? L" - Timer" : L" - Controller");
}

std::wstring CDlgControllerLED::ValuesText(const core::StatusRecord& status) const {
  const bool fahrenheit = g_nTempScale != 0;
  auto shown = [fahrenheit](double celsius) { return fahrenheit ? celsius * 1.8 + 32.0 : celsius; };
  const wchar_t* unit = fahrenheit ? L"\u00B0F" : L"\u00B0C";
  wchar_t text[96];
  std::swprintf(text, 96, L"SV %.1f %ls   PV %.1f %ls", shown(status.GetF64(0)), unit, shown(status.GetF64(8)), unit);
  return text;
}
