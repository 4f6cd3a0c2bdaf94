// Where a render backend keeps the GPU copy of a mesh or texture. The CPU object owns the slot;
// the backend fills it on first draw and compares versions to know when to upload again. A copy
// of the CPU object starts with an empty slot: GPU objects are never shared by accident.
#pragma once

#include <memory>

namespace sj {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

class GpuSlot {
 public:
  GpuSlot() = default;
  GpuSlot(const GpuSlot&) {}
  GpuSlot& operator=(const GpuSlot&) { return *this; }
  GpuSlot(GpuSlot&&) = default;
  GpuSlot& operator=(GpuSlot&&) = default;

  std::unique_ptr<GpuResource> Resource;
};

}  // namespace sj
