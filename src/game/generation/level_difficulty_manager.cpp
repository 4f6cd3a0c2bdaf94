/*
 * Keeps a stored win rate that drifts with each level result, and draws enemy templates by
 * difficulty tier. The two halves are independent: the tier follows from the progress and level
 * passed in, not from the win rate. Results arrive through the level manager's events, and each
 * one is written to the scene's preferences at once. Missing set-up is logged and answered with a
 * fallback, so callers must accept a null template.
 */
#include "game/generation/level_difficulty_manager.h"

#include <algorithm>
#include <cmath>

#include "game/core/level_settings.h"
#include "game/core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace sj {

namespace {

constexpr std::string_view kLogPrefix = "LevelDifficultyManager: ";

// A rate read from a hand-edited store can be anything; the readers expect a share.
float AsShare(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void LevelDifficultyManager::OnCreated() {
  SingletonComponent::OnCreated();
  ReportUnusableWinRate();
  // A stray second manager stays deaf, or every result would move the rate twice.
  if (Instance(GetScene()) != this) return;
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) {
    GetLog().Warning(
        Concat(kLogPrefix, "no LevelManager in the scene; the win rate stays at ", WinRate()));
    return;
  }
  winSubscription = manager->OnLevelWin.SubscribeScoped([this] { OnLevelWin(); });
  loseSubscription = manager->OnLevelLose.SubscribeScoped([this] { OnLevelLose(); });
}

void LevelDifficultyManager::OnDestroyed() {
  SingletonComponent::OnDestroyed();
  // Dropping the subscriptions here keeps later level results from reaching a destroyed component.
  winSubscription.Reset();
  loseSubscription.Reset();
}

float LevelDifficultyManager::WinRate() const { return AsShare(winRateTrail().Value()); }

StoredFloat LevelDifficultyManager::winRateTrail() const {
  // Made on each use rather than kept: the app may hand the scene its file-backed store after this
  // component was made.
  return StoredFloat(GetScene().Prefs(), WIN_RATE_TRAIL_KEY, 0.0f);
}

void LevelDifficultyManager::ReportUnusableWinRate() const {
  const float stored = winRateTrail().Value();
  // NaN is caught as well: AsShare turns it into 0, which never equals NaN. The stored value is
  // only reported here, not rewritten.
  if (AsShare(stored) == stored) return;
  GetLog().Warning(Concat(kLogPrefix, "\"", WIN_RATE_TRAIL_KEY, "\" holds ", stored,
                          ", outside 0..1; reading it as ", AsShare(stored)));
}

void LevelDifficultyManager::MoveWinRateToward(float outcome) {
  // Moves the rate by a fixed fraction of the gap to the outcome, so it stays within 0..1 for a
  // step in that range. If the step were 0.1, a rate of 0.5 would become 0.55 after a win or 0.45
  // after a loss. Starting from WinRate() rather than the raw value means the first result also
  // replaces an unusable stored number.
  winRateTrail().SetValue(std::lerp(WinRate(), outcome, WIN_RATE_STEP));
  GetScene().Prefs().Flush();
}

void LevelDifficultyManager::OnLevelWin() { MoveWinRateToward(1.0f); }
void LevelDifficultyManager::OnLevelLose() { MoveWinRateToward(0.0f); }

const ObjectTemplate* LevelDifficultyManager::GetRandomEnemyBasedOnProgress(int islandProgress,
                                                                            int level) {
  // Only a warning: the choice goes on, and part 3 then gives a hard enemy, since IsBossLevel() is
  // false below 1.
  if (level < 1)
    GetLog().Warning(Concat(kLogPrefix, "level ", level, " is below 1; part ", islandProgress,
                            " gets an enemy of a level that is no boss level"));
  if (islandProgress <= 0) return GetSuperEasyBoxerTemplate();
  if (islandProgress == 1) return GetEasyBoxerTemplate();
  if (islandProgress == 2) return GetMediumBoxerTemplate();
  if (islandProgress == 3)
    return IsBossLevel(level) ? GetBossBoxerTemplate() : GetHardBoxerTemplate();
  // Parts beyond 3 fall back to medium, whatever the level.
  return GetMediumBoxerTemplate();
}

bool LevelDifficultyManager::IsBossLevel(int level) const {
  // Answered before the settings lookup, so a level below 1 does not also log about missing
  // settings.
  if (level < 1) return false;
  const LevelSettings* controller = FindLevelSettings(GetScene());
  if (!controller) {
    GetLog().Warning(Concat(kLogPrefix, "no LevelController in the scene; level ", level,
                            " is taken for no boss level"));
    return false;
  }
  return controller->IsBossLevel(level);
}

const ObjectTemplate* LevelDifficultyManager::GetSuperEasyBoxerTemplate() {
  return GetRandomEnemy(SuperEasyBoxerTemplates, "super easy");
}
const ObjectTemplate* LevelDifficultyManager::GetEasyBoxerTemplate() {
  return GetRandomEnemy(EasyBoxerTemplates, "easy");
}
const ObjectTemplate* LevelDifficultyManager::GetMediumBoxerTemplate() {
  return GetRandomEnemy(MediumBoxerTemplates, "medium");
}
const ObjectTemplate* LevelDifficultyManager::GetHardBoxerTemplate() {
  return GetRandomEnemy(HardBoxerTemplates, "hard");
}
const ObjectTemplate* LevelDifficultyManager::GetBossBoxerTemplate() {
  return GetRandomEnemy(BossBoxerTemplates, "boss");
}

// Draws one entry of a tier; tierName serves only the warning. An empty tier is handled first
// because there would be no valid index to draw.
const ObjectTemplate* LevelDifficultyManager::GetRandomEnemy(
    const std::vector<const ObjectTemplate*>& enemies, std::string_view tierName) {
  if (enemies.empty()) {
    GetLog().Warning(Concat(kLogPrefix, "the ", tierName, " tier holds no enemy boxer template"));
    return nullptr;
  }
  // The upper bound is exclusive: three templates give index 0, 1 or 2. A template listed twice
  // takes up two of the indices.
  return enemies[GetRandom().Range(0, static_cast<int>(enemies.size()))];
}

}  // namespace sj
