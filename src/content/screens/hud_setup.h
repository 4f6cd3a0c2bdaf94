// The heads-up display over the play: the perfect punch's charge bar and button, the bar of the
// level's parts, the level's progress markers, the score (counting up as blows land, with its
// plain line at each level's end), the bonus part's banner and the accuracy counter of the win
// screen. They hang under the playing and win screens, so they come
// and go with them; laid out for the 1080 x 1920 portrait canvas of the other screens.
#pragma once

#include "platform/core/ref.h"

namespace sj {

class AccuracyPanel;
class BonusLevelPanel;
class Camera;
class LevelPartsProgressBarBehaviour;
class LevelProgressPanel;
class PerfectPanel;
class Scene;
class ScorePanel;
class UiButton;

struct HudSetUp {
  Camera* MainCamera = nullptr;  // carries the bonus banner's feathers
  // With --autoplay a bot presses the perfect button whenever it shows.
  bool Autoplay = false;
};

struct Hud {
  Ref<PerfectPanel> Perfect;
  Ref<UiButton> PerfectButton;
  Ref<LevelPartsProgressBarBehaviour> PartsBar;
  Ref<LevelProgressPanel> Progress;
  Ref<ScorePanel> Score;
  Ref<BonusLevelPanel> Bonus;
  Ref<AccuracyPanel> Accuracy;
};

// Builds the display after the screens (its panels go under the playing and win screens). Runs
// print "perfect: ready" when the meter fills, "perfect: fired" when the button spends it,
// "perfect: throw" when the swollen glove flies, and "accuracy: S shots, M misses" when the win
// screen counts the accuracy up.
Hud BuildHud(Scene& scene, const HudSetUp& setUp);

}  // namespace sj
