#include "content/screens/settings_screen.h"

#include <cmath>
#include <string>

#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/audio/game_sounds.h"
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

// Above the game's screens (30) and the SDK's cross-promotion tile (1000), which would stand on
// the switches; below its privacy screen (1100). No advert asks to show from the settings.
constexpr int kSettingsCanvasSortOrder = 1050;

// A label filling its parent, named after its key in the language table, which gives its words.
UiText& Words(Scene& scene, Transform& parent, const char* key, float size, float outline,
              UiAlignment alignment = UiAlignment::MiddleCenter) {
  const widgets::TextLook look{.Size = size, .Outline = outline, .OutlineColour = palette::SheetInk,
                               .Alignment = alignment, .Insets = {24, 0, 24, 0}};
  return widgets::Localize(widgets::Label(scene, parent, key, "", look), key);
}

UiButton& Button(Scene& scene, Transform& parent, const char* name, const char* key, glm::vec2 position) {
  UiButton& button =
      widgets::Button(scene, parent, name, nullptr, {0.5f, 0.5f}, {620, 130}, position,
                      {.Face = palette::Green, .Lip = palette::GreenLip, .LipDepth = 12,
                       .PressedScale = 0.95f, .Clicks = true});
  Words(scene, button.GetTransform(), key, 56, 5);
  return button;
}

// A row with its name on the left and the on/off switch of a manager on the right.
void SwitchRow(Scene& scene, Transform& parent, const char* key, SoundSwitchKind kind, float y) {
  UiImage& row = Box(scene, parent, key, {0.5f, 0.5f}, {820, 120}, palette::SettingsRow, 24, {0, y});
  Words(scene, row.GetTransform(), key, 52, 0, UiAlignment::MiddleLeft);
  UiImage& track =
      Box(scene, row.GetTransform(), "Switch", {1.f, 0.5f}, {150, 76}, palette::SwitchOff, 38, {-100, 0});
  track.RaycastTarget = true;
  UiImage& on = Box(scene, track.GetTransform(), "On", {0.5f, 0.5f}, {150, 76}, palette::Green, 38);
  Box(scene, on.GetTransform(), "Knob", {1.f, 0.5f}, {64, 64}, palette::White, 32, {-38, 0});
  UiToggle& toggle = track.Object().AddComponent<UiToggle>();
  toggle.Graphic = Ref<UiGraphic>(&on);
  auto& sound = row.Object().AddComponent<SoundSwitchBehaviour>();
  sound.Kind = kind;
  sound.Toggle = Ref<UiToggle>(&toggle);
}

// A round button with a gear drawn from rounded shapes: eight teeth around a wheel with a hole.
UiButton& GearButton(Scene& scene, Transform& parent, glm::vec2 anchor, glm::vec2 position) {
  constexpr float kSize = 150.f;
  UiButton& button =
      widgets::Button(scene, parent, "Settings Gear", nullptr, anchor, {kSize, kSize}, position,
                      {.Face = palette::Purple, .Lip = palette::PurpleLip, .LipDepth = 12,
                       .PressedScale = 0.9f, .Clicks = true});
  button.Object().GetComponent<UiImage>()->Shape = UiImageShape::Ellipse;
  Transform& face = button.GetTransform();
  for (int i = 0; i < 8; ++i) {
    const float angle = glm::radians(45.f * static_cast<float>(i));
    Box(scene, face, "Tooth", {0.5f, 0.5f}, {26, 26}, palette::White, 7,
        38.f * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  Box(scene, face, "Wheel", {0.5f, 0.5f}, {76, 76}, palette::White, 0).Shape = UiImageShape::Ellipse;
  Box(scene, face, "Hole", {0.5f, 0.5f}, {30, 30}, palette::Purple, 0).Shape = UiImageShape::Ellipse;
  return button;
}

}  // namespace

SettingsPanel& BuildSettingsScreen(Scene& scene, UiCanvas& canvas, bool openOnStart) {
  scene.BeginCreation();
  auto& panel = widgets::FullScreen<SettingsPanel>(scene, canvas.GetTransform(), "Settings Screen");
  panel.Settings.OpenOnStart = openOnStart;
  panel.Settings.SortOrder = 50;
  Transform& at = panel.GetTransform();
  Box(scene, at, "Backdrop", {0.5f, 0.5f}, {960, 1560}, palette::SettingsSheet, 48);
  UiRect& title = Element(scene, at, "Title", {0.5f, 0.5f}, {900, 150}, {0, 620});
  Words(scene, title.GetTransform(), "settings", 92, 7);

  SwitchRow(scene, at, "sound", SoundSwitchKind::Sound, 400);
  SwitchRow(scene, at, "vibration", SoundSwitchKind::Vibration, 250);
  // The language follows the device: a line of information under the switches, not a row that
  // looks as if a tap would change it.
  UiImage& language =
      Box(scene, at, "language", {0.5f, 0.5f}, {820, 120}, palette::Clear, 24, {0, 100});
  Words(scene, language.GetTransform(), "language", 44, 0, UiAlignment::MiddleLeft).Color = palette::Caption;
  Words(scene, language.GetTransform(), "language_name", 44, 0, UiAlignment::MiddleRight).Color =
      palette::Caption;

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
