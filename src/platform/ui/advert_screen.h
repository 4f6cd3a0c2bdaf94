// The local publisher SDK's full-screen advert: a card clearly marked "Simulated advert" with the
// countdown of the advert on screen and its close button, the small cross-promotion tile the
// start screen asks for, and the banner strip while the SDK shows its banner (both marked
// simulated). It follows the SDK's state every frame and knows nothing of the game.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiButton;
class UiImage;
class UiText;

// Rules:
// - Opens when the SDK shows an advert and closes when it ends; its close button calls
//   PublisherSdk::CloseAdvert (the game adds its click sound to the button). A rewarded video's button reads "Skip" until the countdown ends
//   (a skip gives no reward); an interstitial's button takes presses only once counted down.
// - Draws over everything and blocks every press below while open.
class AdvertScreen : public PanelBase {
 public:
  Ref<UiText> Title;
  Ref<UiText> Countdown;
  Ref<UiImage> CountdownRing;
  Ref<UiButton> CloseButton;
  Ref<UiText> CloseLabel;
  Ref<SceneObject> CrossPromotion;
  Ref<SceneObject> Banner;  // the banner advert strip along the bottom

  void OnAfterFrame() override;

 private:
  void Refresh();

  int shownSeconds = -1;
  int shownKind = -1;
  bool shownCountedDown = false;
};

// Builds the ad screen on its own canvas above every other one, with its cross-promotion tile.
AdvertScreen& CreateAdvertScreen(Scene& scene);

}  // namespace sj
