// DoublePointInterval: the span of one generated piece, from its "Beginning" point through its
// pivot to its "Ending" point. Positioners chain pieces with it: a new piece's beginning lands on
// the previous piece's ending. DoublePointIntervalComponent sets the three points by hand.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sj {

// Rules:
// - The points are scene objects whose world positions count; a missing (or destroyed) point
//   reads as the pivot's position, and a missing pivot as the origin.
// - Initialize() takes the points from the pivot's direct children by name (trimmed, any case:
//   "beginning" or "start", "ending" or "end"; a later match wins) and makes a point still
//   missing the pivot itself, so an object without such children spans a single point.
class DoublePointInterval {
 public:
  static constexpr std::string_view DEFAULT_BEGINNING_POINT_NAME = "Beginning";
  static constexpr std::string_view DEFAULT_BEGINNING_POINT_NAME_LOWERCASE = "beginning";
  static constexpr std::string_view DEFAULT_BEGINNING_POINT_NAME_LOWERCASE_ALTERNATIVE = "start";
  static constexpr std::string_view DEFAULT_ENDING_POINT_NAME = "Ending";
  static constexpr std::string_view DEFAULT_ENDING_POINT_NAME_LOWERCASE = "ending";
  static constexpr std::string_view DEFAULT_ENDING_POINT_NAME_LOWERCASE_ALTERNATIVE = "end";

  Ref<SceneObject> Pivot;
  Ref<SceneObject> Beginning;
  Ref<SceneObject> Ending;

  DoublePointInterval() = default;
  // An interval on the pivot, its points found among the pivot's children.
  explicit DoublePointInterval(SceneObject& pivot);

  void Initialize();

  glm::vec3 PivotPosition() const;
  glm::vec3 BeginningPosition() const;
  glm::vec3 EndingPosition() const;
  glm::vec3 VectorFromBeginningToPivot() const { return PivotPosition() - BeginningPosition(); }
  glm::vec3 VectorFromPivotToEnding() const { return EndingPosition() - PivotPosition(); }
  float Distance() const;
};

}  // namespace sj
