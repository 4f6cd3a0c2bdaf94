// Routine frames recycled by size class: a freed frame goes on its class's list (the list runs
// through the freed blocks themselves) and the next routine of that size takes it back. Frames
// above the largest class go to the heap as usual. Lists are per thread; the game runs its
// routines on one.
#include <cstdint>
#include <new>

#include "platform/core/routine.h"

namespace sj {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled

struct FreeBlock {
  FreeBlock* next;
};

thread_local FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = size == 0 ? 0 : ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeBlock* block = freeLists[c]) {
    freeLists[c] = block->next;
    return block;
  }
  return ::operator new((c + 1) * kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = size == 0 ? 0 : ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = freeLists[c];
  freeLists[c] = block;
}

}  // namespace sj
