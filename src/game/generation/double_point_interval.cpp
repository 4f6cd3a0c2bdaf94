/*
 * Finds a piece's beginning and ending among its pivot's children and measures between them.
 * Initialize() settles the points once, while the position methods read the objects live, so the
 * interval follows a piece that is moved later.
 */
#include "game/generation/double_point_interval.h"

#include <cctype>
#include <string>

#include <glm/geometric.hpp>

namespace sj {
namespace {

std::string TrimmedLowerCase(std::string_view name) {
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = name.find_last_not_of(" \t\r\n");
  std::string result(name.substr(first, last - first + 1));
  // tolower is undefined for negative values, hence the step through unsigned char for names
  // beyond ASCII.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

DoublePointInterval::DoublePointInterval(SceneObject& pivot) : Pivot(&pivot) { Initialize(); }

void DoublePointInterval::Initialize() {
  SceneObject* pivot = Pivot.Get();
  // With both points already set there is nothing to search for, so hand-set points are kept.
  if (!pivot || (Beginning && Ending)) return;
  for (Transform* child : pivot->GetTransform().Children()) {
    const std::string name = TrimmedLowerCase(child->Object().Name());
    if (name == DEFAULT_BEGINNING_POINT_NAME_LOWERCASE ||
        name == DEFAULT_BEGINNING_POINT_NAME_LOWERCASE_ALTERNATIVE)
      Beginning = &child->Object();
    else if (name == DEFAULT_ENDING_POINT_NAME_LOWERCASE ||
             name == DEFAULT_ENDING_POINT_NAME_LOWERCASE_ALTERNATIVE)
      Ending = &child->Object();
  }
  // Done after the scan so that a named child wins over the pivot; with neither point found,
  // Distance() is 0.
  if (!Beginning) Beginning = pivot;
  if (!Ending) Ending = pivot;
}

glm::vec3 DoublePointInterval::PivotPosition() const {
  SceneObject* pivot = Pivot.Get();
  return pivot ? pivot->GetTransform().Position() : glm::vec3(0.f);
}

glm::vec3 DoublePointInterval::BeginningPosition() const {
  SceneObject* point = Beginning.Get();
  return point ? point->GetTransform().Position() : PivotPosition();
}

glm::vec3 DoublePointInterval::EndingPosition() const {
  SceneObject* point = Ending.Get();
  return point ? point->GetTransform().Position() : PivotPosition();
}

// Straight-line length: from (0, 0, 0) to (3, 0, 4) it is 5.
float DoublePointInterval::Distance() const {
  return glm::length(EndingPosition() - BeginningPosition());
}

}  // namespace sj
