// Loads a picture file (any format the system's picture loader delivers as
// a bitmap: BMP, JPEG, GIF) into a bitmap handle.
#pragma once
#include <windows.h>

#include "Gdi.h"

// Picture files above this size are refused before they are read: the whole
// file is held in memory while it is decoded.
constexpr DWORD kMaxPictureFileBytes = 64u << 20;

// TRUE with out holding the picture's bitmap (whatever out held before is
// deleted); FALSE when the file cannot be opened, read or decoded, or the
// picture is no bitmap. out is untouched on failure.
BOOL LoadPictureFile(LPCWSTR path, fw::CBitmap* out);
