// GlovesController: a boxer's pair of gloves. It makes the two gloves from the boxer's glove
// kinds, puts them on and takes them off the ragdoll's hands, keeps them on the boxer's glove
// layer, and turns a punch request into a launch: the punch animation starts at once and the
// glove leaves the hand at the animation's impact frame. While a glove is out the boxer walks
// slowly. The boxer hub, the player controller, the enemy brain and the perfect punch use it.
//
// Rules:
// - A request is refused (false) while that glove flies, while the boxer is knocked down, or
//   when it is not alive; the player then tries the other glove.
// - The glove flies at the target and curvature of the latest accepted request, read when the
//   impact frame comes; a request without a target takes the glove off and launches nothing.
// - A dead boxer (health exactly 0) cannot take its gloves on.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "game/boxers/gloves/glove_properties.h"
#include "platform/animation/animator_parameter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class ArmTracker;
class BoxerBehaviour;
class GloveLauncherBehaviour;
class RagdollAnimationEventsBehaviour;
class RagdollBehaviour;

class GlovesController : public Component {
 public:
  static constexpr ParameterId LeftHook{"LeftHook"};
  static constexpr ParameterId RightHook{"RightHook"};
  static constexpr float PUNCHING_SPEED = 0.4f;  // walking speed while a glove is out

  // Set on the template.
  Ref<RagdollBehaviour> Ragdoll;
  Ref<ArmTracker> LeftArmTracker;
  Ref<ArmTracker> RightArmTracker;
  // The glove kinds; the player may replace both before the gloves are made. An empty kind
  // falls back to the gloves manager's regular gloves.
  std::shared_ptr<const GloveProperties> LeftGlove;
  std::shared_ptr<const GloveProperties> RightGlove;

  // Made by EquipGloves.
  Ref<GloveLauncherBehaviour> LeftGloveLauncher;
  Ref<GloveLauncherBehaviour> RightGloveLauncher;

  // Raised with the target's position when a request with a target is accepted.
  Event<glm::vec3> OnGloveLaunched;

  GlovesController();

  void SetBoxerBehaviour(BoxerBehaviour* boxer);
  // Makes both gloves, puts them on and puts them on the glove layer.
  void PrepareGloves();
  // Replaces any existing gloves with new ones made from the kinds.
  void EquipGloves();
  void TakeOnLeftGlove();
  void TakeOnRightGlove();
  void PutOnGloves();
  void TakeOffLeftGlove();
  void TakeOffRightGlove();
  void TurnOnGloves(bool isActive);
  void DestroyGloves();
  // The layer of this boxer's gloves ("Gloves" for the player, "Enemy Gloves" for enemies);
  // gloves made later get it too.
  void SetGlovesLayer(int layer);
  int GlovesLayer() const { return glovesLayer; }
  // Curvature (clamped to -1..1) bends the path: negative to the left.
  bool ShootLeftGlove(Transform* target, float offset);
  bool ShootRightGlove(Transform* target, float offset);

  // The target and curvature of the last accepted request.
  Transform* Target() const;
  float Offset() const { return offset; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void FindAnimationEvents();
  bool Shoot(GloveLauncherBehaviour* launcher, ParameterId trigger, Transform* target,
             float offset);
  GloveLauncherBehaviour* MakeGlove(const std::shared_ptr<const GloveProperties>& kind, bool left);
  void UpdateGlovesLayer();
  void TakeOn(bool left);
  void TakeOff(bool left);
  void HandlePunch(bool left);
  void HandleDied();
  void UnsubscribeLaunchers();
  Routine ShootRoutine(Ref<GloveLauncherBehaviour> launcher);
  bool IsDown() const;
  bool IsBoxerAlive() const;
  bool IsBoxerDead() const;

  Ref<RagdollAnimationEventsBehaviour> animationEventsBehaviour;
  Ref<SceneObject> target;
  float offset = 0.f;
  int glovesLayer = -1;
  Ref<BoxerBehaviour> boxerBehaviour;

  Subscription leftPunchSubscription;
  Subscription rightPunchSubscription;
  Subscription getUpSubscription;  // the balance behaviour's
  Subscription diedSubscription;   // the boxer's health's
  Subscription leftReturnSubscription;
  Subscription rightReturnSubscription;
};

}  // namespace sj
