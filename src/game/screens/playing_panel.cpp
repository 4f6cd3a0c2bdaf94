#include "game/screens/playing_panel.h"

#include <string>

#include "game/core/level_manager.h"
#include "game/localization/localization_manager.h"
#include "game/screens/confirm_panel.h"
#include "game/screens/lose_panel.h"
#include "game/screens/tutorial_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void PlayingPanel::OnInit() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  winSubscription = levels->OnLevelWin.SubscribeScoped([this] { OnGameWin(); });
  loseSubscription = levels->OnLevelLose.SubscribeScoped([this] { OnGameLose(); });
  startSubscription = levels->OnLevelStart.SubscribeScoped([this] { OnLevelStart(); });
}

void PlayingPanel::OnOpen() { ShowLevel(); }

void PlayingPanel::OnLevelStart() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels || levels->Level() != 1) return;
  PanelRegistry::Of(GetScene()).Open<TutorialPanel>();
  ShowLevel();
}

void PlayingPanel::OnGameWin() {
  PanelRegistry::Of(GetScene()).Open<WinPanel>();
  PlayFinishParticles();
}

void PlayingPanel::OnGameLose() {
  PanelRegistry::Of(GetScene()).Open<LosePanel>();
  PlayFinishParticles();
}

void PlayingPanel::ResetLevels() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  levels->GoToLevelImmediate(1);
  levels->RestartLevel();
}

void PlayingPanel::OnResetLevelsClick() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels) return;
  if (levels->Level() == 1) {
    ResetLevels();
    return;
  }
  Ref<PlayingPanel> self(this);
  AskFirst(GetScene(),
           "Back to level 1? Level " + std::to_string(levels->Level()) + " is left behind.",
           [self] {
             if (PlayingPanel* panel = self.Get()) panel->ResetLevels();
           });
}

void PlayingPanel::PlayFinishParticles() {
  for (const Ref<ParticleSystem>& particles : FinishParticles)
    if (ParticleSystem* system = particles.Get()) system->Play();
}

void PlayingPanel::ShowLevel() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  UiText* text = LevelText.Get();
  if (!text || !levels) return;
  // The English word while no language is loaded.
  const std::string word = LocalizedText(GetScene(), "level");
  ApplyLocalizedFont(*text);
  const std::string level = std::to_string(levels->Level());
  text->SetText((word.empty() ? std::string("Level") : word) + " " + level);
}

}  // namespace sj
