// A perspective camera: lens, clip planes, background, and the projections between world,
// viewport and screen that the UI, touch input and the camera rig rely on. The renderer draws
// the scene through the main camera (the first active one marked Main).
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace sj {

struct Ray {
  glm::vec3 Origin{0.f};
  glm::vec3 Direction{0.f, 0.f, 1.f};
  glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera : public Component {
 public:
  float FieldOfView = 60.f;  // vertical, degrees
  float NearClip = 0.1f;
  float FarClip = 200.f;
  bool IsMain = true;
  glm::vec4 BackgroundColor{0.5f, 0.7f, 0.9f, 1.f};
  // With a gradient, the background goes from top to bottom colour.
  bool UseGradient = false;
  glm::vec4 GradientTop{0.45f, 0.65f, 0.95f, 1.f};
  glm::vec4 GradientBottom{0.85f, 0.9f, 1.f, 1.f};

  // Layers the camera draws (all by default).
  std::uint32_t CullingMask = 0xffffffffu;

  // The earliest enabled camera marked main on an active object; null when there is none.
  static Camera* Main(Scene& scene);

  float Aspect() const;
  glm::mat4 ProjectionMatrix() const;  // GL clip space
  glm::mat4 ViewMatrix() const;        // world to GL eye space (looks down -Z)

  // x, y in 0..1 from the bottom-left; z is the distance in front of the camera.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // x, y in pixels from the bottom-left; z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace sj
