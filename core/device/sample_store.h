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
#include <memory>
#include <mutex>
#include <vector>

#include "device/records.h"

namespace core {

class SampleStore {
public:
  static constexpr size_t kChunkRecords = 4096;

  SampleStore() = default;
  SampleStore(const SampleStore&) = delete;
  SampleStore& operator=(const SampleStore&) = delete;

  // Stores the record under Count() + 1 and returns that number; 0 when
  // the store is full (the numbers are 32-bit) or memory ran out, in which
  // case nothing is stored.
  uint32_t Append(const SampleRecord& record);

  // A record read from a data-log file, stored as the next sample. (The
  // document points its graphs at the new count after the last one.)
  uint32_t AddLoadedRecord(const SampleRecord& record) { return Append(record); }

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
};

}  // namespace core
