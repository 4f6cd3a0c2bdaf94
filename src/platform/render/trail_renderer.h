// A trail: a camera-facing ribbon behind its object that lasts Time seconds, coloured along its
// length by a gradient (the skins set it) and narrowing from StartWidth to EndWidth. Flying
// gloves carry one; the render module records the path once per frame.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation/gradient.h"
#include "platform/render/renderer.h"

namespace sj {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer();

  float Time = 0.5f;  // seconds a point of the path stays
  float StartWidth = 0.25f;
  float EndWidth = 0.f;
  Gradient ColorGradient;  // 0 = at the object, 1 = the oldest point
  float MinVertexDistance = 0.05f;
  bool Emitting = true;
  std::size_t MaxPoints = 256;

  struct Point {
    glm::vec3 Position{0.f};
    double Time = 0.0;  // scene time (scaled) when recorded
  };
  // The recorded path, oldest first. While emitting, the ribbon runs on from the last point to
  // the object's current position.
  const std::vector<Point>& Points() const { return points; }
  std::size_t PointCount() const { return points.size(); }
  void Clear() { points.clear(); }

  // Records the object's position at `now` and drops points older than Time (the render
  // module calls it once per frame).
  void Sample(double now);
  // 0 at the newest point, 1 at the oldest, by time.
  float PointAge(std::size_t index, double now) const;

  Bounds WorldBounds() const;

  void OnDisabled() override;

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  std::vector<Point> points;
};

}  // namespace sj
