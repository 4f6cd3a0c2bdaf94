// Small piece templates for the generation tests: boxes with "Beginning" and "Ending" children
// along +Z, so a chain of them is easy to read off their positions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/object_template.h"
#include "platform/core/scene.h"

namespace sj::testing_generation {

// A piece whose beginning lies `back` behind its pivot and whose ending lies `ahead` in front.
inline ObjectTemplate BoxTemplate(std::string name, float back = 1.f, float ahead = 2.f,
                                  glm::vec3 ownPosition = glm::vec3(0.f)) {
  return ObjectTemplate{std::move(name), [back, ahead, ownPosition](SceneObject& root) {
                          Scene& scene = root.GetScene();
                          root.GetTransform().SetPosition(ownPosition);
                          scene.CreateObject("Beginning", &root.GetTransform())
                              .GetTransform()
                              .SetLocalPosition({0, 0, -back});
                          scene.CreateObject("Ending", &root.GetTransform())
                              .GetTransform()
                              .SetLocalPosition({0, 0, ahead});
                        }};
}

// A piece with no points: beginning, pivot and ending are one.
inline ObjectTemplate PointTemplate(std::string name) {
  return ObjectTemplate{std::move(name), [](SceneObject&) {}};
}

inline glm::vec3 ChildPosition(SceneObject& object, const char* child) {
  Transform* point = object.GetTransform().Find(child);
  return point ? point->Position() : glm::vec3(-999.f);
}

}  // namespace sj::testing_generation
