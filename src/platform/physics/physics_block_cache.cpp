#include "platform/physics/physics_block_cache.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace sj {
namespace {

// Size classes are powers of two from 32 bytes; bigger blocks go straight to the heap.
constexpr int kClasses = 12;  // 32 B .. 64 KB
constexpr std::size_t kSmallest = 32;
// Each block carries a header saying whose it is and which list it goes back to; a block
// without the mark came from malloc before the cache was installed and goes back to free.
constexpr std::uint64_t kMark = 0x53A7B10C5CAC4E00ull;
constexpr int kUncached = -1;

struct alignas(16) Header {
  std::uint64_t Mark;
  std::int64_t Class;
};
struct FreeBlock {
  FreeBlock* Next;
};

struct Cache {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> lists{};
  std::atomic<long long> heapAllocations{0};
  std::atomic<bool> installed{false};
};

Cache& TheCache() {
  static Cache cache;  // never destroyed before Bullet's last free: lives to the process's end
  return cache;
}

int ClassOf(std::size_t size) {
  std::size_t block = kSmallest;
  for (int c = 0; c < kClasses; ++c, block <<= 1)
    if (size <= block) return c;
  return kUncached;
}

void* Allocate(std::size_t size) {
  Cache& cache = TheCache();
  const int sizeClass = ClassOf(size);
  if (sizeClass != kUncached) {
    std::lock_guard guard(cache.lock);
    if (FreeBlock* block = cache.lists[static_cast<std::size_t>(sizeClass)]) {
      cache.lists[static_cast<std::size_t>(sizeClass)] = block->Next;
      return block;
    }
  }
  const std::size_t bytes = sizeClass == kUncached ? size : kSmallest << sizeClass;
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!header) return nullptr;
  cache.heapAllocations.fetch_add(1, std::memory_order_relaxed);
  *header = Header{kMark, sizeClass};
  return header + 1;
}

void Release(void* memory) {
  if (!memory) return;
  Header* header = static_cast<Header*>(memory) - 1;
  if (header->Mark != kMark) {
    std::free(memory);
    return;
  }
  if (header->Class == kUncached) {
    std::free(header);
    return;
  }
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  auto* block = static_cast<FreeBlock*>(memory);
  block->Next = cache.lists[static_cast<std::size_t>(header->Class)];
  cache.lists[static_cast<std::size_t>(header->Class)] = block;
}

// In place before main, so that no block Bullet frees predates the cache.
const bool installedAtStart = (InstallBulletBlockCache(), true);

}  // namespace

void InstallBulletBlockCache() {
  if (TheCache().installed.exchange(true)) return;
  // Bullet's aligned allocations sit on top of these two.
  btAlignedAllocSetCustom(&Allocate, &Release);
}

long long BulletHeapAllocations() {
  return TheCache().heapAllocations.load(std::memory_order_relaxed);
}

}  // namespace sj
