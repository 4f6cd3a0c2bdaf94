#include "game/core/level_tracker.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace sj {

void LevelTracker::Initialize(PreferenceStore& preferenceStore, Log& log) {
  store = &preferenceStore;
  level = store->GetInt(LEVEL_KEY, DEFAULT_LEVEL);
  if (level >= 1) return;
  const std::string where = store->IsPersistent() ? store->FilePath() : "the in-memory store";
  log.Warning(Concat("Preferences ", where, ": \"", LEVEL_KEY, "\" holds ", level,
                     ", below 1; starting at level ", DEFAULT_LEVEL));
  level = DEFAULT_LEVEL;
}

void LevelTracker::SetLevel(int value) {
  if (value < 1) return;
  level = value;
  if (store) {
    store->SetInt(LEVEL_KEY, value);
    saved = store->Flush();
  }
  // Raised after the flush, so a handler that asks IsSaved or StoredLevel sees the outcome of this
  // write.
  OnLevelChange.Raise();
}

bool LevelTracker::StoreLevel(int value) {
  if (value < 1) return false;
  if (store) store->SetInt(LEVEL_KEY, value);
  return true;
}

void LevelTracker::MoveTo(int value) {
  level = value;
  OnLevelChange.Raise();
}

void LevelTracker::Commit() {
  if (store) saved = store->Flush();
}

int LevelTracker::StoredLevel() const {
  return store ? store->GetInt(LEVEL_KEY, DEFAULT_LEVEL) : level;
}

void LevelTracker::SetProgress(float value) {
  // NaN is tested first because std::clamp does not turn it into a number in range.
  progress = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  OnProgressChange.Raise();
}

}  // namespace sj
