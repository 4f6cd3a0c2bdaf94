// The level state machine: the state of the current level, its number and progress, and an
// event at every step of a level's life. The screens, the player, the level and feature switches
// drive it; the level controller, generators, health, time scale and screens listen.
#pragma once

#include <array>
#include <string_view>

#include "game/core/level_state_type.h"
#include "game/core/level_tracker.h"
#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

// Rules of the level loop:
// - Every operation runs to its end before it returns; events are raised synchronously and
//   handlers may call back into the manager. Where the state changes relative to an event is
//   part of the contract: OnLevelAwake/OnLevelStart handlers still read NotPlaying, OnLevelWin
//   handlers read Won (and the armed advance), OnLevelLose handlers read Lost, OnLevelPause and
//   OnLevelResume handlers read the previous state, OnLevelComplete handlers read the finished
//   level and OnLevelInit handlers the next one.
// - StartLevel acts only from NotPlaying, WinLevel and LoseLevel only from Playing; anything
//   else is silently ignored. PauseLevel, ResumeLevel and CompleteLevel have no guard.
// - A win arms the advance (when GoToNextLevelOnLevelWin); the next CompleteLevel, or quitting
//   the game, moves the stored level one up. A loss and every direct level jump disarm it.
// - Life: created -> reads the stored level; first frame -> asks for 60 fps, then Initialize.
class LevelManager : public SingletonComponent<LevelManager> {
 public:
  static constexpr int DEFAULT_TARGET_FRAME_RATE = 60;

  // An event of the manager with its name, for listeners that take all of them.
  struct NamedEvent {
    std::string_view Name;
    Event<>* Raised;
  };

  // Setting: whether a win arms the advance to the next level.
  bool GoToNextLevelOnLevelWin = true;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnQuit() override;

  // NotPlaying, then OnLevelInit.
  void Initialize();
  // From NotPlaying: OnLevelAwake, OnLevelStart, then Playing.
  void StartLevel();
  // OnLevelPause, then Paused.
  void PauseLevel();
  // OnLevelResume, then Playing.
  void ResumeLevel();
  // From Playing: Won, arm the advance if set so, then OnLevelWin.
  void WinLevel();
  // From Playing: disarm the advance, Lost, then OnLevelLose.
  void LoseLevel();
  // OnLevelComplete, NotPlaying, advance if armed (OnLevelChange), then OnLevelInit.
  void CompleteLevel();
  // CompleteLevel then StartLevel: the level is rebuilt and started without the start screen.
  void RestartLevel();
  // Immediate: GoToNextLevelImmediate; otherwise arm the advance for the next completion.
  void GoToNextLevel(bool immediate);
  // These three write the level (numbers below 1 are refused) and disarm the advance either
  // way; they neither change the state nor rebuild the level.
  void GoToNextLevelImmediate();
  void GoToPreviousLevelImmediate();
  void GoToLevelImmediate(int level);
  void UpdateProgress(float progress) { SetProgress(progress); }

  int Level() const { return tracker.Level(); }
  // What the store holds (see LevelTracker::StoredLevel) and whether the last level was saved.
  int StoredLevel() const { return tracker.StoredLevel(); }
  bool IsLevelSaved() const { return tracker.IsSaved(); }
  void SetLevel(int level) { tracker.SetLevel(level); }
  float Progress() const { return tracker.Progress(); }
  void SetProgress(float progress) { tracker.SetProgress(progress); }
  // Playing from construction until Initialize runs on the first frame.
  LevelStateType LevelState() const { return levelState; }
  // Whether the next completion (or quit) advances the level.
  bool ShouldCompleteLevelOnLevelComplete() const { return shouldCompleteLevelOnLevelComplete; }
  const LevelTracker& GetLevelTracker() const { return tracker; }

  // The ten events in this order: the eight of the level's life, then the tracker's two.
  std::array<NamedEvent, 10> Events();

 private:
  void StepLevel(int delta);

  // Declared before the events that pass its own through.
  LevelTracker tracker;
  bool shouldCompleteLevelOnLevelComplete = false;
  LevelStateType levelState = LevelStateType::Playing;

 public:
  Event<> OnLevelInit;
  Event<> OnLevelAwake;
  Event<> OnLevelStart;
  Event<> OnLevelPause;
  Event<> OnLevelResume;
  Event<> OnLevelWin;
  Event<> OnLevelLose;
  Event<> OnLevelComplete;
  // The tracker's events: subscribing here subscribes there.
  Event<>& OnLevelChange = tracker.OnLevelChange;
  Event<>& OnProgressChange = tracker.OnProgressChange;
};

}  // namespace sj
