#include "game/core/score_manager.h"

#include <cmath>

#include "game/core/level_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {

int ScoreManager::AccuracyBonus(int hits, int misses) {
  const int throws = hits + misses;
  if (hits <= 0 || throws <= 0) return 0;
  return ACCURACY_BONUS * hits / throws;
}

void ScoreManager::OnCreated() {
  SingletonComponent::OnCreated();
  Initialize();
}

void ScoreManager::OnEnabled() { Subscribe(); }

void ScoreManager::OnFirstFrame() { Subscribe(); }

void ScoreManager::OnDisabled() {
  levelStart.Reset();
  levelWin.Reset();
  levelLose.Reset();
}

void ScoreManager::Subscribe() {
  if (levelStart) return;
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  levelStart = levels->OnLevelStart.SubscribeScoped([this] { StartLevel(); });
  levelWin = levels->OnLevelWin.SubscribeScoped([this] { WinLevel(); });
  levelLose = levels->OnLevelLose.SubscribeScoped([this] { LoseLevel(); });
}

void ScoreManager::Initialize() {
  OnScoreChange.Set([this] {
    if (score > bestScore) SetBestScore(score);
  });
  // A stored 80 beats the initial 0, so it is taken and announced.
  SetBestScore(GetScene().Prefs().GetInt(BEST_SCORE_KEY, 0));
}

void ScoreManager::SetScore(int value) {
  score = value;
  OnScoreChange.Raise();
}

void ScoreManager::SetBestScore(int value) {
  if (value <= bestScore) return;
  bestScore = value;
  GetScene().Prefs().SetInt(BEST_SCORE_KEY, value);
  OnBestScoreChange.Raise();
}

bool ScoreManager::IsCounting() const {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  return !levels || levels->LevelState() == LevelStateType::Playing;
}

void ScoreManager::AddDamage(float damage) {
  const int points = static_cast<int>(std::lround(damage));
  if (points <= 0 || !IsCounting()) return;
  level.Damage += points;
  ++level.Hits;
  SetScore(score + points);
}

void ScoreManager::AddMiss() {
  if (IsCounting()) ++level.Misses;
}

void ScoreManager::StartLevel() { level = {}; }

void ScoreManager::WinLevel() {
  level.Won = true;
  level.Win = WIN_BONUS;
  level.Accuracy = AccuracyBonus(level.Hits, level.Misses);
  SetScore(score + level.Win + level.Accuracy);
  OnLevelScored.Raise(level);
}

void ScoreManager::LoseLevel() {
  level.Won = false;
  OnLevelScored.Raise(level);
}

}  // namespace sj
