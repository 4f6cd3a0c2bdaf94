/*
 * Runs a level from init through start to a win or loss and on to completion, raising an event at
 * each step. The state guards starting, winning and losing, while a separate flag carries a win's
 * advance over to the next completion or quit. The level number itself lives in the tracker, which
 * OnCreated initializes from the scene's preferences before the first frame raises OnLevelInit.
 */
#include "game/core/level_manager.h"

#include <algorithm>
#include <limits>

#include "platform/core/scene.h"

namespace sj {

void LevelManager::OnCreated() {
  SingletonComponent::OnCreated();
  tracker.Initialize(GetScene().Prefs(), GetLog());
}

void LevelManager::OnFirstFrame() {
  GetTime().SetTargetFrameRate(DEFAULT_TARGET_FRAME_RATE);
  Initialize();
}

void LevelManager::OnQuit() {
  SingletonComponent::OnQuit();
  // A player who wins and quits on the win screen starts the next run on the next level.
  if (shouldCompleteLevelOnLevelComplete) GoToNextLevelImmediate();
}

void LevelManager::Initialize() {
  levelState = LevelStateType::NotPlaying;
  OnLevelInit.Raise();
}

void LevelManager::StartLevel() {
  if (levelState != LevelStateType::NotPlaying) return;
  OnLevelAwake.Raise();
  OnLevelStart.Raise();
  // Set after both events, so a WinLevel or LoseLevel called from their handlers is ignored.
  levelState = LevelStateType::Playing;
}

void LevelManager::PauseLevel() {
  OnLevelPause.Raise();
  levelState = LevelStateType::Paused;
}

void LevelManager::ResumeLevel() {
  OnLevelResume.Raise();
  levelState = LevelStateType::Playing;
}

void LevelManager::WinLevel() {
  if (levelState != LevelStateType::Playing) return;
  // Set before the event, so a handler that calls WinLevel or LoseLevel again hits the guard and
  // one level ends only once.
  levelState = LevelStateType::Won;
  if (GoToNextLevelOnLevelWin) shouldCompleteLevelOnLevelComplete = true;
  OnLevelWin.Raise();
}

void LevelManager::LoseLevel() {
  if (levelState != LevelStateType::Playing) return;
  shouldCompleteLevelOnLevelComplete = false;
  levelState = LevelStateType::Lost;
  OnLevelLose.Raise();
}

void LevelManager::CompleteLevel() {
  OnLevelComplete.Raise();
  levelState = LevelStateType::NotPlaying;
  // After a win on level 4, OnLevelComplete handlers read 4 and OnLevelInit handlers read 5.
  if (shouldCompleteLevelOnLevelComplete) GoToNextLevelImmediate();
  OnLevelInit.Raise();
}

void LevelManager::RestartLevel() {
  // Leaves the state at NotPlaying, which StartLevel requires. With the advance armed, the level
  // started is the next one.
  CompleteLevel();
  StartLevel();
}

void LevelManager::GoToNextLevel(bool immediate) {
  if (immediate) {
    GoToNextLevelImmediate();
    return;
  }
  shouldCompleteLevelOnLevelComplete = true;
}

void LevelManager::GoToNextLevelImmediate() { StepLevel(1); }

void LevelManager::GoToPreviousLevelImmediate() { StepLevel(-1); }

void LevelManager::GoToLevelImmediate(int level) {
  tracker.SetLevel(level);
  // A jump to level 9 after a win must stay at 9; a flag left armed would make the next completion
  // move to 10.
  shouldCompleteLevelOnLevelComplete = false;
}

void LevelManager::StepLevel(int delta) {
  // The stored number is taken unvalidated, so a step could leave the int range: refuse it
  // like any other number the tracker would not take.
  const long long next = static_cast<long long>(Level()) + delta;
  // Stepping back from level 1 passes 0, which the tracker refuses; stepping up from the largest
  // int is not passed on.
  if (next <= std::numeric_limits<int>::max())
    tracker.SetLevel(static_cast<int>(std::max(next, 0LL)));
  // Disarmed even when the step was refused, so a win is spent once and a later quit does not
  // advance again.
  shouldCompleteLevelOnLevelComplete = false;
}

std::array<LevelManager::NamedEvent, 10> LevelManager::Events() {
  return {{
      {"OnLevelInit", &OnLevelInit},
      {"OnLevelAwake", &OnLevelAwake},
      {"OnLevelStart", &OnLevelStart},
      {"OnLevelPause", &OnLevelPause},
      {"OnLevelResume", &OnLevelResume},
      {"OnLevelWin", &OnLevelWin},
      {"OnLevelLose", &OnLevelLose},
      {"OnLevelComplete", &OnLevelComplete},
      {"OnLevelChange", &OnLevelChange},
      {"OnProgressChange", &OnProgressChange},
  }};
}

}  // namespace sj
