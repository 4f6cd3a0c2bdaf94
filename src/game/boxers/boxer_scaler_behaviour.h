// BoxerScalerBehaviour: makes a big boxer: scales the boxer, its mover's capsule, its gloves and
// their stretching arms, a list of extra things, and its health. Sits on the templates of big
// enemies; the boxer hub applies it when the boxer's arena part starts.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class BoxerBehaviour;

// Rules of ApplyScale, in order: the boxer's object gets the uniform local scale Scale (its
// ragdoll's colliders and joints are remade at the new size, the puppet put back on its pose);
// the mover recalculates its capsule; each glove launcher's local scale is multiplied by
// Scale x AditionalGlovesScaleMultiplier (left first) and its arm told the same multiplier;
// every ThingsToScale entry's local scale is multiplied by Scale; the health modifier becomes
// HealthScale (healing to the new maximum). The multiplications act on the current scale, so it
// is applied once per arena part start.
class BoxerScalerBehaviour : public Component {
 public:
  Ref<::sj::BoxerBehaviour> BoxerBehaviour;
  std::vector<Ref<SceneObject>> ThingsToScale;
  float Scale = 1.f;
  float HealthScale = 1.f;
  float AditionalGlovesScaleMultiplier = 1.f;

  void ApplyScale();
};

}  // namespace sj
