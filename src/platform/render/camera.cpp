/*
 * Converts between world, viewport and screen space for a perspective camera that looks along +Z.
 * Viewport coordinates run from 0 to 1 across the view, and z carries the depth along the view
 * axis in both directions, so a projected point can be turned back. Enabled cameras are listed in
 * the scene's render registry, where Main looks for its answer.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"

namespace sj {

Camera* Camera::Main(Scene& scene) {
  // If several cameras are marked main, the one enabled earliest wins.
  for (Camera* c : GetRenderRegistry(scene).Cameras)
    if (c->IsMain && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnEnabled() { GetRenderRegistry(GetScene()).Cameras.push_back(this); }
void Camera::OnDisabled() { std::erase(GetRenderRegistry(GetScene()).Cameras, this); }

float Camera::Aspect() const {
  const ScreenInfo& s = Screen(GetScene());
  // A screen without height gets a square aspect instead of a division by zero.
  return s.Height > 0 ? static_cast<float>(s.Width) / static_cast<float>(s.Height) : 1.f;
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(FieldOfView), Aspect(), NearClip, FarClip);
}

glm::mat4 Camera::ViewMatrix() const {
  // Our world looks along +Z; GL's eye space looks along -Z, so mirror z after the inverse.
  // The camera's own scale never distorts the view.
  glm::mat4 rotation = glm::mat4_cast(glm::inverse(GetTransform().Rotation()));
  glm::mat4 view = rotation * glm::translate(glm::mat4(1.f), -GetTransform().Position());
  return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * view;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
  // Negating z here is the same mirroring that ViewMatrix applies, so both agree on where a point
  // lands.
  glm::vec4 clip = ProjectionMatrix() * glm::vec4(local.x, local.y, -local.z, 1.f);
  // A point in the camera's own plane has no projection, so it is reported at the centre of the
  // view.
  if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, local.z};
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // The depth is the unprojected distance along the view axis. It is negative for points behind
  // the camera, so callers should test z before using x and y.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const ScreenInfo& s = Screen(GetScene());
  glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * s.Width, v.y * s.Height, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  // FieldOfView is the full vertical angle in degrees. At 90 degrees, aspect 2 and depth 3,
  // viewport (1, 0.5) gives x = 6 and y = 0 in camera space.
  float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
  float x = (viewport.x * 2.f - 1.f) * tanHalf * Aspect() * viewport.z;
  float y = (viewport.y * 2.f - 1.f) * tanHalf * viewport.z;
  return GetTransform().Position() + GetTransform().Rotation() * glm::vec3(x, y, viewport.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const ScreenInfo& s = Screen(GetScene());
  // The screen must have a width and height above zero, as nothing here guards the division.
  return ViewportToWorldPoint({screen.x / s.Width, screen.y / s.Height, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  Ray ray;
  ray.Origin = GetTransform().Position();
  // Any positive depth would give the same direction; 1 is enough. The ray starts at the camera
  // itself, not at the near plane.
  glm::vec3 far = ViewportToWorldPoint({viewport.x, viewport.y, 1.f});
  ray.Direction = glm::normalize(far - ray.Origin);
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const ScreenInfo& s = Screen(GetScene());
  return ViewportPointToRay({screen.x / s.Width, screen.y / s.Height});
}

}  // namespace sj
