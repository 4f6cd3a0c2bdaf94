// A headless arena for the boxer-model tests: a physics world with a floor, the pop-up screen
// and effects manager that show damage numbers, and small boxers: a mover with a movement
// controller and an animator, a one-part puppet (a chest) with its balance behaviour, a head
// prop slot, a health bar and the boxer hub. Test punch sources hit the chest either through a
// real flying body or through a contact report handed straight to the balance behaviour.
#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/boxers/boxer_wiring.h"
#include "game/camera/camera_manager.h"
#include "game/boxers/canvas_group_fader.h"
#include "game/camera/death_camera_behaviour.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/punch_source.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/target_list_part.h"
#include "game/feedback/effects_manager.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/perfect_behaviour.h"
#include "game/player/scriptable_movement_input_behaviour.h"
#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_parameter.h"
#include "platform/render/camera.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_test_support.h"

namespace sj::testing_support {

// A punch source on a collider: hands its damage out once (unless told otherwise).
class TestPunchSource : public Component, public IPunchSource {
 public:
  // Handed out unchanged by GetDamage; the boxer's maximum health is recorded there but does not
  // scale it.
  float Damage = 25.f;
  // When false, every ask gets the full Damage, as from a source that keeps hurting while it
  // touches.
  bool HandOutOnce = true;
  glm::vec3 TravelDirection{0.f, 0.f, 1.f};
  float TravelTime = 0.f;
  // Counts refused asks too, so a test can tell a source that was asked and gave 0 from one that
  // was not asked.
  int TimesAsked = 0;
  float LastMaxHealth = 0.f;

  // The counters are updated before the early return, so they cover refused asks. With Damage 25
  // the first call returns 25, the second 0, and TimesAsked is 2; after Rearm the next call
  // returns 25 again. The flag is set even while HandOutOnce is false, so turning HandOutOnce on
  // after a hit makes the next ask return 0.
  float GetDamage(float maxHealth) override {
    ++TimesAsked;
    LastMaxHealth = maxHealth;
    if (HandOutOnce && handedOut) return 0.f;
    handedOut = true;
    return Damage;
  }
  glm::vec3 GetTravelDirection() const override { return TravelDirection; }
  float GetTravelTime() const override { return TravelTime; }
  // Answers the interface with the component's own transform. The call must stay qualified: a
  // plain GetTransform() here would find this override and recurse.
  Transform& GetTransform() const override { return Component::GetTransform(); }
  // Clears only the hand-out flag; TimesAsked and LastMaxHealth carry on from earlier asks.
  void Rearm() { handedOut = false; }

 private:
  bool handedOut = false;
};

// Plain pointers into the scene, filled in by MakeBoxer. The struct owns nothing, so it can be
// copied freely, but its pointers are only good while the boxer's objects exist.
struct TestBoxer {
  SceneObject* Root = nullptr;  // the boxer root
  BoxerBehaviour* Boxer = nullptr;
  BoxerHealthBehaviour* Health = nullptr;
  HealthBarBehaviour* Bar = nullptr;
  UiText* Text = nullptr;
  UiImage* Fill = nullptr;
  UiImage* White = nullptr;
  MovementBehaviour* Movement = nullptr;
  MovementController* Controller = nullptr;
  Animator* BodyAnimator = nullptr;
  PuppetController* Puppet = nullptr;
  BalanceBehaviour* Balance = nullptr;
  PuppetBodyPart* Chest = nullptr;
  PropSlot* HeadSlot = nullptr;
  RagdollBehaviour* Ragdoll = nullptr;
  DeathCameraBehaviour* DeathCamera = nullptr;
  GlovesController* Gloves = nullptr;
};

struct BoxerOptions {
  // A world position, written after the root is parented, so it holds whatever Parent's own
  // position is.
  glm::vec3 Feet{0.f};
  bool WithScaler = false;
  bool WithFader = false;
  Transform* Parent = nullptr;
};

// Declares the parameters but only one empty state and no transitions, so tests can look at
// parameter values without any clip or state change interfering. Each call builds a new
// controller, so boxers do not share one.
inline std::shared_ptr<const AnimatorController> BoxerParametersController() {
  auto controller = std::make_shared<AnimatorController>("Boxer parameters");
  controller->AddParameter("Forward", AnimatorParameterType::Float);
  controller->AddParameter("Direction", AnimatorParameterType::Float);
  controller->AddParameter("ReceiveHit", AnimatorParameterType::Float);
  // The only parameter given an explicit starting value; a test that expects a change must look
  // for something other than 0.5.
  controller->AddParameter("HitDirection", AnimatorParameterType::Float, 0.5f);
  for (const char* trigger : {"StartMoving", "StopMoving", "Backflip", "Fall"})
    controller->AddParameter(trigger, AnimatorParameterType::Trigger);
  controller->AddLayer("Base").AddEmptyState("Idle");
  return controller;
}

class BoxerArena : public testing_ui::UiFixture {
 protected:
  static constexpr float kFloorHalfSize = 6.f;
  static constexpr float kChestHeight = 1.3f;

  // Sets up physics first, then the floor, then the pop-up chain from canvas to container to
  // managers. Each later step uses pointers stored by the earlier ones, so the order matters.
  BoxerArena() {
    scene.GetLog().SetStderr(false);
    world = &scene.AddModule<PhysicsWorld>(scene);
    // Movers and ragdolls of one boxer never touch (the ragdoll's layer set-up does this in a
    // full boxer).
    world->SetLayerCollision("Enemy", "Enemy Ragdoll", false);
    // A flying glove passes through the mover's collider. The pair of Gloves and Enemy Ragdoll is
    // not switched off here, which lets the glove reach the chest.
    world->SetLayerCollision("Gloves", "Enemy", false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(Layer("Floor"));
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a boxer with Feet at y =
    // 0 stands right on it. It spans -6 to 6 in x and z.
    floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
    floor.AddComponent<BoxCollider>().SetSize({2 * kFloorHalfSize, 1.f, 2 * kFloorHalfSize});

    UiCanvas& screen = MakeCanvas(10, "Pop-up Screen");
    popUpContent = &MakeRect(screen, "Content", {0.5f, 0.5f}, {0, 0});
    popUpContent->Stretch();
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera->GetTransform().SetPosition({0.f, 2.f, -6.f});
    scene.CreateObject("Camera Manager").AddComponent<CameraManager>();
    auto& popUps = scene.CreateObject("Pop-up Manager").AddComponent<PopUpManager>();
    // Sends damage numbers to the same rectangle whose children DamageTexts reads; with another
    // container that list would miss them.
    popUps.TextPopUpController().SetDefaultContainer(&popUpContent->GetTransform());
    effects = &scene.CreateObject("Effects Manager").AddComponent<EffectsManager>();
    // Both slots get the same template, so a test cannot tell from the pop-up's look which slot
    // was used. The template is a member and is already built when this constructor body runs,
    // although it is declared at the end of the class.
    effects->SetTextPopUpTemplates(&popUpTemplate, &popUpTemplate);
  }

  int Layer(const char* name) { return scene.Layers().NameToLayer(name); }
  LayerMask Mask(std::initializer_list<std::string_view> names) {
    return scene.Layers().Mask(names);
  }

  TestBoxer MakeBoxer(const BoxerOptions& options = {}) {
    TestBoxer b;
    scene.BeginCreation();
    b.Root = &scene.CreateObject("Boxer Root", options.Parent);
    b.Root->GetTransform().SetPosition(options.Feet);
    SceneObject& hub = scene.CreateObject("Boxer", &b.Root->GetTransform());

    SceneObject& body = scene.CreateObject("Body", &hub.GetTransform());
    body.SetLayer(Layer("Enemy"));
    auto& mover = body.AddComponent<CharacterMover>();
    mover.SetColliderHeight(1.8f);
    mover.SetColliderThickness(0.5f);
    mover.SetColliderOffset({0.f, 0.9f, 0.f});
    body.AddComponent<ScriptableMovementInputBehaviour>();
    b.Controller = &body.AddComponent<MovementController>();
    b.Controller->GroundLayerMask = Mask({"Floor"});
    b.BodyAnimator = &body.AddComponent<Animator>();
    b.BodyAnimator->SetController(BoxerParametersController());
    SceneObject& chestBone = scene.CreateObject("Chest", &body.GetTransform());
    chestBone.GetTransform().SetLocalPosition({0.f, kChestHeight, 0.f});

    SceneObject& puppetObject = scene.CreateObject("Puppet", &hub.GetTransform());
    b.Puppet = &puppetObject.AddComponent<PuppetController>();
    b.Puppet->TargetAnimator = b.BodyAnimator;
    SceneObject& chest = scene.CreateObject("Chest", &puppetObject.GetTransform());
    chest.SetLayer(Layer("Enemy Ragdoll"));
    chest.GetTransform().SetPosition(chestBone.GetTransform().Position());
    chest.AddComponent<RigidBody>().SetMass(8.f);
    chest.AddComponent<BoxCollider>().SetSize({0.4f, 0.3f, 0.25f});
    b.Chest = &chest.AddComponent<PuppetBodyPart>();
    b.Chest->Target = &chestBone;
    b.Puppet->AddBodyPart(*b.Chest, nullptr);
    SceneObject& headSlot = scene.CreateObject("HeadSlot", &chest.GetTransform());
    headSlot.GetTransform().SetLocalPosition({0.f, 0.4f, 0.f});
    b.HeadSlot = &headSlot.AddComponent<PropSlot>();
    b.Balance = &puppetObject.AddComponent<BalanceBehaviour>();
    b.Balance->Puppet = b.Puppet;
    b.Balance->CollisionLayers = kAllLayers & ~Mask({"Floor"});

    b.Ragdoll = &hub.AddComponent<RagdollBehaviour>();
    b.Movement = &hub.AddComponent<MovementBehaviour>();
    b.Movement->SetKnockbackMultiplier(1.f);

    SceneObject& barObject = scene.CreateObject("Health Bar", &body.GetTransform());
    barObject.GetTransform().SetLocalPosition({0.f, 2.2f, 0.f});
    UiCanvas& canvas = barObject.AddComponent<UiCanvas>();
    canvas.RenderMode = UiRenderMode::WorldSpace;
    b.White = &MakeImage(canvas, "White", {0.5f, 0.5f}, {100, 10});
    b.Fill = &MakeImage(canvas, "Fill", {0.5f, 0.5f}, {100, 10});
    b.Text = &MakeRect(canvas, "Text", {0.5f, 0.5f}, {100, 10}).Object().AddComponent<UiText>();
    b.Bar = &barObject.AddComponent<HealthBarBehaviour>();
    b.Bar->HealthText = b.Text;
    b.Bar->HealthBarFillImage = b.Fill;
    b.Bar->WhiteHealthBarFillImage = b.White;
    if (options.WithFader) {
      CanvasGroup& group = barObject.AddComponent<CanvasGroup>();
      auto& fader = barObject.AddComponent<CanvasGroupFader>();
      fader.Group = &group;
      b.Bar->CanvasGroupFader = &fader;
    }

    b.Health = &hub.AddComponent<BoxerHealthBehaviour>();
    b.Health->DamageLayerMask = Mask({"Gloves"});

    // Bare gloves: no arm trackers, so they stay off the body.
    b.Gloves = &hub.AddComponent<GlovesController>();
    b.DeathCamera = &hub.AddComponent<DeathCameraBehaviour>();
    auto& perfect = hub.AddComponent<PerfectBehaviour>();
    b.Boxer = &hub.AddComponent<BoxerBehaviour>();
    BoxerScalerBehaviour* scaler =
        options.WithScaler ? &hub.AddComponent<BoxerScalerBehaviour>() : nullptr;
    LinkBoxer({.Boxer = b.Boxer, .Movement = b.Movement, .Health = b.Health, .HealthBar = b.Bar,
               .Gloves = b.Gloves, .Ragdoll = b.Ragdoll, .DeathCamera = b.DeathCamera,
               .Perfect = &perfect, .Scaler = scaler, .BodyAnimator = b.BodyAnimator,
               .Controller = b.Controller, .Puppet = b.Puppet, .Balance = b.Balance,
               .Pelvis = &chest.GetTransform(), .Head = &chest.GetTransform(),
               .HeadSlot = b.HeadSlot});
    scene.EndCreation();
    return b;
  }

  // A still punch source (a trigger, so it takes part in no contact of its own) on a layer.
  TestPunchSource& MakeSource(const char* layer, const glm::vec3& position,
                              Transform* parent = nullptr) {
    SceneObject& object = scene.CreateObject(std::string("Source on ") + layer, parent);
    object.SetLayer(Layer(layer));
    // Set after parenting, so position is in world space even when a parent is given.
    object.GetTransform().SetPosition(position);
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(0.1f);
    sphere.SetTrigger(true);
    return object.AddComponent<TestPunchSource>();
  }

  // A contact of the boxer's chest with `other`, as the ragdoll reports it after a step.
  void Touch(const TestBoxer& boxer, Collider& other, float impulse) {
    // Lives on this stack frame and is passed on by pointer, so a listener must not keep it after
    // the call.
    ContactEvent contact;
    contact.ThisCollider = boxer.Chest->GetComponent<Collider>();
    contact.ThisBody = boxer.Chest->Body();
    contact.Other = &other;
    // Points along +Z, and the magnitude below is the same number unconverted: 5 gives (0, 0, 5)
    // and 5. Pass a non-negative impulse, or the magnitude would be negative.
    contact.Impulse = {0.f, 0.f, impulse};
    contact.ImpulseMagnitude = impulse;
    // Raises the event directly, so listeners are called without a physics step and the bodies do
    // not have to overlap.
    boxer.Balance->OnCollision.Raise(BodyPartCollision{boxer.Chest, &contact});
  }
  void Touch(const TestBoxer& boxer, TestPunchSource& source, float impulse) {
    // The source's object must carry a collider, as those from MakeSource do, because the result
    // is dereferenced unchecked.
    Touch(boxer, *source.GetComponent<Collider>(), impulse);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  // The text of every damage number on the pop-up screen.
  std::vector<std::string> DamageTexts() const {
    // Looks at direct children only, in child order, and skips those without a TextPopUp. A pop-up
    // lacking a text field adds an empty string, so the list's size still equals the number of
    // pop-ups.
    std::vector<std::string> texts;
    for (Transform* child : popUpContent->GetTransform().Children())
      if (auto* popUp = child->Object().GetComponent<TextPopUp>())
        texts.push_back(popUp->TextField() ? popUp->TextField()->Text() : "");
    return texts;
  }

  // EffectsManager is given this object's address, so it has to stay in place for as long as
  // pop-ups may be made.
  const ObjectTemplate popUpTemplate = TextPopUpTemplate("Damage Pop-up");
  PhysicsWorld* world = nullptr;
  UiRect* popUpContent = nullptr;
  Camera* camera = nullptr;
  EffectsManager* effects = nullptr;
};

}  // namespace sj::testing_support
