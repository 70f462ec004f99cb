#include "skin/SkinCommon.h"

#include <cstring>
#include <vector>

#include "skin/key_runs.h"

namespace {

// One part of the region from a chunk of row rectangles.
HRGN RegionFromChunk(const core::RunChunk& chunk) {
  const size_t count = chunk.rects.size();
  std::vector<BYTE> block(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(block.data());
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(count);
  data->rdh.nRgnSize = 0;
  data->rdh.rcBound = RECT{chunk.bounds.left, chunk.bounds.top, chunk.bounds.right, chunk.bounds.bottom};
  auto* rects = reinterpret_cast<RECT*>(data->Buffer);
  for (size_t i = 0; i < count; ++i) {
    const core::RunRect& r = chunk.rects[i];
    rects[i] = RECT{r.left, r.top, r.right, r.bottom};
  }
  return ::ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), data);
}

}  // namespace

CSkinCommon::CSkinCommon() = default;
CSkinCommon::~CSkinCommon() = default;

HRGN CSkinCommon::BitmapToRegion(HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  HDC mem = ::CreateCompatibleDC(nullptr);
  if (!mem) return nullptr;
  BITMAP bm{};
  if (!::GetObjectW(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
    ::DeleteDC(mem);
    return nullptr;
  }
  const int w = bm.bmWidth;
  const int h = bm.bmHeight;

  // A 32-bit copy whose pixels can be read directly.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) ::DeleteObject(section);
    ::DeleteDC(mem);
    return nullptr;
  }
  HGDIOBJ oldSection = ::SelectObject(mem, section);
  HRGN result = nullptr;
  HDC source = ::CreateCompatibleDC(mem);
  if (source) {
    DIBSECTION ds{};
    ::GetObjectW(section, sizeof(ds), &ds);
    const LONG rowBytes = (ds.dsBm.bmWidthBytes + 3) & ~3;
    // A bitmap selected into another context cannot be selected here; its
    // region is then unknown rather than the whole rectangle.
    HGDIOBJ oldSource = ::SelectObject(source, bitmap);
    if (oldSource && oldSource != HGDI_ERROR && rowBytes >= w * 4 && ::BitBlt(mem, 0, 0, w, h, source, 0, 0, SRCCOPY)) {
      ::GdiFlush();  // the section's bits are read directly below
      const ptrdiff_t stride = rowBytes / 4;
      // The top row of the picture is the section's last row.
      const uint32_t* top = static_cast<const uint32_t*>(bits) + static_cast<ptrdiff_t>(h - 1) * stride;
      bool failed = false;
      core::ScanKeyRuns(top, -stride, w, h, [&result, &failed](const core::RunChunk& chunk) {
        HRGN part = failed ? nullptr : RegionFromChunk(chunk);
        if (!part) {
          failed = true;  // a region missing a part would be wrong: give none
          return;
        }
        if (!result) {
          result = part;
        } else {
          ::CombineRgn(result, result, part, RGN_OR);
          ::DeleteObject(part);
        }
      });
      if (failed && result) {
        ::DeleteObject(result);
        result = nullptr;
      }
    }
    if (oldSource && oldSource != HGDI_ERROR) ::SelectObject(source, oldSource);
    ::DeleteDC(source);
  }
  ::SelectObject(mem, oldSection);
  ::DeleteObject(section);
  ::DeleteDC(mem);
  return result;
}
