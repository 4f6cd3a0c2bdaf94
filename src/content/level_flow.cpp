/*
 * Drives the level manager from three events: a joystick touch starts a waiting level, and a win
 * or a loss starts a routine that completes the level after a pause. Both enabling and the first
 * frame try to subscribe, the second only when something was still missing.
 */
#include "content/level_flow.h"

#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "platform/core/scene.h"
#include "platform/ui/joystick.h"

namespace sj {

void LevelFlow::OnEnabled() { Subscribe(); }

void LevelFlow::OnFirstFrame() {
  if (!winSubscription || !touchSubscription) Subscribe();
}

void LevelFlow::OnDisabled() {
  touchSubscription.Reset();
  winSubscription.Reset();
  loseSubscription.Reset();
}

void LevelFlow::Subscribe() {
  // Dropping the old subscriptions first keeps a retry from handling one event twice.
  OnDisabled();
  levels = Ref<LevelManager>(LevelManager::Instance(GetScene()));
  LevelManager* manager = levels.Get();
  if (!manager) return;
  winSubscription =
      manager->OnLevelWin.SubscribeScoped([this] { StartRoutine(CompleteAfter(SecondsAfterWin)); });
  loseSubscription =
      manager->OnLevelLose.SubscribeScoped([this] { StartRoutine(CompleteAfter(SecondsAfterLoss)); });
  if (!Joystick) {
    const LevelSettings* settings = FindLevelSettings(GetScene());
    if (settings) Joystick = settings->Joystick;
  }
  // Qualified because the member of the same name hides the class here.
  if (::sj::Joystick* stick = Joystick.Get())
    touchSubscription = stick->OnInputStart.SubscribeScoped([this](glm::vec2) { OnTouch(); });
}

// Only a prepared level that waits starts; a touch while playing belongs to the player.
void LevelFlow::OnTouch() {
  LevelManager* manager = levels.Get();
  if (manager && manager->LevelState() == LevelStateType::NotPlaying) manager->StartLevel();
}

Routine LevelFlow::CompleteAfter(float seconds) {
  co_await WaitRealSeconds{seconds};
  LevelManager* manager = levels.Get();
  if (!manager) co_return;
  // Checked again after the wait, since the level may have been completed or restarted meanwhile.
  const LevelStateType state = manager->LevelState();
  if (state == LevelStateType::Won || state == LevelStateType::Lost) manager->CompleteLevel();
}

}  // namespace sj
