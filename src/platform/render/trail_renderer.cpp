/*
 * Records where an object has been as timestamped points, oldest first, and derives ages and
 * bounds from them. Sample relies on that order to trim from the front and append at the back, so
 * its clock must not run backwards.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/transform.h"

namespace sj {

TrailRenderer::TrailRenderer() : Renderer(RendererKind::Trail) {
  CastShadows = false;
  SetSharedMaterial(DefaultMaterial());
}

std::shared_ptr<Material> TrailRenderer::DefaultMaterial() const {
  auto material = Material::Create(shaders::kUnlit);
  material->Blend = BlendMode::Alpha;
  material->DoubleSided = true;
  return material;
}

void TrailRenderer::OnDisabled() {
  Renderer::OnDisabled();
  // Coming back elsewhere must not draw a streak from the old place.
  points.clear();
}

void TrailRenderer::Sample(double now) {
  // Drop expired points from the old end; erase keeps the capacity.
  std::size_t expired = 0;
  while (expired < points.size() && now - points[expired].Time > Time) ++expired;
  if (expired) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(expired));
  // Expiry has already run, so a trail that stops emitting still fades out.
  if (!Emitting) return;
  const glm::vec3 here = GetTransform().Position();
  if (!points.empty() && glm::distance(points.back().Position, here) < MinVertexDistance) return;
  // At the cap the oldest point makes room; a MaxPoints below 2 counts as 2.
  if (points.size() >= std::max<std::size_t>(MaxPoints, 2)) points.erase(points.begin());
  points.push_back({here, now});
}

// With Time at 0.5, a point recorded 0.2 seconds ago has age 0.4.
float TrailRenderer::PointAge(std::size_t index, double now) const {
  if (index >= points.size() || Time <= 0) return 1.f;
  return std::clamp(static_cast<float>((now - points[index].Time) / Time), 0.f, 1.f);
}

Bounds TrailRenderer::WorldBounds() const {
  if (points.empty()) return {GetTransform().Position(), GetTransform().Position()};
  Bounds b{points[0].Position, points[0].Position};
  for (const Point& p : points) {
    b.Min = glm::min(b.Min, p.Position);
    b.Max = glm::max(b.Max, p.Position);
  }
  // The ribbon can face any way, so half the larger width is added on all axes.
  const float pad = std::max(StartWidth, EndWidth) * 0.5f;
  b.Min -= glm::vec3(pad);
  b.Max += glm::vec3(pad);
  return b;
}

}  // namespace sj
