// IPunchSource: anything that can hurt a boxer (a flying glove, the punching block of a trap).
// Boxer health looks for it on the collider a body part touched, or on that collider's nearest
// ancestor that has one, and asks it for the damage, the knock-back direction and its age.
#pragma once

#include <glm/vec3.hpp>

namespace sj {

class Transform;

// Implemented by components. Their GetTransform() is Component::GetTransform(), so the override
// only forwards: `return Component::GetTransform();`.
class IPunchSource {
 public:
  virtual ~IPunchSource() = default;

  // The damage this contact deals to a boxer whose maximum health is maxHealth. A source hands
  // its damage out once and answers 0 afterwards (until it is armed again, e.g. a new throw).
  virtual float GetDamage(float maxHealth) = 0;
  // Where the source is heading: the direction the struck boxer is knocked back in.
  virtual glm::vec3 GetTravelDirection() const = 0;
  // Seconds the source has been travelling (0 for one that does not travel). Fresh blows push
  // longest.
  virtual float GetTravelTime() const = 0;
  // Where the source is: it tells from which side a blow came.
  virtual Transform& GetTransform() const = 0;
};

}  // namespace sj
