// The active ragdoll: a puppet of rigid body parts joined by joints that follows an animated
// skeleton, loses its balance when struck hard, gets up again by itself and can go limp for
// good; prop slots that hold a prop's shape in a body part; a layer set-up for the whole
// ragdoll. Boxers are built on it (their RagdollBehaviour holds the references).
//
// Rules of this package:
// - A PuppetController owns the body parts (each a PuppetBodyPart on an object with a RigidBody,
//   a collider and a joint to its parent part) and follows the Animator's bones: every physics
//   step (OnPhysicsStep, before the world steps) each part's velocity is set toward its bone's
//   pose. The pin weight moves the part to its bone's world pose; the muscle weight turns it to
//   the bone's rotation relative to its parent part. Each step's change is clamped, so a hard
//   contact still moves a part. Limp is both weights at 0.
// - The BalanceBehaviour writes those weights: standing (state 0) pins fully; a contact on a
//   layer of CollisionLayers whose impulse passes the part's UnpinImpulse unpins the body
//   (state 1) and it falls with weak muscles; after GetUpDelay, once the pelvis has come to
//   rest, the animated root moves under the body (onto the floor below the pelvis), the get-up animation for its side plays and
//   the pin weight blends back in (state 2, then 0). OnGetUpFromBack / OnGetUpFromFront tell
//   which, when the get-up starts.
// - Puppet states: Alive tracks as above; Dead is limp; Frozen is limp and, once every part has
//   been at rest for FreezeDelay, turns the parts kinematic where they lie. Resurrect brings the
//   puppet back standing on the animated pose with zero velocities.
// - Rest: an Alive, fully pinned puppet whose animated root holds still, whose parts stay within
//   RestTolerance of their bones and move slower than RestSpeed for RestDelay seconds lets every
//   part sleep and stops tracking, so an idle boxer costs the world almost nothing. It wakes
//   (parts awake, tracking again) as soon as Bullet wakes a part (a contact with a moving body, a
//   push, a velocity or force from code), the root moves or turns, a bone strays further than
//   RestTolerance from its part (a punch, a get-up), the pin weight drops, or the state changes.
//   A hit on a resting part is solved in the same step as on an awake one.
// - The parts of one puppet share a collision group: they never touch each other (the joints
//   hold them together), which also spares the world their pairs.
// - Contacts of a body part with anything outside the puppet and its animated body reach
//   PuppetController::OnBodyPartCollision; those on CollisionLayers also reach
//   BalanceBehaviour::OnCollision, whatever the puppet state.
// - The mover of the animated body and the ragdoll must not collide: RagdollLayerSetup turns
//   the pair of layers off in the world's matrix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/animator.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/ref.h"

namespace sj {

class PuppetController;
class PropSlot;

enum class PuppetState : std::uint8_t { Alive, Dead, Frozen };
enum class BalanceState : std::uint8_t { Standing = 0, Unpinned = 1, GettingUp = 2 };

// Joints of a puppet solve with a few more iterations than the world's default, so long chains
// of parts hold together under a pinned pose; twice that showed no difference in a fight and
// cost a tenth of a ten-boxer frame.
inline constexpr int kPuppetJointIterations = 12;

class PuppetBodyPart;

// One contact of a body part, as delivered after the physics step.
struct BodyPartCollision {
  PuppetBodyPart* Part = nullptr;
  const ContactEvent* Contact = nullptr;
  Collider* Other() const { return Contact->Other; }
  SceneObject& OtherObject() const { return Contact->OtherObject(); }
  float ImpulseMagnitude() const { return Contact->ImpulseMagnitude; }
  glm::vec3 Impulse() const { return Contact->Impulse; }
};

// A part of the puppet, beside the part's RigidBody. Its object sits at the bone's origin.
class PuppetBodyPart : public Component {
 public:
  Ref<SceneObject> Target;     // the animated bone it follows
  float UnpinImpulse = 25.f;   // a harder contact knocks the body down
  float PinWeight = 1.f;       // this part's share of the puppet's pin weight
  float MuscleWeight = 1.f;    // and of its muscle weight

  RigidBody* Body() const { return body; }
  PuppetController* Controller() const { return controller; }
  // The jointed parent part, or null for the root part.
  PuppetBodyPart* Parent() const { return parent; }

  void OnCreated() override;
  void OnContact(const ContactEvent& contact) override;

 private:
  friend class PuppetController;
  RigidBody* body = nullptr;
  PuppetController* controller = nullptr;
  PuppetBodyPart* parent = nullptr;
};

class PuppetController : public Component {
 public:
  // The animated body; its transform is the root that moves (the mover's object).
  Ref<Animator> TargetAnimator;
  float MaxLinearSpeedChange = 20.f;   // m/s a part's tracking may add in one step
  float MaxAngularSpeedChange = 60.f;  // rad/s likewise
  // A pinned target that jumps further than this in one step takes the puppet along at once.
  float TeleportDistance = 1.f;
  // No part flies faster than this, nor rises faster than MaxRiseSpeed (m/s): a glove driven deep
  // into a limb can leave the solver a push that would throw a boxer high out of the arena.
  float MaxPartSpeed = 16.f;
  float MaxRiseSpeed = 7.f;
  // Frozen: every part below both speeds for FreezeDelay seconds turns kinematic.
  float FreezeSpeed = 0.2f;
  float FreezeAngularSpeed = 5.f;  // light limp hands and feet keep twitching slower than this
  float FreezeDelay = 0.5f;
  // Written by the balance behaviour (0..1).
  float PinWeight = 1.f;
  float MuscleWeight = 1.f;
  // Rest while idle (see the rules above); false keeps the parts awake for good.
  bool CanRest = false;
  float RestDelay = 1.f;        // seconds of stillness before the parts sleep
  float RestTolerance = 0.06f;  // metres a part's centre may stray from its bone's pose
  float RestSpeed = 0.5f;       // parts slower than this (m/s) count as still

  // Parts in order, parents first; the first is the root (the pelvis). Null parent = root.
  void AddBodyPart(PuppetBodyPart& part, PuppetBodyPart* parent);
  std::size_t BodyPartCount() const { return parts.size(); }
  // The part at index (null once destroyed).
  PuppetBodyPart* BodyPart(std::size_t index) const;
  PuppetBodyPart* FindBodyPart(std::string_view name) const;
  PuppetBodyPart* RootPart() const { return BodyPart(0); }
  // Every prop slot under the parts.
  std::vector<PropSlot*> PropSlots() const;

  PuppetState State() const { return state; }
  void SetState(PuppetState value);
  // True once a Frozen puppet has come to rest and its parts are kinematic.
  bool IsFrozenInPlace() const { return frozenInPlace; }
  // True while an idle puppet's parts sleep.
  bool IsResting() const { return resting; }
  // Ends a rest now and starts the stillness count again; nothing else changes.
  void Wake();
  // Alive again, the animator back in its default states, every part on its bone's pose with
  // zero velocities.
  void Resurrect();
  // Each part onto its bone's pose now, velocities zero.
  void TeleportToTarget();
  void ZeroVelocities();

  // Every contact of a part with something outside the puppet and its animated body.
  Event<const BodyPartCollision&> OnBodyPartCollision;
  Event<> OnFrozen;

  void OnPhysicsStep() override;

  // Part side.
  void ReportContact(PuppetBodyPart& part, const ContactEvent& contact);

 private:
  void LimitPartSpeeds();
  void Track(float seconds);
  void TrackPart(PuppetBodyPart& part, float seconds, const glm::vec3& gravity);
  void WatchForRest(float seconds);
  bool ShouldWake() const;
  float Stray(const PuppetBodyPart& part) const;
  void WatchForStillness(float seconds);
  void Rest();
  bool RootMoved() const;
  void SetPartsKinematic(bool value);
  void SetPartsCanSleep(bool value);
  bool IsOwnObject(const SceneObject& object) const;

  std::vector<Ref<PuppetBodyPart>> parts;
  PuppetState state = PuppetState::Alive;
  bool frozenInPlace = false;
  float restTime = 0.f;
  bool hasLastTarget = false;
  glm::vec3 lastTarget{0.f};
  bool resting = false;
  int collisionGroup = 0;  // shared by the parts: they never touch each other
  float stillTime = 0.f;
  glm::vec3 stillRootPosition{0.f};
  glm::quat stillRootRotation{1.f, 0.f, 0.f, 0.f};
};

class BalanceBehaviour : public Component {
 public:
  Ref<PuppetController> Puppet;
  // The part whose +Z is the body's front and +Y points to the head (the chest); it tells on
  // which side the body lies. Empty = the root part.
  Ref<PuppetBodyPart> FacingPart;
  // Layers whose contacts are reported and can knock the body down.
  LayerMask CollisionLayers = kAllLayers;
  float UnpinImpulseScale = 1.f;       // multiplies every part's UnpinImpulse
  float UnpinnedMuscleWeight = 0.15f;  // muscles while down
  bool CanGetUp = true;
  float GetUpDelay = 1.5f;       // seconds down before getting up
  float MaxGetUpSpeed = 0.5f;    // the pelvis must be this slow (m/s)
  float GetUpBlendTime = 0.6f;   // seconds for the pin weight to come back
  // The floor the animated root is put on when the get-up starts (the ragdoll's own layer is
  // always left out).
  LayerMask GroundLayers = kAllLayers;
  std::string GetUpFromBackState = "GetUpFromBack";
  std::string GetUpFromFrontState = "GetUpFromFront";
  // Losing the balance empties the slots marked DropOnLoseBalance.
  bool DropProps = false;

  BalanceState State() const { return state; }
  // Knocks the body down now (nothing while it is already down or the puppet is not alive).
  void Unpin();
  // Standing and pinned again, timers cleared.
  void Resurrect();

  Event<const BodyPartCollision&> OnCollision;
  Event<> OnLoseBalance;
  Event<> OnGetUpFromBack;
  Event<> OnGetUpFromFront;
  Event<> OnRegainBalance;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

 private:
  void HandleCollision(const BodyPartCollision& collision);
  void StartGetUp();
  void WriteWeights();

  BalanceState state = BalanceState::Standing;
  float downTime = 0.f;
  float blend = 0.f;
  Subscription collisionSubscription;
};

// A prop worn by a body part: a glove in a hand, a hat on the head. On the prop's root object,
// beside its own RigidBody (if it has one).
class Prop : public Component {
 public:
  // Where the prop sits in its slot.
  glm::vec3 HeldPosition{0.f};
  glm::quat HeldRotation{1.f, 0.f, 0.f, 0.f};
  // When the prop's layer collides with its holder's, its colliders stay off this many steps
  // after release so that it does not burst out of the part that held it.
  int IgnoreHolderSteps = 4;
  bool ContinuousWhenReleased = true;

  PropSlot* Holder() const { return holder.Get(); }
  bool IsHeld() const { return bool(holder); }
  // The prop's own body (off while held), or null.
  RigidBody* Body() const { return body; }

  Event<> OnPickedUp;
  Event<> OnDropped;

  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  friend class PropSlot;
  Ref<PropSlot> holder;
  Ref<SceneObject> formerParent;
  RigidBody* body = nullptr;
  std::vector<Ref<Collider>> muted;  // colliders switched off after the release
  int muteSteps = 0;
};

// Holds at most one prop; on an object under a body part (the grip of a hand, the top of the
// head). While held, the prop is a child of the slot and its colliders are part of the body
// part's body; released, it gets its own body back with the part's velocity at that point.
class PropSlot : public Component {
 public:
  bool DropOnLoseBalance = true;

  Prop* CurrentProp() const { return current.Get(); }
  bool HasProp() const { return bool(current); }
  // Holds the prop (null empties the slot); the prop it held before, if any, is released, and a
  // prop held by another slot leaves that slot first.
  void SetProp(Prop* prop);
  void Empty() { SetProp(nullptr); }
  // The body part whose body holds the prop.
  PuppetBodyPart* BodyPart() const;

 private:
  void Attach(Prop& prop);
  void Release(Prop& prop);

  Ref<Prop> current;
};

// On the puppet controller's object: moves every body part to one physics layer (held props keep
// theirs) and keeps that layer from colliding with the animated body's mover.
class RagdollLayerSetup : public Component {
 public:
  int CharacterLayer = -1;  // the mover's layer; -1 = leave the matrix alone

  void SetLayer(int layer);
  int Layer() const { return layer; }

 private:
  int layer = -1;
};

}  // namespace sj
