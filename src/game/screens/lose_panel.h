// LosePanel: the screen of a lost level. While a rewarded video is available it offers a revive
// for five seconds; a watched video revives the player in the same level. Its continue button
// completes the level (rebuilding the same one) and returns to the start screen.
#pragma once

#include <functional>

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class SceneObject;
class UiImage;
class UiText;

// Rules:
// - Opening fills ReviveFill (1 with a rewarded video available, else 0); every open frame it
//   drains by the real frame time over REVIVE_SECONDS, and the revive button is shown exactly
//   while it is above 0.
// - A revive press asks for the video and empties the fill, so the button goes on the next frame
//   and cannot be pressed twice. Watched: the player revives, the playing screen opens, this one
//   closes. Not watched: the screen stays with its continue button.
class LosePanel : public PanelBase {
 public:
  static constexpr float REVIVE_SECONDS = 5.f;

  Ref<UiText> LevelText;
  Ref<UiText> ScoreText;
  Ref<UiText> BestScoreText;
  Ref<UiImage> ProgressFill;
  Ref<UiImage> ReviveFill;
  Ref<SceneObject> ReviveButton;
  // Revives the scene's player; set by the scene, which knows the player.
  std::function<void()> RevivePlayer;

  void OnCloseClick();
  void OnReviveClick();
  void UpdateLayout();
  void ProcessReviveFill();

 protected:
  void OnOpen() override;
  void PanelUpdate() override { ProcessReviveFill(); }

 private:
  void ShowReviveButton();
  void OnRewardedVideoDone(bool watched);
};

}  // namespace sj
