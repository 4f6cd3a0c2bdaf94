/*
 * Carries a punch from request to flight in two steps. An accepted request sets the animator
 * trigger and stores a target and curvature; the animation's punch event later empties the hand
 * slot and starts a routine that launches the glove at whatever is stored by then. The launcher's
 * return event fills the slot again, as does getting up from the back, while death empties both
 * slots. Each launcher receives the ragdoll arm, arm tracker and boxer only while it is being
 * made, so these belong in place before the gloves are equipped.
 */
#include "game/boxers/gloves/gloves_controller.h"

#include <algorithm>
#include <vector>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/gloves_manager.h"
#include "game/boxers/ragdoll_animation_events_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/physics/colliders.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

SceneObject* ObjectOf(Transform* transform) { return transform ? &transform->Object() : nullptr; }

}  // namespace

GlovesController::GlovesController() {
  // One empty handler, so raising never meets an empty list.
  OnGloveLaunched.Subscribe([](glm::vec3) {});
}

// The relay is looked up on the body animator's object, not on this one. With no ragdoll or
// animator the reference is left as it was, and OnEnabled tries again while it is empty.
void GlovesController::FindAnimationEvents() {
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  Animator* animator = ragdoll ? ragdoll->BodyAnimator.Get() : nullptr;
  if (animator)
    animationEventsBehaviour = Ref<RagdollAnimationEventsBehaviour>(
        animator->Object().GetComponent<RagdollAnimationEventsBehaviour>());
}

void GlovesController::OnCreated() { FindAnimationEvents(); }

void GlovesController::OnEnabled() {
  // A ragdoll set after creation is looked at again.
  if (!animationEventsBehaviour) FindAnimationEvents();
  if (RagdollAnimationEventsBehaviour* relay = animationEventsBehaviour.Get()) {
    leftPunchSubscription = relay->OnLeftPunch.SubscribeScoped([this] { HandlePunch(true); });
    rightPunchSubscription = relay->OnRightPunch.SubscribeScoped([this] { HandlePunch(false); });
  }
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  if (BalanceBehaviour* balance = ragdoll ? ragdoll->BalanceBehaviour.Get() : nullptr)
    getUpSubscription = balance->OnGetUpFromBack.SubscribeScoped([this] { PutOnGloves(); });
}

// Only the animation and balance handlers stop here. The death and glove-return handlers stay, so
// a boxer that dies while this component is disabled still loses its gloves, and a returning glove
// still finds its hand.
void GlovesController::OnDisabled() {
  leftPunchSubscription.Reset();
  rightPunchSubscription.Reset();
  getUpSubscription.Reset();
}

void GlovesController::SetBoxerBehaviour(BoxerBehaviour* boxer) {
  boxerBehaviour = Ref<BoxerBehaviour>(boxer);
  if (!boxer) return;
  // The health is read once, at this call, so the boxer must already have it for its death to take
  // the gloves off.
  if (BoxerHealthBehaviour* health = boxer->BoxerHealthBehaviour.Get())
    diedSubscription = health->OnDied.SubscribeScoped([this] { HandleDied(); });
}

// The launchers must exist before the hands are filled, because TakeOn quietly does nothing for a
// missing one.
void GlovesController::PrepareGloves() {
  EquipGloves();
  TakeOnLeftGlove();
  TakeOnRightGlove();
  UpdateGlovesLayer();
}

// Returns null when no template is found or the template has no launcher on its root. The boxer
// then goes without that glove, which the other methods allow for by checking the launcher.
GloveLauncherBehaviour* GlovesController::MakeGlove(
    const std::shared_ptr<const GloveProperties>& requested, bool left) {
  std::shared_ptr<const GloveProperties> kind = requested;
  if (!kind)
    if (const GlovesManager* manager = GlovesManager::Instance(GetScene()))
      kind = manager->RegularGloves;
  const ObjectTemplate* gloveTemplate =
      kind ? (left ? kind->LeftGloveTemplate : kind->RightGloveTemplate) : nullptr;
  const char* side = left ? "left" : "right";
  if (!gloveTemplate) {
    GetLog().Error(Concat("GlovesController on ", Name(), ": no ", side, " glove template; ",
                          "the boxer has no ", side, " glove"));
    return nullptr;
  }
  SceneObject& glove = GetScene().Instantiate(*gloveTemplate);
  auto* launcher = glove.GetComponent<GloveLauncherBehaviour>();
  if (!launcher) {
    GetLog().Error(Concat("GlovesController on ", Name(), ": template ", gloveTemplate->Name,
                          " has no GloveLauncherBehaviour on its root"));
    // Nothing would hold this object once null is returned, so it would otherwise stay in the
    // scene as a stray.
    GetScene().Destroy(glove);
    return nullptr;
  }
  // The resolved kind is handed over, not the requested one, so a glove made from the fallback
  // still knows its properties.
  if (GlovePropertiesBehaviour* properties = launcher->GetGlovePropertiesBehaviour())
    properties->GloveProperties = kind;
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  if (ragdoll)
    launcher->SplineStartTarget =
        Ref<SceneObject>(ObjectOf(left ? ragdoll->LeftUpperArm : ragdoll->RightUpperArm));
  launcher->ArmTracker = left ? LeftArmTracker : RightArmTracker;
  launcher->SetupBoxer(boxerBehaviour.Get());
  return launcher;
}

void GlovesController::EquipGloves() {
  // The old handlers go first: they look up the current launcher, so a late return of an old glove
  // would put the new one in the hand.
  UnsubscribeLaunchers();
  if (GloveLauncherBehaviour* old = LeftGloveLauncher.Get()) GetScene().Destroy(old->Object());
  if (GloveLauncherBehaviour* old = RightGloveLauncher.Get()) GetScene().Destroy(old->Object());
  LeftGloveLauncher = Ref<GloveLauncherBehaviour>(MakeGlove(LeftGlove, true));
  RightGloveLauncher = Ref<GloveLauncherBehaviour>(MakeGlove(RightGlove, false));
  if (GloveLauncherBehaviour* launcher = LeftGloveLauncher.Get())
    leftReturnSubscription =
        launcher->OnGloveReturned.SubscribeScoped([this] { TakeOnLeftGlove(); });
  if (GloveLauncherBehaviour* launcher = RightGloveLauncher.Get())
    rightReturnSubscription =
        launcher->OnGloveReturned.SubscribeScoped([this] { TakeOnRightGlove(); });
  // Fresh gloves come with their template's layers, so a layer chosen earlier is applied again.
  UpdateGlovesLayer();
}

void GlovesController::UnsubscribeLaunchers() {
  leftReturnSubscription.Reset();
  rightReturnSubscription.Reset();
}

void GlovesController::SetGlovesLayer(int layer) {
  glovesLayer = layer;
  UpdateGlovesLayer();
}

void GlovesController::UpdateGlovesLayer() {
  // -1 stands until SetGlovesLayer gives a layer; until then the gloves keep the layers of their
  // templates.
  if (glovesLayer == -1) return;
  std::vector<Collider*> colliders;
  for (GloveLauncherBehaviour* launcher : {LeftGloveLauncher.Get(), RightGloveLauncher.Get()}) {
    if (!launcher) continue;
    launcher->Object().SetLayer(glovesLayer);
    colliders.clear();
    launcher->Object().GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* collider : colliders) collider->Object().SetLayer(glovesLayer);
  }
}

// Without a boxer or its health this says alive and IsBoxerDead says not dead, so a controller
// with no boxer attached can still punch and wear gloves.
bool GlovesController::IsBoxerAlive() const {
  const BoxerBehaviour* boxer = boxerBehaviour.Get();
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  return !health || health->IsAlive();
}

bool GlovesController::IsBoxerDead() const {
  const BoxerBehaviour* boxer = boxerBehaviour.Get();
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  return health && health->IsDead();
}

bool GlovesController::IsDown() const {
  const RagdollBehaviour* ragdoll = Ragdoll.Get();
  const BalanceBehaviour* balance = ragdoll ? ragdoll->BalanceBehaviour.Get() : nullptr;
  return balance && balance->State() == BalanceState::Unpinned;
}

void GlovesController::TakeOn(bool left) {
  // This matters for a glove in flight when the boxer dies: its return event comes after
  // HandleDied has emptied the hands and would otherwise fill one again.
  if (IsBoxerDead()) return;
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  PropSlot* slot =
      ragdoll ? (left ? ragdoll->LeftHandSlot : ragdoll->RightHandSlot).Get() : nullptr;
  GloveLauncherBehaviour* launcher = (left ? LeftGloveLauncher : RightGloveLauncher).Get();
  if (!slot || !launcher) return;
  slot->SetProp(launcher->Prop.Get());
}

// Unlike TakeOn this does not ask about death, since HandleDied relies on it to empty the hands.
void GlovesController::TakeOff(bool left) {
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  PropSlot* slot =
      ragdoll ? (left ? ragdoll->LeftHandSlot : ragdoll->RightHandSlot).Get() : nullptr;
  if (slot) slot->Empty();
}

void GlovesController::TakeOnLeftGlove() { TakeOn(true); }
void GlovesController::TakeOnRightGlove() { TakeOn(false); }
void GlovesController::TakeOffLeftGlove() { TakeOff(true); }
void GlovesController::TakeOffRightGlove() { TakeOff(false); }

void GlovesController::PutOnGloves() {
  TakeOnLeftGlove();
  TakeOnRightGlove();
}

void GlovesController::HandleDied() {
  TakeOffLeftGlove();
  TakeOffRightGlove();
}

bool GlovesController::Shoot(GloveLauncherBehaviour* launcher, ParameterId trigger,
                             Transform* newTarget, float newOffset) {
  if ((launcher && launcher->IsMoving()) || IsDown() || !IsBoxerAlive()) return false;
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  if (Animator* animator = ragdoll ? ragdoll->BodyAnimator.Get() : nullptr)
    animator->SetTrigger(trigger);
  // Both gloves share one target and offset. If the left is asked for at A and the right at B
  // before the left's impact frame, both fly at B. A null target overwrites the stored one too.
  target = Ref<SceneObject>(ObjectOf(newTarget));
  // A curvature of 1.7 is stored as 1, while -0.3 is kept as it is.
  offset = std::clamp(newOffset, -1.f, 1.f);
  // Listeners get the position at the request; the launch reads the target's position again, so
  // the two differ if it moves during the wind-up.
  if (newTarget) OnGloveLaunched.Raise(newTarget->Position());
  return true;
}

bool GlovesController::ShootLeftGlove(Transform* newTarget, float newOffset) {
  return Shoot(LeftGloveLauncher.Get(), LeftHook, newTarget, newOffset);
}

bool GlovesController::ShootRightGlove(Transform* newTarget, float newOffset) {
  return Shoot(RightGloveLauncher.Get(), RightHook, newTarget, newOffset);
}

Transform* GlovesController::Target() const {
  SceneObject* object = target.Get();
  return object ? &object->GetTransform() : nullptr;
}

// Runs at the animation's impact frame. The hand lets go before the routine that launches the
// glove is started. The reference is copied into the routine, so replacing the member in
// EquipGloves does not change which launcher it holds.
void GlovesController::HandlePunch(bool left) {
  TakeOff(left);
  StartRoutine(ShootRoutine(left ? LeftGloveLauncher : RightGloveLauncher));
}

Routine GlovesController::ShootRoutine(Ref<GloveLauncherBehaviour> launcher) {
  // Read now, at the impact frame: a request in between (with the other glove) redirects it.
  if (GloveLauncherBehaviour* glove = launcher.Get())
    if (Transform* aim = Target()) glove->Shoot(aim->Position(), offset);
  // The launch is already done by this point; the wait is what makes the function a coroutine, and
  // nothing follows it.
  co_await EndOfFrame{};
}

// The speed is decided afresh every frame from both launchers, so no count of gloves in flight is
// kept. With both out and one back the boxer still walks at 0.4; the speed is reset only when
// neither moves.
void GlovesController::OnFrame() {
  BoxerBehaviour* boxer = boxerBehaviour.Get();
  MovementBehaviour* movement = boxer ? boxer->MovementBehaviour.Get() : nullptr;
  if (!movement) return;
  const GloveLauncherBehaviour* left = LeftGloveLauncher.Get();
  const GloveLauncherBehaviour* right = RightGloveLauncher.Get();
  if ((left && left->IsMoving()) || (right && right->IsMoving()))
    movement->SetSpeed(PUNCHING_SPEED);
  else
    movement->ResetSpeed();
}

void GlovesController::TurnOnGloves(bool isActive) {
  if (GloveLauncherBehaviour* launcher = LeftGloveLauncher.Get())
    launcher->Object().SetActive(isActive);
  if (GloveLauncherBehaviour* launcher = RightGloveLauncher.Get())
    launcher->Object().SetActive(isActive);
}

// Leaves the removal to each launcher's own DestroyGlove, where EquipGloves destroys the glove
// objects through the scene.
void GlovesController::DestroyGloves() {
  if (GloveLauncherBehaviour* launcher = LeftGloveLauncher.Get()) launcher->DestroyGlove();
  if (GloveLauncherBehaviour* launcher = RightGloveLauncher.Get()) launcher->DestroyGlove();
}

// These handlers capture this object and outlast OnDisabled, so they must be released before it
// goes away.
void GlovesController::OnDestroyed() {
  UnsubscribeLaunchers();
  diedSubscription.Reset();
}

}  // namespace sj
