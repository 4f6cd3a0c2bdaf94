#include "platform/render/spline.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

// Length table resolution: chords this short keep the length within a small fraction of a
// percent on the game's arcs while a rebuild stays cheap.
constexpr int kSamplesPerSegment = 32;
// Coarse samples per segment for the nearest-point search before it is refined.
constexpr int kNearestSamplesPerSegment = 16;
constexpr int kRefineSteps = 24;

// Centripetal knot spacing: the square root of the distance.
float KnotInterval(const glm::vec3& a, const glm::vec3& b) {
  return std::sqrt(std::sqrt(glm::dot(b - a, b - a)));
}

}  // namespace

// Room for a curve of up to eight points from the start: a glove's arm, built in the level,
// first bends in the middle of a fight, where nothing should reach the heap.
Spline::Spline() {
  constexpr std::size_t kRoomForPoints = 8;
  points.reserve(kRoomForPoints);
  scratch.reserve(kRoomForPoints);
  segments.reserve(kRoomForPoints - 1);
  distances.reserve((kRoomForPoints - 1) * kSamplesPerSegment + 1);
}

void Spline::SetControlPoints(const std::vector<Transform*>& list) {
  ControlPoints.clear();
  for (Transform* t : list)
    if (t) ControlPoints.emplace_back(&t->Object());
}

void Spline::GatherPoints(std::vector<glm::vec3>& out) const {
  out.clear();
  const Transform& self = GetTransform();
  auto add = [&](const Transform& point) {
    // Children are already in our space; anything else goes through the world.
    out.push_back(point.Parent() == &self ? point.LocalPosition()
                                          : self.InverseTransformPoint(point.Position()));
  };
  if (!ControlPoints.empty()) {
    for (const auto& ref : ControlPoints)
      if (SceneObject* o = ref.Get()) add(o->GetTransform());
    return;
  }
  for (const Transform* child : self.Children()) add(*child);
}

void Spline::Refresh() const {
  GatherPoints(scratch);
  if (built && scratch == points) return;
  points.swap(scratch);
  Rebuild();
  ++version;
  built = true;
}

void Spline::Rebuild() const {
  segments.clear();
  distances.clear();
  const std::size_t n = points.size();
  if (n < 2) return;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const glm::vec3 p1 = points[i];
    const glm::vec3 p2 = points[i + 1];
    // Mirrored phantom points beyond the ends give natural end tangents.
    const glm::vec3 p0 = i > 0 ? points[i - 1] : 2.f * p1 - p2;
    const glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.f * p2 - p1;
    float d1 = KnotInterval(p1, p2);
    if (d1 < 1e-4f) d1 = 1.f;
    float d0 = KnotInterval(p0, p1);
    if (d0 < 1e-4f) d0 = d1;
    float d2 = KnotInterval(p2, p3);
    if (d2 < 1e-4f) d2 = d1;
    // Tangents of the non-uniform Catmull-Rom, rescaled to the segment's 0..1 parameter.
    glm::vec3 m1 = (p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1;
    glm::vec3 m2 = (p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2;
    m1 *= d1;
    m2 *= d1;
    segments.push_back(
        Segment{2.f * p1 - 2.f * p2 + m1 + m2, -3.f * p1 + 3.f * p2 - 2.f * m1 - m2, m1, p1});
  }
  const int samples = static_cast<int>(segments.size()) * kSamplesPerSegment;
  distances.reserve(static_cast<std::size_t>(samples) + 1);
  distances.push_back(0.f);
  glm::vec3 previous = Evaluate(0.f);
  for (int k = 1; k <= samples; ++k) {
    const glm::vec3 p = Evaluate(static_cast<float>(k) / static_cast<float>(samples));
    distances.push_back(distances.back() + glm::length(p - previous));
    previous = p;
  }
}

glm::vec3 Spline::Evaluate(float t) const {
  if (segments.empty()) return points.empty() ? glm::vec3(0.f) : points.front();
  const float f = std::clamp(t, 0.f, 1.f) * static_cast<float>(segments.size());
  const std::size_t i = std::min(static_cast<std::size_t>(f), segments.size() - 1);
  const float u = f - static_cast<float>(i);
  const Segment& s = segments[i];
  return ((s.A * u + s.B) * u + s.C) * u + s.D;
}

glm::vec3 Spline::Derivative(float t) const {
  if (segments.empty()) return glm::vec3(0.f);
  const float f = std::clamp(t, 0.f, 1.f) * static_cast<float>(segments.size());
  const std::size_t i = std::min(static_cast<std::size_t>(f), segments.size() - 1);
  const float u = f - static_cast<float>(i);
  const Segment& s = segments[i];
  return (3.f * s.A * u + 2.f * s.B) * u + s.C;
}

float Spline::SquaredDistance(float t, const glm::vec3& p) const {
  const glm::vec3 d = Evaluate(t) - p;
  return glm::dot(d, d);
}

int Spline::ControlPointCount() const {
  Refresh();
  return static_cast<int>(points.size());
}

int Spline::SegmentCount() const {
  Refresh();
  return static_cast<int>(segments.size());
}

glm::vec3 Spline::Position(float t) const {
  Refresh();
  return Evaluate(t);
}

glm::vec3 Spline::Tangent(float t) const {
  Refresh();
  glm::vec3 d = Derivative(t);
  if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
  // A stationary point (coincident control points): fall back on the chord through it.
  if (segments.empty()) return glm::vec3(0.f, 0.f, 1.f);
  const glm::vec3 chord = points.back() - points.front();
  return glm::dot(chord, chord) > 1e-12f ? glm::normalize(chord) : glm::vec3(0.f, 0.f, 1.f);
}

glm::vec3 Spline::PositionWorld(float t) const {
  return GetTransform().TransformPoint(Position(t));
}

glm::vec3 Spline::TangentWorld(float t) const {
  const glm::vec3 v = GetTransform().TransformVector(Tangent(t));
  return glm::dot(v, v) > 1e-12f ? glm::normalize(v) : glm::vec3(0.f, 0.f, 1.f);
}

float Spline::NearestParameter(const glm::vec3& p) const {
  Refresh();
  if (segments.empty()) return 0.f;
  const int samples = static_cast<int>(segments.size()) * kNearestSamplesPerSegment;
  const float step = 1.f / static_cast<float>(samples);
  float best = 0.f;
  float bestDistance = SquaredDistance(0.f, p);
  for (int k = 1; k <= samples; ++k) {
    const float t = static_cast<float>(k) * step;
    const float d = SquaredDistance(t, p);
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  // Golden-section search in the bracket around the best sample.
  constexpr float kRatio = 0.6180339887f;
  float lo = std::max(0.f, best - step);
  float hi = std::min(1.f, best + step);
  float a = hi - kRatio * (hi - lo);
  float b = lo + kRatio * (hi - lo);
  float fa = SquaredDistance(a, p);
  float fb = SquaredDistance(b, p);
  for (int i = 0; i < kRefineSteps; ++i) {
    if (fa < fb) {
      hi = b;
      b = a;
      fb = fa;
      a = hi - kRatio * (hi - lo);
      fa = SquaredDistance(a, p);
    } else {
      lo = a;
      a = b;
      fa = fb;
      b = lo + kRatio * (hi - lo);
      fb = SquaredDistance(b, p);
    }
  }
  const float refined = 0.5f * (lo + hi);
  return SquaredDistance(refined, p) <= bestDistance ? refined : best;
}

float Spline::NearestParameterWorld(const glm::vec3& worldPoint) const {
  return NearestParameter(GetTransform().InverseTransformPoint(worldPoint));
}

float Spline::Length() const {
  Refresh();
  return distances.empty() ? 0.f : distances.back();
}

float Spline::ParameterToDistance(float t) const {
  Refresh();
  if (distances.size() < 2) return 0.f;
  const std::size_t last = distances.size() - 1;
  const float f = std::clamp(t, 0.f, 1.f) * static_cast<float>(last);
  const std::size_t i = std::min(static_cast<std::size_t>(f), last - 1);
  const float frac = f - static_cast<float>(i);
  return distances[i] + (distances[i + 1] - distances[i]) * frac;
}

float Spline::DistanceToParameter(float distance) const {
  Refresh();
  if (distances.size() < 2 || !(distance > 0.f)) return 0.f;
  if (distance >= distances.back()) return 1.f;
  const std::size_t last = distances.size() - 1;
  // The first table entry beyond the distance; its predecessor is at or before it.
  const auto above = std::upper_bound(distances.begin(), distances.end(), distance);
  const std::size_t i = static_cast<std::size_t>(above - distances.begin()) - 1;
  const float span = distances[i + 1] - distances[i];
  const float frac = span > 0.f ? (distance - distances[i]) / span : 0.f;
  return std::min(1.f, (static_cast<float>(i) + frac) / static_cast<float>(last));
}

std::uint64_t Spline::ShapeVersion() const {
  Refresh();
  return version;
}

}  // namespace sj
