#include "content/prefabs/boxer_body.h"

#include "game/boxers/boxer_wiring.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_motion.h"
#include "platform/animation/animator_parameter.h"
#include "platform/animation/animator_state.h"
#include "platform/animation/animator_transition.h"
#include "platform/core/assets_directory.h"
#include "platform/core/log.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {

const BoxerBoneInfo& BoxerBoneInfoOf(BoxerBone bone) {
  return kBoxerSkeleton[static_cast<std::size_t>(bone)];
}

std::string_view BoxerBoneName(BoxerBone bone) { return BoxerBoneInfoOf(bone).Name; }

std::optional<BoxerBone> FindBoxerBone(std::string_view name) {
  for (const BoxerBoneInfo& info : kBoxerSkeleton)
    if (info.Name == name) return info.Bone;
  return std::nullopt;
}

BoxerSkeleton BuildBoxerSkeleton(SceneObject& root) {
  BoxerSkeleton skeleton;
  Scene& scene = root.GetScene();
  for (const BoxerBoneInfo& info : kBoxerSkeleton) {
    Transform* parent = info.Parent == BoxerBone::Count
                            ? &root.GetTransform()
                            : skeleton.Bones[static_cast<std::size_t>(info.Parent)];
    SceneObject& bone = scene.CreateObject(std::string(info.Name), parent);
    bone.SetLayer(root.Layer());
    bone.GetTransform().SetLocalPositionAndRotation(info.RestPosition, glm::quat(1.f, 0.f, 0.f, 0.f));
    skeleton.Bones[static_cast<std::size_t>(info.Bone)] = &bone.GetTransform();
  }
  return skeleton;
}

namespace {

std::shared_ptr<const AnimationClip> ClipOrStill(const AnimationClipLibrary& clips,
                                                 std::string_view name, bool loop, Log& log) {
  if (auto clip = clips.Find(name)) return clip;
  log.Error(Concat("Boxer animations: clip ", name, " is missing; the boxer holds still instead"));
  return std::make_shared<AnimationClip>(std::string(name), 1.f, loop);
}

void AddArmLayer(AnimatorController& controller, std::string_view side, std::string_view trigger,
                 std::shared_ptr<const AnimationClip> punch) {
  AnimatorLayer& layer = controller.AddLayer(std::string(side) + "Arm");
  for (std::string_view part : {"UpperArm", "Forearm", "Hand"})
    layer.Mask.push_back(std::string(side) + std::string(part));
  const int rest = layer.AddEmptyState("Guard");
  const int hook = layer.AddClipState(std::string(trigger), std::move(punch));
  layer.DefaultState = rest;
  // A new punch with the same arm restarts the swing (its trigger is never left pending).
  layer.AddTransition(kAnyState, hook).OnTrigger(ParameterId(trigger)).Fade(0.05f).ToSelf();
  layer.AddTransition(hook, rest).ExitAt(1.f).Fade(0.15f);
}

}  // namespace

std::shared_ptr<const AnimatorController> BuildBoxerAnimatorController(
    const AnimationClipLibrary& clips, Log& log) {
  auto clip = [&](std::string_view name, bool loop = false) {
    return ClipOrStill(clips, name, loop, log);
  };
  auto controller = std::make_shared<AnimatorController>("Boxer");
  using Type = AnimatorParameterType;
  controller->AddParameter(std::string(kBoxerForward), Type::Float);
  controller->AddParameter(std::string(kBoxerDirection), Type::Float);
  controller->AddParameter(std::string(kBoxerReceiveHit), Type::Float);
  controller->AddParameter(std::string(kBoxerHitDirection), Type::Float, 0.5f);
  for (std::string_view trigger : {kBoxerLeftHook, kBoxerRightHook, kBoxerBackflip, kBoxerFall,
                                   kBoxerStartMoving, kBoxerStopMoving})
    controller->AddParameter(std::string(trigger), Type::Trigger);

  AnimatorLayer& base = controller->AddLayer("Base");
  // Idle sits in the middle of the walks, so a standing boxer needs no state of its own.
  const int locomotion = base.AddState(AnimatorState{
      std::string(kBoxerLocomotionState),
      AnimatorMotion::Blend2D(ParameterId(kBoxerDirection), ParameterId(kBoxerForward),
                              {{clip("Idle", true), {0.f, 0.f}},
                               {clip("WalkForward", true), {0.f, 1.f}},
                               {clip("WalkBack", true), {0.f, -1.f}},
                               {clip("WalkRight", true), {1.f, 0.f}},
                               {clip("WalkLeft", true), {-1.f, 0.f}}}),
      1.f,
      {}});
  const int hit = base.AddState(AnimatorState{
      std::string(kBoxerReceiveHitState),
      AnimatorMotion::Blend1D(ParameterId(kBoxerHitDirection),
                              {{clip("HitFromLeft"), {0.f, 0.f}},
                               {clip("HitFront"), {0.5f, 0.f}},
                               {clip("HitFromRight"), {1.f, 0.f}}}),
      1.f,
      {}});
  const int backflip = base.AddClipState(std::string(kBoxerBackflipState), clip("Backflip"));
  // Falling off the arena ends in death; a revive plays the default state again.
  const int fall = base.AddClipState(std::string(kBoxerFallState), clip("Fall", true));
  const int upFromBack = base.AddClipState(std::string(kBoxerGetUpFromBackState), clip("GetUpFromBack"));
  const int upFromFront =
      base.AddClipState(std::string(kBoxerGetUpFromFrontState), clip("GetUpFromFront"));
  base.DefaultState = locomotion;

  // "ReceiveHit" is a float held at 1 for a moment; the state does not restart while it holds.
  base.AddTransition(kAnyState, hit).When(ParameterId(kBoxerReceiveHit), ConditionMode::Greater, 0.5f).Fade(0.05f);
  base.AddTransition(kAnyState, backflip).OnTrigger(ParameterId(kBoxerBackflip)).Fade(0.05f);
  base.AddTransition(kAnyState, fall).OnTrigger(ParameterId(kBoxerFall)).Fade(0.1f);
  for (int state : {hit, backflip, upFromBack, upFromFront})
    base.AddTransition(state, locomotion).ExitAt(1.f).Fade(state == hit ? 0.15f : 0.2f);

  AddArmLayer(*controller, "Left", kBoxerLeftHook, clip("LeftHook"));
  AddArmLayer(*controller, "Right", kBoxerRightHook, clip("RightHook"));

  controller->Validate(log);
  for (const auto& c : clips.Clips())
    for (const BoneTrack& track : c->Tracks)
      if (!FindBoxerBone(track.Bone))
        log.Warning(Concat("Boxer animations: clip ", c->Name, " names bone ", track.Bone,
                           ", which the boxer skeleton does not have"));
  return controller;
}

std::filesystem::path BoxerAnimationDirectory() {
  return AssetsDirectory() / "animations";
}

namespace {

struct BoxerAnimationCache {
  bool Loaded = false;
  BoxerAnimationSet Set;
};

}  // namespace

const BoxerAnimationSet& BoxerAnimations(Scene& scene) {
  auto& cache = scene.PerScene<BoxerAnimationCache>();
  if (cache.Loaded) return cache.Set;
  cache.Loaded = true;
  cache.Set.Clips.LoadDirectory(BoxerAnimationDirectory(), scene.GetLog());
  cache.Set.Controller = BuildBoxerAnimatorController(cache.Set.Clips, scene.GetLog());
  return cache.Set;
}

BoxerBody BuildAnimatedBoxerBody(SceneObject& root) {
  BoxerBody body;
  body.Skeleton = BuildBoxerSkeleton(root);
  body.BodyAnimator = &root.AddComponent<Animator>();
  body.BodyAnimator->SetController(BoxerAnimations(root.GetScene()).Controller);
  return body;
}

// --- The whole body -----------------------------------------------------------------------------

namespace {

enum class JointKind : std::uint8_t { Root, Hinge, ConeTwist };

// Joints after the benchmark ragdoll of Bullet (hinged knees and elbows, cone-twist hips,
// shoulders, neck and spine), with spans wide enough for every clip: the joints are made in the
// guard stance, so the spans count from there. Hinge: lower and upper limits (degrees).
// Cone-twist: swing about x (bending forward and back), swing about z (to the side), twist.
struct BoxerJoint {
  JointKind Kind;
  float A, B, C;
};

constexpr BoxerJoint JointOf(BoxerBone bone) {
  switch (bone) {
    case BoxerBone::Pelvis: return {JointKind::Root, 0.f, 0.f, 0.f};
    case BoxerBone::Spine: return {JointKind::ConeTwist, 45.f, 30.f, 20.f};
    case BoxerBone::Chest: return {JointKind::ConeTwist, 30.f, 20.f, 15.f};
    case BoxerBone::Head: return {JointKind::ConeTwist, 45.f, 35.f, 35.f};
    case BoxerBone::LeftUpperArm:
    case BoxerBone::RightUpperArm: return {JointKind::ConeTwist, 100.f, 80.f, 50.f};
    case BoxerBone::LeftForearm:
    case BoxerBone::RightForearm: return {JointKind::Hinge, -45.f, 100.f, 0.f};
    case BoxerBone::LeftHand:
    case BoxerBone::RightHand: return {JointKind::ConeTwist, 40.f, 40.f, 20.f};
    case BoxerBone::LeftThigh:
    case BoxerBone::RightThigh: return {JointKind::ConeTwist, 95.f, 40.f, 15.f};
    case BoxerBone::LeftShin:
    case BoxerBone::RightShin: return {JointKind::Hinge, -25.f, 115.f, 0.f};
    case BoxerBone::LeftFoot:
    case BoxerBone::RightFoot: return {JointKind::ConeTwist, 55.f, 20.f, 10.f};
    case BoxerBone::Count: break;
  }
  return {JointKind::Root, 0.f, 0.f, 0.f};
}

void AddPartCollider(SceneObject& object, BoxerBone bone, const BoxerPartShape& shape) {
  if (shape.Kind == PartShapeKind::Box) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(shape.Size);
    box.SetCenter(shape.Center);
    if (bone == BoxerBone::LeftFoot || bone == BoxerBone::RightFoot) {
      // Pinned feet slide where the walk clips and the mover's speed disagree; friction would
      // hold them back.
      PhysicsMaterial sole;
      sole.Friction = 0.05f;
      sole.FrictionCombine = MaterialCombine::Minimum;
      box.SetMaterial(sole);
    }
    return;
  }
  auto& capsule = object.AddComponent<CapsuleCollider>();
  capsule.SetDirection(Axis::Y);
  capsule.SetRadius(shape.Radius);
  capsule.SetHeight(shape.Length + 2.f * shape.Radius);
  capsule.SetCenter(shape.Center);
}

void AddPartJoint(SceneObject& object, BoxerBone bone, RigidBody& parentBody) {
  const BoxerJoint limits = JointOf(bone);
  // Limbs hang from their joint along -Y; the spine and the head rise along +Y.
  const bool rises = bone == BoxerBone::Spine || bone == BoxerBone::Chest || bone == BoxerBone::Head;
  Joint* joint = nullptr;
  if (limits.Kind == JointKind::Hinge) {
    auto& hinge = object.AddComponent<HingeJoint>();
    hinge.Axis = glm::vec3(1.f, 0.f, 0.f);
    hinge.UseLimits = true;
    hinge.LowerLimit = limits.A;
    hinge.UpperLimit = limits.B;
    joint = &hinge;
  } else if (limits.Kind == JointKind::ConeTwist) {
    auto& cone = object.AddComponent<ConeTwistJoint>();
    cone.TwistAxis = glm::vec3(0.f, rises ? 1.f : -1.f, 0.f);
    cone.SwingAxis = glm::vec3(1.f, 0.f, 0.f);
    cone.Swing1Span = limits.A;
    cone.Swing2Span = limits.B;
    cone.TwistSpan = limits.C;
    joint = &cone;
  }
  if (!joint) return;
  joint->ConnectedBody = &parentBody;
  joint->Anchor = glm::vec3(0.f);
  joint->EnableCollision = false;
  joint->SolverIterations = kPuppetJointIterations;
}

PropSlot& AddSlot(SceneObject& part, std::string name, const glm::vec3& at) {
  SceneObject& object = part.GetScene().CreateObject(std::move(name), &part.GetTransform());
  object.SetLayer(part.Layer());
  object.GetTransform().SetLocalPosition(at);
  return object.AddComponent<PropSlot>();
}

}  // namespace

BoxerRig BuildBoxerBody(SceneObject& boxerRoot, const BoxerBodySettings& settings) {
  Scene& scene = boxerRoot.GetScene();
  PhysicsWorld::Of(scene);  // the layer set-up writes into its matrix
  // Every component hears OnCreated once the whole body is wired, as in a template.
  scene.BeginCreation();
  BoxerRig rig;

  // The root that moves: mover capsule, animator, skeleton, posed in the guard stance now so
  // that the puppet is made (and its joints measured) in it.
  SceneObject& body = scene.CreateObject("Body", &boxerRoot.GetTransform());
  body.SetLayer(settings.CharacterLayer);
  rig.Body = &body;
  rig.Mover = &body.AddComponent<CharacterMover>();
  rig.Mover->SetColliderHeight(1.8f);
  rig.Mover->SetColliderThickness(0.5f);
  rig.Mover->SetColliderOffset(glm::vec3(0.f, 0.9f, 0.f));
  const BoxerBody animated = BuildAnimatedBoxerBody(body);
  rig.BodyAnimator = animated.BodyAnimator;
  rig.Skeleton = animated.Skeleton;
  rig.BodyAnimator->Advance(0.f);

  SceneObject& puppetObject = scene.CreateObject("Puppet", &boxerRoot.GetTransform());
  rig.Puppet = &puppetObject.AddComponent<PuppetController>();
  rig.Puppet->TargetAnimator = rig.BodyAnimator;
  // Enemies wait in the parts ahead and between blows: an idle ragdoll sleeps until touched.
  rig.Puppet->CanRest = true;
  for (const BoxerBoneInfo& info : kBoxerSkeleton) {
    const Transform& bone = rig.Skeleton.Bone(info.Bone);
    SceneObject& part = scene.CreateObject(std::string(info.Name), &puppetObject.GetTransform());
    part.GetTransform().SetPositionAndRotation(bone.Position(), bone.Rotation());
    auto& partBody = part.AddComponent<RigidBody>();
    partBody.SetMass(info.Shape.Mass);
    partBody.SetAngularDrag(0.05f);
    AddPartCollider(part, info.Bone, info.Shape);
    auto& bodyPart = part.AddComponent<PuppetBodyPart>();
    bodyPart.Target = &bone.Object();
    bodyPart.UnpinImpulse = settings.UnpinImpulse;
    PuppetBodyPart* parent = info.Parent == BoxerBone::Count
                                 ? nullptr
                                 : rig.Parts[static_cast<std::size_t>(info.Parent)];
    if (parent) AddPartJoint(part, info.Bone, *parent->Body());
    rig.Puppet->AddBodyPart(bodyPart, parent);
    rig.Parts[static_cast<std::size_t>(info.Bone)] = &bodyPart;
  }
  rig.LeftHandSlot = &AddSlot(rig.Part(BoxerBone::LeftHand).Object(), "LeftHandSlot", kBoxerGripPoint);
  rig.RightHandSlot =
      &AddSlot(rig.Part(BoxerBone::RightHand).Object(), "RightHandSlot", kBoxerGripPoint);
  rig.HeadSlot = &AddSlot(rig.Part(BoxerBone::Head).Object(), "HeadSlot", kBoxerCrownPoint);
  rig.HeadSlot->DropOnLoseBalance = false;

  rig.Balance = &puppetObject.AddComponent<BalanceBehaviour>();
  rig.Balance->Puppet = rig.Puppet;
  rig.Balance->FacingPart = &rig.Part(BoxerBone::Chest);
  const int floor = scene.Layers().NameToLayer("Floor");
  rig.Balance->CollisionLayers = kAllLayers & ~LayerBit(floor);
  rig.Balance->GroundLayers =
      scene.Layers().Mask({"Default", "Floor", "Environment", "Kinematic Environment"});
  rig.Balance->GetUpFromBackState = std::string(kBoxerGetUpFromBackState);
  rig.Balance->GetUpFromFrontState = std::string(kBoxerGetUpFromFrontState);
  rig.Layers = &puppetObject.AddComponent<RagdollLayerSetup>();
  rig.Layers->CharacterLayer = settings.CharacterLayer;
  rig.Layers->SetLayer(settings.RagdollLayer);

  rig.Ragdoll = &boxerRoot.AddComponent<RagdollBehaviour>();
  LinkBoxer({.Ragdoll = rig.Ragdoll, .BodyAnimator = rig.BodyAnimator, .Puppet = rig.Puppet,
             .Balance = rig.Balance, .Pelvis = &rig.Part(BoxerBone::Pelvis).GetTransform(),
             .Head = &rig.Part(BoxerBone::Head).GetTransform(),
             .LeftUpperArm = &rig.Part(BoxerBone::LeftUpperArm).GetTransform(),
             .RightUpperArm = &rig.Part(BoxerBone::RightUpperArm).GetTransform(),
             .LeftHandSlot = rig.LeftHandSlot, .RightHandSlot = rig.RightHandSlot,
             .HeadSlot = rig.HeadSlot});
  scene.EndCreation();
  return rig;
}

}  // namespace sj
