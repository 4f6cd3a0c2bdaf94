/*
 * Waits for the first joystick input and turns it into the start of a level. Opening subscribes to
 * the joystick and brings up the companion screens; the input closes this screen, hides the
 * cross-promotion and asks the level manager to start. UpdateLayout separately fills in the
 * localized best score.
 */
#include "game/screens/start_panel.h"

#include <string>

#include "game/core/level_manager.h"
#include "game/localization/localization_manager.h"
#include "game/core/level_settings.h"
#include "game/core/score_manager.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/playing_panel.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void StartPanel::OnOpen() {
  Scene& scene = GetScene();
  PublisherSdk::ShowCrossPromotion(scene);
  // The class name is written in full because the member `Joystick` hides it inside this class.
  // With no joystick found, the screen still opens but no touch will start the level.
  if (::sj::Joystick* stick = FindJoystick())
    inputStartSubscription =
        stick->OnInputStart.SubscribeScoped([this](glm::vec2 at) { OnInputStart(at); });
  PanelRegistry::Of(scene).Open<PlayingPanel>();
  if (HasIncremental) PanelRegistry::Of(scene).Open<IncrementalPanel>();
}

// The subscription lets go of a joystick that is already gone.
void StartPanel::OnClose() { inputStartSubscription.Reset(); }

void StartPanel::OnInputStart(glm::vec2 /*position*/) {
  Close();
  Scene& scene = GetScene();
  PublisherSdk::HideCrossPromotion(scene);
  if (LevelManager* levels = LevelManager::Instance(scene)) levels->StartLevel();
}

void StartPanel::UpdateLayout() {
  const ScoreManager* score = ScoreManager::Instance(GetScene());
  UiText* text = BestScoreText.Get();
  if (!text) return;
  // The English pattern while no language is loaded.
  const std::string pattern = LocalizedText(GetScene(), "best_score");
  ApplyLocalizedFont(*text);
  // Without a score manager the text shows 0, so a best score of 250 reads "Best: 250" and a
  // missing manager "Best: 0" in the fallback pattern.
  text->SetText(FormatText(pattern.empty() ? "Best: {0}" : pattern,
                           {std::to_string(score ? score->BestScore() : 0)}));
}

::sj::Joystick* StartPanel::FindJoystick() {
  // The level settings' joystick is stored in the field, so later calls search again only if that
  // reference is empty.
  if (!Joystick)
    if (const LevelSettings* settings = FindLevelSettings(GetScene())) Joystick = settings->Joystick;
  return Joystick.Get();
}

}  // namespace sj
