// GloveLauncherBehaviour: flies a released glove along its curved three-point path toward the
// target and pulls it home with a spring-like force that grows with time; contacts with boxers,
// the floor and solid scenery turn it back. The gloves controller shoots it and puts it back in
// the hand on OnGloveReturned; the perfect punch, crowd enemies and the size scaler call it too.
//
// Rules of one throw:
// - Shoot shapes the path (shoulder -> bent middle -> target captured now), starts the mover at
//   the kind's InitialVelocity and fixes k = K x the economy's arm factor; every physics step the
//   mover's Force is k x (seconds since launch) x -7.5, so the speed falls ever faster, turns
//   negative and brings the glove back.
// - The colliders are on exactly while the glove moves outward; a homing glove passes through.
// - OnGloveStartReturning is raised once per throw, OnGloveReturned once on arrival (and on the
//   boxer's death). A homing glove arrives at the shoulder: the last stretch of the path, where
//   the mover already reports the start, it flies straight home.
// - One stretching arm follows the throw, chosen by the polish switch (the second arm when on)
//   when the boxer is set up, when the glove is turned on and whenever the switch's events are
//   raised; the launcher reads the switch nowhere else.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/physics/colliders.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/render/spline.h"

namespace sj {

class ArmTracker;
class BoxerBehaviour;
class GloveArm;
class GloveArmSplineBehaviour;
class GloveArmSplineBehaviourNew;
class GlovePropertiesBehaviour;
class Prop;
class SplineForceMovementBehaviour;

class GloveLauncherBehaviour : public Component {
 public:
  // The physics step's pull: Force = k x seconds since launch x PULL_FACTOR.
  static constexpr float PULL_FACTOR = -7.5f;
  // Throws of this length or more bend fully; shorter ones bend less (down to MIN_BEND).
  static constexpr float FULL_BEND_DISTANCE = 13.f;
  static constexpr float MIN_BEND = 0.1f;
  static constexpr float MIDDLE_OFFSET = 1.4f;  // sideways units at curvature 1 and full bend
  // A homing glove this close to the shoulder is home.
  static constexpr float ARRIVAL_DISTANCE = 0.3f;

  GloveLauncherBehaviour();

  Event<> OnGloveReturned;
  Event<> OnGloveShot;
  Event<> OnGloveStartReturning;

  // Set on the template.
  Ref<MeshRenderer> GloveMesh;  // scaled by the perfect punch
  Ref<sj::Prop> Prop;           // what the hand slot holds; found on the root when left empty
  Ref<sj::Spline> Spline;
  Ref<SceneObject> SplineStart;
  Ref<SceneObject> SplineMiddle;
  Ref<SceneObject> SplineEnd;
  Ref<GloveArmSplineBehaviour> armGenerator;        // the first stretching arm
  Ref<GloveArmSplineBehaviourNew> armGeneratorNew;  // the second, under the polish switch
  int maxEnemiesToHit = 3;                          // crowd enemies one throw may knock over

  // Set by the gloves controller.
  Ref<SceneObject> SplineStartTarget;  // the boxer's upper arm: the path grows from it
  Ref<sj::ArmTracker> ArmTracker;      // passed on to the second arm

  void SetupBoxer(BoxerBehaviour* boxer);
  // Launches toward a world position; splineOffset in -1..1 bends the path (negative: left).
  void Shoot(const glm::vec3& targetPosition, float splineOffset);
  // Turns the glove back (once per throw).
  void ReturnGlove();
  // ReturnGlove after `delay` seconds of game time, replacing a pending one.
  void ReturnGloveDelayed(float delay);
  // A crowd enemy knocked over by this glove reports itself and those it knocked over.
  void TryToReturnAfterHittingSimpleEnemies(int amountHit);
  void MakePerfectShot();
  // Thickens the first arm (the boxer's size scaler).
  void SetSplineScaleXMultiplier(float multiplier);
  void DestroyGlove();

  GlovePropertiesBehaviour* GetGlovePropertiesBehaviour() const;
  // The stretching arm this glove drives now; null when the chosen one is missing.
  GloveArm* Arm() const { return arm.Get(); }
  // The path's direction at its target end: the knock-back direction of a blow.
  glm::vec3 GetTravelDirection() const;

  bool IsMoving() const { return isMoving; }
  bool IsReturning() const { return isReturning; }
  bool IsPerfectShot() const { return isPerfectShot; }
  // The pull stiffness of the current throw.
  float K() const { return k; }
  // The curvature of the current throw (doubled under bigger curves).
  float CurrentCurvature() const { return currentCurvature; }
  glm::vec3 CurrentTarget() const { return currentTarget; }
  int SimpleEnemiesLeftToHit() const { return amountOfSimpleEnemiesThatCanBeHitInOneLaunch; }
  bool CollidersActive() const { return collidersActive; }

  void OnCreated() override;
  // Where the glove's path, first arm and effects are kept: the level the boxer belongs to, or
  // null (the scene's top) when it belongs to none.
  Transform* LevelParent() const;

  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;
  void OnAfterFrame() override;
  void OnContact(const ContactEvent& contact) override;
  void OnDestroyed() override;

 private:
  void ShapePath();
  void UpdateArm();
  void SetCollidersActive(bool active);
  void OnArrived();
  bool FlyLastStretchHome();
  bool StrikesOwnBoxer(const ContactEvent& contact) const;
  void OnBoxerDied();
  void ChooseArm();
  void EndArmThrow();
  Routine ReturnAfter(float delay);

  Ref<BoxerBehaviour> boxer;
  SplineForceMovementBehaviour* splineForceMovementBehaviour = nullptr;  // on this object
  GlovePropertiesBehaviour* glovePropertiesBehaviour = nullptr;          // on this object
  std::vector<Ref<Collider>> childColliders;
  glm::vec3 currentTarget{0.f};
  float currentCurvature = 0.f;
  bool isMoving = false;
  float k = 0.2f;
  bool isReturning = false;
  bool isPerfectShot = false;
  int amountOfSimpleEnemiesThatCanBeHitInOneLaunch = 10;
  bool collidersActive = true;
  LayerMask turnBackLayers = 0;
  int environmentLayer = -1;
  RoutineHandle returnRoutine;
  Ref<GloveArm> arm;  // one of armGenerator and armGeneratorNew

  Subscription endSubscription;
  Subscription beginningSubscription;
  Subscription applySubscription;
  Subscription disableSubscription;
  Subscription diedSubscription;  // the boxer's health's, kept while the glove is off
};

}  // namespace sj
