// A smooth curve through control points that are scene objects (three in the game: start,
// middle, end of a glove's throw). Used by the glove launcher and its spline mover, the
// stretching arm and the tube mesh generator: positions and tangents at a parameter, the nearest
// parameter to a point, and conversions between parameter and distance along the curve.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

// The curve is a centripetal Catmull-Rom spline: it passes through every control point, bends
// through the middle one as a round arc (no cusps or loops, however unevenly the points are
// spaced), and leaves its ends along mirrored end tangents.
//
// Parameter t runs from 0 at the first point to 1 at the last, each segment between two
// neighbouring points taking an equal share (with three points the middle one is at t = 0.5);
// t is not proportional to distance: use DistanceToParameter for that. "Local" means the
// spline object's own space; the World forms go through its transform.
class Spline : public Component {
 public:
  Spline();
  // The control points in order. Left empty, the object's direct children are the points, in
  // sibling order. Destroyed or missing points are skipped.
  std::vector<Ref<SceneObject>> ControlPoints;

  void SetControlPoints(const std::vector<Transform*>& points);
  // The points the curve goes through now, in local space.
  int ControlPointCount() const;
  int SegmentCount() const;

  // Position and unit tangent at t (clamped to 0..1). With one point the curve is that point
  // (tangent +Z); without points it is the origin.
  glm::vec3 Position(float t) const;
  glm::vec3 Tangent(float t) const;
  glm::vec3 PositionWorld(float t) const;
  glm::vec3 TangentWorld(float t) const;

  // The parameter of the curve point nearest to a point (local or world space).
  float NearestParameter(const glm::vec3& localPoint) const;
  float NearestParameterWorld(const glm::vec3& worldPoint) const;

  // Length along the curve in local units.
  float Length() const;
  // Distance from the start to t, clamped to 0..Length().
  float ParameterToDistance(float t) const;
  // The parameter at a distance from the start, clamped: 0 at or before the start and exactly 1
  // at or beyond the end.
  float DistanceToParameter(float distance) const;

  // Changes whenever the curve's shape changes (a point moved, was added or went away); mesh
  // generators compare it to skip rebuilding.
  std::uint64_t ShapeVersion() const;

 private:
  struct Segment {
    glm::vec3 A, B, C, D;  // P(u) = ((A u + B) u + C) u + D, u in 0..1
  };
  // Rebuilds the segments and the length table when the points have moved since last time.
  void Refresh() const;
  void GatherPoints(std::vector<glm::vec3>& out) const;
  void Rebuild() const;
  glm::vec3 Evaluate(float t) const;
  glm::vec3 Derivative(float t) const;
  float SquaredDistance(float t, const glm::vec3& p) const;

  mutable std::vector<glm::vec3> points;   // local positions the cache was built from
  mutable std::vector<glm::vec3> scratch;  // this query's positions, compared against points
  mutable std::vector<Segment> segments;
  mutable std::vector<float> distances;  // cumulative length at evenly spaced parameters
  mutable std::uint64_t version = 0;
  mutable bool built = false;
};

}  // namespace sj
