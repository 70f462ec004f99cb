// Heap accounting for a benchmark program: the replaced operator new counts
// every block, so a case can report the heap it needed. Include it in one
// source file of the program only (it defines the global operators).
#pragma once

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_heapNow{0};
std::atomic<size_t> g_heapPeak{0};

// Every block carries its size in front, so delete can count it back.
constexpr size_t kHeaderBytes = alignof(std::max_align_t);

void* CountedAlloc(size_t size) {
  void* raw = std::malloc(size + kHeaderBytes);
  if (raw == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(raw) = size;
  const size_t now = g_heapNow.fetch_add(size) + size;
  size_t peak = g_heapPeak.load();
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(raw) + kHeaderBytes;
}

void CountedFree(void* p) {
  if (p == nullptr) return;
  void* raw = static_cast<char*>(p) - kHeaderBytes;
  g_heapNow.fetch_sub(*static_cast<size_t*>(raw));
  std::free(raw);
}

// Starts a measurement: the peak restarts from what is allocated now.
inline size_t StartHeapWatch() {
  const size_t now = g_heapNow.load();
  g_heapPeak.store(now);
  return now;
}

inline double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

}  // namespace

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
