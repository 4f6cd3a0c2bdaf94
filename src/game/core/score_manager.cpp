/*
 * Links the two scores through an event: SetScore raises OnScoreChange, whose handler passes a
 * higher score to SetBestScore to be stored and announced.
 */
#include "game/core/score_manager.h"

#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {

void ScoreManager::OnCreated() {
  SingletonComponent::OnCreated();
  Initialize();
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

}  // namespace sj
