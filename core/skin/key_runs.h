// The runs of non-key pixels of a picture, as one-row rectangles: what a
// window region shaped after the picture is built from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace core {

// RGB(255, 0, 255), as 0x00RRGGBB (the same bytes as a 32-bit DIB pixel).
constexpr uint32_t kSkinKeyColour = 0x00FF00FF;
// Rectangles handed over at once; the region is built part by part so that
// no single region description grows without end.
constexpr size_t kRegionChunkRects = 2000;

struct RunRect {
  int32_t left, top, right, bottom;
};

struct RunChunk {
  std::vector<RunRect> rects;  // 1 .. kRegionChunkRects, in row order
  RunRect bounds;              // the smallest rectangle holding them all
};

// Scans rows y = 0 .. height-1 from the top; topRow points at the top row's
// first pixel and stride is the step in pixels from a row to the one below
// (negative for bottom-up storage). A pixel belongs to a run when its low 24
// bits are not the key colour. Each full chunk, then the rest, goes to sink;
// a picture with no run gives no call. Returns the number of rectangles.
size_t ScanKeyRuns(const uint32_t* topRow, ptrdiff_t stride, int width, int height,
                   const std::function<void(const RunChunk&)>& sink);

}  // namespace core
