#include "content/screens/creator_screen.h"

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/creator/camera_edit_behaviour.h"
#include "game/creator/camera_slider_behaviour.h"
#include "game/creator/color_picker_panel.h"
#include "game/creator/creator_changes.h"
#include "game/creator/creator_panel.h"
#include "game/creator/gradient_edit_behaviour.h"
#include "game/creator/material_editor_behaviour.h"
#include "game/creator/progression_edit_behaviour.h"
#include "game/creator/scene_object_toggle_edit_behaviour.h"
#include "game/creator/skin_color_edit_behaviour.h"
#include "game/creator/tool_activation_panels.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skins_manager.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

// Above the game's screens (30) and the skin selector, so the editor is never hidden.
constexpr int kCreatorSortOrder = 45;
// Above the game's screens too (the start screen catches presses everywhere); small, so the
// corners' buttons of those screens keep most of their area.
constexpr int kHoldAreasSortOrder = 44;
// Below the advert's cross-promotion tile, which stays over everything.
constexpr float kEditorHeight = 1000.f;
constexpr float kHoldAreaSize = 120.f;

constexpr float kTextSize = 38.f;
// The colour picker's buttons, from the bottom of the editor: above the banner advert's strip.
constexpr float kPickerButtonsY = 190.f;

// --- Building blocks ---------------------------------------------------------------------------

UiRect& Element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                glm::vec2 at = {0, 0}) {
  SceneObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
  UiRect& rect = EnsureUiRect(object);
  rect.Place(anchor, size, at);
  return rect;
}

UiImage& Box(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 at,
             const glm::vec4& color, float radius = 18.f) {
  UiImage& image = Element(parent, name, anchor, size, at).Object().AddComponent<UiImage>();
  image.Color = color;
  image.CornerRadius = radius;
  return image;
}

// The editor's words, a little in from the sides.
widgets::TextLook CreatorText(float size = kTextSize, UiAlignment alignment = UiAlignment::MiddleCenter,
                              glm::vec4 colour = palette::White) {
  return {.Size = size, .Colour = colour, .Alignment = alignment, .Insets = {16, 0, 16, 0}};
}

UiText& Label(SceneObject& parent, std::string_view text, float size = kTextSize,
              UiAlignment alignment = UiAlignment::MiddleCenter, const glm::vec4& color = palette::White) {
  return widgets::Label(parent.GetScene(), parent.GetTransform(), "Label", text, CreatorText(size, alignment, color));
}

// Dark words on the accent, white on the others.
UiButton& Button(SceneObject& parent, const std::string& name, const char* text, glm::vec2 size,
                 glm::vec2 at, std::function<void()> action, const glm::vec4& color = palette::CreatorButton,
                 glm::vec2 anchor = {0.5f, 0.5f}) {
  const glm::vec4 words = color == palette::CreatorAccent ? palette::CreatorInk : palette::White;
  return widgets::Button(parent.GetScene(), parent.GetTransform(), name.c_str(), text, anchor, size, at,
                         {.Face = color, .LipDepth = 6, .Radius = 18, .PressedScale = 0.95f,
                          .Text = CreatorText(kTextSize, UiAlignment::MiddleCenter, words)},
                         std::move(action));
}

// Calls a member of a component that may be gone by the time the control is used.
template <class T, class... Args>
std::function<void()> Call(T& target, void (T::*member)(Args...), Args... args) {
  return [ref = Ref<T>(&target), member, args...] {
    if (T* t = ref.Get()) (t->*member)(args...);
  };
}

UiSlider& Slider(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 at, float min, float max) {
  UiImage& track = Box(parent, name, {0.5f, 0.5f}, size, at, palette::CreatorTrack, size.y / 2.f);
  UiImage& fill = Box(track.Object(), "Fill", {0.f, 0.f}, {0, 0}, {0, 0}, palette::CreatorAccent, size.y / 2.f);
  fill.RaycastTarget = false;
  EnsureUiRect(fill.Object()).Stretch();
  UiImage& handle = Box(track.Object(), "Handle", {0.f, 0.f}, {0, 0}, {0, 0}, palette::White, 30.f);
  handle.RaycastTarget = false;
  EnsureUiRect(handle.Object()).Pivot = {0.5f, 0.5f};
  EnsureUiRect(handle.Object()).SizeDelta = {60.f, 16.f};
  auto& slider = track.Object().AddComponent<UiSlider>();
  slider.FillRect = Ref<UiRect>(&EnsureUiRect(fill.Object()));
  slider.HandleRect = Ref<UiRect>(&EnsureUiRect(handle.Object()));
  slider.TargetGraphic = Ref<UiGraphic>(&handle);
  slider.SetRange(min, max);
  return slider;
}

UiInputField& Field(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 at,
                    std::string_view placeholder, UiInputContent content) {
  UiImage& box = Box(parent, name, {0.5f, 0.5f}, size, at, palette::White);
  auto& field = box.Object().AddComponent<UiInputField>();
  field.ContentType = content;
  field.CharacterLimit = 9;
  field.TextComponent = Ref<UiText>(&Label(box.Object(), "", kTextSize + 4, UiAlignment::MiddleCenter, palette::CreatorInk));
  UiText& hint = Label(box.Object(), placeholder, kTextSize, UiAlignment::MiddleCenter, palette::CreatorHint);
  field.Placeholder = Ref<UiText>(&hint);
  return field;
}

// --- The picker ---------------------------------------------------------------------------------

ColorPickerPanel& BuildPicker(SceneObject& editor) {
  UiImage& sheet = Box(editor, "Color Picker Screen", {0.5f, 0.5f}, {1080, kEditorHeight}, {0, 0}, palette::CreatorInk, 0.f);
  SceneObject& root = sheet.Object();
  auto& panel = root.AddComponent<ColorPickerPanel>();
  panel.Settings.ClosesWithParent = true;
  panel.Settings.SortOrder = 10;

  UiRect& title = Element(root, "Title", {0.5f, 1.f}, {1000, 100}, {0, -70});
  panel.ColorTitle = Ref<UiText>(&Label(title.Object(), "Colour", 48.f));

  UiImage& swatch = Box(root, "Swatch", {0.5f, 1.f}, {300, 220}, {-300, -260}, palette::White, 24.f);
  auto& picker = root.AddComponent<UiColorPicker>();
  picker.Swatch = Ref<UiImage>(&swatch);
  UiInputField& hex = Field(root, "Hex", {480, 110}, {0, 0}, "#rrggbb", UiInputContent::Standard);
  EnsureUiRect(hex.Object()).Place({0.5f, 1.f}, {480, 110}, {180, -260});
  picker.HexField = Ref<UiInputField>(&hex);

  const char* names[3] = {"Hue", "Saturation", "Value"};
  Ref<UiSlider>* sliders[3] = {&picker.HueSlider, &picker.SaturationSlider, &picker.ValueSlider};
  for (int i = 0; i < 3; ++i) {
    const float y = 80.f - 140.f * static_cast<float>(i);
    UiRect& name = Element(root, names[i], {0.5f, 0.5f}, {300, 100}, {-360, y});
    Label(name.Object(), names[i], kTextSize, UiAlignment::MiddleLeft);
    *sliders[i] = Ref<UiSlider>(&Slider(root, std::string(names[i]) + " Slider", {640, 64}, {170, y}, 0.f, 1.f));
  }
  Button(root, "Cancel", "Cancel", {420, 120}, {-230, kPickerButtonsY}, [ref = Ref<ColorPickerPanel>(&panel)] {
    if (ColorPickerPanel* p = ref.Get()) {
      p->OnCancelClick();
      p->Close();
    }
  }, palette::CreatorButton, {0.5f, 0.f});
  Button(root, "Done", "Done", {420, 120}, {230, kPickerButtonsY}, [ref = Ref<ColorPickerPanel>(&panel)] {
    if (ColorPickerPanel* p = ref.Get()) {
      p->OnDoneClick();
      p->Close();
    }
  }, palette::CreatorAccent, {0.5f, 0.f});
  panel.ColorPicker = Ref<UiColorPicker>(&picker);
  return panel;
}

// --- Pages --------------------------------------------------------------------------------------

SceneObject& Page(SceneObject& pages, const std::string& name) {
  UiRect& page = Element(pages, name, {0.5f, 0.f}, {1080, kEditorHeight - 140}, {0, (kEditorHeight - 140) / 2});
  return page.Object();
}

// Where the cell of a grid of `columns` sits on a page (row 0 at the top).
glm::vec2 Cell(int index, int columns, glm::vec2 cell, float top) {
  const int column = index % columns, row = index / columns;
  const float left = -cell.x * static_cast<float>(columns - 1) / 2.f;
  return {left + cell.x * static_cast<float>(column), top - cell.y * static_cast<float>(row)};
}

void BuildColoursPage(SceneObject& page, const SkinsManager& skins) {
  int index = 0;
  for (const SkinTag& tag : skins.SkinsTagManager().ColorSkinTagsContainer().SkinTags()) {
    if (tag.IsNotSet()) continue;
    const glm::vec2 at = Cell(index++, 3, {350, 84}, 370);
    UiImage& face = Box(page, tag.Name() + " Colour", {0.5f, 0.5f}, {336, 72}, at, palette::CreatorRow);
    UiImage& chip = Box(face.Object(), "Chip", {0.f, 0.5f}, {52, 52}, {40, 0}, palette::White, 26.f);
    chip.RaycastTarget = false;
    auto& setter = chip.Object().AddComponent<SkinSetter>();
    UiRect& name = Element(face.Object(), "Name", {0.5f, 0.5f}, {260, 72}, {34, 0});
    auto& edit = face.Object().AddComponent<SkinColorEditBehaviour>();
    edit.TypeToEdit = tag;
    edit.ButtonSkinColorSetter = Ref<SkinSetter>(&setter);
    // Long tag names ("Environment Emission") take two lines rather than being cut.
    UiText& tagName = Label(name.Object(), "", 28.f, UiAlignment::MiddleLeft);
    tagName.SetWrap(true);
    edit.SkinColorTypeName = Ref<UiText>(&tagName);
    auto& button = face.Object().AddComponent<UiButton>();
    button.OnClick.Subscribe(Call(edit, &SkinColorEditBehaviour::OnColorClick));
  }
}

// The player of the level on screen: its current part's, or before a part is current (the start
// screen) the level's first; none before a level stands.
const PlayerBehaviour* CurrentPlayer(Scene& scene) {
  const LevelController* controller = LevelController::Instance(scene);
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  if (!level) return nullptr;
  const LevelPartBehaviour* part = level->GetCurrentLevelPart();
  if (part && part->Player) return part->Player.Get();
  return level->Object().GetComponentInChildren<PlayerBehaviour>(true);
}

// The player's material of that name in the level on screen, or none before a level stands.
std::shared_ptr<Material> PlayerMaterial(Scene& scene, const std::string& name) {
  const PlayerBehaviour* player = CurrentPlayer(scene);
  if (!player) return nullptr;
  for (const MeshRenderer* renderer : player->Object().GetComponentsInChildren<MeshRenderer>(true))
    for (const std::shared_ptr<Material>& material : renderer->SharedMaterials())
      if (material && material->Name == name) return material;
  return nullptr;
}

// The camera under the player's pivot; the pivot sits beside the player's body in the boxer's tree.
VirtualCamera* PlayerFollowCamera(Scene& scene) {
  const PlayerBehaviour* player = CurrentPlayer(scene);
  for (const Transform* at = player ? &player->Object().GetTransform() : nullptr; at; at = at->Parent())
    if (const auto* pivot = at->Object().GetComponentInChildren<ThirdPersonCameraBehaviour>(true))
      return pivot->FollowCamera ? pivot->FollowCamera->GetComponent<VirtualCamera>() : nullptr;
  return nullptr;
}

void BuildLooksPage(SceneObject& page, const SkinsManager& skins) {
  Scene& scene = page.GetScene();
  UiRect& heading = Element(page, "Gradients", {0.5f, 0.5f}, {1000, 70}, {0, 380});
  Label(heading.Object(), "Gradients: top and bottom", kTextSize, UiAlignment::MiddleLeft, palette::CreatorAccent);
  float y = 290.f;
  for (const SkinTag& tag : skins.SkinsTagManager().GradientSkinTagsContainer().SkinTags()) {
    if (tag.IsNotSet()) continue;
    UiImage& row = Box(page, tag.Name() + " Gradient", {0.5f, 0.5f}, {1000, 90}, {0, y}, palette::CreatorRow);
    UiRect& name = Element(row.Object(), "Name", {0.f, 0.5f}, {520, 90}, {280, 0});
    auto& edit = row.Object().AddComponent<GradientEditBehaviour>();
    edit.ColorType = tag;
    edit.GradientNameText = Ref<UiText>(&Label(name.Object(), "", kTextSize, UiAlignment::MiddleLeft));
    UiButton& top = Button(row.Object(), "Top", "Top", {200, 72}, {-340, 0},
                           Call(edit, &GradientEditBehaviour::OnTopButtonClick), palette::White, {1.f, 0.5f});
    UiButton& bottom = Button(row.Object(), "Bottom", "Bottom", {200, 72}, {-120, 0},
                              Call(edit, &GradientEditBehaviour::OnBotButtonClick), palette::White, {1.f, 0.5f});
    // Their labels sit on the gradient's own colours: an outline keeps them readable.
    for (UiButton* end : {&top, &bottom})
      if (UiText* text = end->Object().GetComponentInChildren<UiText>()) {
        text->OutlineWidth = 4.f;
        text->OutlineColor = palette::CreatorInk;
      }
    edit.TopButton = Ref<UiImage>(top.Object().GetComponent<UiImage>());
    edit.BotButton = Ref<UiImage>(bottom.Object().GetComponent<UiImage>());
    y -= 104.f;
  }

  y -= 30.f;
  UiRect& materials = Element(page, "Materials", {0.5f, 0.5f}, {1000, 70}, {0, y});
  Label(materials.Object(), "The player's materials", kTextSize, UiAlignment::MiddleLeft, palette::CreatorAccent);
  y -= 90.f;
  const char* names[] = {"Player Skin", "Player Shorts", "Player Shoes", "Player Trim"};
  int index = 0;
  for (const char* material : names) {
    const glm::vec2 at = Cell(index++, 2, {500, 100}, y);
    UiImage& face = Box(page, std::string(material) + " Material", {0.5f, 0.5f}, {480, 86}, at, palette::CreatorRow);
    UiImage& chip = Box(face.Object(), "Chip", {0.f, 0.5f}, {60, 60}, {46, 0}, palette::White, 30.f);
    chip.RaycastTarget = false;
    UiRect& name = Element(face.Object(), "Name", {0.5f, 0.5f}, {380, 86}, {40, 0});
    auto& edit = face.Object().AddComponent<MaterialEditorBehaviour>();
    edit.SkinColorTypeName = Ref<UiText>(&Label(name.Object(), "", kTextSize, UiAlignment::MiddleLeft));
    edit.TargetGraphic = Ref<UiGraphic>(&chip);
    edit.FindMaterial = [&scene, wanted = std::string(material)] { return PlayerMaterial(scene, wanted); };
    face.Object().AddComponent<UiButton>().OnClick.Subscribe(Call(edit, &MaterialEditorBehaviour::OnColorClick));
  }
}

void BuildObjectsPage(SceneObject& page) {
  Scene& scene = page.GetScene();
  struct Switch {
    const char* Object;
    const char* Label;
  };
  const Switch switches[] = {{"Sun", "Sun light"},
                             {"Joystick Canvas", "Joystick"},
                             {"Pop-up Screen", "Damage numbers"},
                             {"Skin Selector Screen", "Skin selector"}};
  float y = 360.f;
  for (const Switch& s : switches) {
    SceneObject* target = scene.FindObject(s.Object, true);
    if (!target) continue;
    UiImage& row = Box(page, std::string(s.Label) + " Switch", {0.5f, 0.5f}, {940, 110}, {0, y}, palette::CreatorRow);
    UiRect& name = Element(row.Object(), "Name", {0.f, 0.5f}, {640, 110}, {340, 0});
    auto& edit = row.Object().AddComponent<SceneObjectToggleEditBehaviour>();
    edit.SceneObjectToToggle = Ref<SceneObject>(target);
    edit.SceneObjectNameText = Ref<UiText>(&Label(name.Object(), s.Label, kTextSize + 4, UiAlignment::MiddleLeft));
    auto& nameButton = name.Object().AddComponent<UiButton>();
    name.Object().AddComponent<UiImage>().Color = palette::Clear;
    nameButton.OnClick.Subscribe(Call(edit, &SceneObjectToggleEditBehaviour::OnToggleNameClick));

    UiImage& track = Box(row.Object(), "Switch", {1.f, 0.5f}, {160, 80}, {-110, 0}, palette::CreatorTrack, 40.f);
    UiImage& on = Box(track.Object(), "On", {0.5f, 0.5f}, {160, 80}, {0, 0}, palette::CreatorAccent, 40.f);
    on.RaycastTarget = false;
    Box(on.Object(), "Knob", {1.f, 0.5f}, {64, 64}, {-40, 0}, palette::White, 32.f).RaycastTarget = false;
    auto& toggle = track.Object().AddComponent<UiToggle>();
    toggle.Graphic = Ref<UiGraphic>(&on);
    edit.Toggle = Ref<UiToggle>(&toggle);
    Ref<SceneObjectToggleEditBehaviour> ref(&edit);
    toggle.OnValueChanged.Subscribe([ref](bool isOn) {
      if (SceneObjectToggleEditBehaviour* e = ref.Get()) e->OnToggleChange(isOn);
    });
    y -= 130.f;
  }
}

ProgressionEditBehaviour& BuildLevelPage(SceneObject& page) {
  auto& progression = page.AddComponent<ProgressionEditBehaviour>();
  progression.RebuildLevel = true;
  UiRect& heading = Element(page, "Heading", {0.5f, 0.5f}, {1000, 80}, {0, 340});
  Label(heading.Object(), "Jump to a level (it is built at once)", kTextSize, UiAlignment::MiddleCenter,
        palette::CreatorAccent);
  Button(page, "Previous Level", "< Previous", {440, 130}, {-240, 200},
         Call(progression, &ProgressionEditBehaviour::OnPreviousLevelClick));
  Button(page, "Next Level", "Next >", {440, 130}, {240, 200}, Call(progression, &ProgressionEditBehaviour::OnNextLevelClick));
  UiInputField& field = Field(page, "Level Field", {440, 130}, {-240, 20}, "Level number", UiInputContent::IntegerNumber);
  progression.LevelInputField = Ref<UiInputField>(&field);
  Button(page, "Go To Level", "Go", {440, 130}, {240, 20}, Call(progression, &ProgressionEditBehaviour::OnGoToLevelClick),
         palette::CreatorAccent);
  return progression;
}

// The camera editor sits on the editor itself, which stays active while closed: the stored
// placement reaches every level's follow camera whether or not the page is shown.
CameraEditBehaviour& BuildCameraPage(SceneObject& page, SceneObject& editor) {
  Scene& scene = page.GetScene();
  auto& camera = editor.AddComponent<CameraEditBehaviour>();
  // Asked every frame: the tree is searched again only when the level or its current part
  // changes, or the camera found last has gone.
  struct Lookup {
    Ref<LevelBehaviour> Level;
    Ref<LevelPartBehaviour> Part;
    Ref<VirtualCamera> Camera;
  };
  camera.FindCamera = [&scene, lookup = Lookup{}]() mutable -> VirtualCamera* {
    const LevelController* controller = LevelController::Instance(scene);
    LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
    LevelPartBehaviour* part = level ? level->GetCurrentLevelPart() : nullptr;
    if (level && lookup.Camera && lookup.Level.Get() == level && lookup.Part.Get() == part)
      return lookup.Camera.Get();
    lookup = {Ref<LevelBehaviour>(level), Ref<LevelPartBehaviour>(part),
              Ref<VirtualCamera>(PlayerFollowCamera(scene))};
    return lookup.Camera.Get();
  };
  struct Row {
    const char* Name;
    Ref<UiSlider>* Slider;
    float Min, Max;
    void (CameraEditBehaviour::*Handler)(float);
  };
  const Row rows[] = {
      {"Aim X", &camera.PosXSlider, -5.f, 5.f, &CameraEditBehaviour::OnPosXValueChange},
      {"Aim Y", &camera.PosYSlider, -3.f, 6.f, &CameraEditBehaviour::OnPosYValueChange},
      {"Aim Z", &camera.PosZSlider, -5.f, 5.f, &CameraEditBehaviour::OnPosZValueChange},
      {"Tilt", &camera.RotXSlider, -10.f, 89.f, &CameraEditBehaviour::OnRotXValueChange},
      {"Turn", &camera.RotYSlider, -180.f, 180.f, &CameraEditBehaviour::OnRotYValueChange},
      {"Roll", &camera.RotZSlider, -45.f, 45.f, &CameraEditBehaviour::OnRotZValueChange},
      {"Field of view", &camera.FOVSlider, 20.f, 100.f, &CameraEditBehaviour::OnFovChange},
      {"Distance", &camera.CameraDistanceSlider, 2.f, 30.f, &CameraEditBehaviour::OnCameraDistanceValueChange},
  };
  float y = 380.f;
  for (const Row& row : rows) {
    UiRect& name = Element(page, row.Name, {0.5f, 0.5f}, {280, 90}, {-380, y});
    Label(name.Object(), row.Name, kTextSize - 2, UiAlignment::MiddleLeft);
    UiSlider& slider = Slider(page, std::string(row.Name) + " Slider", {520, 60}, {60, y}, row.Min, row.Max);
    *row.Slider = Ref<UiSlider>(&slider);
    Ref<CameraEditBehaviour> ref(&camera);
    slider.OnValueChanged.Subscribe([ref, handler = row.Handler](float v) {
      if (CameraEditBehaviour* c = ref.Get()) (c->*handler)(v);
    });
    UiRect& value = Element(page, std::string(row.Name) + " Value", {0.5f, 0.5f}, {170, 90}, {430, y});
    auto& shown = value.Object().AddComponent<CameraSliderBehaviour>();
    shown.Slider = Ref<UiSlider>(&slider);
    shown.ValueText = Ref<UiText>(&Label(value.Object(), "", kTextSize - 2, UiAlignment::MiddleRight));
    y -= 92.f;
  }
  Button(page, "Restore Camera", "Restore default", {560, 110}, {0, y - 20},
         Call(camera, &CameraEditBehaviour::OnRestoreDefaultClick));
  return camera;
}

// --- The editor ---------------------------------------------------------------------------------

void BuildTabs(SceneObject& editor, CreatorPanel& panel, const std::vector<SceneObject*>& pages,
               const std::vector<const char*>& names) {
  const float width = 1080.f / static_cast<float>(names.size() + 1);
  auto show = std::make_shared<std::vector<Ref<SceneObject>>>();
  for (SceneObject* page : pages) show->emplace_back(page);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const glm::vec2 at{width * (static_cast<float>(i) + 0.5f), -70.f};
    Button(editor, std::string(names[i]) + " Tab", names[i], {width - 12.f, 110.f}, at, [show, i] {
      for (std::size_t p = 0; p < show->size(); ++p)
        if (SceneObject* page = (*show)[p].Get()) page->SetActive(p == i);
    }, palette::CreatorButton, {0.f, 1.f});
  }
  Button(editor, "Leave Creator", "Close", {width - 12.f, 110.f}, {-width / 2.f, -70.f},
         Call(panel, &CreatorPanel::OnCloseCreatorPanelClick), palette::CreatorAccent, {1.f, 1.f});
}

template <class Panel>
Panel& HoldArea(SceneObject& canvas, const char* name, glm::vec2 anchor) {
  UiRect& area = Element(canvas, name, anchor, {kHoldAreaSize, kHoldAreaSize},
                         {(0.5f - anchor.x) * kHoldAreaSize, (0.5f - anchor.y) * kHoldAreaSize});
  auto& panel = area.Object().AddComponent<Panel>();
  panel.Settings.OpenOnStart = true;
  panel.Settings.OpenAnimation.Kind = PanelAnimationKind::None;
  return panel;
}

// Prints every creator change as a line (and logs it), for headless runs.
class CreatorChangePrinter : public Component {
 public:
  std::ostream* Output = nullptr;
  void OnCreated() override {
    changed = CreatorChangesOf(GetScene()).OnChange.SubscribeScoped([this](const std::string& line) {
      std::ostream& out = Output ? *Output : std::cout;
      out << line << '\n' << std::flush;
    });
  }
  void OnDestroyed() override { changed.Reset(); }

 private:
  Subscription changed;
};

}  // namespace

CreatorScreen BuildCreatorScreen(Scene& scene, const CreatorScreenOptions& options) {
  CreatorScreen screen;
  const SkinsManager* skins = SkinsManager::Instance(scene);
  // The tools the hold areas switch, hidden; made outside the batch so the console listens.
  std::vector<DebugConsole*> consoles = scene.FindComponents<DebugConsole>(true);
  DebugConsole* console = consoles.empty() ? &InstallDebugConsole(scene) : consoles.front();
  SceneObject& monitorObject = scene.CreateObject("Frame Rate Monitor");
  auto& monitor = monitorObject.AddComponent<FrameRateMonitor>();
  monitorObject.SetActive(false);

  // One batch: every edit behaviour is created once its references are set.
  scene.BeginCreation();

  SceneObject& root = scene.CreateObject("Creator Screen");
  root.AddComponent<UiCanvas>().SortOrder = kCreatorSortOrder;
  root.AddComponent<CreatorChangePrinter>().Output = options.Output;

  // The tab on the left edge that enters creator mode.
  UiRect& entryRect = Element(root, "Creator Entry", {0.f, 0.62f}, {190, 96}, {95, 0});
  auto& entry = entryRect.Object().AddComponent<PanelBase>();
  entry.Settings.OpenOnStart = !options.OpenOnStart;
  entry.Settings.BlocksInputBelow = false;
  entry.Settings.CloseSiblingsOnOpen = true;

  UiImage& editorSheet = Box(root, "Creator Editor", {0.5f, 0.f}, {1080, kEditorHeight}, {0, kEditorHeight / 2},
                             palette::CreatorSheet, 0.f);
  SceneObject& editor = editorSheet.Object();
  auto& panel = editor.AddComponent<CreatorPanel>();
  panel.Settings.OpenOnStart = options.OpenOnStart;
  panel.Settings.CloseSiblingsOnOpen = true;
  panel.OpenPanel = Ref<PanelBase>(&panel);
  panel.ClosePanel = Ref<PanelBase>(&entry);
  Button(entryRect.Object(), "Open Creator", "Creator", {190, 96}, {-10, 0},
         Call(panel, &CreatorPanel::OnOpenCreatorPanelClick), palette::CreatorAccent);

  // The pages sit in one holder: the screen switches its content as a whole, the tabs a page.
  UiRect& holder = Element(editor, "Pages", {0.5f, 0.5f}, {0, 0});
  holder.Stretch();
  SceneObject& pagesRoot = holder.Object();
  SceneObject& colours = Page(pagesRoot, "Colours Page");
  SceneObject& looks = Page(pagesRoot, "Looks Page");
  if (skins) {
    BuildColoursPage(colours, *skins);
    BuildLooksPage(looks, *skins);
  }
  SceneObject& objects = Page(pagesRoot, "Objects Page");
  BuildObjectsPage(objects);
  SceneObject& levels = Page(pagesRoot, "Level Page");
  screen.Progression = &BuildLevelPage(levels);
  SceneObject& camera = Page(pagesRoot, "Camera Page");
  screen.Camera = &BuildCameraPage(camera, editor);
  const std::vector<SceneObject*> pages = {&colours, &looks, &objects, &levels, &camera};
  BuildTabs(editor, panel, pages, {"Colours", "Looks", "Objects", "Level", "Camera"});
  screen.Picker = &BuildPicker(editor);

  // The hold areas, with the tools they switch (hidden at first).
  SceneObject& holds = scene.CreateObject("Creator Hold Areas");
  holds.AddComponent<UiCanvas>().SortOrder = kHoldAreasSortOrder;
  screen.ConsoleHold = &HoldArea<DebugConsoleActivationPanel>(holds, "Debug Console Hold Area", {0.f, 1.f});
  screen.ConsoleHold->debugConsole = Ref<DebugConsole>(console);
  screen.MonitorHold = &HoldArea<FrameRateMonitorActivationPanel>(holds, "Frame Rate Monitor Hold Area", {1.f, 1.f});
  screen.MonitorHold->frameRateMonitor = Ref<FrameRateMonitor>(&monitor);

  screen.Entry = &entry;
  screen.Editor = &panel;
  scene.EndCreation();
  // Only now: the switches put their stored states back when created, shown or not.
  for (std::size_t p = 1; p < pages.size(); ++p) pages[p]->SetActive(false);
  return screen;
}

}  // namespace sj
