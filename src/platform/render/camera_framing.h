// The framing of a virtual camera's Follow target, on the same object as the VirtualCamera: the
// camera keeps its rotation and moves so that the target sits at a screen position, at a set
// distance, with a dead zone. The game's follow camera frames the player's boxer this way.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace sj {

// Inside the dead zone the target may drift without the camera moving.
class CameraFraming : public Component {
 public:
  float CameraDistance = 10.f;
  // Viewport position of the target, 0..1 from the bottom-left; (0.5, 0.5) is the centre.
  glm::vec2 ScreenPosition{0.5f, 0.5f};
  // Width and height of the dead zone around ScreenPosition, as viewport fractions.
  glm::vec2 DeadZone{0.f, 0.f};
  // Per camera axis (right, up, along the view), seconds (see DampFactor).
  glm::vec3 Damping{1.f, 1.f, 1.f};
  // Added to the target's world position.
  glm::vec3 TrackedObjectOffset{0.f};

  // The position that frames `target` for a camera at `current` turned to `rotation`.
  // deltaTime <= 0 without snap keeps the camera still.
  glm::vec3 Frame(const glm::vec3& current, const glm::quat& rotation, const glm::vec3& target,
                  float fieldOfView, float aspect, float deltaTime, bool snap) const;
};

}  // namespace sj
