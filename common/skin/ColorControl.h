// Text and background colours of a control that the parent's WM_CTLCOLOR*
// hands out, with the brush made once per colour change (never per message).
#pragma once
#include <windows.h>

#include "Gdi.h"

class CColorControl {
public:
  // Black text on white until SetColors: the constructor's white brush and
  // the colours it stands for agree.
  CColorControl();
  virtual ~CColorControl();
  CColorControl(const CColorControl&) = delete;
  CColorControl& operator=(const CColorControl&) = delete;

  // Stores both colours and makes the background brush afresh.
  void SetColors(COLORREF crText, COLORREF crBack);
  // The updater's fixed look: black text on white.
  void SetColors() { SetColors(RGB(0, 0, 0), RGB(255, 255, 255)); }

  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetBkColor() const { return m_crBack; }
  HBRUSH GetBackBrush() const { return m_backBrush; }

protected:
  // Sets the colours on dc and returns the background brush (null when it
  // could not be made). The brush stays owned by this object.
  HBRUSH CtlColor(HDC dc) const;

  COLORREF m_crText;
  COLORREF m_crBack;

private:
  fw::CBrush m_backBrush;
};
