// The game's screens as a player sees them: the start, playing, win and lose screens, the
// tutorial with its five hint screens, the simulated advert and the finish confetti, laid out for
// a portrait phone (1080 x 1920 canvas units, scaled to the window). The rules live in
// game/screens; this is their look, their sounds and their wiring to the player.
#pragma once

#include "platform/core/ref.h"

namespace sj {

class Camera;
class Joystick;
class LosePanel;
class PlayingPanel;
class Scene;
class StartPanel;
class TutorialPanel;
class UiButton;
class WinPanel;

struct GameScreens {
  Ref<StartPanel> Start;
  Ref<PlayingPanel> Playing;
  Ref<WinPanel> Win;
  Ref<LosePanel> Lose;
  Ref<TutorialPanel> Tutorial;
  Ref<UiButton> WinContinue;
  Ref<UiButton> LoseContinue;
  Ref<UiButton> Revive;
  Ref<UiButton> AdvertClose;
};

struct GameScreensSetUp {
  ::sj::Joystick* Joystick = nullptr;  // the touches that start a level
  Camera* MainCamera = nullptr;        // carries the finish confetti
};

// Builds the screens after the managers exist (the playing screen follows the level manager
// from its creation). Adds the audio module for the button sounds when the scene has none.
GameScreens BuildGameScreens(Scene& scene, const GameScreensSetUp& setUp);

}  // namespace sj
