#include "platform/physics/physics_pair_cache.h"

#include <algorithm>

namespace sj {

// Bullet 3.24's deterministic branch, step for step: the pairs by their proxies' unique ids,
// highest first (each pair of ids is unique, so the order is total and any sort gives it), and
// a pair the callback asks to drop is removed without moving on.
void SortedPairCache::processAllOverlappingPairs(btOverlapCallback* callback,
                                                 btDispatcher* dispatcher,
                                                 const btDispatcherInfo& dispatchInfo) {
  if (!dispatchInfo.m_deterministicOverlappingPairs) {
    processAllOverlappingPairs(callback, dispatcher);
    return;
  }
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  order.resize(static_cast<std::size_t>(pairs.size()));
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    order[static_cast<std::size_t>(i)] = {i, pair.m_pProxy0 ? pair.m_pProxy0->m_uniqueId : -1,
                                          pair.m_pProxy1 ? pair.m_pProxy1->m_uniqueId : -1};
  }
  std::sort(order.begin(), order.end(), [](const PairIndex& a, const PairIndex& b) {
    return a.Proxy0 > b.Proxy0 || (a.Proxy0 == b.Proxy0 && a.Proxy1 > b.Proxy1);
  });
  for (std::size_t i = 0; i < order.size();) {
    btBroadphasePair* pair = &pairs[order[i].Index];
    if (callback->processOverlap(*pair))
      removeOverlappingPair(pair->m_pProxy0, pair->m_pProxy1, dispatcher);
    else
      ++i;
  }
}

}  // namespace sj
