#include "platform/physics/ragdoll.h"

// Sections: body part; puppet; tracking; rest; balance; props; layers.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace sj {

namespace {

// Keeps the direction and shortens the vector: (3, 4, 0) has length 5, so with a limit of 2.5 it
// becomes (1.5, 2, 0). Shorter vectors come back unchanged.
glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
  const float length = glm::length(v);
  return length > maxLength && length > 0.f ? v * (maxLength / length) : v;
}

// The angular velocity that turns `from` into `to` within `seconds`.
glm::vec3 TurnVelocity(const glm::quat& to, const glm::quat& from, float seconds) {
  // This order gives the turn in world axes, delta * from == to, which is the frame the angular
  // velocity is set in.
  glm::quat delta = to * glm::inverse(from);
  // q and -q are the same rotation, but the angle below would differ: w = -0.5 reads as 240
  // degrees one way, and negated as 120 degrees the other way. Flipping the sign takes the shorter
  // turn.
  if (delta.w < 0.f) delta = -delta;
  const glm::vec3 v(delta.x, delta.y, delta.z);
  const float s = glm::length(v);
  // For tiny angles the vector part is half the angle times the axis, so doubling it is accurate
  // enough and avoids dividing by a length near zero.
  if (s < 1e-6f) return 2.f * v / seconds;
  // The vector part has length sin(angle / 2) and w is cos(angle / 2). For a quarter turn both are
  // 0.707, so atan2 gives 0.785 and the angle is 1.571 rad; over 0.02 s that asks for about 78.5
  // rad/s.
  const float angle = 2.f * std::atan2(s, delta.w);
  return v / s * (angle / seconds);
}

// Skipping a prop skips its whole subtree as well. The object the call starts from is not tested,
// so it takes the layer even if it is a prop itself.
void SetLayerSkippingProps(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (Transform* child : object.GetTransform().Children()) {
    SceneObject& c = child->Object();
    if (c.GetComponent<Prop>()) continue;  // a held prop keeps its own layer
    SetLayerSkippingProps(c, layer);
  }
}

}  // namespace

// --- Body part -----------------------------------------------------------------------------------

void PuppetBodyPart::OnCreated() {
  if (!body) body = GetComponent<RigidBody>();
}

// Drops contacts that are ending, and those that come before AddBodyPart has linked the part to a
// controller.
void PuppetBodyPart::OnContact(const ContactEvent& contact) {
  if (contact.Phase == ContactPhase::Exit || !controller) return;
  controller->ReportContact(*this, contact);
}

// --- Puppet --------------------------------------------------------------------------------------

void PuppetController::AddBodyPart(PuppetBodyPart& part, PuppetBodyPart* parent) {
  part.controller = this;
  part.parent = parent;
  if (!part.body) part.body = part.GetComponent<RigidBody>();
  if (part.body) {
    part.body->SetCanSleep(state != PuppetState::Alive);
    // The joints hold the parts together; contacts between them would only fight the pose.
    if (collisionGroup == 0) collisionGroup = PhysicsWorld::Of(GetScene()).NewCollisionGroup();
    // Group 0 means no group, as the pair filter rejects equal groups only above 0. One number is
    // therefore drawn on the first part with a body and shared by the later ones.
    part.body->SetCollisionGroup(collisionGroup);
  }
  parts.emplace_back(&part);
}

// Null both for an index past the end and for a slot whose part is gone, so callers that loop by
// index must test each result.
PuppetBodyPart* PuppetController::BodyPart(std::size_t index) const {
  return index < parts.size() ? parts[index].Get() : nullptr;
}

// When several parts share a name, the first one added wins.
PuppetBodyPart* PuppetController::FindBodyPart(std::string_view name) const {
  for (const auto& part : parts)
    if (part && part->Object().Name() == name) return part.Get();
  return nullptr;
}

std::vector<PropSlot*> PuppetController::PropSlots() const {
  return Object().GetComponentsInChildren<PropSlot>(true);
}

// Walks up the parents, so a held prop counts as own too: Attach puts it under a slot. With no
// animator set, `animated` is null and matches nothing, because the loop ends before t becomes
// null.
bool PuppetController::IsOwnObject(const SceneObject& object) const {
  const Transform* animated = TargetAnimator ? &TargetAnimator->GetTransform() : nullptr;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t == &GetTransform() || t == animated) return true;
  return false;
}

// Keeps the character's contacts with itself from reaching the balance code. The event carries the
// address of the caller's contact, so a subscriber must copy what it wants to keep.
void PuppetController::ReportContact(PuppetBodyPart& part, const ContactEvent& contact) {
  if (!contact.Other || IsOwnObject(contact.OtherObject())) return;
  OnBodyPartCollision.Raise(BodyPartCollision{&part, &contact});
}

void PuppetController::SetPartsKinematic(bool value) {
  for (const auto& part : parts) {
    RigidBody* body = part ? part->Body() : nullptr;
    if (!body) continue;
    body->SetKinematic(value);
    if (!value) body->WakeUp();
  }
}

void PuppetController::SetPartsCanSleep(bool value) {
  for (const auto& part : parts)
    if (RigidBody* body = part ? part->Body() : nullptr) body->SetCanSleep(value);
}

// Setting the current state again does nothing, so it does not restart the freeze delay. A real
// change clears the rest and freeze timers and, if the parts were frozen in place, makes them
// dynamic again before the new state drives them.
void PuppetController::SetState(PuppetState value) {
  if (value == state) return;
  state = value;
  restTime = 0.f;
  resting = false;
  stillTime = 0.f;
  hasLastTarget = false;
  if (frozenInPlace && value != PuppetState::Frozen) {
    SetPartsKinematic(false);
    frozenInPlace = false;
  }
  // A limp body may sleep; a tracking one never does, or it would stop following.
  SetPartsCanSleep(value != PuppetState::Alive);
}

void PuppetController::ZeroVelocities() {
  for (const auto& part : parts) {
    RigidBody* body = part ? part->Body() : nullptr;
    if (!body) continue;
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
  }
}

// Places the parts through their Transforms, which the physics world picks up on its next sync.
// Parts without a target stay where they are. Old speeds are cleared so they do not carry on from
// the new place, and the remembered target is dropped so that Track does not take this move for
// another jump.
void PuppetController::TeleportToTarget() {
  for (const auto& part : parts) {
    if (!part || !part->Target) continue;
    const Transform& bone = part->Target->GetTransform();
    part->GetTransform().SetPositionAndRotation(bone.Position(), bone.Rotation());
  }
  Wake();
  ZeroVelocities();
  hasLastTarget = false;
}

// The order matters: the state change frees parts that were frozen, the animator then writes the
// pose, and only then are the bones read for the teleport. When already Alive the first call does
// nothing, but the parts still snap to the default pose.
void PuppetController::Resurrect() {
  SetState(PuppetState::Alive);
  if (Animator* animator = TargetAnimator.Get()) {
    // The pose to stand up on is the default one, written now rather than next frame.
    animator->PlayDefaultStates();
    animator->Advance(0.f);
  }
  TeleportToTarget();
}

// --- Tracking ------------------------------------------------------------------------------------

void PuppetController::OnPhysicsStep() {
  const float seconds = GetTime().DeltaTime();
  if (seconds <= 0.f) return;
  LimitPartSpeeds();
  if (state == PuppetState::Alive) {
    if (resting && ShouldWake()) Wake();
    if (resting) return;
    WatchForStillness(seconds);
    if (!resting) Track(seconds);
  } else if (state == PuppetState::Frozen && !frozenInPlace) {
    WatchForRest(seconds);
  }
}

void PuppetController::LimitPartSpeeds() {
  for (const auto& part : parts) {
    RigidBody* body = part ? part->body : nullptr;
    if (!body || body->IsKinematic() || !body->IsInWorld()) continue;
    glm::vec3 velocity = body->Velocity();
    const float speed = glm::length(velocity);
    if (speed <= MaxRiseSpeed && velocity.y <= MaxRiseSpeed) continue;
    // The total speed is capped first, then the upward part alone; falling is held only by the
    // first cap. With limits of 20 overall and 5 for rising, (30, 40, 0) is scaled to (12, 16, 0)
    // and ends as (12, 5, 0).
    if (speed > MaxPartSpeed) velocity *= MaxPartSpeed / speed;
    velocity.y = std::min(velocity.y, MaxRiseSpeed);
    body->SetVelocity(velocity);
  }
}

void PuppetController::Track(float seconds) {
  if (!TargetAnimator) return;
  PuppetBodyPart* root = RootPart();
  if (root && root->Target && PinWeight >= 0.999f) {
    // A pinned body whose target jumps (a respawn, a level start) goes along at once rather
    // than flying after it.
    const glm::vec3 target = root->Target->GetTransform().Position();
    // hasLastTarget keeps the first pinned step from being compared with a stale position.
    const bool jumped = hasLastTarget && glm::distance(target, lastTarget) > TeleportDistance;
    lastTarget = target;
    hasLastTarget = true;
    if (jumped) {
      TeleportToTarget();
      return;
    }
  } else {
    // Forgetting the target while not fully pinned matters for getting up: StartGetUp moves the
    // animated root to the fallen body, and that must not count as a jump once the pin is back at
    // full.
    hasLastTarget = false;
  }
  PhysicsWorld* world = GetScene().GetModule<PhysicsWorld>();
  const glm::vec3 gravity = world ? world->Gravity() : glm::vec3(0.f);
  for (const auto& part : parts)
    if (part) TrackPart(*part, seconds, gravity);
}

// Works by setting velocities rather than poses, so the solver still applies joints and contacts
// to the result. Kinematic bodies and those outside the world are left alone.
void PuppetController::TrackPart(PuppetBodyPart& part, float seconds, const glm::vec3& gravity) {
  RigidBody* body = part.body;
  SceneObject* target = part.Target.Get();
  if (!body || !target || body->IsKinematic() || !body->IsInWorld()) return;
  const float pin = std::clamp(PinWeight * part.PinWeight, 0.f, 1.f);
  const float muscle = std::clamp(MuscleWeight * part.MuscleWeight, 0.f, 1.f);
  const Transform& bone = target->GetTransform();
  const glm::quat boneRotation = bone.Rotation();
  const glm::quat rotation = body->Rotation();

  // Rotation: the bone's world rotation while pinned, its rotation relative to the parent part
  // (what muscles can hold) while not; an unpinned root has nothing to hold on to.
  glm::quat goal = boneRotation;
  // Muscles fill in what the pin leaves over: a pin of 0.5 and a muscle of 0.5 give 0.75. A full
  // pin gives 1 whatever the muscle weight.
  float turnWeight = pin + (1.f - pin) * muscle;
  PuppetBodyPart* parent = part.parent;
  if (pin < 1.f) {
    SceneObject* parentBone = parent ? parent->Target.Get() : nullptr;
    RigidBody* parentBody = parent ? parent->body : nullptr;
    if (parentBone && parentBody) {
      // Takes the bone's rotation relative to its parent bone and hangs it on the parent body's
      // actual rotation, so a limp arm bends as in the animation but about a torso that may be
      // lying down. The slerp moves from that goal at pin 0 to the bone's world rotation at pin 1.
      // This relies on bodies and bones sharing the same axes.
      const glm::quat local = glm::inverse(parentBone->GetTransform().Rotation()) * boneRotation;
      goal = glm::slerp(parentBody->Rotation() * local, boneRotation, pin);
    } else {
      turnWeight = pin;
    }
  }
  const glm::vec3 w = body->AngularVelocity();
  if (turnWeight > 0.f) {
    const glm::vec3 wanted = TurnVelocity(goal, rotation, seconds);
    // The weight sets how much of the gap to the wanted spin is closed in this step, and the cap
    // bounds that change, so a part far off its pose gains spin over several steps.
    const glm::vec3 change = ClampLength((wanted - w) * turnWeight, MaxAngularSpeedChange);
    body->SetAngularVelocity(w + change);
  }

  // Position: the centre of mass onto where the bone puts it, by the end of this step.
  if (pin <= 0.f) return;
  const glm::vec3 origin = body->Position();
  const glm::vec3 com = body->WorldCenterOfMass();
  // The offset is measured in the body's own frame and then turned by the bone's rotation, giving
  // the spot the centre of mass would have in the target pose. Bullet's linear velocity is that of
  // the centre of mass, so aiming the origin instead would miss whenever the part also turns.
  const glm::vec3 comLocal = glm::inverse(rotation) * (com - origin);
  const glm::vec3 goalCom = bone.Position() + boneRotation * comLocal;
  glm::vec3 wanted = (goalCom - com) / seconds;
  // With gravity at -9.81 and a step of 0.02 s this adds about 0.196 upward, which the step then
  // takes away again; without it pinned parts would sag.
  if (body->UseGravity()) wanted -= gravity * seconds;  // gravity acts within the step
  const glm::vec3 v = body->Velocity();
  body->SetVelocity(v + ClampLength((wanted - v) * pin, MaxLinearSpeedChange));
}

// Freezes a limp body once its parts have been slow for FreezeDelay in a row. Sleeping parts count
// as slow, and a single part over either limit restarts the wait.
void PuppetController::WatchForRest(float seconds) {
  for (const auto& part : parts) {
    RigidBody* body = part ? part->Body() : nullptr;
    if (!body || body->IsSleeping()) continue;
    if (glm::length(body->Velocity()) > FreezeSpeed ||
        glm::length(body->AngularVelocity()) > FreezeAngularSpeed) {
      restTime = 0.f;
      return;
    }
  }
  restTime += seconds;
  if (restTime < FreezeDelay) return;
  ZeroVelocities();
  SetPartsKinematic(true);
  // Set before the event goes out, so a handler that changes the state finds the flag and SetState
  // makes the parts dynamic again.
  frozenInPlace = true;
  OnFrozen.Raise();
}

// --- Rest ----------------------------------------------------------------------------------------

bool PuppetController::RootMoved() const {
  // Compares against the pose stored by WatchForStillness. That method does not run during a rest,
  // so the stored pose stays put and a slow drift adds up until it wakes the body. The absolute
  // value is needed because q and -q are the same rotation.
  const Animator* animator = TargetAnimator.Get();
  if (!animator) return false;
  const Transform& root = animator->GetTransform();
  // A tenth of a millimetre or a few hundredths of a degree: anything the mover really does.
  return glm::distance(root.Position(), stillRootPosition) > 1e-4f ||
         std::abs(glm::dot(root.Rotation(), stillRootRotation)) < 0.9999999f;
}

// How far the part's centre of mass is from where its bone would put it: a turn shows as well
// as a shift, even on a part whose origin is its joint.
float PuppetController::Stray(const PuppetBodyPart& part) const {
  // Callers must have checked that the part has both a body and a target, as neither is tested
  // here.
  const RigidBody& body = *part.body;
  const Transform& bone = part.Target->GetTransform();
  const glm::vec3 com = body.WorldCenterOfMass();
  const glm::vec3 comLocal = glm::inverse(body.Rotation()) * (com - body.Position());
  return glm::distance(com, bone.Position() + bone.Rotation() * comLocal);
}

// Counts the time during which the animated root and the parts hold still, and starts a rest after
// RestDelay. Resting needs a full pin, since a looser body is not expected to sit on its bones.
void PuppetController::WatchForStillness(float seconds) {
  const Animator* animator = TargetAnimator.Get();
  if (!CanRest || !animator || PinWeight < 0.999f) {
    stillTime = 0.f;
    return;
  }
  bool still = !RootMoved();
  for (const auto& part : parts) {
    RigidBody* body = part ? part->Body() : nullptr;
    const SceneObject* bone = part ? part->Target.Get() : nullptr;
    if (!still) break;
    // Parts that cannot be judged do not stand in the way of a rest.
    if (!body || !bone || !body->IsInWorld() || body->IsKinematic()) continue;
    still = glm::length(body->Velocity()) < RestSpeed && Stray(*part) < RestTolerance;
  }
  // Stored after the comparison above, so while the body is awake the root is compared from one
  // step to the next.
  stillRootPosition = animator->GetTransform().Position();
  stillRootRotation = animator->GetTransform().Rotation();
  stillTime = still ? stillTime + seconds : 0.f;
  if (stillTime >= RestDelay) Rest();
}

// Sleep has to be allowed first, because it is switched off for the parts of an Alive puppet. From
// here OnPhysicsStep stops tracking until ShouldWake says otherwise.
void PuppetController::Rest() {
  resting = true;
  SetPartsCanSleep(true);
  for (const auto& part : parts)
    if (RigidBody* body = part ? part->Body() : nullptr) body->Sleep();
}

// Ends a rest when its conditions no longer hold, for instance when Unpin lowers the pin weight.
// The stray test catches a clip that moves the bones while the root stays still.
bool PuppetController::ShouldWake() const {
  if (!CanRest || PinWeight < 0.999f || RootMoved()) return true;
  for (const auto& part : parts) {
    RigidBody* body = part ? part->Body() : nullptr;
    const SceneObject* bone = part ? part->Target.Get() : nullptr;
    if (!body || !body->IsInWorld() || body->IsKinematic()) continue;
    if (!body->IsSleeping()) return true;  // Bullet woke it: a contact, a push, code
    if (bone && Stray(*part) > RestTolerance) return true;
  }
  return false;
}

// Also restarts the stillness timer when the body was not resting, so the next rest needs the full
// delay.
void PuppetController::Wake() {
  stillTime = 0.f;
  if (!resting) return;
  resting = false;
  // Tracking parts never sleep on their own, or they would stop following.
  SetPartsCanSleep(state != PuppetState::Alive);
}

// --- Balance -------------------------------------------------------------------------------------

void BalanceBehaviour::OnEnabled() {
  PuppetController* puppet = Puppet.Get();
  if (!puppet) return;
  // The handler captures `this`, so the subscription must not outlive the behaviour; OnDisabled
  // drops it. Puppet has to be set before enabling, or no collisions arrive until the next enable.
  collisionSubscription = puppet->OnBodyPartCollision.SubscribeScoped(
      [this](const BodyPartCollision& collision) { HandleCollision(collision); });
}

void BalanceBehaviour::OnDisabled() { collisionSubscription.Reset(); }

// Collisions on the chosen layers are announced even when they are too weak to matter or the body
// is already down. The state is read after that event, so a listener that unpins the body itself
// does not cause a second fall.
void BalanceBehaviour::HandleCollision(const BodyPartCollision& collision) {
  if (!(CollisionLayers & LayerBit(collision.OtherObject().Layer()))) return;
  OnCollision.Raise(collision);
  if (state == BalanceState::Unpinned || !collision.Part) return;
  // The hit must exceed the product: with an UnpinImpulse of 50 and a scale of 2, an impulse of
  // 100 still holds and 101 knocks the body down.
  if (collision.ImpulseMagnitude() > collision.Part->UnpinImpulse * UnpinImpulseScale) Unpin();
}

// Runs on each physics step while the puppet is Alive, so weights that other code writes to the
// controller are overwritten.
void BalanceBehaviour::WriteWeights() {
  PuppetController* puppet = Puppet.Get();
  if (!puppet) return;
  switch (state) {
    case BalanceState::Standing:
      puppet->PinWeight = 1.f;
      puppet->MuscleWeight = 1.f;
      break;
    case BalanceState::Unpinned:
      puppet->PinWeight = 0.f;
      puppet->MuscleWeight = UnpinnedMuscleWeight;
      break;
    case BalanceState::GettingUp:
      puppet->PinWeight = std::clamp(blend, 0.f, 1.f);
      puppet->MuscleWeight = 1.f;
      break;
  }
}

void BalanceBehaviour::Unpin() {
  PuppetController* puppet = Puppet.Get();
  if (!puppet || puppet->State() != PuppetState::Alive || state == BalanceState::Unpinned) return;
  // State and weights change before props drop and the event goes out, so a handler that calls
  // Unpin again stops at the test above. A fall during GettingUp is allowed and starts the wait
  // afresh.
  state = BalanceState::Unpinned;
  downTime = 0.f;
  WriteWeights();
  if (DropProps)
    for (PropSlot* slot : puppet->PropSlots())
      if (slot->DropOnLoseBalance) slot->Empty();
  OnLoseBalance.Raise();
}

// Resets the balance alone, without events; the puppet's own state and pose are restored by
// PuppetController::Resurrect.
void BalanceBehaviour::Resurrect() {
  state = BalanceState::Standing;
  downTime = 0.f;
  blend = 0.f;
  WriteWeights();
}

void BalanceBehaviour::OnPhysicsStep() {
  PuppetController* puppet = Puppet.Get();
  if (!puppet || puppet->State() != PuppetState::Alive) return;
  const float seconds = GetTime().DeltaTime();
  if (state == BalanceState::Unpinned) {
    downTime += seconds;
    PuppetBodyPart* root = puppet->RootPart();
    RigidBody* pelvis = root ? root->Body() : nullptr;
    // The timer keeps running while the body slides, so once the delay has passed it gets up on
    // the first step in which the pelvis is slow enough.
    if (CanGetUp && downTime >= GetUpDelay && pelvis &&
        glm::length(pelvis->Velocity()) < MaxGetUpSpeed)
      StartGetUp();
  } else if (state == BalanceState::GettingUp) {
    // A blend time of 0.5 s with steps of 0.02 s adds 0.04 a step, about 25 steps in all. The
    // lower bound avoids dividing by zero, and a blend time of 0 then finishes in one such step.
    blend += seconds / std::max(GetUpBlendTime, 1e-3f);
    if (blend >= 1.f) {
      state = BalanceState::Standing;
      WriteWeights();
      OnRegainBalance.Raise();
      return;
    }
  }
  WriteWeights();
}

// Moves the animated root under the fallen body, not the body to the animation. The rising pin
// weight then draws the parts onto the get-up clip.
void BalanceBehaviour::StartGetUp() {
  PuppetController* puppet = Puppet.Get();
  PuppetBodyPart* root = puppet ? puppet->RootPart() : nullptr;
  if (!root) return;
  const Transform& pelvis = root->GetTransform();
  const Transform& facing = FacingPart ? FacingPart->GetTransform() : pelvis;
  // Chest up means lying on the back. The get-up clips lie with the head toward the root's
  // back (on the back) or its front (on the front), the pelvis over the root.
  const bool onBack = facing.Forward().y > 0.f;
  glm::vec3 headward = facing.Up();
  headward.y = 0.f;
  if (Animator* animator = puppet->TargetAnimator.Get()) {
    Transform& moved = animator->GetTransform();
    glm::vec3 forward = moved.Forward();
    // On the back the character's forward points away from the head, on the front toward it: lying
    // on the back with the head toward +x gives -x. If the flattened direction is almost zero it
    // cannot be normalized, and the old heading stays.
    if (glm::length(headward) > 1e-3f) forward = glm::normalize(onBack ? -headward : headward);
    const glm::vec3 at = pelvis.Position();
    float floor = moved.Position().y;
    if (auto* world = GetScene().GetModule<PhysicsWorld>()) {
      // The ray starts inside the body, so the pelvis's own layer is taken out of the mask to keep
      // it from hitting the ragdoll itself. If nothing lies within 3 units below, the root keeps
      // its present height.
      const LayerMask ground = GroundLayers & ~LayerBit(root->Object().Layer());
      if (auto hit = world->Raycast(at, glm::vec3(0.f, -1.f, 0.f), 3.f, ground)) floor = hit->Point.y;
    }
    moved.SetPositionAndRotation(glm::vec3(at.x, floor, at.z), LookRotation(forward));
    animator->Play(onBack ? GetUpFromBackState : GetUpFromFrontState);
    animator->Advance(0.f);
  }
  state = BalanceState::GettingUp;
  blend = 0.f;
  WriteWeights();
  if (onBack)
    OnGetUpFromBack.Raise();
  else
    OnGetUpFromFront.Raise();
}

// --- Props ---------------------------------------------------------------------------------------

void Prop::OnCreated() {
  if (!body) body = GetComponent<RigidBody>();
}

void Prop::OnPhysicsStep() {
  // A count of 3 goes to 2, then 1, and the third step reaches 0 and turns the colliders back on.
  // The first test stops the count at 0, so nothing more happens until the next release.
  if (muteSteps <= 0 || --muteSteps > 0) return;
  for (auto& collider : muted)
    if (collider) collider->SetEnabled(true);
  muted.clear();
}

PuppetBodyPart* PropSlot::BodyPart() const { return GetComponentInParent<PuppetBodyPart>(true); }

// Null empties the slot, and passing the prop already held does nothing. A prop held elsewhere is
// released by that slot first, so it is not held twice and its OnDropped goes out before
// OnPickedUp.
void PropSlot::SetProp(Prop* prop) {
  Prop* old = current.Get();
  if (old == prop) return;
  if (old) Release(*old);
  if (!prop) return;
  if (PropSlot* other = prop->Holder()) other->Release(*prop);
  Attach(*prop);
}

void PropSlot::Attach(Prop& prop) {
  // A prop caught again soon after release may still have its colliders off. They are restored
  // here because the countdown is cancelled below, and nothing would turn them on later.
  for (auto& collider : prop.muted)
    if (collider) collider->SetEnabled(true);
  prop.muted.clear();
  prop.muteSteps = 0;
  Transform* parent = prop.GetTransform().Parent();
  prop.formerParent = parent ? &parent->Object() : nullptr;
  // The prop's own body leaves the world; its colliders join the part's body.
  if (!prop.body) prop.body = prop.GetComponent<RigidBody>();
  if (prop.body) prop.body->SetEnabled(false);
  // The prop keeps its size in the world both ways: a release keeps the world placement (a glove
  // flies as big as it was worn), so taking it up again must not lay the slot's scale on top of
  // a scale that already holds it, or a big boxer's gloves would grow at every throw.
  prop.GetTransform().SetParent(&GetTransform(), true);
  // Must come after the re-parenting, which keeps the world placement and so works out a new local
  // pose; this replaces it with the grip.
  prop.GetTransform().SetLocalPositionAndRotation(prop.HeldPosition, prop.HeldRotation);
  // Has the colliders look up their body again, now that the part is above them.
  if (auto* world = GetScene().GetModule<PhysicsWorld>()) world->RefreshHierarchy(prop.Object());
  prop.holder = this;
  current = &prop;
  prop.OnPickedUp.Raise();
}

void PropSlot::Release(Prop& prop) {
  PuppetBodyPart* part = BodyPart();
  RigidBody* holderBody = part ? part->Body() : nullptr;
  // Read before anything is detached. The velocity is taken at the prop's own position, so the
  // holder's spin counts: 10 rad/s at 0.5 m from the axis adds 5 m/s to the throw.
  const glm::vec3 at = prop.GetTransform().Position();
  const glm::vec3 velocity = holderBody ? holderBody->PointVelocity(at) : glm::vec3(0.f);
  const glm::vec3 spin = holderBody ? holderBody->AngularVelocity() : glm::vec3(0.f);
  current.Reset();
  prop.holder.Reset();
  SceneObject* former = prop.formerParent.Get();
  // A former parent that no longer exists leaves the prop without a parent, at the same place in
  // the world.
  prop.GetTransform().SetParent(former ? &former->GetTransform() : nullptr, true);
  PhysicsWorld* world = GetScene().GetModule<PhysicsWorld>();
  if (world) world->RefreshHierarchy(prop.Object());
  // Leaving the holder overlapping it: when their layers collide, the prop stays out of
  // contacts for a few steps rather than bursting out of the part.
  if (world && holderBody && prop.IgnoreHolderSteps > 0 &&
      world->LayersCollide(prop.Object().Layer(), holderBody->Object().Layer())) {
    for (Collider* collider : prop.Object().GetComponentsInChildren<Collider>()) {
      // Colliders that were already off are not listed, so the end of the countdown does not turn
      // them on.
      if (!collider->Enabled()) continue;
      collider->SetEnabled(false);
      prop.muted.emplace_back(collider);
    }
    prop.muteSteps = prop.IgnoreHolderSteps;
  }
  if (prop.body) {
    prop.body->SetEnabled(true);
    prop.body->SetVelocity(velocity);
    prop.body->SetAngularVelocity(spin);
    if (prop.ContinuousWhenReleased) prop.body->SetContinuousCollision(true);
  }
  prop.OnDropped.Raise();
}

// --- Layers --------------------------------------------------------------------------------------

void RagdollLayerSetup::SetLayer(int value) {
  // A bad layer is refused before anything changes, so the old layer stays on the object and its
  // parts.
  if (value < 0 || value >= LayerTable::kCount) {
    GetLog().Warning(Concat("RagdollLayerSetup on ", Name(), ": no layer ", value));
    return;
  }
  layer = value;
  Object().SetLayer(value);
  if (auto* puppet = GetComponent<PuppetController>()) {
    for (std::size_t i = 0; i < puppet->BodyPartCount(); ++i)
      if (PuppetBodyPart* part = puppet->BodyPart(i)) SetLayerSkippingProps(part->Object(), value);
  }
  // The matrix belongs to the whole scene: this stops collisions between the two layers for
  // everything on them, not just this character. A negative CharacterLayer leaves the matrix
  // alone.
  if (CharacterLayer >= 0)
    if (auto* world = GetScene().GetModule<PhysicsWorld>())
      world->SetLayerCollision(CharacterLayer, value, false);
}

}  // namespace sj
