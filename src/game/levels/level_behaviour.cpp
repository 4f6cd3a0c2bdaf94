#include "game/levels/level_behaviour.h"

#include <string>

#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/levels/level_part_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {

// The parts play in the order they stand: the root's own part first, then its children's.
void LevelBehaviour::GenerateParts() {
  levelParts.clear();
  if (LevelPartBehaviour* own = GetComponent<LevelPartBehaviour>()) levelParts.emplace_back(own);
  for (Transform* child : GetTransform().Children())
    if (LevelPartBehaviour* part = child->Object().GetComponent<LevelPartBehaviour>())
      levelParts.emplace_back(part);
  for (std::size_t i = 0; i < levelParts.size(); ++i)
    if (LevelPartBehaviour* part = levelParts[i].Get())
      part->Initialize(this, static_cast<std::int32_t>(i));
}

void LevelBehaviour::ActivateNextLevelPart() {
  Scene& scene = GetScene();
  LevelManager* levels = LevelManager::Instance(scene);
  const std::size_t count = levelParts.size();
  if (count == 0 || static_cast<std::size_t>(nextLevelPartIndex) >= count) {
    // A loss during the last part's slow motion stands; the refused win is no finished game.
    if (!levels || !levels->WinLevel()) return;
    const ScoreManager* score = ScoreManager::Instance(scene);
    PublisherSdk::ReportGameFinished(scene, true, score ? score->Score() : 0,
                                     std::to_string(levels->Level()));
    return;
  }
  if (levels) levels->SetProgress(static_cast<float>(nextLevelPartIndex) / static_cast<float>(count));
  // The cleared part's player leaves: left standing it could still fall off and lose the level,
  // and its follow camera makes way for the next player's.
  if (LevelPartBehaviour* previous = currentLevelPart.Get()) previous->StandDown();
  currentLevelPart = levelParts[static_cast<std::size_t>(nextLevelPartIndex)];
  ++nextLevelPartIndex;
  if (LevelPartBehaviour* part = currentLevelPart.Get()) part->MakeActive();
}

// The finished level's boxers stand down too: its player, left standing while the next level
// plays, could still fall off and lose that level.
void LevelBehaviour::CompleteLevel() {
  for (const Ref<LevelPartBehaviour>& part : levelParts)
    if (LevelPartBehaviour* p = part.Get()) {
      p->CompletePart();
      p->StandDown();
    }
}

Transform* LevelBehaviour::GetClosestTarget(const glm::vec3& from) const {
  LevelPartBehaviour* part = currentLevelPart.Get();
  return part ? part->GetClosestTarget(from) : nullptr;
}

void LevelBehaviour::RemoveBoxer(EnemyBehaviour& enemy) {
  if (LevelPartBehaviour* part = currentLevelPart.Get()) part->RemoveBoxer(enemy);
}

void LevelBehaviour::OnPinataDestroyed() {
  if (LevelPartBehaviour* part = currentLevelPart.Get()) part->OnPinataDestroyed();
}

}  // namespace sj
