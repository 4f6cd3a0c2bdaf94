// The name the content builders' log lines give the level they act in: "placed: 3 props at 4
// points (cross_roads)". The placers and the image generator print it; a line a person can grep.
#pragma once

#include <string>

#include "game/core/level_info.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

// The generated level's name (the object carrying its LevelInfo); while a level is still being
// built it has no LevelInfo yet, and its root is the top of the tree.
inline std::string LevelLabel(const SceneObject& object) {
  if (const LevelInfo* level = object.GetComponentInParent<LevelInfo>(true))
    return level->Object().Name();
  const Transform* top = &object.GetTransform();
  while (top->Parent()) top = top->Parent();
  return top->Object().Name();
}

// "1 prop", "3 props": a count with its word, for the same lines.
inline std::string Counted(long long count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace sj
