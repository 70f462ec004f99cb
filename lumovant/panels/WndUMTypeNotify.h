// The UM notice popup: covers the dialog's page with the picture of one
// notice (102 + code of the notice library), the present temperature and
// speed, and an OK key. OK goes to the dialog, which acknowledges a device
// notice or just closes a key-pad one; the dialog also decides which code
// leaves its notice list when the popup goes.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>

#include "Wnd.h"
#include "device/records.h"
#include "panels/WndUMTypePanel.h"
#include "panels/um_registers.h"
#include "skin/BtnSkin.h"

class CWndUMTypeNotify : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3550;
  static constexpr UINT kOkId = 3570;
  static constexpr UINT kTemperatureId = 3560, kSpeedId = 3561;

  // onOk: called with the code when OK is pressed (once).
  CWndUMTypeNotify(uint16_t code, const core::StatusRecord& status, core::UmSeries series, bool fahrenheit,
                   std::function<void(uint16_t)> onOk);
  ~CWndUMTypeNotify() override;

  // commonLibrary, notifyLibrary: the dialog's, borrowed.
  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE notifyLibrary);
  void OnStatus(const core::StatusRecord& status);

  uint16_t Code() const { return m_nCode; }
  // The picture the popup shows, 0 for a code without one.
  int PictureId() const { return m_nCode <= 8 ? 102 + m_nCode : 0; }
  CWndUMTypePanel* SpeedField() const { return m_pSpeed.get(); }
  CWndUMTypePanel* TemperatureField() const { return m_pTemp.get(); }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint(HDC dc, const RECT& rc);
  void ShowValues(bool all, const core::StatusRecord& status);
  void OnOk();

  uint16_t m_nCode;
  core::StatusRecord m_record;
  core::UmSeries m_series;
  bool m_bFahrenheit;
  std::function<void(uint16_t)> m_onOk;
  std::unique_ptr<CWndUMTypePanel> m_pTemp, m_pSpeed;
  std::unique_ptr<CBtnSkin> m_pOk;
  HMODULE m_hCommon = nullptr, m_hNotify = nullptr;  // borrowed
  bool m_bCreated = false;
};
