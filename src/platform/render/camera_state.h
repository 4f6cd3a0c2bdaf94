// Where a camera wants the view: a world placement and a lens. Virtual cameras compute one every
// rig update and the brain blends between them before it places the main camera.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sj {

struct LensSettings {
  float FieldOfView = 60.f;  // vertical, degrees
};

// Where a virtual camera wants the view: world placement and lens.
struct CameraState {
  glm::vec3 Position{0.f};
  glm::quat Rotation{1.f, 0.f, 0.f, 0.f};
  LensSettings Lens;
};

}  // namespace sj
