// Bullet's heap blocks, recycled: freed blocks wait in per-size lists and serve later requests,
// so that pairs coming and going (a compound's child arrays, a released glove's new body) stop
// reaching the heap once the fight has warmed up. Bullet's allocator is process-wide, so this
// cache is too; it is installed by the first physics world and never removed.
// Private to platform/physics/.
#pragma once

namespace sj {

// Routes Bullet's allocations through the cache from now on; safe to call more than once.
void InstallBulletBlockCache();
// Blocks the cache has taken from the heap since it was installed (what benchmarks count).
long long BulletHeapAllocations();

}  // namespace sj
