#include "game/core/level_manager.h"

#include <algorithm>
#include <limits>

#include "game/core/progress_checkpoint.h"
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
  // A win wrote its advance already; one armed by hand is kept like a completion would keep it.
  if (shouldCompleteLevelOnLevelComplete && !advanceStored) GoToNextLevelImmediate();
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

bool LevelManager::WinLevel() {
  if (levelState != LevelStateType::Playing) return false;
  levelState = LevelStateType::Won;
  if (GoToNextLevelOnLevelWin) {
    shouldCompleteLevelOnLevelComplete = true;
    // The stored number is taken unvalidated; at the top of the int range there is no next one.
    advanceStored = Level() < std::numeric_limits<int>::max() && tracker.StoreLevel(Level() + 1);
  }
  OnLevelWinRecord.Raise();
  tracker.Commit();
  ReachProgressCheckpoint(GetScene(), checkpoint::WinCommitted);
  OnLevelWin.Raise();
  return true;
}

bool LevelManager::LoseLevel() {
  if (levelState != LevelStateType::Playing) return false;
  Disarm();
  levelState = LevelStateType::Lost;
  OnLevelLose.Raise();
  return true;
}

void LevelManager::CompleteLevel() {
  OnLevelComplete.Raise();
  levelState = LevelStateType::NotPlaying;
  if (shouldCompleteLevelOnLevelComplete && advanceStored) {
    tracker.MoveTo(Level() + 1);
    Disarm();
    ReachProgressCheckpoint(GetScene(), checkpoint::ContinueAdvanced);
  } else if (shouldCompleteLevelOnLevelComplete) {
    GoToNextLevelImmediate();
  }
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
  advanceStored = false;
}

void LevelManager::GoToNextLevelImmediate() { StepLevel(1); }

void LevelManager::GoToPreviousLevelImmediate() { StepLevel(-1); }

void LevelManager::GoToLevelImmediate(int level) {
  tracker.SetLevel(level);
  Disarm();
}

void LevelManager::StepLevel(int delta) {
  // The stored number is taken unvalidated, so a step could leave the int range: refuse it
  // like any other number the tracker would not take.
  const long long next = static_cast<long long>(Level()) + delta;
  if (next <= std::numeric_limits<int>::max())
    tracker.SetLevel(static_cast<int>(std::max(next, 0LL)));
  Disarm();
}

void LevelManager::Disarm() {
  shouldCompleteLevelOnLevelComplete = false;
  advanceStored = false;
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
