// A headless arena for the glove tests: a physics world with a floor, lean glove templates (a
// body, a prop, the spline mover, the launcher and the glove properties, one sphere collider,
// the three-point path and both stretching arms) and small boxers: a mover with a movement
// controller, an animator whose two punch states fire the impact events, a one-part puppet (a
// chest) holding the two hand slots, upper arms, arm trackers, health and the boxer hub.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_wiring.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/spline_force_movement_behaviour.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour_new.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/ragdoll_animation_events_behaviour.h"
#include "game/player/scriptable_movement_input_behaviour.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_parameter.h"
#include "platform/animation/animator_transition.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"
#include "platform/core/transform.h"

namespace sj::testing_support {

// The chest of a test boxer stands this high; its upper arms (the shoulders) a little higher.
inline constexpr float kGloveChestHeight = 1.3f;
// Both heights are measured from the feet. MakeBoxer needs the shoulder relative to the chest bone
// and takes the difference, 1.45 - 1.3 = 0.15.
inline constexpr float kShoulderHeight = 1.45f;
// The punch clips fire their impact events this far in (seconds).
inline constexpr float kImpactTime = 0.1f;
// The index follows from the order in PunchController: "Base" is layer 0, the left arm 1 and the
// right arm 2. Adding a layer ahead of the arms would make this wrong.
inline constexpr int kLeftArmLayer = 1;

// Two punch states on triggers, each with its impact event, back to idle when done.
inline std::shared_ptr<const AnimatorController> PunchController() {
  auto controller = std::make_shared<AnimatorController>("Punches");
  for (const char* trigger :
       {"LeftHook", "RightHook", "StartMoving", "StopMoving", "Backflip", "Fall"})
    controller->AddParameter(trigger, AnimatorParameterType::Trigger);
  // No transition below reads these values or the movement triggers above; only LeftHook and
  // RightHook start a state.
  for (const char* value : {"Forward", "Direction", "ReceiveHit", "HitDirection"})
    controller->AddParameter(value, AnimatorParameterType::Float);
  controller->AddLayer("Base").AddEmptyState("Idle");
  // One layer per arm, as in the game's boxer: a punch of one arm never cuts off the other's.
  for (const char* side : {"Left", "Right"}) {
    AnimatorLayer& layer = controller->AddLayer(std::string(side) + " Arm");
    const int idle = layer.AddEmptyState("Idle");
    auto clip = std::make_shared<AnimationClip>(std::string(side) + "Hook", 0.3f, false);
    // The name is put together from the side, giving OnLeftPunchAnimationEvent for the left. It
    // fires a third of the way into the 0.3 s clip, which leaves time to change or interrupt a
    // punch before it.
    clip->AddEvent({kImpactTime, std::string("On") + side + "PunchAnimationEvent", "", 0, 0.f});
    const int state = layer.AddClipState(std::string(side) + "Hook", clip);
    // Starting from any state lets the trigger work from idle as well as during a running punch.
    // The fade of 0 switches at once, so the event time is not blurred by a blend.
    layer.AddTransition(kAnyState, state)
        .OnTrigger(ParameterId(std::string(side) + "Hook"))
        .Fade(0.f);
    layer.AddTransition(state, idle).ExitAt(1.f).Fade(0.f);
  }
  return controller;
}

// A glove template like the game's, without meshes or effects.
inline ObjectTemplate LeanGloveTemplate(std::string name) {
  // The builder runs once for each glove made, so every glove gets its own path, arms and points,
  // and nothing is shared between the two hands.
  return ObjectTemplate{
      std::move(name), [](SceneObject& root) {
        Scene& scene = root.GetScene();
        root.SetLayer(scene.Layers().NameToLayer("Gloves"));
        auto& body = root.AddComponent<RigidBody>();
        body.SetMass(0.5f);
        auto& prop = root.AddComponent<Prop>();
        // A worn glove sits exactly at its slot's origin, so the slot's position alone decides
        // where the hand is.
        prop.HeldPosition = {0.f, 0.f, 0.f};
        auto& mover = root.AddComponent<SplineForceMovementBehaviour>();
        auto& launcher = root.AddComponent<GloveLauncherBehaviour>();
        root.AddComponent<GlovePropertiesBehaviour>();

        // The collider is on a child and takes its layer from the root, which must therefore be
        // set first.
        SceneObject& collider = scene.CreateObject("Collider", &root.GetTransform());
        collider.SetLayer(root.Layer());
        collider.AddComponent<SphereCollider>().SetRadius(0.15f);

        SceneObject& path = scene.CreateObject("Spline", &root.GetTransform());
        path.GetTransform().SetLocalScale(
            glm::vec3(0.25f));  // as the game's: a short steering lead
        SceneObject& start = scene.CreateObject("SplineStart", &path.GetTransform());
        SceneObject& middle = scene.CreateObject("SplineMiddle", &path.GetTransform());
        SceneObject& end = scene.CreateObject("SplineEnd", &path.GetTransform());
        auto& spline = path.AddComponent<Spline>();
        // Mover and launcher refer to the same path: the launcher holds its three points and the
        // mover follows the curve through them.
        mover.Spline = Ref<Spline>(&spline);
        launcher.Spline = Ref<Spline>(&spline);
        launcher.SplineStart = &start;
        launcher.SplineMiddle = &middle;
        launcher.SplineEnd = &end;

        SceneObject& arm = scene.CreateObject("Arm", &root.GetTransform());
        auto& first = arm.AddComponent<GloveArmSplineBehaviour>();
        // The loop goes over the addresses of the arm's three fields and stores a new child object
        // in each one.
        for (auto* point : {&first.SplineStart, &first.SplineMiddle, &first.SplineEnd})
          *point = &scene.CreateObject("Point", &arm.GetTransform());
        // The arm is switched off once its points are in place, so a new glove starts without a
        // stretched arm. The second arm below is handled the same way.
        arm.SetActive(false);
        launcher.armGenerator = &first;

        SceneObject& armNew = scene.CreateObject("ArmNew", &root.GetTransform());
        auto& second = armNew.AddComponent<GloveArmSplineBehaviourNew>();
        for (auto* point : {&second.SplineStart, &second.SplineMiddle, &second.SplineEnd})
          *point = &scene.CreateObject("Point", &armNew.GetTransform());
        armNew.SetActive(false);
        launcher.armGeneratorNew = &second;
      }};
}

// A set of pointers into the scene, which owns the objects. Copying it or letting it go out of
// scope neither copies nor destroys the boxer, so a boxer made inside a loop stays in the scene
// afterwards.
struct GloveBoxer {
  SceneObject* Root = nullptr;
  BoxerBehaviour* Boxer = nullptr;
  BoxerHealthBehaviour* Health = nullptr;
  MovementBehaviour* Movement = nullptr;
  MovementController* Controller = nullptr;
  Animator* BodyAnimator = nullptr;
  RagdollAnimationEventsBehaviour* Relay = nullptr;
  PuppetController* Puppet = nullptr;
  BalanceBehaviour* Balance = nullptr;
  PuppetBodyPart* Chest = nullptr;
  PropSlot* LeftHandSlot = nullptr;
  PropSlot* RightHandSlot = nullptr;
  RagdollBehaviour* Ragdoll = nullptr;
  ArmTracker* LeftArm = nullptr;
  ArmTracker* RightArm = nullptr;
  GlovesController* Gloves = nullptr;

  // The launcher is looked up on each call, so after the gloves are made again this gives the new
  // one. It must not be called before the gloves are prepared or after they are destroyed, since
  // the pointer is then null.
  GloveLauncherBehaviour& Left() const { return *Gloves->LeftGloveLauncher.Get(); }
  GloveLauncherBehaviour& Right() const { return *Gloves->RightGloveLauncher.Get(); }
  glm::vec3 ChestPosition() const { return Chest->GetTransform().Position(); }
};

struct GloveBoxerOptions {
  glm::vec3 Feet{0.f};
  float YawDegrees = 0.f;
  bool Player = true;  // the player's layers, else an enemy's
  // When false, MakeBoxer sets no glove layer and makes no gloves. The test can then change the
  // kinds first, and has to call PrepareGloves itself.
  bool PrepareGloves = true;
};

class GloveArena {
 public:
  static constexpr float kFloorHalfSize = 15.f;
  static constexpr float kStep = 0.02f;

  GloveArena() {
    scene.GetLog().SetStderr(false);
    world = &scene.AddModule<PhysicsWorld>(scene);
    // A boxer's own mover and ragdoll never touch, nor do its gloves touch its own body (a
    // full scene sets these up with the ragdolls' layer set-up and the glove layers).
    world->SetLayerCollision("Player", "Player Ragdoll", false);
    world->SetLayerCollision("Enemy", "Enemy Ragdoll", false);
    world->SetLayerCollision("Gloves", "Player Ragdoll", false);
    world->SetLayerCollision("Gloves", "Player", false);
    // A player's glove passes through the enemy's mover but still meets the enemy's ragdoll, since
    // that pair is not turned off. The enemy's gloves have the mirrored set-up only against their
    // own side.
    world->SetLayerCollision("Gloves", "Enemy", false);
    world->SetLayerCollision("Enemy Gloves", "Enemy Ragdoll", false);
    world->SetLayerCollision("Enemy Gloves", "Enemy", false);
    // Gloves of the two sides pass through each other, so two in flight cannot knock one another
    // off course.
    world->SetLayerCollision("Gloves", "Enemy Gloves", false);
    floor = &scene.CreateObject("Floor");
    floor->SetLayer(Layer("Floor"));
    // The box is 1 high and centred at -0.5, so its top lies at height 0, where the default feet
    // position is.
    floor->GetTransform().SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>().SetSize({2 * kFloorHalfSize, 1.f, 2 * kFloorHalfSize});

    auto kind = std::make_shared<GloveProperties>();
    kind->Name = "Test gloves";
    kind->LeftGloveTemplate = &leftTemplate;
    kind->RightGloveTemplate = &rightTemplate;
    kind->K = 2.5f;
    kind->InitialVelocity = 30.f;
    kind->MinDamagePercantage = 0.8f;
    kind->MaxDamagePercantage = 1.2f;
    gloves = kind;
  }

  int Layer(const char* name) { return scene.Layers().NameToLayer(name); }
  LayerMask Mask(std::initializer_list<std::string_view> names) {
    return scene.Layers().Mask(names);
  }

  GloveBoxer MakeBoxer(const GloveBoxerOptions& options = {}) {
    GloveBoxer b;
    const char* moverLayer = options.Player ? "Player" : "Enemy";
    const char* ragdollLayer = options.Player ? "Player Ragdoll" : "Enemy Ragdoll";
    scene.BeginCreation();
    b.Root = &scene.CreateObject(options.Player ? "Player Root" : "Enemy Root");
    b.Root->GetTransform().SetPositionAndRotation(options.Feet,
                                                  EulerDegrees({0.f, options.YawDegrees, 0.f}));
    SceneObject& hub = scene.CreateObject("Boxer", &b.Root->GetTransform());

    SceneObject& body = scene.CreateObject("Body", &hub.GetTransform());
    body.SetLayer(Layer(moverLayer));
    auto& mover = body.AddComponent<CharacterMover>();
    mover.SetColliderHeight(1.8f);
    mover.SetColliderThickness(0.5f);
    mover.SetColliderOffset({0.f, 0.9f, 0.f});
    body.AddComponent<ScriptableMovementInputBehaviour>();
    b.Controller = &body.AddComponent<MovementController>();
    b.Controller->GroundLayerMask = Mask({"Floor"});
    b.BodyAnimator = &body.AddComponent<Animator>();
    b.BodyAnimator->SetController(PunchController());
    b.Relay = &body.AddComponent<RagdollAnimationEventsBehaviour>();
    SceneObject& chestBone = scene.CreateObject("ChestBone", &body.GetTransform());
    chestBone.GetTransform().SetLocalPosition({0.f, kGloveChestHeight, 0.f});
    auto bone = [&](const char* name, const glm::vec3& at) -> Transform* {
      SceneObject& o = scene.CreateObject(name, &chestBone.GetTransform());
      o.GetTransform().SetLocalPosition(at);
      return &o.GetTransform();
    };
    const float shoulder = kShoulderHeight - kGloveChestHeight;
    Transform* leftUpper = bone("LeftUpperArm", {-0.22f, shoulder, 0.f});
    Transform* rightUpper = bone("RightUpperArm", {0.22f, shoulder, 0.f});

    SceneObject& puppetObject = scene.CreateObject("Puppet", &hub.GetTransform());
    b.Puppet = &puppetObject.AddComponent<PuppetController>();
    b.Puppet->TargetAnimator = b.BodyAnimator;
    SceneObject& chest = scene.CreateObject("Chest", &puppetObject.GetTransform());
    chest.SetLayer(Layer(ragdollLayer));
    chest.GetTransform().SetPositionAndRotation(chestBone.GetTransform().Position(),
                                                chestBone.GetTransform().Rotation());
    chest.AddComponent<RigidBody>().SetMass(8.f);
    chest.AddComponent<BoxCollider>().SetSize({0.45f, 0.6f, 0.3f});
    b.Chest = &chest.AddComponent<PuppetBodyPart>();
    b.Chest->Target = &chestBone;
    b.Puppet->AddBodyPart(*b.Chest, nullptr);
    auto slot = [&](const char* name, const glm::vec3& at) {
      SceneObject& o = scene.CreateObject(name, &chest.GetTransform());
      o.GetTransform().SetLocalPosition(at);
      auto& s = o.AddComponent<PropSlot>();
      s.DropOnLoseBalance = false;
      return &s;
    };
    b.LeftHandSlot = slot("LeftHandSlot", {-0.25f, 0.1f, 0.35f});
    b.RightHandSlot = slot("RightHandSlot", {0.25f, 0.1f, 0.35f});
    b.Balance = &puppetObject.AddComponent<BalanceBehaviour>();
    b.Balance->Puppet = b.Puppet;
    b.Balance->CollisionLayers = kAllLayers & ~Mask({"Floor"});
    b.Balance->CanGetUp = false;

    b.Ragdoll = &hub.AddComponent<RagdollBehaviour>();
    auto tracker = [&](const char* name, Transform* upper) {
      auto& t = scene.CreateObject(name, &hub.GetTransform()).AddComponent<ArmTracker>();
      t.UpperArm = upper;
      t.Forearm = upper;
      t.Hand = upper;
      return &t;
    };
    b.LeftArm = tracker("LeftArm", leftUpper);
    b.RightArm = tracker("RightArm", rightUpper);

    b.Movement = &hub.AddComponent<MovementBehaviour>();
    b.Health = &hub.AddComponent<BoxerHealthBehaviour>();
    b.Health->DamageLayerMask = Mask({options.Player ? "Enemy Gloves" : "Gloves"});
    b.Gloves = &hub.AddComponent<GlovesController>();
    b.Gloves->LeftGlove = gloves;
    b.Gloves->RightGlove = gloves;
    b.Boxer = &hub.AddComponent<BoxerBehaviour>();
    LinkBoxer({.Boxer = b.Boxer, .Movement = b.Movement, .Health = b.Health, .Gloves = b.Gloves,
               .Ragdoll = b.Ragdoll, .LeftArmTracker = b.LeftArm, .RightArmTracker = b.RightArm,
               .BodyAnimator = b.BodyAnimator, .Controller = b.Controller, .Puppet = b.Puppet,
               .Balance = b.Balance, .Pelvis = &chest.GetTransform(), .Head = &chest.GetTransform(),
               .LeftUpperArm = leftUpper, .RightUpperArm = rightUpper,
               .LeftHandSlot = b.LeftHandSlot, .RightHandSlot = b.RightHandSlot});
    scene.EndCreation();
    if (options.PrepareGloves) {
      b.Gloves->SetGlovesLayer(Layer(options.Player ? "Gloves" : "Enemy Gloves"));
      b.Gloves->PrepareGloves();
    }
    return b;
  }

  // A frame of one physics step.
  void Frame() { scene.RunFrame(kStep); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames until the condition holds, at most `maxSeconds` of game time; true when it held.
  template <class Condition>
  bool FramesUntil(Condition condition, float maxSeconds = 3.f) {
    // The condition is tested before each frame, so one that already holds runs no frame at all. A
    // limit of 0.5 s allows about 25 frames and the default about 150.
    for (int i = 0; i * kStep < maxSeconds; ++i) {
      if (condition()) return true;
      Frame();
    }
    // The last frame of the loop has not been tested yet, so a condition that it made true still
    // counts.
    return condition();
  }

  // A bare object to aim at.
  Transform& MakeMark(const glm::vec3& position) {
    SceneObject& mark = scene.CreateObject("Mark");
    mark.GetTransform().SetPosition(position);
    return mark.GetTransform();
  }

  Scene scene;
  PhysicsWorld* world = nullptr;
  SceneObject* floor = nullptr;
  const ObjectTemplate leftTemplate = LeanGloveTemplate("Test Left Glove");
  const ObjectTemplate rightTemplate = LeanGloveTemplate("Test Right Glove");
  // Every boxer made here gets this same object for both hands, so a test that needs a different
  // kind must work on a copy.
  std::shared_ptr<GloveProperties> gloves;
};

}  // namespace sj::testing_support
