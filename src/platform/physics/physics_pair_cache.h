// The world's overlapping-pair cache: Bullet's hashed cache, walked in the same sorted order as
// Bullet's deterministic mode, but sorting into a buffer it keeps, so that a step allocates
// nothing once the buffer has grown. Private to platform/physics/ (the internal header uses it).
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace sj {

class SortedPairCache : public btHashedOverlappingPairCache {
 public:
  using btHashedOverlappingPairCache::processAllOverlappingPairs;
  void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                  const btDispatcherInfo& dispatchInfo) override;

 private:
  struct PairIndex {
    int Index;
    int Proxy0;  // unique ids of the pair's proxies, -1 for none
    int Proxy1;
  };
  std::vector<PairIndex> order;
};

}  // namespace sj
