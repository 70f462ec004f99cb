// Non-key runs of a picture as one-row rectangles, handed over in chunks.
#include <gtest/gtest.h>

#include <vector>

#include "skin/key_runs.h"

namespace {

constexpr uint32_t K = core::kSkinKeyColour;
constexpr uint32_t O = 0x00123456;  // any opaque colour

std::vector<core::RunChunk> Scan(const std::vector<uint32_t>& px, int w, int h) {
  std::vector<core::RunChunk> chunks;
  core::ScanKeyRuns(px.data(), w, w, h, [&](const core::RunChunk& c) { chunks.push_back(c); });
  return chunks;
}

bool SameRect(const core::RunRect& a, const core::RunRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(SkinKeyRuns, AllKeyGivesNothingAndNoKeyGivesWholeRows) {
  EXPECT_TRUE(Scan(std::vector<uint32_t>(12, K), 4, 3).empty());
  // The alpha byte is no part of the colour.
  EXPECT_TRUE(Scan(std::vector<uint32_t>(4, K | 0xFF000000u), 2, 2).empty());

  const auto chunks = Scan(std::vector<uint32_t>(12, O), 4, 3);
  ASSERT_EQ(chunks.size(), 1u);
  ASSERT_EQ(chunks[0].rects.size(), 3u);
  for (int y = 0; y < 3; ++y) EXPECT_TRUE(SameRect(chunks[0].rects[y], {0, y, 4, y + 1}));
  EXPECT_TRUE(SameRect(chunks[0].bounds, {0, 0, 4, 3}));
}

TEST(SkinKeyRuns, KeyPixelsSplitRows) {
  // Row 0: opaque, key, opaque. Row 1: key, key, opaque run of two at the end... (4 wide)
  const std::vector<uint32_t> px = {O, K, O, K, K, K, O, O, 0x00FF00FE, K, K, K};  // one step off the key is opaque
  const auto chunks = Scan(px, 4, 3);
  ASSERT_EQ(chunks.size(), 1u);
  const std::vector<core::RunRect> want = {{0, 0, 1, 1}, {2, 0, 3, 1}, {2, 1, 4, 2}, {0, 2, 1, 3}};
  ASSERT_EQ(chunks[0].rects.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(SameRect(chunks[0].rects[i], want[i])) << i;
  EXPECT_TRUE(SameRect(chunks[0].bounds, {0, 0, 4, 3}));
}

TEST(SkinKeyRuns, BottomUpStorageIsScannedFromTheTop) {
  // Stored bottom row first: the top row (stored last) is all opaque.
  const std::vector<uint32_t> stored = {K, K, K, O, O, O};
  std::vector<core::RunChunk> chunks;
  core::ScanKeyRuns(stored.data() + 3, -3, 3, 2, [&](const core::RunChunk& c) { chunks.push_back(c); });
  ASSERT_EQ(chunks.size(), 1u);
  ASSERT_EQ(chunks[0].rects.size(), 1u);
  EXPECT_TRUE(SameRect(chunks[0].rects[0], {0, 0, 3, 1}));
}

TEST(SkinKeyRuns, MoreThanTwoThousandRunsComeInSeveralChunks) {
  // 100 wide, alternating opaque and key: 50 runs a row; 45 rows = 2250 runs.
  const int w = 100, h = 45;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = (x % 2) ? K : O;
  const auto chunks = Scan(px, w, h);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].rects.size(), core::kRegionChunkRects);
  EXPECT_EQ(chunks[1].rects.size(), 250u);
  // Run 2000 is the first of row 40: the second chunk's bounds start again there.
  EXPECT_TRUE(SameRect(chunks[1].rects[0], {0, 40, 1, 41}));
  EXPECT_TRUE(SameRect(chunks[0].bounds, {0, 0, 99, 40}));
  EXPECT_TRUE(SameRect(chunks[1].bounds, {0, 40, 99, 45}));
}

TEST(SkinKeyRuns, EmptyInputGivesNothing) {
  const uint32_t one = O;
  int calls = 0;
  auto sink = [&](const core::RunChunk&) { ++calls; };
  EXPECT_EQ(core::ScanKeyRuns(nullptr, 1, 1, 1, sink), 0u);
  EXPECT_EQ(core::ScanKeyRuns(&one, 1, 0, 1, sink), 0u);
  EXPECT_EQ(core::ScanKeyRuns(&one, 1, 1, -1, sink), 0u);
  EXPECT_EQ(calls, 0);
}
