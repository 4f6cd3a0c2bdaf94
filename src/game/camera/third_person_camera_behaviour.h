// The pivot that rides on a boxer and turns smoothly toward the boxer's target, at a rate that
// follows the frame time; the player's follow camera hangs under it, and the perfect punch's
// close-up camera hangs under a second pivot of the same kind. Written by the player controller
// and the perfect punch (Target); read by the player controller (FollowCamera).
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class ThirdPersonCameraBehaviour : public Component {
 public:
  // What the pivot turns toward; empty at first, and while empty the pivot stays put.
  Ref<SceneObject> Target;
  // The follow camera's object under the pivot (the player builds its walking directions from
  // its forward and right vectors).
  Ref<SceneObject> FollowCamera;
  // Whether the followed boxer is alive (its health's IsAlive()); a dead boxer's pivot stops
  // where it is. Empty counts as alive. Capture a Ref so a destroyed health answers false.
  std::function<bool()> IsBoxerAlive;

  void SetTarget(Transform* target);
  Transform* TargetTransform() const;
  Transform* FollowCameraTransform() const;

  // The followed body's animated transform (its ragdoll's animator transform): the point the
  // pivot sits on. Without it the pivot stays put.
  void SetAnimatedBody(Transform* body);
  Transform* AnimatedBody() const;

  bool IsFollowing() const { return isFollowing; }

  void OnCreated() override;
  void OnAfterFrame() override;

 private:
  Transform* pivot = nullptr;
  Ref<SceneObject> animatedBody;
  bool isFollowing = true;
};

}  // namespace sj
