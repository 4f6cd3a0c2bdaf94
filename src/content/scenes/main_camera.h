// The main camera of the arena scenes, set up once: the game's clip planes and the sky gradient
// drawn behind everything; the arenas' also shows the live follow camera and takes camera shakes.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sj {

class Camera;
class Scene;

// The sky behind every arena, top and horizon; the fog fades into it.
inline constexpr glm::vec4 SKY_TOP{0.33f, 0.56f, 0.98f, 1.f};
inline constexpr glm::vec4 SKY_BOTTOM{1.f, 0.82f, 0.76f, 1.f};

struct MainCameraPlacement {
  glm::vec3 Position{0.f, 6.f, -11.f};
  glm::vec3 LookAt{0.f, 1.f, 1.f};
  float FieldOfView = 52.f;
  // A camera brain that shows the live virtual camera, and a listener for camera shakes.
  bool FollowsVirtualCameras = true;
};

// "Main Camera", a root object.
Camera& BuildMainCamera(Scene& scene, const MainCameraPlacement& placement = {});

}  // namespace sj
