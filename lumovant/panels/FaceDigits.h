// The number display of the LED-display and shaker panels: a borderless
// child window imitating a seven-segment display with four places. Every
// digit, sign, letter and animation frame is a one-state picture from
// "FaceDigits.dll"; what shows where is core::DigitDisplay, which this window
// mirrors onto its pictures after every operation.
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "Wnd.h"
#include "panels/digit_display.h"
#include "skin/BtnSkin.h"

class CFaceDigits : public fw::CWnd {
public:
  static constexpr wchar_t kClassName[] = L"Lumova.FaceDigits";
  static constexpr COLORREF kBackground = RGB(0x64, 0x6C, 0x82);
  static constexpr COLORREF kDigitArea = RGB(0, 0, 0);
  static constexpr UINT kFirstPictureId = 1510;
  static constexpr UINT_PTR kAnimationTimer = 0;

  // displayIndex: core::kDigitsPv, kDigitsSv or kDigitsRpm.
  explicit CFaceDigits(uint16_t displayIndex);
  ~CFaceDigits() override;

  // A visible child of parent at rc with the control id 1300 + index.
  bool Create(fw::CWnd* parent, const RECT& rc);

  void SetValue(double value);
  void SetTime(int32_t value);
  void SetLayout(int layout);
  void SetShakerLayout(int layout, int word);
  void SetAnimation(int mode);
  void HideAnimationFrames();
  // The set-mode blink: every digit and the minus sign hidden.
  void BlankDigits();
  // Shows or hides one picture (a word's letters, the decimal point).
  void ShowSlot(int slot, bool shown);

  uint16_t GetDisplayIndex() const { return m_nDisplayIndex; }
  double GetShownValue() const { return m_state ? m_state->ShownValue() : 0.0; }
  int16_t GetShownTime() const { return m_state ? m_state->ShownTime() : 0; }
  void SetShownTime(int16_t t);
  int16_t GetValueMode() const { return m_state ? m_state->ValueMode() : 0; }
  void SetValueMode(int16_t mode);
  uint32_t& BlankFlag() { return m_nBlank; }
  // The state the pictures mirror; null before the window exists.
  const core::DigitDisplay* State() const { return m_state.get(); }
  // The picture of a slot; null when the display has none there.
  CBtnSkin* Picture(int slot) const { return m_pictures[slot]; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  int OnCreate();
  void CreatePictures();
  void OnPaint();
  void OnDestroy();
  // Moves, shows and hides the pictures to match the state.
  void Sync();

  const uint16_t m_nDisplayIndex;
  std::array<CBtnSkin*, core::kDigitSlots> m_pictures{};
  std::array<core::DigitSlot, core::kDigitSlots> m_applied{};  // what the pictures show now
  HMODULE m_hLibrary = nullptr;
  std::unique_ptr<core::DigitDisplay> m_state;
  uint32_t m_nBlank = 0;
};
