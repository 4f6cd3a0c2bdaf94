// LevelBehaviour: the root of a generated level. It registers the level's arena parts, activates
// them one after another and wins the level when the part after the last would start; the level
// controller builds it and the current level's part is reached through it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class EnemyBehaviour;
class LevelPartBehaviour;

// Rules:
// - GenerateParts: the part on the level's own object (if any) comes first, then the parts on
//   its direct children in child order; each part is initialised with its index. Each part
//   owns the player and enemies under it, so a level of many parts plays them one by one.
// - ActivateNextLevelPart: with no part left the level is won (reported to the publisher when
//   the win took); otherwise progress = index / count and that part becomes current and active
//   after the part before it stands down (its boxers off), so the new player's follow camera
//   is the live one.
// - CompleteLevel completes every part, in order, and switches their boxers off.
class LevelBehaviour : public Component {
 public:
  void GenerateParts();
  void ActivateNextLevelPart();
  void PrepareForPlaying() { ActivateNextLevelPart(); }
  void StartPlaying() {}
  void CompleteLevel();

  LevelPartBehaviour* GetCurrentLevelPart() const { return currentLevelPart.Get(); }
  const std::vector<Ref<LevelPartBehaviour>>& LevelParts() const { return levelParts; }
  std::int32_t NextLevelPartIndex() const { return nextLevelPartIndex; }

  // Each passes on to the current part.
  Transform* GetClosestTarget(const glm::vec3& from) const;
  void RemoveBoxer(EnemyBehaviour& enemy);
  void OnPinataDestroyed();

 private:
  std::vector<Ref<LevelPartBehaviour>> levelParts;
  Ref<LevelPartBehaviour> currentLevelPart;
  std::int32_t nextLevelPartIndex = 0;
};

}  // namespace sj
