#include "panels/FacePanelDialog.h"

CFacePanelDialog::CFacePanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind)
    : CPanelDialog(deviceNumber, modelCode, slaveAddress,
                   panelKind == core::kPanelKindTimer ? kTimerPanelClosed : kMainPanelClosed),
      m_nPanelKind(panelKind) {}

std::wstring CFacePanelDialog::CaptionText() const {
  return ModelName() + (m_nPanelKind == core::kPanelKindTimer ? L" - Timer" : L" - Controller");
}

BOOL CFacePanelDialog::OnInitDialog() {
  CPanelDialog::OnInitDialog();
  RefreshFromDocument();
  return TRUE;
}

LRESULT CFacePanelDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEY_STATE) {
    OnKeyState(wParam != 0, static_cast<UINT>(lParam));
    return 0;
  }
  return CPanelDialog::WindowProc(msg, wParam, lParam);
}
