// DestructibleGlass: a pane of breakable glass. The first object on one of glovesLayerMask's
// layers that touches it shatters it: its shards (bodies kept inactive under it) fly off from
// the blow, shrink away after a moment, and the pane is gone. A flying glove that strikes a pane
// keeps flying (the launcher tests for this component).
#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"

namespace sj {

class RigidBody;

// Rules:
// - When created it gathers every body under it, inactive ones included, in child order; those
//   are the shards (a body on the pane's own object is none).
// - Breaking, once: each shard in order is activated, made dynamic, moved under the pane's
//   parent (keeping its place), blown away from the punching object by destructionForce
//   (radius 10, falling off with distance) and gets its colliders back; 2 s later it shrinks to
//   nothing in 0.5 s and is destroyed. Then the pane is destroyed.
class DestructibleGlass : public Component {
 public:
  static constexpr float EXPLOSION_RADIUS = 10.f;
  static constexpr float SHARD_LIFETIME = 2.f;  // seconds before a shard shrinks away
  static constexpr float SHARD_SHRINK_TIME = 0.5f;

  // Set on the component.
  float destructionForce = 5.f;
  LayerMask glovesLayerMask = 0;

  void OnCreated() override;
  void OnContact(const ContactEvent& contact) override;

  // Shatters the pane as if struck at `from` by what `by` names (for the log line); nothing
  // after the first time.
  void Break(const glm::vec3& from, std::string_view by = "a blow");
  bool IsBroken() const { return broken; }
  const std::vector<Ref<RigidBody>>& GlassPieces() const { return glassPieces; }

 private:
  void Release(RigidBody& shard, const glm::vec3& from);

  std::vector<Ref<RigidBody>> glassPieces;
  bool broken = false;
};

// The push an explosion of `force` at `centre` gives a body whose centre is at `at`: along the
// line from the centre, falling off linearly to nothing at `radius` (none beyond it, and straight
// up for a body at the centre itself).
glm::vec3 ExplosionImpulse(float force, const glm::vec3& centre, float radius, const glm::vec3& at);

}  // namespace sj
