// TargetListPart: an arena part whose aim points are set by hand, for scenes built without a
// level (the sandbox) and for tests of what stands above the part. A generated level's parts
// find their enemies themselves (levels/LevelPartBehaviour).
#pragma once

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "game/core/level_part.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

class TargetListPart : public LevelPart {
 public:
  void AddTarget(Transform& target) { targets.emplace_back(&target.Object()); }
  void RemoveTarget(Transform& target) {
    std::erase_if(targets, [&](const Ref<SceneObject>& t) { return t.Get() == &target.Object(); });
  }

  // The aim point nearest to `from`; the first one wins a tie.
  Transform* GetClosestTarget(const glm::vec3& from) const override {
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<SceneObject>& target : targets) {
      SceneObject* object = target.Get();
      if (!object) continue;
      const float distance = glm::distance(from, object->GetTransform().Position());
      if (distance >= bestDistance) continue;
      bestDistance = distance;
      best = &object->GetTransform();
    }
    return best;
  }
  // The object of the nearest aim point: the boxer it belongs to is found from there.
  SceneObject* GetClosestEnemy(const glm::vec3& from) const override {
    Transform* target = GetClosestTarget(from);
    return target ? &target->Object() : nullptr;
  }

 private:
  std::vector<Ref<SceneObject>> targets;
};

}  // namespace sj
