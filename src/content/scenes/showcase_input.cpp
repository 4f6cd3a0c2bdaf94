#include "content/scenes/showcase_input.h"

#include <cstdio>
#include <string>

#include "content/prefabs/audio_setup.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panels.h"
#include "platform/core/scene.h"
#include "platform/animation/ease.h"
#include "platform/animation/tween_runner.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

const glm::vec4 kInk{0.13f, 0.1f, 0.28f, 1.f};
const glm::vec4 kCard{0.98f, 0.96f, 1.f, 0.96f};
const glm::vec4 kAccent{0.35f, 0.55f, 1.f, 1.f};
const glm::vec4 kAccentLip{0.18f, 0.3f, 0.7f, 1.f};

// The small menu card: grows in with a little overshoot, fades out.
class ShowcaseMenuPanel : public PanelBase {
 public:
  ShowcaseMenuPanel() {
    Settings.OpenAnimation = {PanelAnimationKind::Scale, PanelSide::Bottom, 0.35f, Ease::OutBack,
                              0.6f, true};
    Settings.CloseAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.2f, Ease::InQuad};
    Settings.SortOrder = 1;
  }
};

// Shows the joystick's direction while a finger holds it.
class StickReadout : public Component {
 public:
  Ref<Joystick> Stick;
  Ref<UiText> Text;

  void OnFrame() override {
    const Joystick* stick = Stick.Get();
    UiText* text = Text.Get();
    if (!stick || !text) return;
    const glm::vec2 d = stick->Direction();
    if (d == shown && stick->HasInputStarted() == held) return;
    shown = d;
    held = stick->HasInputStarted();
    char line[48];
    std::snprintf(line, sizeof line, "x %+.2f   y %+.2f", d.x, d.y);
    text->SetText(held ? line : "drag here to move");
  }

 private:
  glm::vec2 shown{-9.f};
  bool held = true;
};

UiRect& Element(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor,
                glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 pivot = {0.5f, 0.5f}) {
  UiRect& rect = EnsureUiRect(scene.CreateObject(name, &parent));
  rect.Place(anchor, size, position, pivot);
  return rect;
}

UiText& Label(Scene& scene, Transform& parent, const char* name, const char* text, float size,
              glm::vec4 color) {
  UiRect& rect = EnsureUiRect(scene.CreateObject(name, &parent));
  rect.Stretch();
  UiText& label = rect.Object().AddComponent<UiText>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetBold(true);
  label.Color = color;
  return label;
}

void PlayClick(Scene& scene) { PlayGameSound(scene, CLICK_SOUND); }

Joystick& BuildStick(Scene& scene, UiCanvas& canvas) {
  JoystickLayout layout;
  layout.AreaAnchorMax = {1.f, 0.42f};
  layout.BackgroundPosition = {0.f, 230.f};  // rests above the showcase's punch button
  layout.BackgroundDiameter = 320.f;
  layout.HandleDiameter = 140.f;
  layout.BackgroundColor = {1.f, 1.f, 1.f, 0.22f};
  layout.HandleColor = {1.f, 1.f, 1.f, 0.75f};
  Joystick& stick = CreateJoystick<Joystick>(scene, canvas.GetTransform(), layout);
  stick.SetMode(JoystickMode::Dynamic);
  stick.SetMoveThreshold(1.f);
  stick.HideBackgroundWhenIdle = false;
  stick.Handle->Object().GetComponent<UiImage>()->ShadowOffset = {0, -8};

  UiRect& readout = Element(scene, canvas.GetTransform(), "Stick Readout", {0.5f, 0.42f},
                            {700, 60}, {0, 40});
  auto& driver = readout.Object().AddComponent<StickReadout>();
  driver.Stick = Ref<Joystick>(&stick);
  driver.Text = Ref<UiText>(&Label(scene, readout.GetTransform(), "Text", "", 40, kInk));
  return stick;
}

ShowcaseMenuPanel& BuildMenu(Scene& scene, UiCanvas& canvas) {
  UiRect& cardRect = Element(scene, canvas.GetTransform(), "Menu Panel", {0.5f, 0.6f}, {640, 420});
  UiImage& card = cardRect.Object().AddComponent<UiImage>();
  card.Color = kCard;
  card.CornerRadius = 40;
  card.ShadowOffset = {0, -12};
  card.ShadowColor = {0.13f, 0.1f, 0.28f, 0.35f};
  ShowcaseMenuPanel& menu = cardRect.Object().AddComponent<ShowcaseMenuPanel>();

  UiRect& title = Element(scene, cardRect.GetTransform(), "Title", {0.5f, 1.f}, {560, 110},
                          {0, -40}, {0.5f, 1.f});
  Label(scene, title.GetTransform(), "Text", "PAUSED", 84, kInk);
  UiRect& hint = Element(scene, cardRect.GetTransform(), "Hint", {0.5f, 0.5f}, {560, 70}, {0, -10});
  Label(scene, hint.GetTransform(), "Text", "Tap the round button to resume", 32, kInk);
  return menu;
}

UiButton& BuildMenuButton(Scene& scene, UiCanvas& canvas, ShowcaseMenuPanel& menu) {
  UiRect& rect = Element(scene, canvas.GetTransform(), "Menu Button", {1.f, 0.62f}, {130, 130},
                         {-40, 0}, {1.f, 0.5f});
  UiImage& face = rect.Object().AddComponent<UiImage>();
  face.Shape = UiImageShape::Ellipse;
  face.Color = kAccent;
  face.ShadowOffset = {0, -10};
  face.ShadowColor = kAccentLip;
  UiButton& button = rect.Object().AddComponent<UiButton>();
  button.PressedScale = 0.92f;
  Label(scene, rect.GetTransform(), "Label", "II", 60, glm::vec4(1.f));

  Ref<PanelBase> target(&menu);
  Scene* owner = &scene;
  button.OnClick.Subscribe([target, owner] {
    PlayClick(*owner);
    if (PanelBase* panel = target.Get()) panel->Toggle();
  });
  return button;
}

}  // namespace

ShowcaseInput AddShowcaseInput(Scene& scene) {
  UiSystem::Ensure(scene);
  TweenRunner::Of(scene);
  // The game scene has its managers already; a scene of its own gets them without music.
  if (!AudioManager::Instance(scene))
    SetUpGameAudio(scene, scene.CreateObject("Showcase Audio"), {.Music = false, .LevelSounds = false});

  SceneObject& root = scene.CreateObject("Showcase Input");
  UiCanvas& canvas = root.AddComponent<UiCanvas>();
  // Below the showcase's own panel (sort order 10), so its buttons keep their presses.
  canvas.SortOrder = 5;
  canvas.ScreenMatchMode = UiScreenMatch::Expand;

  ShowcaseInput made;
  made.Stick = Ref<Joystick>(&BuildStick(scene, canvas));
  ShowcaseMenuPanel& menu = BuildMenu(scene, canvas);
  made.Menu = Ref<PanelBase>(&menu);
  made.MenuButton = Ref<UiButton>(&BuildMenuButton(scene, canvas, menu));
  return made;
}

}  // namespace sj
