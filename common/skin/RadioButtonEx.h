// A button drawn as a status lamp with a caption: an "on" or "off" icon, or a
// drawn green dot when no icons are given. The program switches it; the mouse
// never presses or checks it.
#pragma once
#include <windows.h>

#include "Wnd.h"

class CRadioButtonEx : public fw::CWnd {
public:
  CRadioButtonEx() = default;
  ~CRadioButtonEx() override = default;

  // A BUTTON child; the owners pass WS_CHILD | WS_VISIBLE | WS_TABSTOP |
  // BS_RADIOBUTTON. The button type bits are replaced by owner drawing.
  BOOL Create(LPCWSTR caption, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id);

  // The icons are the caller's and must outlive the lamp. FALSE (and no icons
  // at all) when an icon cannot be read: the lamp then draws its dot.
  BOOL SetIcons(HICON hOn, HICON hOff, HICON hDisabled = nullptr);
  void SetCheckState(int nCheck);
  int GetCheckState() const { return m_nCheck; }
  bool IsHover() const { return m_bHover != FALSE; }

  // Paints the lamp into dis->hDC; called for WM_DRAWITEM.
  virtual void DrawItem(const DRAWITEMSTRUCT* dis);

  int m_nIndicatorSize = 15;
  COLORREF m_crLampOn = RGB(0, 255, 0);
  COLORREF m_crLampOff = RGB(0, 127, 0);
  COLORREF m_crBack = 0xDADADA;
  COLORREF m_crText = 0x000000;
  COLORREF m_crTextHot = 0x000000;  // hovered or pressed
  COLORREF m_crTextOn = 0x000000;   // checked

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void OnMouseMove(WPARAM flags, POINT pt);
  void DrawCaption(HDC dc, const RECT& area) const;

  HICON m_hIconOn = nullptr;  // not owned
  int m_nIconSize = 0;
  HICON m_hIconOff = nullptr;
  HICON m_hIconDisabled = nullptr;
  BOOL m_bPressed = FALSE, m_bDisabled = FALSE;  // item state of the last draw
  int m_nCheck = 0;
  DWORD m_dwStyle = 0;
  BOOL m_bHover = FALSE;
};
