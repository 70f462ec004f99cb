// The source rectangles of the eight frame pieces of a skin picture
// (pixels of the picture, top-down).
#pragma once
#include <windows.h>

class CBitmapMap {
public:
  CBitmapMap() = default;
  virtual ~CBitmapMap() = default;

  // Empty until the owner sets them: an empty piece is never drawn.
  RECT m_rcTop{};
  RECT m_rcBottom{};
  RECT m_rcLeft{};
  RECT m_rcRight{};
  RECT m_rcTopLeft{};
  RECT m_rcTopRight{};
  RECT m_rcBottomLeft{};
  RECT m_rcBottomRight{};
};
