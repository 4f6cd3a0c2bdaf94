#include "game/coins/coin_behaviour.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/audio/audio_manager.h"
#include "game/audio/haptic_manager.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/economy/incremental_manager.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/animation/tween_factory.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/render/particle_system.h"

namespace sj {
namespace {

// The transform that carries the current part's player around, or null.
Transform* FindPlayer(Scene& scene) {
  const LevelController* controller = LevelController::Instance(scene);
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  const LevelPartBehaviour* part = level ? level->GetCurrentLevelPart() : nullptr;
  const PlayerBehaviour* player = part ? part->Player.Get() : nullptr;
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const MovementBehaviour* movement = boxer ? boxer->MovementBehaviour.Get() : nullptr;
  return movement ? &movement->TransformToMove() : nullptr;
}

void Vibrate(Scene& scene) {
  if (HapticManager* haptics = HapticManager::Instance(scene))
    haptics->Vibrate(HapticKind::LightImpact);
}

}  // namespace

const char* CoinPickUpName(CoinPickUp how) {
  switch (how) {
    case CoinPickUp::Walked: return "walked by";
    case CoinPickUp::Touched: return "touched";
    case CoinPickUp::Punched: return "punched";
  }
  return "?";
}

void CoinBehaviour::OnFrame() {
  if (pickedUp) return;
  Spin();
  const Transform* player = FindPlayer(GetScene());
  if (!player) return;
  if (glm::distance(player->Position(), GetTransform().Position()) < PICK_UP_DISTANCE)
    PickUp(CoinPickUp::Walked);
}

void CoinBehaviour::OnTriggerContact(const TriggerEvent& trigger) {
  if (pickedUp || trigger.Phase != TriggerPhase::Enter || !trigger.Other) return;
  const LayerTable& layers = GetScene().Layers();
  const int layer = trigger.OtherObject().Layer();
  if (layer == layers.NameToLayer(GLOVES_LAYER)) PickUp(CoinPickUp::Punched);
  else if (layer == layers.NameToLayer(PLAYER_LAYER)) PickUp(CoinPickUp::Touched);
}

void CoinBehaviour::PickUp(CoinPickUp how) {
  if (pickedUp) return;
  pickedUp = true;
  // A spilled coin flies on its own body; the flight to the player moves it by hand from here.
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetKinematic(true);
  Scene& scene = GetScene();
  Vibrate(scene);
  int balance = 0;
  if (IncrementalManager* economy = IncrementalManager::Instance(scene)) {
    economy->SetCoins(economy->Coins() + 1);
    balance = economy->Coins();
  }
  scene.GetLog().Info(std::string("coin collected: ") + CoinPickUpName(how) +
                      " coins=" + std::to_string(balance));
  if (AudioManager* audio = AudioManager::Instance(scene)) audio->PlayOneShotSFX(PICK_UP_SOUND);
  if (PickupParticles) {
    SceneObject& burst = scene.Instantiate(*PickupParticles, &GetTransform());
    if (auto* particles = burst.GetComponent<ParticleSystem>()) particles->Play();
  }
  Vibrate(scene);
  // A collected coin touches nothing more.
  std::vector<Collider*> colliders;
  Object().GetComponents(colliders);
  for (Collider* collider : colliders) collider->SetEnabled(false);
  FlyAway();
}

void CoinBehaviour::Spin() {
  SceneObject* spinner = Spinner.Get();
  if (!spinner || SpinDegreesPerSecond == 0.f) return;
  float angle = glm::radians(SpinDegreesPerSecond) * GetTime().DeltaTime();
  // Coins start turned by where they lie, so a line of them turns as a wave, not in step.
  if (!spinStarted) {
    const glm::vec3 at = GetTransform().Position();
    angle += (at.x + at.z) * SPIN_PHASE_PER_METRE;
    spinStarted = true;
  }
  Transform& t = spinner->GetTransform();
  t.SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.f, 1.f, 0.f)) * t.LocalRotation());
}

void CoinBehaviour::FlyAway() {
  Transform& self = GetTransform();
  Ref<SceneObject> coin = &Object();
  auto done = [coin, &scene = GetScene()] {
    Vibrate(scene);
    if (SceneObject* c = coin.Get()) scene.Destroy(*c);
  };
  if (Transform* player = FindPlayer(GetScene())) {
    self.SetParent(player, true);
    TweenMoveLocal(self, {0.f, FLY_HEIGHT, 0.f}, FLY_SECONDS).OnComplete(done);
    return;
  }
  TweenScale(self, 0.f, FLY_SECONDS).OnComplete(done);
}

}  // namespace sj
