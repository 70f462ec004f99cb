// The small popup both the detection and the progress dialogs are: the
// program's banner picture over the whole window, one line of text in the
// dark band under it and a thin progress bar below the text. Enter and
// Escape never close it; the owner destroys it.
#pragma once
#include <windows.h>

#include <memory>

#include "Dialog.h"
#include "Gdi.h"

class CBannerDialog : public fw::CDialog {
public:
  static constexpr UINT kTemplateId = 311;
  static constexpr UINT kProgressId = 1500;
  static constexpr int kWidth = 570, kHeight = 260;
  static constexpr RECT kTextRect = {24, 210, 254, 224};
  // The text colours, matching the picture's band under the text.
  static constexpr COLORREF kTextColour = RGB(255, 255, 255);
  static constexpr COLORREF kBandColour = RGB(0, 14, 31);

  HWND GetProgressBar() const { return m_pProgress ? m_pProgress->m_hWnd : nullptr; }
  bool HasBackground() const { return m_bBitmapLoaded; }
  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  // textPointSize10: the text's size in tenths of a point; small enough that
  // the line fits its 14-pixel band (the system font's cell does not).
  CBannerDialog(UINT bitmapId, int textPointSize10)
      : fw::CDialog(kTemplateId), m_nBitmapId(bitmapId), m_nTextPointSize10(textPointSize10) {}

  // From OnInitDialog: the picture, the font, and the bar with style.
  void LoadBanner();
  bool CreateProgressBar(DWORD style);
  // Draws the picture at the window's origin; false when there is none.
  bool PaintBanner(HDC dc) const;
  // The text's font (the system font when it could not be made).
  HGDIOBJ TextFont() const { return m_fontText ? static_cast<HGDIOBJ>(m_fontText) : ::GetStockObject(SYSTEM_FONT); }
  // From WM_DESTROY: the bar, the picture and the font go.
  void FreeBanner();

  std::unique_ptr<fw::CWnd> m_pProgress;

private:
  const UINT m_nBitmapId;
  const int m_nTextPointSize10;
  fw::CBitmap m_bmpBackground;
  bool m_bBitmapLoaded = false;
  fw::CFont m_fontText;
};
