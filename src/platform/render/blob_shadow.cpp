/*
 * Lists enabled shadows in the scene's render registry and works out each disc from the object's
 * height.
 */
#include "platform/render/blob_shadow.h"

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

bool BlobShadow::ComputeDisc(Disc& out) const {
  glm::vec3 p = GetTransform().Position() + Offset;
  float height = p.y - GroundHeight;
  // The small tolerance keeps a body that sinks slightly into the ground shadowed. Rejecting
  // FadeHeight <= 0 also guards the division below.
  if (height < -0.05f || FadeHeight <= 0 || height >= FadeHeight) return false;
  // With the default values, a height of 2 gives t = 0.5, radius 0.4125 and alpha 0.175.
  float t = std::clamp(height / FadeHeight, 0.f, 1.f);
  out.Center = {p.x, GroundHeight, p.z};
  // A rising body's shadow tightens a little and fades out.
  out.Radius = Radius * (1.f - 0.35f * t);
  out.Alpha = Opacity * (1.f - t) * Color.a;
  return out.Alpha > 0.f && out.Radius > 0.f;
}

void BlobShadow::OnEnabled() { GetRenderRegistry(GetScene()).Shadows.push_back(this); }
void BlobShadow::OnDisabled() { std::erase(GetRenderRegistry(GetScene()).Shadows, this); }

}  // namespace sj
