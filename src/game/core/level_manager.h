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
// - A win is kept the moment it happens, in one commit of the store: the next level (when
//   GoToNextLevelOnLevelWin) and whatever OnLevelWinRecord's handlers write (the award). Level()
//   stays the won level until CompleteLevel, which then only moves it on in memory, so a killed
//   process neither loses the win nor replays the level. Only an advance armed without a win
//   (GoToNextLevel) is written by the completion, or by quitting the game. A loss and every
//   direct level jump disarm the advance.
// - One finished game has one result: WinLevel and LoseLevel answer whether they took, and only
//   the one that took may report the game.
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
  // From Playing: Won, arm the advance if set so and write the next level, OnLevelWinRecord,
  // one commit, then OnLevelWin. False (nothing happens) from any other state.
  bool WinLevel();
  // From Playing: disarm the advance, Lost, then OnLevelLose. False from any other state.
  bool LoseLevel();
  // OnLevelComplete, NotPlaying, advance if armed (OnLevelChange; written only when no win wrote
  // it), then OnLevelInit.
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
  // What the store holds (see LevelTracker::StoredLevel; from a win to its completion the store
  // is a level ahead) and whether the last level was saved.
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
  // OnLevelWinRecord is no step of the level's life and is not among them.
  std::array<NamedEvent, 10> Events();

 private:
  void StepLevel(int delta);
  void Disarm();

  // Declared before the events that pass its own through.
  LevelTracker tracker;
  bool shouldCompleteLevelOnLevelComplete = false;
  // The armed advance is already in the store (a win wrote it).
  bool advanceStored = false;
  LevelStateType levelState = LevelStateType::Playing;

 public:
  Event<> OnLevelInit;
  Event<> OnLevelAwake;
  Event<> OnLevelStart;
  Event<> OnLevelPause;
  Event<> OnLevelResume;
  Event<> OnLevelWin;
  // Inside WinLevel, before its commit (handlers read Won): what the win pays is written to the
  // store here, never flushed, so that it is committed together with the next level.
  Event<> OnLevelWinRecord;
  Event<> OnLevelLose;
  Event<> OnLevelComplete;
  // The tracker's events: subscribing here subscribes there.
  Event<>& OnLevelChange = tracker.OnLevelChange;
  Event<>& OnProgressChange = tracker.OnProgressChange;
};

}  // namespace sj
