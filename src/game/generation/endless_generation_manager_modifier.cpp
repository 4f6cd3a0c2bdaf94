/*
 * Extends the chain of pieces each frame until its end point is far enough from the target.
 */
#include "game/generation/endless_generation_manager_modifier.h"

#include <glm/geometric.hpp>

#include "game/generation/target_manager.h"

namespace sj {

void EndlessGenerationManagerModifier::OnFrame() {
  IGenerationManager* manager = Manager();
  TargetManager* targets = TargetManager::Instance(GetScene());
  Transform* target = targets ? targets->Target() : nullptr;
  if (!manager || !target) return;
  for (int i = 0; i < MAX_GENERATIONS_PER_FRAME; ++i) {
    Transform* endPoint = manager->EndPoint();
    if (!endPoint) return;
    const glm::vec3 before = endPoint->Position();
    // With a distance of 100 and an end point 70 away, pieces adding 20 each are generated twice:
    // 70, 90, 110.
    if (glm::distance(before, target->Position()) >= _distance) return;
    manager->Generate();
    Transform* after = manager->EndPoint();
    if (!after || after->Position() == before) return;
  }
}

}  // namespace sj
