// The scroll slider under a trend graph's bottom labels: a bar with a thumb
// whose place (0 at the left, the oldest samples, up to 100 at the right,
// the newest) the user drags; each move is sent to the graph as
// WM_SLIDER_MOVED. The graph creates it, places it and sets its thumb from
// the scroll offset on every paint (while the thumb is not being dragged).
#pragma once
#include <windows.h>

#include "Wnd.h"

class CSliderWnd : public fw::CWnd {
public:
  static constexpr wchar_t kClassName[] = L"Lumova.SliderWnd";
  static constexpr COLORREF kTrackColour = RGB(221, 236, 255);
  static constexpr COLORREF kThumbColour = RGB(86, 125, 204);

  // A visible child of parent at rc (parent client coordinates).
  bool Create(fw::CWnd* parent, const RECT& rc, UINT id);

  // The thumb at position p of RangeMax, kept inside the bar; no redraw.
  void SetPosition(int p);
  // The thumb centred on LastX, kept inside the bar.
  void PlaceThumb();
  // ThumbLeft x RangeMax / the client width (0 while the bar has no width).
  int GetPosition() const;
  // Draws the bar as it looks now into dc with its top left at (x, y): the
  // graph puts it into its own picture so that its copy to the screen does
  // not paint over the slider.
  void Draw(HDC dc, int x, int y) const;

  int ThumbLeft = 100;    // x of the thumb's left edge
  BOOL Dragging = FALSE;  // pressed on the bar and not yet released
  int RangeMax = 100;     // the position of the right end
  int ThumbWidth = 40;
  int LastX = 0;  // pointer x of the last press or move: the thumb's centre

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  int ClientWidth() const;
  void OnMouseMove(int x);
  void OnLButtonDown(int x);
  void OnLButtonUp(int x);
  void OnPaint();
  void OnSize(int width);
  // Thumb to the pointer, redraw, and tell the graph (dragging or not).
  void FollowPointer(int x, bool dragging);
  void EndDrag();
  void Redraw();
};
