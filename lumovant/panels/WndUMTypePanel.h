// A UM value display: a child window that draws its field (core::UmField)
// as a row of bitmap characters of the common image library, right to
// left from its right edge. The library is the dialog's; the field owns
// none. A click acts by the field's style through the owner dialog.
#pragma once
#include <windows.h>

#include <functional>

#include "Wnd.h"
#include "panels/um_field.h"

// Draws bitmap id of lib with its top-left corner at (x, y); returns its
// width, 0 when the library or the bitmap is missing.
int DrawUmBitmap(HDC dc, HMODULE lib, int id, int x, int y);

// What a value display asks of the dialog it belongs to.
class IUmPanelOwner {
public:
  virtual ~IUmPanelOwner() = default;
  // While set a press is swallowed and a click does nothing.
  virtual bool IsSettingsLocked() const = 0;
  virtual void OpenKeyPad(uint16_t mode) = 0;
  virtual void OpenKeyPadForValue(UINT id, double value) = 0;
  // The window that takes WM_USER+23 and WM_USER+24.
  virtual HWND OwnerWindow() const = 0;
};

class CWndUMTypePanel : public fw::CWnd {
public:
  // rightEdge, top: where the row of characters ends and starts (0, 0 puts
  // it against the right edge, at the top).
  CWndUMTypePanel(uint16_t type, uint16_t style, int rightEdge, int top);

  // owner: borrowed, may be null (the field then only shows).
  bool Create(HWND parent, const RECT& rc, UINT id, HMODULE commonLibrary, IUmPanelOwner* owner = nullptr);

  core::UmField& Field() { return m_field; }
  // Shows a value or a text and repaints.
  void SetValue(double value);
  void SetText(bool active, const std::string& text);

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint(HDC dc, const RECT& rc);
  void OnClick();

  core::UmField m_field;
  int m_nRightEdge, m_nTop;
  HMODULE m_hCommon = nullptr;        // borrowed from the dialog
  IUmPanelOwner* m_pOwner = nullptr;  // borrowed
};
