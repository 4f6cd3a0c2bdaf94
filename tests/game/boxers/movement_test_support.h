// A headless arena for the movement tests: a physics world, a square floor on the "Floor" layer
// and boxers made of a character mover, a scripted input and a movement controller.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "game/boxers/movement_controller.h"
#include "game/player/scriptable_movement_input_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_parameter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj::testing_support {

// The floor's top is at y = 0 and its edges at +-kFloorHalfSize on x and z.
inline constexpr float kFloorHalfSize = 5.f;

enum class BoxerInput { Scriptable, Jumpable, None };

struct MovementArena {
  Scene scene;
  PhysicsWorld& world = scene.AddModule<PhysicsWorld>(scene);
  SceneObject& floor = MakeFloor();

  SceneObject& MakeFloor() {
    SceneObject& object = scene.CreateObject("Floor");
    object.SetLayer(scene.Layers().NameToLayer("Floor"));
    object.GetTransform().SetPosition({0.f, -0.5f, 0.f});
    object.AddComponent<BoxCollider>().SetSize({2 * kFloorHalfSize, 1.f, 2 * kFloorHalfSize});
    return object;
  }

  // A boxer with its feet at `feet`, turned by `yawDegrees` about the vertical.
  SceneObject& MakeBoxer(const glm::vec3& feet, float yawDegrees = 0.f,
                         BoxerInput input = BoxerInput::Scriptable) {
    SceneObject& boxer = scene.CreateObject("Boxer");
    boxer.SetLayer(scene.Layers().NameToLayer("Player"));
    boxer.GetTransform().SetPositionAndRotation(feet, EulerDegrees({0.f, yawDegrees, 0.f}));
    boxer.AddComponent<CharacterMover>().SetColliderThickness(0.8f);
    if (input == BoxerInput::Scriptable) boxer.AddComponent<ScriptableMovementInputBehaviour>();
    if (input == BoxerInput::Jumpable) boxer.AddComponent<ScriptedCharacterInput>();
    boxer.AddComponent<MovementController>();
    return boxer;
  }

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) scene.RunFrame(scene.GetTime().FixedDeltaTime());
  }
};

// The parameters the movement animation feeds, with nothing consuming them (triggers stay set).
inline std::shared_ptr<const AnimatorController> MovementParametersController() {
  auto controller = std::make_shared<AnimatorController>("Movement parameters");
  controller->AddParameter("Forward", AnimatorParameterType::Float);
  controller->AddParameter("Direction", AnimatorParameterType::Float);
  for (const char* trigger : {"StartMoving", "StopMoving", "Backflip", "Fall"})
    controller->AddParameter(trigger, AnimatorParameterType::Trigger);
  controller->AddLayer("Base").AddEmptyState("Idle");
  return controller;
}

}  // namespace sj::testing_support
