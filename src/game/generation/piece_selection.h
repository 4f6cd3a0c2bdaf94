// The steps the template selectors share: ranking the candidates of one sequence number by how
// long ago each was last chosen, and drawing from a selector's private random state on the
// scene's shared generator without disturbing the shared sequence.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "game/generation/special_piece.h"
#include "platform/core/object_template.h"
#include "platform/core/random.h"

namespace sj {

// What a selector remembers per provider: the template chosen for every sequence number so far
// (numbers 1..n, none missing) and the number at which each template was last chosen.
struct PieceChoices {
  std::map<std::int32_t, const ObjectTemplate*> map;
  std::unordered_map<const ObjectTemplate*, std::int32_t> occurrency;

  void Record(std::int32_t number, const ObjectTemplate* chosen) {
    map[number] = chosen;
    if (chosen) occurrency[chosen] = number;
  }
};

// The candidates of sequence number `number`: the special pieces that apply to it, in list order,
// or else every regular piece; missing templates are left out. Ranked largest distance first,
// equal distances by list position, largest first, so the never-chosen candidates come last
// with the first of them in list order at the very end.
void RankCandidates(std::int32_t number, const std::vector<SpecialPiece>& specialPieces,
                    const std::vector<const ObjectTemplate*>& pieces,
                    const std::unordered_map<const ObjectTemplate*, std::int32_t>& occurrency,
                    std::vector<PieceWithDistance>& out);

// The state of a generator seeded with `seed`, made on the shared generator, whose own state is
// put back afterwards.
Random::State SeededState(Random& shared, int seed);

// For the scope of one selection, the shared generator draws from a selector's private state;
// at the end the advanced state goes back to the selector and the shared one is restored. No
// other draw may happen inside the scope.
class PrivateRandomScope {
 public:
  PrivateRandomScope(Random& shared, Random::State& privateState)
      : shared(shared), privateState(privateState), sharedState(shared.GetState()) {
    shared.SetState(privateState);
  }
  ~PrivateRandomScope() {
    privateState = shared.GetState();
    shared.SetState(sharedState);
  }
  PrivateRandomScope(const PrivateRandomScope&) = delete;
  PrivateRandomScope& operator=(const PrivateRandomScope&) = delete;

 private:
  Random& shared;
  Random::State& privateState;
  Random::State sharedState;
};

}  // namespace sj
