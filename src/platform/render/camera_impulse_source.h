// Emits camera shakes: each GenerateImpulse starts one impulse of its definition's profile,
// scaled by a force, that every CameraImpulseListener of the scene picks up. The game's camera
// impulse controller swaps its profile between the light, medium and heavy shakes.
#pragma once

#include "platform/core/component.h"
#include "platform/render/impulse_definition.h"

namespace sj {

class CameraImpulseSource : public Component {
 public:
  ImpulseDefinition Definition;

  // One shake of the current raw signal, scaled by force; nothing without a signal.
  void GenerateImpulse(float force = 1.f);
};

}  // namespace sj
