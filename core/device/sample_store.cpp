#include "device/sample_store.h"

#include <limits>
#include <new>

namespace core {

uint32_t SampleStore::Append(const SampleRecord& record, StoreResult* result) {
  StoreResult unused;
  StoreResult& out = result ? *result : unused;
  std::lock_guard<std::mutex> hold(lock_);
  if (count_ >= capacity_) {
    out = StoreResult::kFull;
    return 0;
  }
  const size_t index = count_;  // zero-based slot of the new sample
  const size_t chunk = index / kChunkRecords;
  if (chunk == chunks_.size()) {
    // Out of memory is a return value here, never an exception that
    // would leave a window callback.
    std::unique_ptr<SampleRecord[]> fresh =
        allocate_ ? allocate_() : std::unique_ptr<SampleRecord[]>(new (std::nothrow) SampleRecord[kChunkRecords]);
    if (!fresh) {
      out = StoreResult::kOutOfMemory;
      return 0;
    }
    try {
      chunks_.push_back(std::move(fresh));
    } catch (const std::bad_alloc&) {
      out = StoreResult::kOutOfMemory;
      return 0;
    }
  }
  chunks_[chunk][index % kChunkRecords] = record;
  ++count_;
  out = StoreResult::kStored;
  return count_;
}

void SampleStore::SetCapacity(uint32_t capacity) {
  std::lock_guard<std::mutex> hold(lock_);
  capacity_ = capacity;
}

void SampleStore::SetChunkAllocator(ChunkAllocator allocate) {
  std::lock_guard<std::mutex> hold(lock_);
  allocate_ = allocate;
}

bool SampleStore::Get(uint32_t number, SampleRecord* out) const {
  if (out == nullptr) return false;
  std::lock_guard<std::mutex> hold(lock_);
  if (number == 0 || number > count_) return false;
  const size_t index = number - 1;
  *out = chunks_[index / kChunkRecords][index % kChunkRecords];
  return true;
}

size_t SampleStore::CopyRange(uint32_t first, size_t count, SampleRecord* out) const {
  if (out == nullptr || first == 0) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  if (first > count_) return 0;
  const size_t available = static_cast<size_t>(count_) - (first - 1);
  const size_t n = count < available ? count : available;
  size_t index = first - 1;
  for (size_t i = 0; i < n; ++i, ++index) {
    out[i] = chunks_[index / kChunkRecords][index % kChunkRecords];
  }
  return n;
}

uint32_t SampleStore::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return count_;
}

void SampleStore::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  chunks_.clear();
  chunks_.shrink_to_fit();
  count_ = 0;
}

}  // namespace core
