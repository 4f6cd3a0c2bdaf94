// The level controller: builds each level from the level generator (the current one and the
// ones ahead), activates its first part and tears down what lies behind; it also carries the
// game's feature settings (LevelSettings), which lower folders read through FindLevelSettings.
#pragma once

#include <cstdint>

#include "game/core/level_settings.h"
#include "game/core/singleton_component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class LevelBehaviour;
class LevelManager;
class LevelProvider;

// Rules:
// - Preparation (OnLevelInit), with L the level and N = NumberOfGeneratedLevelsAtATime (at least
//   1): UseNewHaptic on, progress 0, the provider of the template set in force (checkpoints,
//   else dashing, else new, else old) goes to the generation manager and is initialised; every
//   level of L..L+N-1 not built yet is built and its parts set up; L's level becomes
//   CurrentLevelBehaviour and its first part is activated.
// - Completion (OnLevelComplete, L still the ending level): the current level completes its
//   parts; after a loss the score goes to 0 and every level is cleared (the next preparation
//   rebuilds them with fresh enemies); otherwise only level L-1 is cleared, so the ending level
//   stays behind the player while the next one is played.
// - A win or a loss resets the joystick. It listens to the level manager while enabled.
class LevelController : public SingletonComponent<LevelController>, public LevelSettings {
 public:
  // The level being played; written only here, on preparation.
  Ref<LevelBehaviour> CurrentLevelBehaviour;
  // One provider per template set, set on the component; any may be empty.
  Ref<LevelProvider> newLevelsProvider;
  Ref<LevelProvider> oldLevelsProvider;
  Ref<LevelProvider> dashingLevelsProvider;
  Ref<LevelProvider> checkpointsLevelsProvider;

  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // The provider the settings put in force.
  LevelProvider* ChooseProvider() const;

 private:
  void Subscribe();
  void Unsubscribe();
  void OnLevelInit();
  void OnLevelComplete();
  void ResetJoystick();
  void GenerateLevel(LevelProvider* provider, std::int32_t level);

  Subscription initSubscription;  // tests true while the level events are heard
  Subscription winSubscription;
  Subscription loseSubscription;
  Subscription completeSubscription;
};

}  // namespace sj
