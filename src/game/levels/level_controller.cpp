/*
 * Connects the level manager's events to level building. An init event selects a provider, fills
 * the gaps in the window of upcoming levels and starts the current level's first part; a
 * completion event closes that level and clears built ones. Wins and losses only reset the
 * joystick. The generation manager holds the built levels between events, and this controller
 * keeps a reference to the current one.
 */
#include "game/levels/level_controller.h"

#include <algorithm>

#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/generation/level_generation_manager.h"
#include "game/levels/level_behaviour.h"
#include "platform/core/scene.h"
#include "platform/ui/joystick.h"

namespace sj {

void LevelController::OnCreated() {
  SingletonComponent::OnCreated();
  RegisterLevelSettings(*this, *this);
}

void LevelController::OnEnabled() { Subscribe(); }

// The level manager may be made after the controller; its first frame comes after this one's.
void LevelController::OnFirstFrame() {
  // An empty init subscription means OnEnabled found no level manager, so this is the second try.
  if (!initSubscription) Subscribe();
}

void LevelController::OnDisabled() { Unsubscribe(); }

void LevelController::OnDestroyed() {
  Unsubscribe();
  SingletonComponent::OnDestroyed();
}

void LevelController::Subscribe() {
  // Dropping old subscriptions first keeps repeated calls from handling one event twice.
  Unsubscribe();
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  initSubscription = levels->OnLevelInit.SubscribeScoped([this] { OnLevelInit(); });
  winSubscription = levels->OnLevelWin.SubscribeScoped([this] { ResetJoystick(); });
  loseSubscription = levels->OnLevelLose.SubscribeScoped([this] { ResetJoystick(); });
  completeSubscription = levels->OnLevelComplete.SubscribeScoped([this] { OnLevelComplete(); });
}

void LevelController::Unsubscribe() {
  initSubscription.Reset();
  winSubscription.Reset();
  loseSubscription.Reset();
  completeSubscription.Reset();
}

LevelProvider* LevelController::ChooseProvider() const {
  // The switches rank from top to bottom: with both UseCheckpoints and UseDashing on, checkpoints
  // win. An unset provider gives null rather than falling through to the next.
  if (UseCheckpoints) return checkpointsLevelsProvider.Get();
  if (UseDashing) return dashingLevelsProvider.Get();
  if (UseNewLevels) return newLevelsProvider.Get();
  return oldLevelsProvider.Get();
}

void LevelController::GenerateLevel(LevelProvider* provider, std::int32_t level) {
  LevelGenerationManager* generation = LevelGenerationManager::Instance(GetScene());
  LevelGenerator* generator = generation ? generation->Generator() : nullptr;
  if (!generator || !provider) return;
  SceneObject* made = generator->Generate(provider->Provide(level), level);
  // The parts must be registered before the level is activated, since ActivateNextLevelPart takes
  // an empty part list as a finished level and wins it.
  if (LevelBehaviour* behaviour = made ? made->GetComponent<LevelBehaviour>() : nullptr)
    behaviour->GenerateParts();
}

// Builds only the levels not built yet: a fresh start builds L..L+N-1, an advance the farthest
// one, and a completion that stays on the same level (no advance armed) none at all, so no
// level is ever recorded twice.
void LevelController::OnLevelInit() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  LevelGenerationManager* generation = LevelGenerationManager::Instance(GetScene());
  if (!levels || !generation) return;
  UseNewHaptic = true;
  levels->SetProgress(0.f);
  LevelProvider* provider = ChooseProvider();
  generation->SetProvider(provider);
  if (provider) provider->Initialize();

  const std::int32_t first = levels->Level();
  // At least the current level is built, even if the setting is 0 or negative.
  const std::int32_t count = std::max(NumberOfGeneratedLevelsAtATime, 1);
  // With a count of 3, level 5 builds 5, 6 and 7; once the level is 6, only 8 is missing and gets
  // built.
  for (std::int32_t level = first; level < first + count; ++level)
    if (!generation->GetLevel(level)) GenerateLevel(provider, level);

  SceneObject* current = generation->GetLevel();
  CurrentLevelBehaviour = Ref<LevelBehaviour>(current ? current->GetComponent<LevelBehaviour>()
                                                      : nullptr);
  if (LevelBehaviour* level = CurrentLevelBehaviour.Get()) level->ActivateNextLevelPart();
}

void LevelController::OnLevelComplete() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  // The parts are completed before Clear, while the level object is still there to be reached.
  if (LevelBehaviour* level = CurrentLevelBehaviour.Get()) level->CompleteLevel();
  LevelGenerationManager* generation = LevelGenerationManager::Instance(GetScene());
  if (levels->LevelState() == LevelStateType::Lost) {
    if (ScoreManager* score = ScoreManager::Instance(GetScene())) score->SetScore(0);
    // A loss clears everything, so the next init builds the whole window anew.
    if (generation) generation->Clear();
    return;
  }
  if (generation) generation->Clear(levels->Level() - 1);
}

void LevelController::ResetJoystick() {
  // The qualified name is needed because the member Joystick hides the class of the same name
  // here.
  if (::sj::Joystick* stick = Joystick.Get()) stick->Reset();
}

}  // namespace sj
