#include "content/screens/settings_screen.h"

#include <cmath>
#include <string>

#include "game/audio/game_sounds.h"
#include "game/localization/localization_text_setter_behaviour.h"
#include "game/screens/settings_panel.h"
#include "game/screens/sound_switch_behaviour.h"
#include "game/screens/start_panel.h"
#include "platform/core/scene.h"
#include "platform/ui/privacy_screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

const glm::vec4 kPanel{0.12f, 0.14f, 0.22f, 0.96f};
const glm::vec4 kRow{1.f, 1.f, 1.f, 0.08f};
const glm::vec4 kButton{0.3f, 0.82f, 0.36f, 1.f};
const glm::vec4 kButtonLip{0.13f, 0.52f, 0.2f, 1.f};
const glm::vec4 kOff{0.35f, 0.37f, 0.45f, 1.f};
const glm::vec4 kInk{0.06f, 0.07f, 0.12f, 1.f};
const glm::vec4 kGear{0.58f, 0.36f, 0.98f, 1.f};
const glm::vec4 kGearLip{0.34f, 0.18f, 0.66f, 1.f};

// Above the game's screens (30) and the SDK's cross-promotion tile (1000), which would stand on
// the switches; below its privacy screen (1100). No advert asks to show from the settings.
constexpr int kSettingsCanvasSortOrder = 1050;

// A label filling its parent, its words from the table.
UiText& Words(Scene& scene, Transform& parent, const char* key, float size, float outline,
              UiAlignment alignment = UiAlignment::MiddleCenter) {
  UiRect& rect = Element(scene, parent, key, {0, 0}, {0, 0});
  rect.Stretch({24, 0, 24, 0});
  UiText& text = rect.Object().AddComponent<UiText>();
  text.SetFontSize(size);
  text.SetBold(true);
  text.Alignment = alignment;
  text.Color = glm::vec4(1.f);
  text.OutlineWidth = outline;
  text.OutlineColor = kInk;
  rect.Object().AddComponent<LocalizationTextSetterBehaviour>().TextField = key;
  return text;
}

UiButton& Button(Scene& scene, Transform& parent, const char* name, const char* key, glm::vec2 position) {
  UiImage& face = Box(scene, parent, name, {0.5f, 0.5f}, {620, 130}, kButton, 65, position);
  face.RaycastTarget = true;
  face.ShadowOffset = {0, -12};
  face.ShadowColor = kButtonLip;
  UiButton& button = face.Object().AddComponent<UiButton>();
  button.PressedScale = 0.95f;
  button.OnClick.Subscribe([&scene] { PlayGameSound(scene, CLICK_SOUND); });
  Words(scene, face.GetTransform(), key, 56, 5);
  return button;
}

// A row with its name on the left and the on/off switch of a manager on the right.
void SwitchRow(Scene& scene, Transform& parent, const char* key, SoundSwitchKind kind, float y) {
  UiImage& row = Box(scene, parent, key, {0.5f, 0.5f}, {820, 120}, kRow, 24, {0, y});
  Words(scene, row.GetTransform(), key, 52, 0, UiAlignment::MiddleLeft);
  UiImage& track = Box(scene, row.GetTransform(), "Switch", {1.f, 0.5f}, {150, 76}, kOff, 38, {-100, 0});
  track.RaycastTarget = true;
  UiImage& on = Box(scene, track.GetTransform(), "On", {0.5f, 0.5f}, {150, 76}, kButton, 38);
  Box(scene, on.GetTransform(), "Knob", {1.f, 0.5f}, {64, 64}, glm::vec4(1.f), 32, {-38, 0});
  UiToggle& toggle = track.Object().AddComponent<UiToggle>();
  toggle.Graphic = Ref<UiGraphic>(&on);
  auto& sound = row.Object().AddComponent<SoundSwitchBehaviour>();
  sound.Kind = kind;
  sound.Toggle = Ref<UiToggle>(&toggle);
}

// A round button with a gear drawn from rounded shapes: eight teeth around a wheel with a hole.
UiButton& GearButton(Scene& scene, Transform& parent, glm::vec2 anchor, glm::vec2 position) {
  constexpr float kSize = 150.f;
  UiImage& face = Box(scene, parent, "Settings Gear", anchor, {kSize, kSize}, kGear, kSize / 2, position);
  face.Shape = UiImageShape::Ellipse;
  face.RaycastTarget = true;
  face.ShadowOffset = {0, -12};
  face.ShadowColor = kGearLip;
  const glm::vec4 white(1.f);
  for (int i = 0; i < 8; ++i) {
    const float angle = glm::radians(45.f * static_cast<float>(i));
    Box(scene, face.GetTransform(), "Tooth", {0.5f, 0.5f}, {26, 26}, white, 7,
        38.f * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  Box(scene, face.GetTransform(), "Wheel", {0.5f, 0.5f}, {76, 76}, white, 0).Shape = UiImageShape::Ellipse;
  Box(scene, face.GetTransform(), "Hole", {0.5f, 0.5f}, {30, 30}, kGear, 0).Shape = UiImageShape::Ellipse;
  UiButton& button = face.Object().AddComponent<UiButton>();
  button.PressedScale = 0.9f;
  button.OnClick.Subscribe([&scene] { PlayGameSound(scene, CLICK_SOUND); });
  return button;
}

}  // namespace

SettingsPanel& BuildSettingsScreen(Scene& scene, UiCanvas& canvas, bool openOnStart) {
  scene.BeginCreation();
  SceneObject& root = scene.CreateObject("Settings Screen", &canvas.GetTransform());
  EnsureUiRect(root).Stretch();
  auto& panel = root.AddComponent<SettingsPanel>();
  panel.Settings.OpenOnStart = openOnStart;
  panel.Settings.SortOrder = 50;
  Transform& at = root.GetTransform();
  Box(scene, at, "Backdrop", {0.5f, 0.5f}, {960, 1560}, kPanel, 48);
  UiRect& title = Element(scene, at, "Title", {0.5f, 0.5f}, {900, 150}, {0, 620});
  Words(scene, title.GetTransform(), "settings", 92, 7);

  SwitchRow(scene, at, "sound", SoundSwitchKind::Sound, 400);
  SwitchRow(scene, at, "vibration", SoundSwitchKind::Vibration, 250);
  UiImage& language = Box(scene, at, "language", {0.5f, 0.5f}, {820, 120}, kRow, 24, {0, 100});
  Words(scene, language.GetTransform(), "language", 52, 0, UiAlignment::MiddleLeft);
  Words(scene, language.GetTransform(), "language_name", 52, 0, UiAlignment::MiddleRight);

  UiButton& privacy = Button(scene, at, "Privacy", "privacy", {0, -120});
  panel.GDPRButton = &privacy.Object();
  Ref<SettingsPanel> target(&panel);
  privacy.OnClick.Subscribe([target] {
    if (SettingsPanel* p = target.Get()) p->OnGDPRClick();
  });
  UiButton& back = Button(scene, at, "Back", "back", {0, -560});
  back.OnClick.Subscribe([target] {
    if (SettingsPanel* p = target.Get()) p->Close();
  });
  scene.EndCreation();
  return panel;
}

GameSettings BuildGameSettings(Scene& scene, StartPanel* start) {
  UiSystem::Ensure(scene);
  const PrivacyScreen& privacy = CreatePrivacyScreen(scene);
  for (const Ref<UiButton>& button : {privacy.AcceptButton, privacy.SettingsButton, privacy.CloseButton})
    if (UiButton* b = button.Get()) b->OnClick.Subscribe([&scene] { PlayGameSound(scene, CLICK_SOUND); });
  UiCanvas& canvas = scene.CreateObject("Settings Canvas").AddComponent<UiCanvas>();
  canvas.SortOrder = kSettingsCanvasSortOrder;
  SettingsPanel& panel = BuildSettingsScreen(scene, canvas);
  GameSettings settings;
  settings.Screen = &panel;
  if (!start) return settings;
  // Left of the title, across from the cross-promotion tile; part of the start screen, so it
  // goes with it.
  UiButton& gear = GearButton(scene, start->GetTransform(), {0.f, 1.f}, {130, -760});
  Ref<SettingsPanel> target(&panel);
  gear.OnClick.Subscribe([target] {
    if (SettingsPanel* p = target.Get()) p->Open();
  });
  settings.Gear = &gear;
  return settings;
}

}  // namespace sj
