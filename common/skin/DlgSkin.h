// The base of every skinned popup: paints the client area from one picture
// (eight frame pieces laid round the border over a fill colour, or the
// picture tiled, stretched or centred), draws a caption over it, makes the
// statics transparent on it, realises its palette, and keeps Enter and
// Escape from closing the window.
//
// A derived popup is created modeless from template 311; in its
// OnInitDialog it calls SetTitle where it has a caption and then LoadSkin.
// Popups that drag by their body call OnLButtonDownDrag for WM_LBUTTONDOWN.
#pragma once
#include <windows.h>

#include <string>

#include "Dialog.h"
#include "Gdi.h"
#include "skin/BitmapMap.h"
#include "skin/DIBitmap.h"

class CDlgSkin : public fw::CDialog {
public:
  // The fill under the frame of every popup but the print preview, and the
  // print preview's.
  static constexpr COLORREF kPopupFill = RGB(225, 229, 238);
  static constexpr COLORREF kPreviewFill = RGB(165, 173, 195);
  static constexpr COLORREF kCaptionColour = RGB(69, 69, 69);

  CDlgSkin();
  ~CDlgSkin() override;

  // A null text gives an empty caption. Nothing is redrawn.
  void SetTitle(LPCWSTR text, int left, int top, int right, int bottom);
  // The eight pieces of the 287 x 347 popup picture.
  void SetFrameSourceRects();
  // What a derived popup does once its window exists: the frame pieces, the
  // fill colour, the frame style, and the picture "Image\IDB_POPUP_BG.bmp"
  // of the program folder. A missing picture is not reported: the window
  // keeps the plain dialog look. Returns m_bSkinLoaded.
  bool LoadSkin(COLORREF fill = kPopupFill);

  // Drops WM_KEYDOWN of Enter (13) and Escape (27).
  BOOL PreTranslateMessage(MSG* msg) override;

  HBRUSH m_hbrCtl = nullptr;  // the brush last handed out for WM_CTLCOLOR*; not owned
  CBitmapMap m_bitmapMap;
  std::wstring m_strTitle;
  bool m_bSkinLoaded = false;
  CDIBitmap m_dibBack;
  int m_nBkStyle = 0;  // 0 tiled, 1 stretched, 2 centred, 3 frame
  COLORREF m_crBkFill = RGB(14, 35, 62);
  RECT m_rcTitle{};
  COLORREF m_crTitle = kCaptionColour;
  fw::CFont* m_pTitleFont = nullptr;  // owned

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  BOOL OnEraseBkgnd(HDC dc);
  HBRUSH OnCtlColor(HDC dc, HWND ctl, UINT ctlType);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(HWND changing);
  // A derived class that handles WM_DESTROY itself calls this first.
  void OnDestroy();
  // WM_LBUTTONDOWN of a popup that drags by its body: the press acts as one
  // on a caption. point is in client coordinates.
  void OnLButtonDownDrag(UINT flags, POINT point);

  // The control colour the dialog gives without the skin (its default
  // handling); the skin's rules then apply to it. A derived dialog may give
  // its own.
  virtual HBRUSH DefaultCtlColor(HDC dc, HWND ctl, UINT ctlType);

private:
  bool SkinShown() const { return m_bSkinLoaded && m_dibBack.HasPixels(); }
  void DrawTitle(HDC dc);
  HBRUSH FillBrush();
  void FreeSkin();

  // The brush for statics that are not left-aligned when the default gives
  // none: made once (again only when the fill colour changed), freed with
  // the window.
  HBRUSH m_hbrFill = nullptr;
  COLORREF m_crFillBrush = 0;
};
