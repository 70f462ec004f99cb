#include "graph/SliderWnd.h"

#include <windowsx.h>

#include <algorithm>

#include "Gdi.h"
#include "graph/GraphMessages.h"

bool CSliderWnd::Create(fw::CWnd* parent, const RECT& rc, UINT id) {
  if (!parent || !parent->m_hWnd) return false;
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int CSliderWnd::ClientWidth() const {
  RECT rc{};
  if (m_hWnd) GetClientRect(&rc);
  return rc.right - rc.left;
}

int CSliderWnd::GetPosition() const {
  const int width = ClientWidth();
  if (width <= 0) return 0;
  return static_cast<int>(static_cast<long long>(ThumbLeft) * RangeMax / width);
}

void CSliderWnd::SetPosition(int p) {
  const int width = ClientWidth();
  const int range = RangeMax > 0 ? RangeMax : 100;
  const long long left = static_cast<long long>(width) * p / range;
  // Inside the bar; a bar narrower than its thumb keeps the thumb at 0.
  ThumbLeft = static_cast<int>(std::max<long long>(std::min<long long>(left, width - ThumbWidth), 0));
}

void CSliderWnd::PlaceThumb() {
  const int width = ClientWidth();
  ThumbLeft = std::max(std::min(LastX - ThumbWidth / 2, width - ThumbWidth), 0);
}

void CSliderWnd::Draw(HDC dc, int x, int y) const {
  RECT rc{};
  if (m_hWnd) GetClientRect(&rc);
  const RECT track{x, y, x + rc.right, y + rc.bottom};
  fw::CBrush trackBrush(kTrackColour);
  ::FillRect(dc, &track, trackBrush);
  const RECT thumb{x + ThumbLeft, y, x + ThumbLeft + ThumbWidth, y + rc.bottom};
  fw::CBrush thumbBrush(kThumbColour);
  ::FillRect(dc, &thumb, thumbBrush);
}

void CSliderWnd::Redraw() {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

void CSliderWnd::FollowPointer(int x, bool dragging) {
  LastX = x;
  PlaceThumb();
  Redraw();
  ::SendMessageW(GetParent(), WM_SLIDER_MOVED, static_cast<WPARAM>(GetPosition()), dragging ? 1 : 0);
}

void CSliderWnd::OnLButtonDown(int x) {
  LastX = x;
  Dragging = TRUE;
  PlaceThumb();
  Redraw();
  ::SetCapture(m_hWnd);
  RECT rc;
  GetClientRect(&rc);
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  ::ClipCursor(&rc);
}

void CSliderWnd::OnMouseMove(int x) {
  if (Dragging && x >= 0 && x <= ClientWidth()) FollowPointer(x, true);
}

void CSliderWnd::OnLButtonUp(int x) {
  if (Dragging && x >= 0 && x <= ClientWidth()) FollowPointer(x, false);
  EndDrag();
}

void CSliderWnd::EndDrag() {
  const bool was = Dragging != FALSE;
  Dragging = FALSE;
  if (!was) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ::ClipCursor(nullptr);
}

void CSliderWnd::OnSize(int width) {
  PlaceThumb();
  if (width > 0)
    ::SendMessageW(GetParent(), WM_SLIDER_MOVED,
                   static_cast<WPARAM>(static_cast<long long>(ThumbLeft) * RangeMax / width), 0);
}

void CSliderWnd::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc;
  GetClientRect(&rc);
  fw::CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) {
    Draw(dc, 0, 0);
    return;
  }
  Draw(mem, 0, 0);
  mem.BlitTo(dc);
}

LRESULT CSliderWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lParam)); break;
    case WM_LBUTTONDOWN: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnLButtonDown(GET_X_LPARAM(lParam));
      return r;
    }
    case WM_LBUTTONUP: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnLButtonUp(GET_X_LPARAM(lParam));
      return r;
    }
    case WM_CAPTURECHANGED:
      // Capture taken away mid-drag (another window, a menu): the drag ends
      // where the thumb is, the pointer is freed, and the graph takes over
      // the thumb again.
      if (Dragging) {
        Dragging = FALSE;
        ::ClipCursor(nullptr);
        ::SendMessageW(GetParent(), WM_SLIDER_MOVED, static_cast<WPARAM>(GetPosition()), 0);
      }
      break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_SIZE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnSize(LOWORD(lParam));
      return r;
    }
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      LastX = ClientWidth();  // the thumb starts at the right end: the newest samples
      return r;
    }
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
