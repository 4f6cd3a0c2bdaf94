// The current level number (stored, so it survives a restart of the game) and the fraction of
// the level that is done (never stored). Owned by the LevelManager, which passes it through.
#pragma once

#include "platform/core/event.h"

namespace sj {

class Log;
class PreferenceStore;

class LevelTracker {
 public:
  static constexpr const char* LEVEL_KEY = "Level";
  static constexpr int DEFAULT_LEVEL = 1;

  // Binds the tracker to the store and reads the stored level without an event: DEFAULT_LEVEL
  // when absent, and also (with a warning) when the stored number is below 1, which no write
  // can produce and from which no step up would be accepted. Until then writes stay in memory.
  // The store must outlive the tracker.
  void Initialize(PreferenceStore& store, Log& log);

  int Level() const { return level; }
  // What the store holds for the level now (Level() when there is no store): the two differ
  // from a win's commit to its completion (the store is a level ahead) and when saving failed
  // (a full disk); a summary should say what the next run will find.
  int StoredLevel() const;
  // False when the last level could not be saved.
  bool IsSaved() const { return saved; }
  // Numbers below 1 are ignored: no change, nothing stored, no event. Any other number is taken,
  // stored at once (a level reached is never lost to a killed process) and announced, even when
  // it equals the current one.
  void SetLevel(int value);
  // A win's two halves. StoreLevel writes the number into the store's open transaction and leaves
  // Level() as it is (false, writing nothing, below 1); the caller adds what belongs with it and
  // commits with Commit. MoveTo later changes Level() and announces it, writing nothing.
  bool StoreLevel(int value);
  void MoveTo(int value);
  // Flushes the store; IsSaved() tells the outcome.
  void Commit();

  float Progress() const { return progress; }
  // Clamped to 0..1 (a value that is not a number counts as 0), then announced on every write.
  void SetProgress(float value);

  Event<> OnLevelChange;
  Event<> OnProgressChange;

 private:
  PreferenceStore* store = nullptr;
  int level = DEFAULT_LEVEL;
  float progress = 0;
  bool saved = true;
};

}  // namespace sj
