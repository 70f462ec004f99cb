// A UM value display: a child window that draws its field (core::UmField)
// as a row of bitmap characters of the common image library, right to
// left from its right edge. The library is the dialog's; the field owns
// none.
#pragma once
#include <windows.h>

#include "Wnd.h"
#include "panels/um_field.h"

// Draws bitmap id of lib with its top-left corner at (x, y); returns its
// width, 0 when the library or the bitmap is missing.
int DrawUmBitmap(HDC dc, HMODULE lib, int id, int x, int y);

class CWndUMTypePanel : public fw::CWnd {
public:
  // rightEdge, top: where the row of characters ends and starts (0, 0 puts
  // it against the right edge, at the top).
  CWndUMTypePanel(uint16_t type, uint16_t style, int rightEdge, int top);

  bool Create(HWND parent, const RECT& rc, UINT id, HMODULE commonLibrary);

  core::UmField& Field() { return m_field; }
  // Shows a value or a text and repaints.
  void SetValue(double value);
  void SetText(bool active, const std::string& text);

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint(HDC dc);

  core::UmField m_field;
  int m_nRightEdge, m_nTop;
  HMODULE m_hCommon = nullptr;  // borrowed from the dialog
};
