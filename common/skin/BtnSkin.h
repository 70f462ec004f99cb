// The push button of every skinned window: a strip of equal-width images, one
// per state, drawn with RGB(255, 0, 255) as transparent; the window is shaped
// like the opaque part of the first image. Besides BN_CLICKED it tells its
// parent of every press and release with WM_KEY_STATE, for press-and-hold keys.
#pragma once
#include <windows.h>

#include <string>

#include "Gdi.h"
#include "Wnd.h"
#include "skin/SkinCommon.h"
#include "skin/button_states.h"

// Posted to the parent: wParam 1 when the left button goes down on the
// button, 0 when it is released, and 0 once when the pointer leaves the button
// while it is held; lParam the button's notification id.
constexpr UINT WM_KEY_STATE = WM_USER + 100;
// Posted to the parent on every mouse move over the button (lParam the id).
constexpr UINT WM_SKINBTN_MOVE = WM_USER + 900;
// Posted to the parent when the pointer has left the button (lParam the id).
constexpr UINT WM_SKINBTN_LEAVE = WM_USER + 901;

class CBtnSkin : public fw::CWnd, public CSkinCommon {
public:
  // nID: the id that WM_KEY_STATE and the other posted messages carry.
  explicit CBtnSkin(UINT nID);
  ~CBtnSkin() override;

  // The look that buttons constructed afterwards take. The updater selects
  // its own once at start-up, before it creates any window.
  static void SetDefaultVariant(core::BtnVariant variant);
  static core::BtnVariant GetDefaultVariant();
  // This button's look; call before Create / CreateStates.
  void SetVariant(core::BtnVariant variant);
  core::BtnVariant GetVariant() const { return m_variant; }

  // From a 4-image strip in the program's own bitmap resources, loaded only
  // for the call (and again at each draw). The window is one image large, at
  // (x, y). FALSE when the window could not be made; a strip that cannot be
  // loaded leaves an empty window that draws nothing.
  BOOL Create(UINT nBitmapID, DWORD dwStyle, fw::CWnd* pParentWnd, UINT nID, int x, int y);
  // The same from a strip the caller loaded, of nStates images (1 to 4). The
  // button owns hStrip from this call on, whatever the result.
  BOOL CreateStates(HBITMAP hStrip, int nStates, DWORD dwStyle, fw::CWnd* pParentWnd, UINT nID, int x, int y);

  // The caption drawn over the image, in button client coordinates; at most
  // 259 characters are kept. Repaints the button.
  void SetCaption(const std::wstring& text, int left, int top, int right, int bottom, COLORREF crText, int nPointSize,
                  BOOL bBold, BOOL bTwoLines, BOOL bCenter);

  // Paints the button into dis->hDC; called for WM_DRAWITEM.
  virtual void DrawItem(const DRAWITEMSTRUCT* dis);

  // Fill behind the image, by state number (core::BtnState).
  COLORREF m_crStateFill[4];
  // Mirror of the enabled state: refreshed by every draw; owners clear it
  // before EnableWindow(FALSE).
  BOOL m_bEnabled = TRUE;
  // Clip the final copy to the window's shape.
  BOOL m_bClipToRegion = TRUE;

  int GetStates() const { return m_nStates; }
  int GetStateWidth() const { return m_nStateWidth; }
  int GetStateHeight() const { return m_nStateHeight; }
  const RECT& GetRgnBox() const { return m_rcRgnBox; }
  int GetLastState() const { return m_nLastState; }
  bool IsPressed() const { return m_bPressed; }
  bool IsHover() const { return m_bHover; }
  UINT GetNotifyId() const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  // Works out the image size and the shape from strip (not kept).
  void BuildShape(HBITMAP strip);
  BOOL CreateButtonWindow(DWORD dwStyle, fw::CWnd* pParentWnd, UINT nID, int x, int y);
  void DrawCaption(HDC dc) const;
  void StartHoverTracking();
  void RedrawNow();
  void Notify(UINT msg, WPARAM wParam) const;

  void OnLButtonDown();
  void OnLButtonUp();
  void OnMouseMove(UINT flags, POINT pt);
  LRESULT OnMouseHover();
  void OnMouseLeave();

  static core::BtnVariant s_defaultVariant;

  core::BtnVariant m_variant;
  fw::CWnd* m_pParentWnd = nullptr;  // not owned
  int m_nStates = 1;
  int m_nStateWidth = 0;
  int m_nStateHeight = 0;
  UINT m_nBitmapID = 0;
  fw::CBitmap m_bmpStrip;  // the strip handed to CreateStates
  HRGN m_hRgn = nullptr;   // the shape until the window takes it over
  RECT m_rcRgnBox{};       // the shape's bounding box, at the origin
  // Where the strip's image is drawn so that it lines up with the shape:
  // minus the opaque box's offset inside the first image.
  POINT m_ptImage{};
  int m_nLastState = core::kBtnNormal;
  bool m_bPressed = false;
  bool m_bHover = false;
  BOOL m_bHoverArmed = TRUE;
  std::wstring m_strCaption;
  RECT m_rcCaption{};
  COLORREF m_crCaption = 0;
  int m_nCaptionPoints = 0;
  BOOL m_bCaptionBold = FALSE;
  BOOL m_bCaptionCenter = FALSE;
  BOOL m_bCaptionTwoLines = FALSE;
  BOOL m_bLeaveReleased = FALSE;
  UINT m_nID;
  std::wstring m_strFontFace;
};
