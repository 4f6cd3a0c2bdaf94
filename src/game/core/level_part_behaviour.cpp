/*
 * Keeps the part's aim points as references to scene objects and finds the nearest by scanning the
 * whole list on each query, while the part's three events are made ready in the constructor and
 * the destruction event is raised from OnDestroyed.
 */
#include "game/core/level_part_behaviour.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

LevelPartBehaviour::LevelPartBehaviour() {
  // One empty handler each, so raising never meets an empty list.
  OnPartComplete.Subscribe([] {});
  OnPartStart.Subscribe([] {});
  OnPartDestroyed.Subscribe([] {});
}

void LevelPartBehaviour::AddTarget(Transform& target) { targets.emplace_back(&target.Object()); }

void LevelPartBehaviour::RemoveTarget(Transform& target) {
  std::erase_if(targets, [&](const Ref<SceneObject>& t) { return t.Get() == &target.Object(); });
}

Transform* LevelPartBehaviour::GetClosestTarget(const glm::vec3& from) const {
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<SceneObject>& target : targets) {
    SceneObject* object = target.Get();
    // An entry whose reference gives null stays in the list and is passed over here.
    if (!object) continue;
    const float distance = glm::distance(from, object->GetTransform().Position());
    // On a tie the earlier target stays: distances 5, 3, 3 give the second.
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = &object->GetTransform();
  }
  return best;
}

void LevelPartBehaviour::OnDestroyed() { OnPartDestroyed.Raise(); }

}  // namespace sj
