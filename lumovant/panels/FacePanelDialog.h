// What the LED-display and shaker panels share: a panel kind (0 Controller,
// 1 Timer) that chooses the close code, the keys' library "FaceLamp.dll",
// the document found at start-up (RefreshFromDocument), the key state
// messages of their skinned keys, and the reset of an old-generation
// device's wait-time requests when the panel goes.
#pragma once

#include <memory>

#include "panels/PanelDialog.h"
#include "skin/RadioButtonEx.h"

class CFacePanelDialog : public CPanelDialog {
public:
  uint16_t GetPanelKind() const { return m_nPanelKind; }

protected:
  CFacePanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind);

  // A skinned key went down (pressed) or up, or the pointer left it while
  // pressed (up again). id: the key's control id.
  virtual void OnKeyState(bool /*pressed*/, UINT /*id*/) {}

  // "<model name> - Controller" or " - Timer".
  std::wstring CaptionText() const override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  std::vector<std::wstring> ImageLibraryNames() const override { return {L"FaceLamp.dll"}; }
  bool ResetsOldRequestsOnDestroy() const override { return true; }
  HMODULE LampLibrary() const { return ImageLibrary(0); }

  // A key from the four-state strip `bitmap` of "FaceLamp.dll" at (x, y),
  // with the application's font; null without the library or the strip.
  std::unique_ptr<CBtnSkin> CreateFaceKey(UINT id, UINT bitmap, int x, int y);
  // A lamp with its caption and icons (lit, unlit; none when null); null
  // when the window could not be made.
  std::unique_ptr<CRadioButtonEx> CreateFaceLamp(const wchar_t* caption, const RECT& rc, UINT id, HICON lit,
                                                 HICON unlit);
  // A key's window and its own enabled flag together; a null key is skipped.
  static void EnableFaceKey(CBtnSkin* key, bool enable);
  static void ShowFaceKey(CBtnSkin* key, bool show);

  const uint16_t m_nPanelKind;
};
