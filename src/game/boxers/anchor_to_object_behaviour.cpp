#include "game/boxers/anchor_to_object_behaviour.h"

#include "platform/core/scene_object.h"

namespace sj {

void AnchorToObjectBehaviour::OnCreated() {
  SceneObject* target = Target.Get();
  if (!target) return;
  // The offset is a plain difference of positions and is not turned with the target: an object 2
  // above it stays 2 above when the target rotates.
  offset = GetTransform().Position() - target->GetTransform().Position();
}

}  // namespace sj
