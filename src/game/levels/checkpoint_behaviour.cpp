/*
 * Turns the entry of a player-layer collider into a one-time activation and a delayed level pause.
 * The trigger handler filters contacts, Activate switches the checkpoint on and has the current
 * part's player choose a new target, and the PauseLevel routine ends the sequence.
 */
#include "game/levels/checkpoint_behaviour.h"

#include "game/core/level_manager.h"
#include "game/audio/haptic_manager.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_contacts.h"

namespace sj {

void CheckpointBehaviour::OnTriggerContact(const TriggerEvent& trigger) {
  if (isActivated || trigger.Phase != TriggerPhase::Enter || !trigger.Other) return;
  if (trigger.OtherObject().Layer() != GetScene().Layers().NameToLayer(PLAYER_LAYER)) return;
  Activate();
}

bool CheckpointBehaviour::IsReached() const {
  // The particles object outranks the flag, so switching that object off makes the checkpoint
  // count as not reached even after activation.
  const SceneObject* particles = ActivationParticles.Get();
  return particles ? particles->ActiveSelf() : isActivated;
}

void CheckpointBehaviour::Activate() {
  StartRoutine(PauseLevel());
  if (SceneObject* particles = ActivationParticles.Get()) particles->SetActive(true);
  isActivated = true;
  Scene& scene = GetScene();
  if (HapticManager* haptics = HapticManager::Instance(scene)) haptics->Vibrate(HapticKind::Success);
  const LevelController* controller = LevelController::Instance(scene);
  LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  LevelPartBehaviour* part = level ? level->GetCurrentLevelPart() : nullptr;
  // Retargeting comes last because IsReached must already answer true for this checkpoint when the
  // player looks for its next target.
  if (PlayerBehaviour* player = part ? part->Player.Get() : nullptr) player->SetupTarget();
}

Routine CheckpointBehaviour::PauseLevel() {
  co_await WaitSeconds{PAUSE_DELAY};
  // The manager is looked up after the wait, so no pointer is held across the delay.
  if (LevelManager* levels = LevelManager::Instance(GetScene())) levels->PauseLevel();
}

}  // namespace sj
