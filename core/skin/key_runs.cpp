#include "skin/key_runs.h"

#include <algorithm>

namespace core {
namespace {

void ResetChunk(RunChunk& c) {
  c.rects.clear();
  c.bounds = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
}

}  // namespace

size_t ScanKeyRuns(const uint32_t* topRow, ptrdiff_t stride, int width, int height,
                   const std::function<void(const RunChunk&)>& sink) {
  if (!topRow || width <= 0 || height <= 0) return 0;
  RunChunk chunk;
  chunk.rects.reserve(kRegionChunkRects);
  ResetChunk(chunk);
  size_t total = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = topRow + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const int x0 = x;
      while (x < width && (row[x] & 0x00FFFFFF) != kSkinKeyColour) ++x;
      if (x == x0) continue;  // a key pixel: no run starts here
      const RunRect r{x0, y, x, y + 1};
      chunk.rects.push_back(r);
      chunk.bounds.left = std::min(chunk.bounds.left, r.left);
      chunk.bounds.top = std::min(chunk.bounds.top, r.top);
      chunk.bounds.right = std::max(chunk.bounds.right, r.right);
      chunk.bounds.bottom = std::max(chunk.bounds.bottom, r.bottom);
      ++total;
      if (chunk.rects.size() == kRegionChunkRects) {
        if (sink) sink(chunk);
        ResetChunk(chunk);
      }
      // The pixel at x (if any) is the key pixel that ended the run: the
      // loop's ++x steps over it.
    }
  }
  if (!chunk.rects.empty() && sink) sink(chunk);
  return total;
}

}  // namespace core
