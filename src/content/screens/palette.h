// The screens' colours by name: every layout in content/screens/ takes its colours from here, so no
// two screens give one name two values. Where a skin repaints a colour, its note names the tag.
#pragma once

#include <glm/vec4.hpp>

namespace sj::palette {

// A colour with another opacity (fading dots, for one).
constexpr glm::vec4 WithAlpha(glm::vec4 colour, float alpha) {
  return {colour.r, colour.g, colour.b, alpha};
}

// --- Whites, blacks and see-through tints --------------------------------------------------------

// Texts and icons. Where setters sit on it the skin paints it: "ButtonText" on a skinned button's
// words and the skin selector's, "Button" and "SliderBackground" on the skin selector's faces and
// strip, "SliderBackground" and "SliderFill" on the HUD's parts bar and its level badges.
inline constexpr glm::vec4 White{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 Clear{0.f, 0.f, 0.f, 0.f};        // an image that only catches presses
inline constexpr glm::vec4 Black{0.f, 0.f, 0.f, 1.f};        // a text's own outline colour
inline constexpr glm::vec4 Shadow{0.f, 0.f, 0.f, 0.35f};     // a graphic's own lip colour
inline constexpr glm::vec4 CardShadow{0.f, 0.f, 0.f, 0.3f};  // under the upgrade cards
inline constexpr glm::vec4 PricePill{0.f, 0.f, 0.f, 0.22f};
inline constexpr glm::vec4 Caption{1.f, 1.f, 1.f, 0.75f};    // the small words over a number
inline constexpr glm::vec4 VideoCaption{1.f, 1.f, 1.f, 0.8f};
inline constexpr glm::vec4 TouchRing{1.f, 1.f, 1.f, 0.7f};
inline constexpr glm::vec4 CountdownTrack{1.f, 1.f, 1.f, 0.25f};
inline constexpr glm::vec4 Shine{1.f, 1.f, 1.f, 0.55f};
inline constexpr glm::vec4 IconDisc{1.f, 1.f, 1.f, 0.92f};
inline constexpr glm::vec4 SettingsRow{1.f, 1.f, 1.f, 0.08f};

// --- Inks: outlines and dark text; one per family of screens -------------------------------------

// The game screens and the HUD; "TextOutline" paints the titles' outlines.
inline constexpr glm::vec4 Ink{0.12f, 0.09f, 0.26f, 1.f};
// The coin screens; "TextOutline" paints their texts' outlines (not the upgrade cards' rims).
inline constexpr glm::vec4 CoinInk{0.13f, 0.1f, 0.28f, 1.f};
// Over the full-screen sheets of the settings and the cohort screens.
inline constexpr glm::vec4 SheetInk{0.06f, 0.07f, 0.12f, 1.f};
// The creator: dark words on its accent and white faces, the colour picker's sheet.
inline constexpr glm::vec4 CreatorInk{0.09f, 0.08f, 0.17f, 1.f};

// --- Cards, backdrops and sheets -----------------------------------------------------------------

// The dark card behind white words. "Panel" paints it where the card takes the panel setters (the
// game screens' cards; the HUD's take none), "SliderBackground" on the lose screen's progress bar.
inline constexpr glm::vec4 Card{0.09f, 0.07f, 0.2f, 0.5f};
// The coin counter's card; "Panel" paints it.
inline constexpr glm::vec4 CoinCard{0.09f, 0.07f, 0.2f, 0.45f};
inline constexpr glm::vec4 WinBackdrop{0.05f, 0.03f, 0.15f, 0.55f};
inline constexpr glm::vec4 LoseBackdrop{0.2f, 0.02f, 0.06f, 0.55f};
inline constexpr glm::vec4 SettingsSheet{0.12f, 0.14f, 0.22f, 0.96f};
inline constexpr glm::vec4 CohortSheet{0.1f, 0.1f, 0.16f, 0.97f};
inline constexpr glm::vec4 CreatorSheet{0.09f, 0.08f, 0.17f, 0.94f};

// --- The game screens' faces, each with the lip drawn under it -----------------------------------

inline constexpr glm::vec4 Gold{1.f, 0.8f, 0.2f, 1.f};
inline constexpr glm::vec4 GoldLip{0.8f, 0.5f, 0.05f, 1.f};
inline constexpr glm::vec4 Orange{1.f, 0.45f, 0.15f, 1.f};
// The win screen's Continue and the settings' buttons; "Button" paints the Continue.
inline constexpr glm::vec4 Green{0.3f, 0.82f, 0.36f, 1.f};
inline constexpr glm::vec4 GreenLip{0.13f, 0.52f, 0.2f, 1.f};
// The revive button, the settings gear and the hand's cuff; "Button" paints the revive button.
inline constexpr glm::vec4 Purple{0.58f, 0.36f, 0.98f, 1.f};
inline constexpr glm::vec4 PurpleLip{0.34f, 0.18f, 0.66f, 1.f};
// The lost level's title and progress; "SliderFill" paints the progress.
inline constexpr glm::vec4 Red{0.98f, 0.33f, 0.3f, 1.f};
inline constexpr glm::vec4 Grey{0.86f, 0.86f, 0.9f, 1.f};
inline constexpr glm::vec4 GreyLip{0.55f, 0.55f, 0.62f, 1.f};
inline constexpr glm::vec4 SwitchOff{0.35f, 0.37f, 0.45f, 1.f};

// --- Drawings and particles ----------------------------------------------------------------------

inline constexpr glm::vec4 HandSkin{1.f, 0.93f, 0.84f, 1.f};
inline constexpr glm::vec4 HandNail{1.f, 0.82f, 0.78f, 1.f};
inline constexpr glm::vec4 HandShadow{0.1f, 0.07f, 0.2f, 0.45f};
inline constexpr glm::vec4 FeatherPink{1.f, 0.85f, 0.95f, 1.f};
inline constexpr glm::vec4 ConfettiBlue{0.3f, 0.85f, 1.f, 1.f};

// --- The coin screens: the coin, the upgrade cards and their icons -------------------------------

inline constexpr glm::vec4 CoinGold{1.f, 0.8f, 0.16f, 1.f};
inline constexpr glm::vec4 CoinGoldDark{0.86f, 0.55f, 0.05f, 1.f};
inline constexpr glm::vec4 CoinGlow{1.f, 0.9f, 0.4f, 0.22f};
inline constexpr glm::vec4 CoinGlowCore{1.f, 0.95f, 0.6f, 0.3f};
inline constexpr glm::vec4 GloveRed{0.93f, 0.2f, 0.2f, 1.f};
inline constexpr glm::vec4 GloveShade{0.7f, 0.1f, 0.14f, 1.f};
inline constexpr glm::vec4 ArmSkin{1.f, 0.78f, 0.6f, 1.f};
inline constexpr glm::vec4 Strength{1.f, 0.45f, 0.28f, 1.f};
inline constexpr glm::vec4 StrengthLip{0.75f, 0.25f, 0.12f, 1.f};
inline constexpr glm::vec4 Health{0.3f, 0.8f, 0.42f, 1.f};
inline constexpr glm::vec4 HealthLip{0.14f, 0.52f, 0.24f, 1.f};
inline constexpr glm::vec4 Stretch{0.3f, 0.6f, 1.f, 1.f};
inline constexpr glm::vec4 StretchLip{0.15f, 0.36f, 0.75f, 1.f};

// --- The testers' screens: in purple and slate, apart from the game's look -----------------------

inline constexpr glm::vec4 Tester{0.55f, 0.35f, 0.95f, 1.f};
inline constexpr glm::vec4 TesterLip{0.32f, 0.17f, 0.62f, 1.f};
inline constexpr glm::vec4 TesterReset{0.93f, 0.33f, 0.3f, 1.f};
inline constexpr glm::vec4 TesterResetLip{0.6f, 0.15f, 0.14f, 1.f};
inline constexpr glm::vec4 TesterCloseLip{0.55f, 0.55f, 0.6f, 1.f};
inline constexpr glm::vec4 CreatorRow{0.17f, 0.16f, 0.3f, 1.f};
inline constexpr glm::vec4 CreatorButton{0.32f, 0.34f, 0.62f, 1.f};
inline constexpr glm::vec4 CreatorAccent{0.98f, 0.72f, 0.18f, 1.f};
inline constexpr glm::vec4 CreatorTrack{0.3f, 0.3f, 0.42f, 1.f};
inline constexpr glm::vec4 CreatorHint{0.5f, 0.5f, 0.6f, 1.f};  // an empty field's placeholder

}  // namespace sj::palette
