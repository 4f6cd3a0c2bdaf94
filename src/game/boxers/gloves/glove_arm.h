// GloveArm: the stretching arm as the glove launcher sees it, whichever of the two the polish
// switch picked: put forward or away, shaped by the throw every frame, at rest once the glove is
// home. GloveArmSplineBehaviour (the tube) and GloveArmSplineBehaviourNew (the bent arm mesh)
// implement it; the launcher chooses one and talks to no other.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace sj {

// Rules:
// - The launcher calls Select on the arm it chose and Deselect on the other, again whenever it
//   chooses (also when nothing changed); a deselected arm is hidden and out of any throw, so a
//   swap in the middle of a throw leaves nothing half-stretched. The chosen arm joins the next
//   throw.
// - BeginThrow at every launch, EndThrow on arrival or the boxer's death; UpdatePositions every
//   frame of a throw; ManualUpdate every frame while chosen.
class GloveArm : public Component {
 public:
  virtual void Select() = 0;
  virtual void Deselect() = 0;
  virtual void BeginThrow() = 0;
  virtual void EndThrow() = 0;
  // The throw's shape in world space: shoulder, a point of the flight path, glove.
  virtual void UpdatePositions(const glm::vec3& splineStart, const glm::vec3& splineMiddle,
                               const glm::vec3& splineEnd) = 0;
  virtual void ManualUpdate() = 0;
  // The arm wears the boxer's skin.
  virtual void UpdateArmMaterial(const std::shared_ptr<Material>& material) = 0;
};

}  // namespace sj
