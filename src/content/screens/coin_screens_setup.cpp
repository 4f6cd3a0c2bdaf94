#include "content/screens/coin_screens_setup.h"

#include "content/prefabs/audio_setup.h"
#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/coins/coins_award_panel.h"
#include "game/coins/coins_panel.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/win_panel.h"
#include "game/screens/powerup_button_behaviour.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/devices/audio.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr float kPressedScale = 0.92f;

struct UpgradeLook {
  UpgradeType Type;
  const char* Name;
  const char* Label;
  const char* Key;  // the label's words in the language table
  glm::vec4 Colour;
  glm::vec4 Lip;
};

constexpr UpgradeLook kUpgrades[] = {
    {UpgradeType::Strength, "Strength Button", "STRENGTH", "upgrade_strength", palette::Strength, palette::StrengthLip},
    {UpgradeType::Health, "Health Button", "HEALTH", "upgrade_health", palette::Health, palette::HealthLip},
    {UpgradeType::Stretch, "Stretch Button", "STRETCH", "upgrade_stretch", palette::Stretch, palette::StretchLip},
};

// --- Drawing helpers ----------------------------------------------------------------------------

UiImage& Shape(Scene& scene, Transform& parent, const char* name, glm::vec2 size, glm::vec4 colour,
               glm::vec2 position = {0, 0}, bool ellipse = false, float radius = 0.f) {
  UiImage& image =
      Element(scene, parent, name, {0.5f, 0.5f}, size, position).Object().AddComponent<UiImage>();
  image.Color = colour;
  image.Shape = ellipse ? UiImageShape::Ellipse : UiImageShape::Rectangle;
  image.CornerRadius = radius;
  image.RaycastTarget = false;
  return image;
}

// The coin screens' words: white, outlined in their ink, the outline following the skin.
widgets::TextLook CoinText(float size, glm::vec4 insets = glm::vec4(0.f),
                           UiAlignment alignment = UiAlignment::MiddleCenter) {
  return {.Size = size, .Outline = size * 0.08f, .OutlineColour = palette::CoinInk,
          .OutlineFollowsSkin = true, .Alignment = alignment, .Insets = insets};
}

// A gold coin: a disc on a darker lip, an inner ring, a slot mark and a shine.
void DrawCoin(Scene& scene, Transform& at, float size) {
  UiImage& disc = Shape(scene, at, "Disc", glm::vec2(size), palette::CoinGold, {0, 0}, true);
  disc.ShadowOffset = {0, -size * 0.08f};
  disc.ShadowColor = palette::CoinGoldDark;
  UiImage& ring = Shape(scene, disc.GetTransform(), "Ring", glm::vec2(size * 0.7f), palette::CoinGoldDark, {0, 0}, true);
  ring.RingThickness = size * 0.07f;
  Shape(scene, disc.GetTransform(), "Mark", {size * 0.13f, size * 0.36f}, palette::CoinGoldDark, {0, 0}, false, size * 0.06f);
  Shape(scene, disc.GetTransform(), "Shine", glm::vec2(size * 0.2f), palette::Shine, {-size * 0.22f, size * 0.22f}, true);
}

UiRect& CoinIcon(Scene& scene, Transform& parent, const char* name, float size, glm::vec2 position) {
  UiRect& rect = Element(scene, parent, name, {0.5f, 0.5f}, glm::vec2(size), position);
  DrawCoin(scene, rect.GetTransform(), size);
  return rect;
}

// A boxing glove: the mitt, its thumb, a white cuff.
void DrawGlove(Scene& scene, Transform& at, float size, glm::vec2 centre) {
  const float s = size / 150.f;
  Shape(scene, at, "Thumb", glm::vec2(52, 72) * s, palette::GloveShade, centre + glm::vec2(-52, 0) * s, true);
  Shape(scene, at, "Mitt", glm::vec2(118, 128) * s, palette::GloveRed, centre + glm::vec2(6, 12) * s, true);
  Shape(scene, at, "Cuff", glm::vec2(92, 40) * s, palette::White, centre + glm::vec2(4, -58) * s, false, 12 * s);
  Shape(scene, at, "Shine", glm::vec2(30, 22) * s, palette::Shine, centre + glm::vec2(-16, 44) * s, true);
}

// A red cross on white.
void DrawCross(Scene& scene, Transform& at, float size) {
  Shape(scene, at, "Across", {size * 0.72f, size * 0.26f}, palette::GloveRed, {0, 0}, false, size * 0.06f);
  Shape(scene, at, "Down", {size * 0.26f, size * 0.72f}, palette::GloveRed, {0, 0}, false, size * 0.06f);
}

// A stretching arm: a shoulder, a coiled spring and a small glove.
void DrawSpring(Scene& scene, Transform& at, float size) {
  const float s = size / 150.f;
  Shape(scene, at, "Shoulder", glm::vec2(40) * s, palette::ArmSkin, glm::vec2(-60, 0) * s, true);
  Shape(scene, at, "Arm", glm::vec2(100, 10) * s, palette::CoinInk, glm::vec2(-6, 0) * s, false, 5 * s);
  for (int i = 0; i < 4; ++i) {
    UiImage& coil = Shape(scene, at, "Coil", glm::vec2(26, 62) * s, palette::CoinInk,
                          glm::vec2(-36.f + 20.f * static_cast<float>(i), 0.f) * s, true);
    coil.RingThickness = 7 * s;
  }
  DrawGlove(scene, at, 70 * s, glm::vec2(50, 4) * s);
}

// A little film camera: the body, its lens and two reels.
void DrawVideo(Scene& scene, Transform& at, float size) {
  const float s = size / 60.f;
  Shape(scene, at, "Reel", glm::vec2(22) * s, palette::White, glm::vec2(-12, 18) * s, true);
  Shape(scene, at, "Reel", glm::vec2(22) * s, palette::White, glm::vec2(10, 18) * s, true);
  Shape(scene, at, "Body", glm::vec2(44, 30) * s, palette::White, glm::vec2(-4, -6) * s, false, 6 * s);
  Shape(scene, at, "Lens", glm::vec2(14, 20) * s, palette::White, glm::vec2(24, -6) * s, false, 3 * s);
}

// --- Screens -------------------------------------------------------------------------------------

PanelSettings Overlay(PanelAnimation open, int sortOrder) {
  PanelSettings settings;
  settings.OpenAnimation = open;
  settings.BlocksInputBelow = false;
  settings.SortOrder = sortOrder;
  return settings;
}

CoinsPanel& BuildCounter(Scene& scene, UiCanvas& canvas, SceneObject*& coin) {
  // Top right: the level sits in the middle and a tester's button at the top left.
  UiImage& pill = widgets::Card(scene, canvas.GetTransform(), "Coins Panel", {1, 1}, {290, 112}, 56, {-30, -40},
                                palette::CoinCard);
  UiRect& rect = *pill.Object().GetComponent<UiRect>();
  rect.Pivot = {1, 1};  // its top right corner at the anchor
  coin = &CoinIcon(scene, rect.GetTransform(), "Coin", 86, {0, 0}).Object();
  coin->GetComponent<UiRect>()->Place({0, 0.5f}, glm::vec2(86), {58, 0});
  auto& panel = rect.Object().AddComponent<CoinsPanel>();
  panel.Settings = Overlay({PanelAnimationKind::Scale, PanelSide::Top, 0.25f, Ease::OutBack, 0.6f, true}, 10);
  panel.Settings.OpenOnStart = true;  // and closes again unless ShowCoins is switched on
  panel.CoinsText = &widgets::Label(scene, rect.GetTransform(), "Amount", "0",
                                    CoinText(64, {112, 0, 24, 0}, UiAlignment::MiddleLeft));
  return panel;
}

CoinsAwardPanel& BuildAward(Scene& scene, UiCanvas& canvas, SceneObject& counterCoin) {
  // Between the win screen's score card and its continue button, a little smaller than drawn.
  UiRect& rect = Element(scene, canvas.GetTransform(), "Coins Award Panel", {0.5f, 0.355f}, {700, 560});
  rect.GetTransform().SetLocalScale(glm::vec3(0.75f));
  auto& panel = rect.Object().AddComponent<CoinsAwardPanel>();
  panel.Settings = Overlay({PanelAnimationKind::Scale, PanelSide::Top, 0.35f, Ease::OutBack, 0.4f, true}, 12);
  UiImage& glow = Shape(scene, rect.GetTransform(), "Glow", glm::vec2(560), palette::CoinGlow, {0, 60}, true);
  Shape(scene, glow.GetTransform(), "Core", glm::vec2(400), palette::CoinGlowCore, {0, 0}, true);
  CoinIcon(scene, rect.GetTransform(), "Big Coin", 230, {0, 70});
  UiRect& reward = Element(scene, rect.GetTransform(), "Reward", {0.5f, 0.f}, {700, 170}, {0, 40}, {0.5f, 0});
  panel.RewardCoinsText = &widgets::Label(scene, reward.GetTransform(), "Text", "+0", CoinText(150));
  // Last, so the flying icons draw over everything else on the card.
  panel.CoinsParent = &Element(scene, rect.GetTransform(), "Shower", {0.5f, 0.5f}, glm::vec2(10), {0, 70}).Object();
  panel.CoinsTarget = &counterCoin;
  panel.CoinTemplate = &CoinIconTemplate(scene);
  return panel;
}

PowerupButtonBehaviour& BuildUpgradeButton(Scene& scene, Transform& parent, const UpgradeLook& look,
                                           float x) {
  // The card's ink shows as a rim around its coloured face; a press tints the face.
  UiButton& button = widgets::Button(scene, parent, look.Name, nullptr, {0.5f, 0.5f}, {310, 420}, {x, 0},
                                     {.Face = palette::CoinInk, .Lip = palette::CardShadow, .LipDepth = 14,
                                      .Radius = 48, .PressedScale = kPressedScale, .Clicks = true});
  UiImage& outline = *button.Object().GetComponent<UiImage>();
  UiImage& background = Shape(scene, button.GetTransform(), "Background", {0, 0}, look.Colour);
  background.GetComponent<UiRect>()->Stretch({9, 9, 9, 9});
  background.CornerRadius = 40;
  background.ShadowOffset = {0, -10};
  background.ShadowColor = look.Lip;

  Transform& face = background.GetTransform();
  UiRect& name = Element(scene, face, "Name", {0.5f, 1.f}, {300, 64}, {0, -16}, {0.5f, 1});
  widgets::Localize(widgets::Label(scene, name.GetTransform(), "Text", look.Label, CoinText(42)), look.Key);
  UiImage& iconBack = Shape(scene, face, "Icon", glm::vec2(170), palette::IconDisc, {0, 40}, true);
  Transform& icon = iconBack.GetTransform();
  if (look.Type == UpgradeType::Strength) DrawGlove(scene, icon, 130, {0, 0});
  if (look.Type == UpgradeType::Health) DrawCross(scene, icon, 150);
  if (look.Type == UpgradeType::Stretch) DrawSpring(scene, icon, 150);
  UiRect& level = Element(scene, face, "Level", {0.5f, 0.f}, {300, 60}, {0, 104}, {0.5f, 0});

  UiImage& pricePill = Shape(scene, face, "Price", {250, 80}, palette::PricePill, {0, 0}, false, 40);
  pricePill.GetComponent<UiRect>()->Place({0.5f, 0.f}, {250, 80}, {0, 18}, {0.5f, 0});
  button.TargetGraphic = &background;

  auto& powerup = button.Object().AddComponent<PowerupButtonBehaviour>();
  powerup.UpgradeType = look.Type;
  powerup.Button = &button;
  powerup.BackgroundImage = &background;
  powerup.OutlineImage = &outline;
  powerup.LevelText = &widgets::Label(scene, level.GetTransform(), "Text", "Lv. 1", CoinText(46));
  powerup.CoinIcon = &CoinIcon(scene, pricePill.GetTransform(), "Coin", 54, {-70, 0}).Object();
  UiRect& video = Element(scene, pricePill.GetTransform(), "Video", {0.5f, 0.5f}, {60, 60}, {-72, 0});
  DrawVideo(scene, video.GetTransform(), 56);
  video.Object().SetActive(false);
  powerup.VideoIcon = &video.Object();
  powerup.PriceText = &widgets::Label(scene, pricePill.GetTransform(), "Text", "10", CoinText(50, {80, 0, 16, 0}));
  return powerup;
}

IncrementalPanel& BuildUpgrades(Scene& scene, Transform& parent) {
  // Between the best score and the tap-to-play hint, clear of where a thumb lands to start.
  UiRect& rect = Element(scene, parent, "Incremental Panel", {0.5f, 0.f}, {1020, 440}, {0, 620}, {0.5f, 0});
  auto& panel = rect.Object().AddComponent<IncrementalPanel>();
  panel.Settings = Overlay({PanelAnimationKind::Slide, PanelSide::Bottom, 0.3f, Ease::OutBack, 0.f, true}, 8);
  PowerupButtonBehaviour* made[3] = {};
  for (int i = 0; i < 3; ++i)
    made[i] = &BuildUpgradeButton(scene, rect.GetTransform(), kUpgrades[i], 335.f * static_cast<float>(i - 1));
  panel.StrengthButton = made[0];
  panel.HealthButton = made[1];
  panel.StretchButton = made[2];
  return panel;
}

struct CoinScreenTemplates {
  ObjectTemplate Icon{"Coin Icon", [](SceneObject& root) {
    UiRect& rect = EnsureUiRect(root);
    rect.Place({0.5f, 0.5f}, glm::vec2(84));
    DrawCoin(root.GetScene(), root.GetTransform(), 84);
  }};
};

}  // namespace

const ObjectTemplate& CoinIconTemplate(Scene& scene) {
  CoinScreenTemplates& templates = scene.PerScene<CoinScreenTemplates>();
  if (!scene.Templates().Find(templates.Icon.Name)) scene.Templates().Register(templates.Icon);
  return templates.Icon;
}

CoinScreens BuildCoinScreens(Scene& scene, PanelBase* startScreen) {
  UiSystem::Ensure(scene);
  // The game scene has its managers already; a scene of its own gets them without music.
  if (!AudioManager::Instance(scene))
    SetUpGameAudio(scene, scene.CreateObject("Coin Screens Audio"), {.Music = false, .LevelSounds = false});

  // One batch, so the buttons and screens see their references set when they are created.
  scene.BeginCreation();
  CoinScreens made;
  SceneObject& root = scene.CreateObject("Coin Screens");
  made.Canvas = &root.AddComponent<UiCanvas>();
  made.Canvas->SortOrder = COIN_SCREENS_SORT_ORDER;
  made.Canvas->ScreenMatchMode = UiScreenMatch::Expand;
  SceneObject* counterCoin = nullptr;
  made.Upgrades = &BuildUpgrades(scene, startScreen ? startScreen->GetTransform() : made.Canvas->GetTransform());
  made.Upgrades->Settings.ClosesWithParent = startScreen != nullptr;
  made.Counter = &BuildCounter(scene, *made.Canvas, counterCoin);
  made.Award = &BuildAward(scene, *made.Canvas, *counterCoin);
  if (WinPanel* win = PanelRegistry::Of(scene).Get<WinPanel>()) win->CoinsAward = made.Award;
  scene.EndCreation();
  return made;
}

}  // namespace sj
