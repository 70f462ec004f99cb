#include "skin/DIBitmap.h"

#include <cstdint>
#include <vector>

#include "Gdi.h"
#include "skin/PictureFile.h"

namespace {

constexpr COLORREF kKeyColour = RGB(255, 0, 255);

// A file handle as random-access bytes from its position when the load began.
class HandleSource : public core::BmpSource {
public:
  explicit HandleSource(HANDLE file) : m_file(file) {
    LARGE_INTEGER zero{}, pos{}, size{};
    if (!::SetFilePointerEx(file, zero, &pos, FILE_CURRENT) || !::GetFileSizeEx(file, &size)) return;
    if (size.QuadPart < pos.QuadPart) return;
    m_start = static_cast<uint64_t>(pos.QuadPart);
    m_length = static_cast<uint64_t>(size.QuadPart - pos.QuadPart);
  }
  uint64_t Length() override { return m_length; }
  bool ReadAt(uint64_t offset, uint8_t* dst, size_t n) override {
    if (offset > m_length || n > m_length - offset) return false;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(m_start + offset);
    if (!::SetFilePointerEx(m_file, to, nullptr, FILE_BEGIN)) return false;
    while (n > 0) {
      const DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
      DWORD got = 0;
      if (!::ReadFile(m_file, dst, want, &got, nullptr) || got == 0) return false;
      dst += got;
      n -= got;
    }
    return true;
  }

private:
  HANDLE m_file;
  uint64_t m_start = 0;
  uint64_t m_length = 0;
};

}  // namespace

// ---- palette ---------------------------------------------------------------

CDIBitmap::CBmpPalette::CBmpPalette(const CDIBitmap* dib) {
  if (!dib || !dib->m_pInfo) return;
  const BITMAPINFOHEADER& h = dib->m_pInfo->bmiHeader;
  if (h.biBitCount > 8) return;
  size_t n = h.biClrUsed ? h.biClrUsed : (size_t{1} << h.biBitCount);
  // Never more entries than the held colour table has.
  const size_t held = (dib->m_dib.info.size() - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD);
  if (n > held) n = held;
  if (n == 0 || n > 256) return;
  std::vector<BYTE> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (size_t i = 0; i < n; ++i) {
    const RGBQUAD& c = dib->m_pInfo->bmiColors[i];
    lp->palPalEntry[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
  }
  Reset(::CreatePalette(lp));
  if (m_h) m_nEntries = static_cast<int>(n);
}

CDIBitmap::CBmpPalette::~CBmpPalette() = default;

class CDIBitmap::PaletteScope {
public:
  PaletteScope(HDC dc, HPALETTE palette) : m_dc(dc) {
    if (!palette) return;
    m_old = ::SelectPalette(dc, palette, FALSE);
    ::RealizePalette(dc);
    m_oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
  }
  ~PaletteScope() {
    if (m_old) ::SelectPalette(m_dc, m_old, FALSE);
    if (m_oldMode) ::SetStretchBltMode(m_dc, m_oldMode);
  }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

private:
  HDC m_dc;
  HPALETTE m_old = nullptr;
  int m_oldMode = 0;
};

// ---- holding ---------------------------------------------------------------

CDIBitmap::~CDIBitmap() { Free(); }

void CDIBitmap::Free() {
  FreeKeyedCopies();
  delete m_pPalette;
  m_pPalette = nullptr;
  m_dib = core::HeldDib{};
  m_pInfo = nullptr;
  m_pBits = nullptr;
}

void CDIBitmap::Adopt(core::HeldDib&& dib) {
  FreeKeyedCopies();
  m_dib = std::move(dib);
  m_pInfo = reinterpret_cast<BITMAPINFO*>(m_dib.info.data());
  m_pBits = m_dib.bits.data();
}

int CDIBitmap::Width() const { return m_pInfo ? m_pInfo->bmiHeader.biWidth : 0; }
int CDIBitmap::Height() const { return m_pInfo ? m_pInfo->bmiHeader.biHeight : 0; }
int CDIBitmap::BitCount() const { return m_pInfo ? m_pInfo->bmiHeader.biBitCount : 0; }

bool CDIBitmap::CreateBmpPalette() {
  delete m_pPalette;
  m_pPalette = nullptr;
  if (m_pInfo && m_pInfo->bmiHeader.biBitCount <= 8) {
    m_pPalette = new CBmpPalette(this);
    if (!m_pPalette->Get()) {
      delete m_pPalette;
      m_pPalette = nullptr;
    }
  }
  return m_pPalette != nullptr;
}

BOOL CDIBitmap::CreateFromBitmap(HDC dc, fw::CBitmap* bitmap) {
  Free();
  BITMAP bm{};
  if (!bitmap || !bitmap->Get() || !::GetObjectW(bitmap->Get(), sizeof(bm), &bm)) return FALSE;
  if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmWidth > core::kBmpMaxSide || bm.bmHeight > core::kBmpMaxSide)
    return FALSE;
  const WORD bits = bm.bmBitsPixel > 8 ? 24 : (bm.bmBitsPixel == 1 || bm.bmBitsPixel == 4) ? bm.bmBitsPixel : 8;
  const uint32_t row = core::DibRowBytes(bm.bmWidth, bits);
  const uint32_t colours = core::DibTableEntries(bits);

  core::HeldDib dib;
  dib.bits.assign(static_cast<size_t>(row) * bm.bmHeight, 0);
  dib.info.assign(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(dib.info.data());
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;  // positive: bottom-up rows
  h.biPlanes = 1;            // GetDIBits takes nothing else
  h.biBitCount = bits;
  h.biCompression = BI_RGB;
  h.biSizeImage = row * static_cast<uint32_t>(bm.bmHeight);

  HDC screen = dc ? nullptr : ::GetDC(nullptr);
  const int lines = ::GetDIBits(dc ? dc : screen, bitmap->Get(), 0, static_cast<UINT>(bm.bmHeight), dib.bits.data(),
                                info, DIB_RGB_COLORS);
  if (screen) ::ReleaseDC(nullptr, screen);
  // A picture missing rows is no picture: the object stays empty.
  if (lines < bm.bmHeight) return FALSE;
  Adopt(std::move(dib));
  CreateBmpPalette();
  m_bFromFile = FALSE;
  return TRUE;
}

BOOL CDIBitmap::LoadPicture(LPCWSTR path) {
  fw::CBitmap picture;
  if (!LoadPictureFile(path, &picture)) return FALSE;
  HWND desktop = ::GetDesktopWindow();
  fw::CClientDC dc(desktop);
  return CreateFromBitmap(dc, &picture);
}

// ---- files -----------------------------------------------------------------

BOOL CDIBitmap::LoadFile(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  const BOOL ok = Load(file);
  ::CloseHandle(file);
  return ok;
}

BOOL CDIBitmap::Load(HANDLE file) {
  Free();
  if (!file || file == INVALID_HANDLE_VALUE) return FALSE;
  HandleSource source(file);
  core::HeldDib dib;
  if (core::LoadBmp(source, &dib) != core::BmpError::kOk) return FALSE;
  Adopt(std::move(dib));
  CreateBmpPalette();
  m_bFromFile = TRUE;
  return TRUE;
}

BOOL CDIBitmap::SaveFile(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  const BOOL ok = Save(file);
  ::CloseHandle(file);
  return ok;
}

BOOL CDIBitmap::Save(HANDLE file) {
  if (!file || file == INVALID_HANDLE_VALUE) return FALSE;
  const std::vector<uint8_t> bytes = core::EncodeBmp(m_dib);
  if (bytes.empty()) return FALSE;
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const DWORD want = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD wrote = 0;
    if (!::WriteFile(file, bytes.data() + done, want, &wrote, nullptr) || wrote == 0) return FALSE;
    done += wrote;
  }
  return TRUE;
}

// ---- drawing ---------------------------------------------------------------

void CDIBitmap::FreeKeyedCopies() {
  if (m_hKeyedImage) ::DeleteObject(m_hKeyedImage);
  if (m_hKeyMask) ::DeleteObject(m_hKeyMask);
  m_hKeyedImage = m_hKeyMask = nullptr;
}

bool CDIBitmap::MakeKeyedCopies(HDC dc) {
  if (m_hKeyedImage && m_hKeyMask) return true;
  FreeKeyedCopies();
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return false;
  HBITMAP image = fw::CreatePaintBitmap(dc, w, h);
  HBITMAP mask = fw::CreatePaintBitmap(dc, w, h);
  DIBSECTION imageDib{}, maskDib{};
  HDC mem = ::CreateCompatibleDC(dc);
  bool made = image && mask && mem && ::GetObjectW(image, sizeof(imageDib), &imageDib) == sizeof(imageDib) &&
              ::GetObjectW(mask, sizeof(maskDib), &maskDib) == sizeof(maskDib) && imageDib.dsBm.bmBitsPixel == 32 &&
              maskDib.dsBm.bmBitsPixel == 32;
  if (made) {
    HGDIOBJ old = ::SelectObject(mem, image);
    made = ::SetDIBitsToDevice(mem, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                               m_pBits, m_pInfo, DIB_RGB_COLORS) > 0;
    ::SelectObject(mem, old);
  }
  if (mem) ::DeleteDC(mem);
  if (made) {
    ::GdiFlush();
    const uint32_t key = (GetRValue(kKeyColour) << 16) | (GetGValue(kKeyColour) << 8) | GetBValue(kKeyColour);
    for (int row = 0; row < h; ++row) {
      auto* px = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(imageDib.dsBm.bmBits) +
                                             static_cast<size_t>(row) * imageDib.dsBm.bmWidthBytes);
      auto* mk = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(maskDib.dsBm.bmBits) +
                                             static_cast<size_t>(row) * maskDib.dsBm.bmWidthBytes);
      for (int col = 0; col < w; ++col) {
        const bool keyed = (px[col] & 0xFFFFFFu) == key;
        mk[col] = keyed ? 0xFFFFFFu : 0u;
        px[col] = keyed ? 0u : (px[col] & 0xFFFFFFu);
      }
    }
  }
  if (!made) {
    if (image) ::DeleteObject(image);
    if (mask) ::DeleteObject(mask);
    return false;
  }
  m_hKeyedImage = image;
  m_hKeyMask = mask;
  return true;
}

int CDIBitmap::DrawTransparent(HDC dc, int x, int y, const RECT* src) {
  if (!dc || !src || !HasPixels()) return 0;
  const int wd = src->right - src->left;
  const int ht = src->bottom - src->top;
  if (wd <= 0 || ht <= 0) return 0;
  PaletteScope palette(dc, GetPalette());
  // Pictures with a palette, and any picture on a palette display, keep the
  // system's transparent blit: ANDing and ORing palette indexes is not ANDing
  // and ORing colours. (The display's kind is asked once.)
  static const bool s_paletteDisplay = (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  if (!GetPalette() && !s_paletteDisplay && MakeKeyedCopies(dc)) {
    HDC mem = ::CreateCompatibleDC(dc);
    if (!mem) return 0;
    HGDIOBJ old = ::SelectObject(mem, m_hKeyMask);
    ::BitBlt(dc, x, y, wd, ht, mem, src->left, src->top, SRCAND);
    ::SelectObject(mem, m_hKeyedImage);
    ::BitBlt(dc, x, y, wd, ht, mem, src->left, src->top, SRCPAINT);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    const int below = Height() - src->top;
    return below < ht ? (below > 0 ? below : 0) : ht;
  }
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = mem ? fw::CreatePaintBitmap(dc, wd, ht) : nullptr;
  int lines = 0;
  if (bmp) {
    HGDIOBJ old = ::SelectObject(mem, bmp);
    const int h = Height();
    // Source rectangles are top-down; the DIB's source y counts from its bottom row.
    lines = ::SetDIBitsToDevice(mem, 0, 0, static_cast<DWORD>(wd), static_cast<DWORD>(ht), src->left, h - src->top - ht,
                                0, static_cast<UINT>(h), m_pBits, m_pInfo, DIB_RGB_COLORS);
    if (lines > 0) ::GdiTransparentBlt(dc, x, y, wd, ht, mem, 0, 0, wd, ht, kKeyColour);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
  }
  if (mem) ::DeleteDC(mem);
  return lines;
}

int CDIBitmap::DrawRect(HDC dc, const RECT* dst, const RECT* src) {
  if (!dc || !dst || !src || !HasPixels()) return 0;
  const int wd = dst->right - dst->left;
  const int ht = dst->bottom - dst->top;
  if (wd <= 0 || ht <= 0) return 0;
  PaletteScope palette(dc, GetPalette());
  const int h = Height();
  // dst's height of rows starting at src's top row.
  return ::SetDIBitsToDevice(dc, dst->left, dst->top, static_cast<DWORD>(wd), static_cast<DWORD>(ht), src->left,
                             h - src->top - ht, 0, static_cast<UINT>(h), m_pBits, m_pInfo, DIB_RGB_COLORS);
}

BOOL CDIBitmap::StretchDraw(HDC dc, int x, int y, int cx, int cy) {
  if (!dc || !HasPixels()) return FALSE;
  PaletteScope palette(dc, GetPalette());
  return ::StretchDIBits(dc, x, y, cx, cy, 0, 0, Width(), Height(), m_pBits, m_pInfo, DIB_RGB_COLORS, SRCCOPY) > 0;
}

BOOL CDIBitmap::Draw(HDC dc, int x, int y) { return StretchDraw(dc, x, y, Width(), Height()); }
