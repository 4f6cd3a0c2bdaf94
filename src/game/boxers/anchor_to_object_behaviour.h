// Keeps an object at a fixed offset from a target (axis by axis, optionally with its rotation):
// the camera target's follower, with the offset measured when the component is created with a
// target already set; one added by code and given its target afterwards sits on the target. The
// glove's hit effects add it and snap it at once with UpdatePosition.
#pragma once

#include "game/camera/camera_target.h"

namespace sj {

class AnchorToObjectBehaviour : public CameraTarget {
 public:
  void OnCreated() override;
};

}  // namespace sj
