// A picture held as a device-independent bitmap: header, colour table and
// pixel rows in memory, with a logical palette for 8 bits per pixel or
// fewer. Draws whole, stretched, or one rectangle with the key colour
// RGB(255, 0, 255) left out.
#pragma once
#include <windows.h>

#include <string>

#include "Gdi.h"
#include "skin/dib_file.h"

class CDIBitmap {
public:
  // The picture's logical palette: entry i is colour-table entry i.
  class CBmpPalette : public fw::CGdiObject<HPALETTE> {
  public:
    explicit CBmpPalette(const CDIBitmap* dib);
    ~CBmpPalette();
    int GetEntryCount() const { return m_nEntries; }

  private:
    int m_nEntries = 0;
  };

  CDIBitmap() = default;
  virtual ~CDIBitmap();
  CDIBitmap(const CDIBitmap&) = delete;
  CDIBitmap& operator=(const CDIBitmap&) = delete;

  // src is in picture pixels, top-down, though the rows are stored bottom-up.
  // Returns the lines copied, 0 when nothing was drawn.
  virtual int DrawTransparent(HDC dc, int x, int y, const RECT* src);
  // Copies dst's size of pixels, from src's top left, to dst without stretching.
  virtual int DrawRect(HDC dc, const RECT* dst, const RECT* src);
  virtual BOOL StretchDraw(HDC dc, int x, int y, int cx, int cy);
  virtual BOOL Draw(HDC dc, int x, int y);
  // A BMP file (see core/skin/dib_file.h for what is refused). Load reads
  // from the file's current position.
  virtual BOOL LoadFile(const std::wstring& path);
  virtual BOOL Load(HANDLE file);
  virtual BOOL SaveFile(const std::wstring& path);
  virtual BOOL Save(HANDLE file);

  // The pixels of bitmap, read through dc (the screen when null): 1, 4 and
  // 8 bits keep their depth with their colour table, deeper ones are held as
  // 24 bits.
  BOOL CreateFromBitmap(HDC dc, fw::CBitmap* bitmap);
  // Any picture file the system's picture loader reads (BMP, JPEG, GIF).
  BOOL LoadPicture(LPCWSTR path);

  // Frees header, pixels and palette: the object is empty again.
  void Free();

  int Width() const;
  int Height() const;
  int BitCount() const;
  bool HasPixels() const { return m_pInfo && m_pBits; }
  HPALETTE GetPalette() const { return m_pPalette ? m_pPalette->Get() : nullptr; }

  BITMAPINFO* m_pInfo = nullptr;      // the 40-byte header then the colour table; in m_dib
  BYTE* m_pBits = nullptr;            // rows bottom-up, padded to 4 bytes; in m_dib
  CBmpPalette* m_pPalette = nullptr;  // owned; only for 1, 4 and 8 bits per pixel
  BOOL m_bFromFile = FALSE;           // the pixels came from a BMP file, not a bitmap handle

private:
  bool CreateBmpPalette();
  void Adopt(core::HeldDib&& dib);
  // The picture as two top-down 32-bit DIB sections, made at the first
  // transparent draw: the image with its key-colour pixels black, and a mask
  // white where the key colour is and black elsewhere. A transparent draw is
  // then two plain blits (the mask ANDed, the image ORed), which give the
  // same pixels as the system's transparent blit without the display-format
  // bitmaps that call makes at each use.
  bool MakeKeyedCopies(HDC dc);
  void FreeKeyedCopies();
  // Selects and realises the palette for a draw; the destructor puts the old one back.
  class PaletteScope;

  core::HeldDib m_dib;  // the storage m_pInfo and m_pBits point into
  HBITMAP m_hKeyedImage = nullptr;
  HBITMAP m_hKeyMask = nullptr;
};
