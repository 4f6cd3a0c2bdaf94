// A soft dark disc on the ground plane below its object: the cheap shadow that keeps bodies
// grounded in the low-poly look. It shrinks and fades as the object rises. Boxers, gloves and
// props carry one; the render module draws them after opaque geometry.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace sj {

class BlobShadow : public Component {
 public:
  float Radius = 0.5f;       // on the ground, with the object at GroundHeight
  float Opacity = 0.35f;     // darkness at the centre
  glm::vec4 Color{0.05f, 0.04f, 0.08f, 1.f};
  float GroundHeight = 0.f;  // world height of the plane the disc lies on
  float FadeHeight = 4.f;    // height above the ground at which the shadow is gone
  glm::vec3 Offset{0.f};     // world offset from the object's position (x and z matter)

  // The disc as drawn now: false when the object is above FadeHeight (or below the ground).
  struct Disc {
    glm::vec3 Center{0.f};
    float Radius = 0.f;
    float Alpha = 0.f;
  };
  bool ComputeDisc(Disc& out) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace sj
