// Scatters copies of one object template at uniform random points in a box around itself:
// crowd scenery, confetti props. Instantiate() clears what it made before and fills the box again.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace sj {

// An axis-aligned box: its centre relative to the owner's position, and its full size.
struct FieldBounds {
  glm::vec3 Center{0.f};
  glm::vec3 Size{50.f};
  glm::vec3 Min() const { return Center - Size * 0.5f; }
  glm::vec3 Max() const { return Center + Size * 0.5f; }
};

// Rules: Instantiate() destroys every child of the component's object (last child first), then
// makes `quantity` objects of `template_` with identity rotation as its children, each at its
// position plus a point drawn from the shared generator, every axis on its own between the box's
// minimum and maximum. No template or a quantity of 0 or less makes nothing.
class TemplateBoundedFieldInstantiator : public Component {
 public:
  static constexpr std::int32_t DEFAULT_QUANTITY = 10000;

  // Set on the component.
  const ObjectTemplate* template_ = nullptr;  // "template" is a keyword
  FieldBounds bounds;
  std::int32_t quantity = DEFAULT_QUANTITY;

  // Gives the number of objects made.
  int Instantiate();
};

}  // namespace sj
