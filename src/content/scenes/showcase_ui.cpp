// The showcase's UI panel: the UI canvas's widgets over the arena, in the game's hyper-casual
// look. A coin pill and a level pill at the top, the title, a power bar that fills toward each
// punch, a floating health bar over the enemy that drops at every hit (with its white trail),
// and a big button that squashes and tints while pressed and counts its taps.
#include <cmath>
#include <string>

#include "content/scenes/showcase_scene.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

const glm::vec4 kInk{0.13f, 0.1f, 0.28f, 1.f};           // outlines and dark text
const glm::vec4 kPanel{0.09f, 0.07f, 0.2f, 0.42f};      // translucent pills and bar backs
const glm::vec4 kGold{1.f, 0.78f, 0.16f, 1.f};
const glm::vec4 kGoldDark{0.86f, 0.55f, 0.05f, 1.f};
const glm::vec4 kPower{1.f, 0.62f, 0.12f, 1.f};
constexpr float kBaseCharge = 0.15f;
const glm::vec4 kButton{0.3f, 0.82f, 0.36f, 1.f};
const glm::vec4 kButtonLip{0.13f, 0.52f, 0.2f, 1.f};
const glm::vec4 kHealthFull{0.35f, 0.9f, 0.3f, 1.f};
const glm::vec4 kHealthMid{1.f, 0.8f, 0.2f, 1.f};
const glm::vec4 kHealthLow{1.f, 0.3f, 0.25f, 1.f};

UiRect& Element(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                glm::vec2 position = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f}) {
  SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
  UiRect& rect = EnsureUiRect(o);
  rect.Place(anchor, size, position, pivot);
  return rect;
}

UiImage& Box(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
             glm::vec4 color, float radius, glm::vec2 position = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f}) {
  UiImage& image = Element(scene, parent, name, anchor, size, position, pivot).Object().AddComponent<UiImage>();
  image.Color = color;
  image.CornerRadius = radius;
  image.RaycastTarget = false;
  return image;
}

UiText& Label(Scene& scene, Component& parent, const char* name, std::string_view text, float size,
              glm::vec4 color, UiAlignment alignment = UiAlignment::MiddleCenter) {
  UiRect& rect = Element(scene, parent, name, {0, 0}, {0, 0});
  rect.Stretch();
  UiText& label = rect.Object().AddComponent<UiText>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetBold(true);
  label.Color = color;
  label.Alignment = alignment;
  return label;
}

// Drives the panel from the showcase's punch rhythm and counts the button's taps.
class ShowcaseUiDriver : public Component {
 public:
  Ref<UiImage> PowerFill;
  Ref<UiImage> HealthFill;
  Ref<UiImage> HealthTrail;
  Ref<UiText> HealthText;
  Ref<UiText> TapsText;
  Ref<UiText> CoinsText;
  float PunchPeriod = 2.f;
  float HitTime = 1.f;

  void Tap() {
    ++taps;
    if (UiText* t = TapsText.Get()) t->SetText("Taps: " + std::to_string(taps));
    if (UiText* c = CoinsText.Get()) c->SetText(std::to_string(125 + taps * 5));
  }

  void OnFrame() override {
    const float now = static_cast<float>(GetTime().Now());
    const float period = PunchPeriod > 0.f ? PunchPeriod : 2.f;
    // The power bar charges toward each hit and drops back to its base charge as the glove
    // lands (never quite empty, so a still frame always shows the bar's colour).
    const float phase = std::fmod(now - HitTime + period, period) / period;
    const float charge = phase * phase * (3.f - 2.f * phase);
    if (UiImage* power = PowerFill.Get()) power->SetFillAmount(kBaseCharge + (1.f - kBaseCharge) * charge);

    // Every hit takes a slice of the enemy's health; a knocked-out enemy comes back full.
    const int hits = now < HitTime ? 0 : static_cast<int>((now - HitTime) / period) + 1;
    const float health = 100.f - 15.f * static_cast<float>(hits % 7);
    const float ratio = health / 100.f;
    if (UiImage* fill = HealthFill.Get()) {
      fill->SetFillAmount(ratio);
      fill->Color = ratio < 0.3f ? kHealthLow : ratio < 0.8f ? kHealthMid : kHealthFull;
    }
    if (UiImage* trail = HealthTrail.Get()) {
      const float shown = trail->FillAmount();
      trail->SetFillAmount(shown < ratio ? ratio : shown + (ratio - shown) * 0.05f);
    }
    if (UiText* text = HealthText.Get(); text && static_cast<int>(health) != shownHealth) {
      shownHealth = static_cast<int>(health);
      text->SetText(std::to_string(shownHealth));
    }
  }

 private:
  int taps = 0;
  int shownHealth = -1;
};

void BuildTopBar(Scene& scene, UiCanvas& canvas, ShowcaseUiDriver& driver) {
  // Coins, top left.
  UiImage& coins = Box(scene, canvas, "Coins", {0, 1}, {250, 96}, kPanel, 48, {36, -40}, {0, 1});
  UiImage& coin = Box(scene, coins, "Coin", {0, 0.5f}, {76, 76}, kGold, 0, {50, 0});
  coin.Shape = UiImageShape::Ellipse;
  coin.ShadowOffset = {0, -5};
  coin.ShadowColor = kGoldDark;
  UiImage& rim = Box(scene, coin, "Rim", {0.5f, 0.5f}, {50, 50}, kGoldDark, 0);
  rim.Shape = UiImageShape::Ellipse;
  rim.RingThickness = 6;
  UiRect& amount = Element(scene, coins, "Amount", {0, 0}, {0, 0});
  amount.Stretch({100, 0, 24, 0});
  UiText& coinsText = amount.Object().AddComponent<UiText>();
  coinsText.SetText("125");
  coinsText.SetFontSize(54);
  coinsText.SetBold(true);
  coinsText.Alignment = UiAlignment::MiddleLeft;
  driver.CoinsText = &coinsText;

  // Level, top right.
  UiImage& level = Box(scene, canvas, "Level", {1, 1}, {250, 96}, kPanel, 48, {-36, -40}, {1, 1});
  Label(scene, level, "Text", "LEVEL 7", 46, glm::vec4(1.f));

  // The title with its outline, and the power bar under it.
  UiRect& titleRect = Element(scene, canvas, "Title", {0.5f, 1}, {1000, 150}, {0, -170}, {0.5f, 1});
  UiText& title = titleRect.Object().AddComponent<UiText>();
  title.SetText("SPRINGJAB");
  title.SetFontSize(132);
  title.SetBold(true);
  title.OutlineWidth = 9;
  title.OutlineColor = kInk;
  title.ShadowOffset = {0, -10};
  title.ShadowColor = {0.13f, 0.1f, 0.28f, 0.6f};

  UiImage& bar = Box(scene, canvas, "Power Bar", {0.5f, 1}, {720, 64}, kPanel, 32, {0, -350}, {0.5f, 1});
  UiImage& fill = Box(scene, bar, "Power Fill", {0, 0}, {0, 0}, kPower, 24);
  fill.Rect().Stretch({8, 8, 8, 8});
  fill.Type = UiImageType::Filled;
  fill.FillMethod = UiFillMethod::Horizontal;
  fill.SetFillAmount(0.f);
  UiImage& shine = Box(scene, fill, "Shine", {0, 1}, {0, 12}, {1, 1, 1, 0.35f}, 6, {0, -8}, {0, 1});
  shine.Rect().SetAnchors({0.03f, 1}, {0.97f, 1});
  shine.Rect().SizeDelta = {0, 12};
  UiText& power = Label(scene, bar, "Label", "POWER", 38, glm::vec4(1.f));
  power.OutlineWidth = 4;
  power.OutlineColor = kInk;
  driver.PowerFill = &fill;
}

void BuildEnemyHealthBar(Scene& scene, const ShowcaseScene& showcase, ShowcaseUiDriver& driver) {
  SceneObject& root = scene.CreateObject("Enemy Health Bar");
  UiCanvas& canvas = root.AddComponent<UiCanvas>();
  canvas.RenderMode = UiRenderMode::WorldSpace;
  canvas.FollowTarget = showcase.Enemy;
  canvas.WorldOffset = {0, 2.8f, 0};
  UiRect& frame = canvas.Root();
  frame.SizeDelta = {300, 46};
  frame.Pivot = {0.5f, 0};

  UiImage& back = Box(scene, canvas, "Back", {0, 0}, {0, 0}, {0.09f, 0.07f, 0.2f, 0.7f}, 23);
  back.Rect().Stretch();
  UiImage& trail = Box(scene, back, "Trail", {0, 0}, {0, 0}, glm::vec4(1.f), 17);
  trail.Rect().Stretch({6, 6, 6, 6});
  trail.Type = UiImageType::Filled;
  UiImage& fill = Box(scene, back, "Health Fill", {0, 0}, {0, 0}, kHealthFull, 17);
  fill.Rect().Stretch({6, 6, 6, 6});
  fill.Type = UiImageType::Filled;
  UiText& text = Label(scene, back, "Health", "100", 34, glm::vec4(1.f));
  text.OutlineWidth = 3;
  text.OutlineColor = kInk;
  driver.HealthFill = &fill;
  driver.HealthTrail = &trail;
  driver.HealthText = &text;
}

void BuildTapButton(Scene& scene, UiCanvas& canvas, ShowcaseUiDriver& driver) {
  UiText& taps = Element(scene, canvas, "Taps", {0.5f, 0}, {600, 70}, {0, 330}).Object().AddComponent<UiText>();
  taps.SetText("Taps: 0");
  taps.SetFontSize(52);
  taps.SetBold(true);
  taps.OutlineWidth = 5;
  taps.OutlineColor = kInk;
  driver.TapsText = &taps;

  UiImage& face = Box(scene, canvas, "Punch Button", {0.5f, 0}, {560, 150}, kButton, 75, {0, 190});
  face.RaycastTarget = true;
  face.ShadowOffset = {0, -14};
  face.ShadowColor = kButtonLip;
  UiButton& button = face.Object().AddComponent<UiButton>();
  button.PressedScale = 0.94f;
  button.Colors.Pressed = {0.8f, 0.85f, 0.8f, 1.f};
  button.Colors.FadeDuration = 0.06f;
  UiImage& gloss = Box(scene, face, "Gloss", {0.5f, 1}, {0, 30}, {1, 1, 1, 0.22f}, 15, {0, -16}, {0.5f, 1});
  gloss.Rect().SetAnchors({0.1f, 1}, {0.9f, 1});
  gloss.Rect().SizeDelta = {0, 30};
  UiText& label = Label(scene, face, "Label", "PUNCH!", 76, glm::vec4(1.f));
  label.OutlineWidth = 6;
  label.OutlineColor = kButtonLip;
  Ref<ShowcaseUiDriver> target(&driver);
  button.OnClick.Subscribe([target] {
    if (ShowcaseUiDriver* d = target.Get()) d->Tap();
  });
}

}  // namespace

void BuildShowcaseUi(Scene& scene, const ShowcaseScene& showcase) {
  UiSystem::Ensure(scene);
  SceneObject& root = scene.CreateObject("Showcase UI");
  UiCanvas& canvas = root.AddComponent<UiCanvas>();
  canvas.SortOrder = 10;
  canvas.ScreenMatchMode = UiScreenMatch::Expand;  // a resized desktop window keeps the whole panel
  auto& driver = root.AddComponent<ShowcaseUiDriver>();
  driver.PunchPeriod = showcase.PunchPeriod;
  driver.HitTime = showcase.HitTime;

  BuildTopBar(scene, canvas, driver);
  if (showcase.Enemy) BuildEnemyHealthBar(scene, showcase, driver);
  BuildTapButton(scene, canvas, driver);
}

}  // namespace sj
