/*
 * Ranks the templates that may fill one sequence number by how long ago each was chosen, and makes
 * a seeded random state while leaving the shared generator as it was.
 */
#include "game/generation/piece_selection.h"

#include <algorithm>

namespace sj {
namespace {

void AddCandidate(std::int32_t number, const ObjectTemplate* candidate, std::int32_t index,
                  const std::unordered_map<const ObjectTemplate*, std::int32_t>& occurrency,
                  std::vector<PieceWithDistance>& out) {
  auto last = occurrency.find(candidate);
  // Zero marks a template never chosen; one last chosen at 4 gets distance 3 at number 7.
  const std::int32_t distance = last == occurrency.end() ? 0 : number - last->second;
  out.push_back({candidate, index, distance});
}

}  // namespace

void RankCandidates(std::int32_t number, const std::vector<SpecialPiece>& specialPieces,
                    const std::vector<const ObjectTemplate*>& pieces,
                    const std::unordered_map<const ObjectTemplate*, std::int32_t>& occurrency,
                    std::vector<PieceWithDistance>& out) {
  out.clear();
  std::int32_t index = 0;
  for (const SpecialPiece& special : specialPieces) {
    if (special.Template && special.AppliesTo(number))
      AddCandidate(number, special.Template, index++, occurrency, out);
  }
  // Tests what was added, so a special piece with a null template does not keep the regular ones
  // out.
  if (out.empty()) {
    for (const ObjectTemplate* piece : pieces)
      if (piece) AddCandidate(number, piece, index++, occurrency, out);
  }
  std::sort(out.begin(), out.end(), [](const PieceWithDistance& a, const PieceWithDistance& b) {
    // Distances 0, 3, 0, 5 at positions 0 to 3 end up as positions 3, 1, 2, 0.
    if (a.Distance != b.Distance) return a.Distance > b.Distance;
    return a.Index > b.Index;
  });
}

Random::State SeededState(Random& shared, int seed) {
  const Random::State sharedState = shared.GetState();
  shared.InitState(seed);
  const Random::State seeded = shared.GetState();
  shared.SetState(sharedState);
  return seeded;
}

}  // namespace sj
