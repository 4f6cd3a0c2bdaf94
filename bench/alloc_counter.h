// Counts heap allocations by replacing the global operator new, and Bullet's own (which bypass
// it). Include it in exactly one translation unit of a benchmark executable and read
// AllocationCount() (operator new) or AllAllocationCount() (both) around the measured code.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>

#include "platform/physics/physics_baseline.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace sj::bench {
inline std::atomic<long long> allocationCount{0};
inline long long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
// Bullet's allocations are counted from program start.
inline const bool countingBullet = (PhysicsBaseline::CountBulletAllocations(), true);
inline long long AllAllocationCount() {
  return AllocationCount() + PhysicsBaseline::BulletAllocationCount();
}

// Where a benchmark sends a scene's printed lines: dropped, without a growing buffer.
class DiscardedLines : public std::ostream {
 public:
  DiscardedLines() : std::ostream(&sink) {}

 private:
  struct Sink : std::streambuf {
    int overflow(int c) override { return c; }
  } sink;
};
}  // namespace sj::bench

void* operator new(std::size_t size) {
  sj::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#pragma GCC diagnostic pop
