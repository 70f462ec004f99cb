// A static text in fixed text and background colours: the parent's
// WM_CTLCOLORSTATIC is answered by the control itself.
#pragma once
#include <windows.h>

#include "Wnd.h"
#include "skin/ColorControl.h"

class CColorStatic : public fw::CWnd, public CColorControl {
public:
  CColorStatic() = default;
  ~CColorStatic() override = default;

  // A STATIC child of parent; style as for any static (SS_LEFT, SS_CENTER ...).
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id = 0xFFFF);

protected:
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
