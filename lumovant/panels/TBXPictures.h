// Bitmaps of the TBX image libraries: loading one by resource id and copying
// it in its own size, shared by the dialog's page, panels and gauges.
#pragma once
#include <windows.h>

#include "Gdi.h"

namespace tbx_pictures {

// A bitmap of library (may be null); an empty handle when it is not there.
fw::CBitmap Load(HMODULE library, int id);
// The bitmap's size; 0 x 0 for an empty handle.
SIZE SizeOf(HBITMAP bitmap);
// Copies bitmap to (x, y) of dc in its own size; nothing for an empty one.
void Draw(HDC dc, HBITMAP bitmap, int x, int y);

}  // namespace tbx_pictures
