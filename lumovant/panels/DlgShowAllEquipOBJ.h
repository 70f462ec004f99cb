// One tile of the all-states overview: the device's name and number on the
// tile picture, its process and set value, a lamp lit while it runs, and a
// RUN or STOP button that starts or stops it through the main frame. A
// child of the tile area (template 325), which owns it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Dialog.h"
#include "device/records.h"
#include "panels/overview_tiles.h"
#include "skin/BtnSkin.h"
#include "skin/ColorStatic.h"

class CDlgShowAllEquipOBJ : public fw::CDialog {
public:
  static constexpr UINT kTemplateId = 325;
  static constexpr UINT kBackgroundBitmap = 339;
  static constexpr UINT kIdLamp = 1720, kIdRun = 1721, kIdStop = 1722;
  // The captions "PV" and "SV" left of the process and set value texts.
  static constexpr COLORREF kProcessCaptionColour = RGB(0xF0, 0xA0, 0x30), kSetCaptionColour = RGB(0x58, 0xC0, 0x70);

  // modelCode: the device's model code or old model index.
  CDlgShowAllEquipOBJ(uint32_t deviceNumber, uint32_t modelCode);
  ~CDlgShowAllEquipOBJ() override;

  // The title: name + " - n", n the device number's last three digits.
  void SetTitle(const std::wstring& name);
  const std::wstring& GetTitle() const { return m_strTitle; }
  uint32_t GetDeviceNumber() const { return m_nDeviceNumber; }

  // A decoded sample of the device: the values and the buttons' state.
  void OnSample(const core::SampleRecord& sample);
  // Commands 1720-1723: RUN (1721) and STOP (1722) ask the main frame; the
  // others do nothing.
  void OnButton(UINT id);

  CBtnSkin* Button(UINT id) const;
  HWND ProcessValueText() const { return m_pProcessValue ? m_pProcessValue->m_hWnd : nullptr; }
  HWND SetValueText() const { return m_pSetValue ? m_pSetValue->m_hWnd : nullptr; }

protected:
  BOOL OnInitDialog() override;
  // Enter and Escape close nothing.
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void CreateValueTexts();
  void CreateButtons();
  void OnPaint();
  void Release();
  static void EnableButton(CBtnSkin* b, bool enable);
  static void ShowButton(CBtnSkin* b, bool show);

  HBITMAP m_hBackground = nullptr;
  bool m_bBackgroundLoaded = false;
  core::OverviewTileButtons m_buttons;
  std::unique_ptr<CColorStatic> m_pProcessValue, m_pSetValue;
  std::unique_ptr<CBtnSkin> m_pLamp, m_pRun, m_pStop;
  std::wstring m_strTitle;
  const uint32_t m_nDeviceNumber;
  const uint32_t m_nModelCode;
};
