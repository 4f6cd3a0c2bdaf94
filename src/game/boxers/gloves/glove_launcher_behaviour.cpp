#include "game/boxers/gloves/glove_launcher_behaviour.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/spline_force_movement_behaviour.h"
#include "game/core/level_info.h"
#include "game/core/level_part.h"
#include "game/core/level_settings.h"
#include "game/economy/incremental_manager.h"
#include "game/arena/destructible_glass.h"
#include "game/cohorts/polish_ab_test.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/glove_arm.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour_new.h"
#include "game/boxers/gloves/glove_properties.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kEnvironmentReturnDelay = 0.1f;

// The first mesh renderer under an object: the boxer's skin that the stretching arm wears.
std::shared_ptr<Material> SkinMaterialUnder(SceneObject* object) {
  if (!object) return nullptr;
  auto* renderer = object->GetComponentInChildren<MeshRenderer>(true);
  return renderer ? renderer->SharedMaterialHandle(0) : nullptr;
}

bool CarriesGlass(const ContactEvent& contact) {
  if (contact.Other && contact.Other->Object().GetComponentInParent<DestructibleGlass>(true))
    return true;
  return contact.OtherBody && contact.OtherBody->GetComponent<DestructibleGlass>();
}

const LevelSettings* Settings(Scene& scene) { return FindLevelSettings(scene); }

}  // namespace

// A glove brushing its own boxer's body as it leaves or comes home is not a blow.
bool GloveLauncherBehaviour::StrikesOwnBoxer(const ContactEvent& contact) const {
  const BoxerBehaviour* owner = boxer.Get();
  if (!owner || !contact.Other) return false;
  const Transform& root = owner->BoxerRoot().GetTransform();
  const Transform& struck = contact.Other->GetTransform();
  return struck.IsChildOf(root);
}

GloveLauncherBehaviour::GloveLauncherBehaviour() {
  // One empty handler each, so raising never meets an empty list.
  OnGloveReturned.Subscribe([] {});
  OnGloveShot.Subscribe([] {});
  OnGloveStartReturning.Subscribe([] {});
}

void GloveLauncherBehaviour::OnCreated() {
  std::vector<Collider*> colliders;
  Object().GetComponentsInChildren<Collider>(colliders, true);
  childColliders.assign(colliders.begin(), colliders.end());
  glovePropertiesBehaviour = GetComponent<GlovePropertiesBehaviour>();
  splineForceMovementBehaviour = GetComponent<SplineForceMovementBehaviour>();
  if (!Prop) Prop = GetComponent<sj::Prop>();
  // Boxers (their movers and their ragdolls' body parts), the floor and moving scenery stop
  // the glove at once; still scenery a moment later.
  const LayerTable& layers = GetScene().Layers();
  turnBackLayers = layers.Mask(
      {"Enemy", "Player", "Floor", "Kinematic Environment", "Player Ragdoll", "Enemy Ragdoll"});
  environmentLayer = layers.NameToLayer("Environment");
}

// The spline, the first arm and the effects live under the level their boxer fights in, so
// clearing the level takes them along. The boxer itself leaves the level on its first frame, so
// the level is found through the boxer's arena part (or the glove's own place); without one they
// sit at the top of the scene.
Transform* GloveLauncherBehaviour::LevelParent() const {
  const BoxerBehaviour* owner = boxer.Get();
  const LevelPart* part = owner ? owner->LevelPart() : nullptr;
  const LevelInfo* info = part ? part->GetComponentInParent<LevelInfo>(true) : nullptr;
  if (!info) info = GetComponentInParent<LevelInfo>(true);
  return info ? &info->GetTransform() : nullptr;
}

void GloveLauncherBehaviour::OnFirstFrame() {
  // The path and the first arm must not move with the glove they describe.
  if (sj::Spline* spline = Spline.Get()) spline->GetTransform().SetParent(LevelParent(), true);
  if (GloveArmSplineBehaviour* first = armGenerator.Get())
    first->GetTransform().SetParent(LevelParent(), true);
}

void GloveLauncherBehaviour::ChooseArm() {
  const Ref<GloveArm> first = armGenerator;
  const Ref<GloveArm> second = armGeneratorNew;
  const bool polished = PolishABTest::IsEnabled(GetScene());
  arm = polished ? second : first;
  if (GloveArm* other = (polished ? first : second).Get()) other->Deselect();
  if (GloveArm* chosen = arm.Get()) chosen->Select();
}

void GloveLauncherBehaviour::EndArmThrow() {
  if (GloveArm* chosen = arm.Get()) chosen->EndThrow();
}

void GloveLauncherBehaviour::OnEnabled() {
  if (SplineForceMovementBehaviour* mover = splineForceMovementBehaviour) {
    endSubscription = mover->OnEndReached.SubscribeScoped([this] { ReturnGlove(); });
    beginningSubscription = mover->OnBeginningReached.SubscribeScoped([this] { OnArrived(); });
  }
  Scene& scene = GetScene();
  applySubscription = PolishABTest::OnApplyABTest(scene).SubscribeScoped([this] { ChooseArm(); });
  disableSubscription =
      PolishABTest::OnDisableABTest(scene).SubscribeScoped([this] { ChooseArm(); });
  // The switch may have moved while the glove was off.
  ChooseArm();
}

void GloveLauncherBehaviour::OnDisabled() {
  endSubscription.Reset();
  beginningSubscription.Reset();
  applySubscription.Reset();
  disableSubscription.Reset();
}

void GloveLauncherBehaviour::SetupBoxer(BoxerBehaviour* value) {
  boxer = Ref<BoxerBehaviour>(value);
  if (!value) return;
  if (BoxerHealthBehaviour* health = value->BoxerHealthBehaviour.Get())
    diedSubscription = health->OnDied.SubscribeScoped([this] { OnBoxerDied(); });
  // The arm wears the boxer's skin: the first renderer of the arm it grows from, else of the
  // boxer's body.
  std::shared_ptr<Material> skin = SkinMaterialUnder(SplineStartTarget.Get());
  if (!skin) {
    RagdollBehaviour* ragdoll = value->RagdollBehaviour.Get();
    skin = SkinMaterialUnder(ragdoll ? &ragdoll->Object() : &value->BoxerRoot());
  }
  if (skin) {
    if (GloveArmSplineBehaviour* first = armGenerator.Get()) first->UpdateArmMaterial(skin);
    if (GloveArmSplineBehaviourNew* second = armGeneratorNew.Get())
      second->UpdateArmMaterial(skin);
  }
  if (GloveArmSplineBehaviourNew* second = armGeneratorNew.Get()) second->ArmTracker = ArmTracker;
  ChooseArm();
}

void GloveLauncherBehaviour::Shoot(const glm::vec3& targetPosition, float splineOffset) {
  Scene& scene = GetScene();
  const LevelSettings* settings = Settings(scene);
  isReturning = false;
  isMoving = true;
  SplineForceMovementBehaviour* mover = splineForceMovementBehaviour;
  // While worn the hand held the glove's shape; released, the glove flies on its own body.
  if (mover) mover->Rigidbody = Ref<RigidBody>(GetComponent<RigidBody>());
  currentTarget = targetPosition;
  currentCurvature = splineOffset * (settings && settings->UseBiggerCurves ? 2.f : 1.f);
  ShapePath();

  const GloveProperties fallback;
  const GlovePropertiesBehaviour* properties = glovePropertiesBehaviour;
  const GloveProperties& kind =
      properties && properties->GloveProperties ? *properties->GloveProperties : fallback;
  if (mover) mover->StartMoving(kind.InitialVelocity);
  const IncrementalManager* economy = IncrementalManager::Instance(scene);
  k = kind.K * (economy ? economy->GetPlayerArmK() : 1.f);

  OnGloveShot.Raise();
  SetCollidersActive(true);
  if (GloveArm* chosen = arm.Get()) chosen->BeginThrow();
  UpdateArm();
  amountOfSimpleEnemiesThatCanBeHitInOneLaunch = maxEnemiesToHit;
}

void GloveLauncherBehaviour::ShapePath() {
  SceneObject* start = SplineStart.Get();
  SceneObject* shoulder = SplineStartTarget.Get();
  if (!start || !shoulder) return;
  const glm::vec3 s = shoulder->GetTransform().Position();
  const glm::vec3 e = currentTarget;
  start->GetTransform().SetPosition(s);
  if (SceneObject* end = SplineEnd.Get()) end->GetTransform().SetPosition(e);

  const float length = glm::distance(s, e);
  const float w = glm::mix(MIN_BEND, 1.f, std::clamp(length / FULL_BEND_DISTANCE, 0.f, 1.f));
  const glm::vec3 n = length > 1e-6f ? (e - s) / length : glm::vec3(0.f);
  const glm::vec3 side = glm::cross(glm::vec3(0.f, 1.f, 0.f), n);
  if (SceneObject* middle = SplineMiddle.Get())
    middle->GetTransform().SetPosition((s + e) * 0.5f +
                                       side * currentCurvature * MIDDLE_OFFSET * w);
}

void GloveLauncherBehaviour::UpdateArm() {
  sj::Spline* spline = Spline.Get();
  if (!spline) return;
  const glm::vec3 glove = GetTransform().Position();
  SceneObject* shoulderObject = SplineStartTarget.Get();
  const glm::vec3 shoulder = shoulderObject ? shoulderObject->GetTransform().Position() : glove;
  const glm::vec3 mid = (shoulder + glove) * 0.5f;
  const glm::vec3 onPath = spline->PositionWorld(spline->NearestParameterWorld(mid));
  if (GloveArm* chosen = arm.Get()) chosen->UpdatePositions(shoulder, onPath, glove);
}

void GloveLauncherBehaviour::OnPhysicsStep() {
  SplineForceMovementBehaviour* mover = splineForceMovementBehaviour;
  if (!mover) return;
  mover->Force = k * mover->GetTimeSinceMovementStarted() * PULL_FACTOR;
}

void GloveLauncherBehaviour::OnAfterFrame() {
  if (isMoving) {
    ShapePath();
    UpdateArm();
  }
  if (GloveArm* chosen = arm.Get()) chosen->ManualUpdate();
  if (!isMoving || !splineForceMovementBehaviour) return;
  const float velocity = splineForceMovementBehaviour->GetVelocity();
  SetCollidersActive(velocity > 0.f);
  if (velocity < 0.f && !isReturning) ReturnGlove();
}

void GloveLauncherBehaviour::SetCollidersActive(bool active) {
  collidersActive = active;
  for (const Ref<Collider>& collider : childColliders)
    if (Collider* c = collider.Get(); c && c->Object().ActiveSelf() != active)
      c->Object().SetActive(active);
}

void GloveLauncherBehaviour::ReturnGlove() {
  if (isReturning) return;
  OnGloveStartReturning.Raise();
  if (splineForceMovementBehaviour) splineForceMovementBehaviour->Return();
  isReturning = true;
}

void GloveLauncherBehaviour::ReturnGloveDelayed(float delay) {
  StopRoutine(returnRoutine);
  returnRoutine = StartRoutine(ReturnAfter(delay));
}

Routine GloveLauncherBehaviour::ReturnAfter(float delay) {
  co_await WaitSeconds{delay};
  ReturnGlove();
}

void GloveLauncherBehaviour::TryToReturnAfterHittingSimpleEnemies(int amountHit) {
  amountOfSimpleEnemiesThatCanBeHitInOneLaunch -= amountHit;
  if (amountOfSimpleEnemiesThatCanBeHitInOneLaunch <= 0) ReturnGlove();
}

void GloveLauncherBehaviour::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter) return;
  if (!isMoving || isPerfectShot || CarriesGlass(contact)) return;
  if (StrikesOwnBoxer(contact)) return;
  const int layer = contact.Other ? contact.Other->Object().Layer() : -1;
  if (turnBackLayers & LayerBit(layer)) {
    ReturnGlove();
    return;
  }
  const LevelSettings* settings = Settings(GetScene());
  if (layer == environmentLayer && !(settings && settings->UseCrowdLevels))
    ReturnGloveDelayed(kEnvironmentReturnDelay);
}

bool GloveLauncherBehaviour::FlyLastStretchHome() {
  // The mover reports the start as soon as the point it steers at, 5 units back along the
  // path, is the start; the glove may still be up to 5 units out. It flies the rest straight
  // to the shoulder at the mover's speed (which keeps growing), and arrives once it is there
  // or would get there within this step.
  RigidBody* body =
      splineForceMovementBehaviour ? splineForceMovementBehaviour->Rigidbody.Get() : nullptr;
  SceneObject* start = SplineStart.Get();
  if (!body || !start) return false;
  const glm::vec3 toHome = start->GetTransform().Position() - body->GetTransform().Position();
  const float distance = glm::length(toHome);
  const float speed = glm::abs(splineForceMovementBehaviour->GetVelocity());
  if (distance <= ARRIVAL_DISTANCE || distance <= speed * GetTime().DeltaTime()) return false;
  body->SetVelocity(toHome / distance * speed);
  return true;
}

void GloveLauncherBehaviour::OnArrived() {
  // The mover reports the start of the path at every step until it is stopped; one arrival
  // per throw, and a stopped mover never steers the glove once it is back in the hand.
  if (!isMoving || FlyLastStretchHome()) return;
  EndArmThrow();
  isMoving = false;
  isPerfectShot = false;
  if (glovePropertiesBehaviour) glovePropertiesBehaviour->NextShotIsPerfect = false;
  OnGloveReturned.Raise();
  if (splineForceMovementBehaviour) splineForceMovementBehaviour->StopMoving();
}

void GloveLauncherBehaviour::OnBoxerDied() {
  EndArmThrow();
  isMoving = false;
  OnGloveReturned.Raise();
  if (splineForceMovementBehaviour) splineForceMovementBehaviour->StopMoving();
  if (glovePropertiesBehaviour) glovePropertiesBehaviour->ClearDamage();
  SetCollidersActive(true);
}

void GloveLauncherBehaviour::MakePerfectShot() {
  isPerfectShot = true;
  if (!glovePropertiesBehaviour) return;
  glovePropertiesBehaviour->NextShotIsPerfect = true;
  glovePropertiesBehaviour->PlayPerfectLaunchParticles();
}

void GloveLauncherBehaviour::SetSplineScaleXMultiplier(float multiplier) {
  if (GloveArmSplineBehaviour* arm = armGenerator.Get()) arm->SetSplineScaleXMultiplier(multiplier);
}

void GloveLauncherBehaviour::DestroyGlove() { GetScene().Destroy(Object()); }

GlovePropertiesBehaviour* GloveLauncherBehaviour::GetGlovePropertiesBehaviour() const {
  return glovePropertiesBehaviour;
}

glm::vec3 GloveLauncherBehaviour::GetTravelDirection() const {
  return splineForceMovementBehaviour ? splineForceMovementBehaviour->GetTravelDirection()
                                      : GetTransform().Forward();
}

void GloveLauncherBehaviour::OnDestroyed() {
  diedSubscription.Reset();
  // The path and the first arm left the glove on its first frame; they go with it.
  Scene& scene = GetScene();
  auto destroyDetached = [&](SceneObject* object) {
    if (object && !object->GetTransform().IsChildOf(GetTransform())) scene.Destroy(*object);
  };
  destroyDetached(Spline ? &Spline->Object() : nullptr);
  destroyDetached(armGenerator ? &armGenerator->Object() : nullptr);
}

}  // namespace sj
