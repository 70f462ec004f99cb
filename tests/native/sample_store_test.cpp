// The sample store: numbers 1..N without gaps, across chunk boundaries, for
// decoded and loaded records alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "device/sample_store.h"

using namespace core;

namespace {

// A record that carries its own number, so a lookup can be checked.
SampleRecord Tagged(uint32_t n) {
  SampleRecord r;
  r.time1 = static_cast<int32_t>(n);
  r.setValue = static_cast<int16_t>(n & 0x7fff);
  r.status[19] = static_cast<uint8_t>(n);
  return r;
}

constexpr uint32_t kChunk = static_cast<uint32_t>(SampleStore::kChunkRecords);

TEST(SampleStore, EmptyStoreHasNoSamples) {
  SampleStore store;
  SampleRecord r;
  EXPECT_EQ(0u, store.Count());
  EXPECT_FALSE(store.Get(0, &r));
  EXPECT_FALSE(store.Get(1, &r));
  EXPECT_EQ(0u, store.CopyRange(1, 4, &r));
}

TEST(SampleStore, NumbersRunFromOneAcrossChunks) {
  SampleStore store;
  const uint32_t n = 2 * kChunk + 3;
  for (uint32_t i = 1; i <= n; ++i) ASSERT_EQ(i, store.Append(Tagged(i)));
  EXPECT_EQ(n, store.Count());

  for (uint32_t i : {1u, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 2 * kChunk + 1, n}) {
    SampleRecord r;
    ASSERT_TRUE(store.Get(i, &r)) << i;
    EXPECT_EQ(Tagged(i), r) << i;
  }
  SampleRecord r;
  EXPECT_FALSE(store.Get(0, &r));
  EXPECT_FALSE(store.Get(n + 1, &r));
  EXPECT_FALSE(store.Get(1, nullptr));
}

TEST(SampleStore, CopyRangeSpansChunksAndStopsAtTheEnd) {
  SampleStore store;
  const uint32_t n = kChunk + 2;
  for (uint32_t i = 1; i <= n; ++i) store.Append(Tagged(i));

  std::vector<SampleRecord> out(8);
  ASSERT_EQ(4u, store.CopyRange(kChunk - 1, 4, out.data()));
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(Tagged(kChunk - 1 + k), out[k]);
  // Past the end: only what is there.
  EXPECT_EQ(2u, store.CopyRange(n - 1, 8, out.data()));
  EXPECT_EQ(Tagged(n), out[1]);
  EXPECT_EQ(0u, store.CopyRange(n + 1, 8, out.data()));
  EXPECT_EQ(0u, store.CopyRange(0, 8, out.data()));
  EXPECT_EQ(0u, store.CopyRange(1, 8, nullptr));
}

TEST(SampleStore, LoadedRecordsContinueTheNumbering) {
  SampleStore store;
  EXPECT_EQ(1u, store.Append(Tagged(1)));
  EXPECT_EQ(StoreResult::kStored, store.AddLoadedRecord(Tagged(2)));
  for (uint32_t i = 3; i <= kChunk + 1; ++i) EXPECT_EQ(StoreResult::kStored, store.AddLoadedRecord(Tagged(i)));
  EXPECT_EQ(kChunk + 1, store.Count());
  SampleRecord r;
  ASSERT_TRUE(store.Get(kChunk + 1, &r));
  EXPECT_EQ(Tagged(kChunk + 1), r);

  // Cleared, the numbering starts again at 1.
  store.Clear();
  EXPECT_EQ(0u, store.Count());
  EXPECT_FALSE(store.Get(1, &r));
  EXPECT_EQ(StoreResult::kStored, store.AddLoadedRecord(Tagged(7)));
  ASSERT_TRUE(store.Get(1, &r));
  EXPECT_EQ(Tagged(7), r);
}

std::unique_ptr<SampleRecord[]> NoMemory() { return nullptr; }

TEST(SampleStore, FullOrOutOfMemoryStoresNothingAndSaysWhich) {
  SampleStore full;
  full.SetCapacity(2);
  StoreResult result = StoreResult::kOutOfMemory;
  EXPECT_EQ(1u, full.Append(Tagged(1), &result));
  EXPECT_EQ(StoreResult::kStored, result);
  EXPECT_EQ(2u, full.Append(Tagged(2)));
  EXPECT_EQ(0u, full.Append(Tagged(3), &result));
  EXPECT_EQ(StoreResult::kFull, result);
  EXPECT_EQ(StoreResult::kFull, full.AddLoadedRecord(Tagged(3)));
  EXPECT_EQ(2u, full.Count());
  SampleRecord r;
  EXPECT_FALSE(full.Get(3, &r));

  // Memory runs out at the first record of a new chunk; the samples held
  // stay, and the store takes records again once memory is there.
  SampleStore store;
  for (uint32_t i = 1; i <= kChunk; ++i) ASSERT_EQ(i, store.Append(Tagged(i)));
  store.SetChunkAllocator(NoMemory);
  EXPECT_EQ(0u, store.Append(Tagged(kChunk + 1), &result));
  EXPECT_EQ(StoreResult::kOutOfMemory, result);
  EXPECT_EQ(StoreResult::kOutOfMemory, store.AddLoadedRecord(Tagged(kChunk + 1)));
  EXPECT_EQ(kChunk, store.Count());
  ASSERT_TRUE(store.Get(kChunk, &r));
  EXPECT_EQ(Tagged(kChunk), r);
  store.SetChunkAllocator(nullptr);
  EXPECT_EQ(kChunk + 1, store.Append(Tagged(kChunk + 1)));
}

}  // namespace
