// ArmTracker: names the three animated bones of one arm (upper arm, forearm, hand). It sits on
// each arm of a boxer; the gloves controller hands it to the glove, whose second stretching arm
// rests along these bones between throws.
#pragma once

#include "platform/core/component.h"

namespace sj {

class ArmTracker : public Component {
 public:
  // Bones of the boxer's animated body; they live and die with the boxer that holds this.
  Transform* UpperArm = nullptr;
  Transform* Forearm = nullptr;
  Transform* Hand = nullptr;
};

}  // namespace sj
