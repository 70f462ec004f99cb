// Shapes a window after its picture: the region of every pixel that is not
// the key colour RGB(255, 0, 255).
#pragma once
#include <windows.h>

class CSkinCommon {
public:
  CSkinCommon();
  virtual ~CSkinCommon();
  // The region of the bitmap's non-key pixels, or NULL when it has none or a
  // GDI call fails. The caller owns the region (SetWindowRgn takes it over).
  static HRGN BitmapToRegion(HBITMAP bitmap);
};
