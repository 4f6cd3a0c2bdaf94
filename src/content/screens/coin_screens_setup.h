// The coin screens laid out for a portrait phone (1080 x 1920 reference): the coin counter at
// the top left, the coin award over the middle with its shower of coin icons, and the upgrade
// screen's three buttons near the bottom. Icons (coin, glove, cross, spring, video) are drawn
// from the canvas's own shapes. The game scene (and the coins demo) builds them.
#pragma once

namespace sj {

struct ObjectTemplate;
class CoinsAwardPanel;
class CoinsPanel;
class IncrementalPanel;
class PanelBase;
class PowerupButtonBehaviour;
class Scene;
class UiCanvas;

struct CoinScreens {
  UiCanvas* Canvas = nullptr;
  CoinsPanel* Counter = nullptr;
  CoinsAwardPanel* Award = nullptr;
  IncrementalPanel* Upgrades = nullptr;
};

// Their own canvas, above the joystick and the pop-ups, so the buttons get their presses; every
// screen lets presses outside its widgets through to the game. Given a start screen, the upgrade
// screen is part of it and closes with it. The counter opens at start (and stays only with
// ShowCoins). Adds the audio module when the scene has none and loads the coin and click sounds.
CoinScreens BuildCoinScreens(Scene& scene, PanelBase* startScreen = nullptr);

// "Coin Icon": one coin of the award's shower.
const ObjectTemplate& CoinIconTemplate(Scene& scene);

inline constexpr int COIN_SCREENS_SORT_ORDER = 30;

}  // namespace sj
