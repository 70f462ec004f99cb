// The sample store of a device document: every stored SampleRecord under its
// sample number, the numbers running 1..Count() without gaps.
//
// Records live in fixed-size chunks that are never moved once allocated, so
// a long recording (a week at one sample a second is about 600,000 records)
// grows one chunk at a time and never copies what it already holds; only
// the small table of chunk pointers is ever reallocated.
//
// The store is appended to by the decoder (UI thread) or a loading thread
// while the save thread and the graphs read it, so every operation takes the
// store's own lock. Readers get copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "device/records.h"

namespace core {

// What became of a record given to the store.
enum class StoreResult : uint8_t {
  kStored,
  kFull,         // the store holds as many samples as it may
  kOutOfMemory,  // no memory for the chunk the record needed
};

class SampleStore {
public:
  static constexpr size_t kChunkRecords = 4096;
  // The storage of one chunk (kChunkRecords records), or null when memory
  // ran out.
  using ChunkAllocator = std::unique_ptr<SampleRecord[]> (*)();

  SampleStore() = default;
  SampleStore(const SampleStore&) = delete;
  SampleStore& operator=(const SampleStore&) = delete;

  // Stores the record under Count() + 1 and returns that number; 0 when
  // the store is full or memory ran out, in which case nothing is stored
  // and result (when given) says which.
  uint32_t Append(const SampleRecord& record, StoreResult* result = nullptr);

  // A record read from a data-log file, stored as the next sample. (The
  // document points its graphs at the new count after the last one.)
  StoreResult AddLoadedRecord(const SampleRecord& record) {
    StoreResult result;
    Append(record, &result);
    return result;
  }

  // At most capacity samples are kept (by default every number a u32 can
  // hold); a store that holds more already keeps them.
  void SetCapacity(uint32_t capacity);
  // Where the chunks come from (null: the heap, failing without throwing).
  void SetChunkAllocator(ChunkAllocator allocate);

  // The record of sample number 1..Count(); false for 0, numbers past the
  // count, or a null out.
  bool Get(uint32_t number, SampleRecord* out) const;

  // Copies up to count records from sample number first on; returns how
  // many were copied (0 when first is 0 or past the count).
  size_t CopyRange(uint32_t first, size_t count, SampleRecord* out) const;

  uint32_t Count() const;

  // Removes every sample and frees the chunks; numbering starts at 1 again.
  void Clear();

private:
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<SampleRecord[]>> chunks_;
  uint32_t count_ = 0;
  uint32_t capacity_ = std::numeric_limits<uint32_t>::max();
  ChunkAllocator allocate_ = nullptr;
};

}  // namespace core
