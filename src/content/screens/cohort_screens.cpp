#include "content/screens/cohort_screens.h"

#include "game/cohorts/tests/ab_tests_panel.h"
#include "game/cohorts/tests/cohort_selection_panel.h"
#include "game/audio/game_sounds.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr int kSortOrder = 900;  // over the game's screens, under the simulated adverts
const glm::vec4 kPanel{0.1f, 0.1f, 0.16f, 0.97f};
const glm::vec4 kTester{0.55f, 0.35f, 0.95f, 1.f};  // the testers' purple: not the game's look
const glm::vec4 kTesterLip{0.32f, 0.17f, 0.62f, 1.f};
const glm::vec4 kReset{0.93f, 0.33f, 0.3f, 1.f};
const glm::vec4 kResetLip{0.6f, 0.15f, 0.14f, 1.f};
const glm::vec4 kInk{0.06f, 0.07f, 0.12f, 1.f};

UiText& Label(Scene& scene, Transform& parent, const char* text, float size) {
  UiRect& rect = Element(scene, parent, "Label", {0, 0}, {0, 0});
  rect.Stretch({12, 0, 12, 0});
  UiText& label = rect.Object().AddComponent<UiText>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetBold(true);
  label.Color = glm::vec4(1.f);
  label.OutlineWidth = size * 0.06f;
  label.OutlineColor = kInk;
  return label;
}

UiButton& Button(Scene& scene, Transform& parent, const char* name, const char* text,
                 glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec4 color,
                 glm::vec4 lip, float fontSize) {
  UiImage& face = Element(scene, parent, name, anchor, size, position).Object().AddComponent<UiImage>();
  face.Color = color;
  face.CornerRadius = size.y * 0.5f;
  face.ShadowOffset = {0, -8};
  face.ShadowColor = lip;
  UiButton& button = face.Object().AddComponent<UiButton>();
  button.PressedScale = 0.95f;
  button.OnClick.Subscribe([&scene] { PlayGameSound(scene, CLICK_SOUND); });
  Label(scene, face.GetTransform(), text, fontSize);
  return button;
}

template <class Panel>
Panel& Screen(Scene& scene, UiCanvas& canvas, const char* name) {
  SceneObject& root = scene.CreateObject(name, &canvas.GetTransform());
  EnsureUiRect(root).Stretch();
  Panel& panel = root.AddComponent<Panel>();
  panel.Settings.SortOrder = 1;
  UiRect& backdrop = Element(scene, root.GetTransform(), "Backdrop", {0.5f, 0.5f}, {0, 0});
  backdrop.Stretch();
  backdrop.Object().AddComponent<UiImage>().Color = kPanel;
  return panel;
}

// One cohort's button; the picker names it.
struct CohortTemplates {
  ObjectTemplate Button;
};

const ObjectTemplate& CohortButtonTemplate(Scene& scene) {
  CohortTemplates& templates = scene.PerScene<CohortTemplates>();
  if (templates.Button.Build) return templates.Button;
  templates.Button.Name = "Cohort Button";
  templates.Button.Build = [&scene](SceneObject& root) {
    EnsureUiRect(root).Place({0.5f, 1.f}, {640, 52});
    UiImage& face = root.AddComponent<UiImage>();
    face.Color = kTester;
    face.CornerRadius = 26;
    UiButton& button = root.AddComponent<UiButton>();
    button.PressedScale = 0.96f;
    auto& cohort = root.AddComponent<CohortButtonBehaviour>();
    cohort.CohortText = &Label(scene, root.GetTransform(), "", 34);
    Ref<CohortButtonBehaviour> target(&cohort);
    button.OnClick.Subscribe([&scene, target] {
      PlayGameSound(scene, CLICK_SOUND);
      if (CohortButtonBehaviour* b = target.Get()) b->OnClick();
    });
  };
  return templates.Button;
}

ABTestsPanel& BuildCohortScreen(Scene& scene, UiCanvas& canvas) {
  ABTestsPanel& panel = Screen<ABTestsPanel>(scene, canvas, "Cohort Screen");
  Transform& at = panel.GetTransform();
  UiRect& title = Element(scene, at, "Title", {0.5f, 0.5f}, {900, 120}, {0, 420});
  Label(scene, title.GetTransform(), "Cohort (testers only)", 72);
  UiRect& cohort = Element(scene, at, "Cohort", {0.5f, 0.5f}, {900, 110}, {0, 260});
  panel.CohortText = &Label(scene, cohort.GetTransform(), "", 60);

  Ref<ABTestsPanel> target(&panel);
  Button(scene, at, "Pick", "pick cohort", {0.5f, 0.5f}, {620, 120}, {0, 60}, kTester, kTesterLip, 52)
      .OnClick.Subscribe([&scene] { PanelRegistry::Of(scene).Open<CohortSelectionPanel>(); });
  Button(scene, at, "Reset", "reset progress", {0.5f, 0.5f}, {620, 120}, {0, -110}, kReset, kResetLip, 52)
      .OnClick.Subscribe([target] {
        if (ABTestsPanel* p = target.Get()) p->OnResetClick();
      });
  Button(scene, at, "Close", "close", {0.5f, 0.5f}, {620, 120}, {0, -280}, glm::vec4(1.f),
         glm::vec4(0.55f, 0.55f, 0.6f, 1.f), 52)
      .OnClick.Subscribe([target] {
        if (ABTestsPanel* p = target.Get()) p->Close();
      });
  return panel;
}

CohortSelectionPanel& BuildSelectionScreen(Scene& scene, UiCanvas& canvas) {
  auto& panel = Screen<CohortSelectionPanel>(scene, canvas, "Cohort Selection Screen");
  panel.Settings.SortOrder = 2;
  Transform& at = panel.GetTransform();
  UiRect& title = Element(scene, at, "Title", {0.5f, 1.f}, {900, 110}, {0, -90});
  Label(scene, title.GetTransform(), "Pick a cohort", 64);
  UiRect& list = Element(scene, at, "Content", {0.5f, 1.f}, {660, 1660}, {0, -990});
  auto& layout = list.Object().AddComponent<UiLayoutGroup>();
  layout.Spacing = 8;
  layout.ChildAlignment = UiAlignment::UpperCenter;
  panel.Content = &list.Object();
  panel.CohortButtonTemplate = &CohortButtonTemplate(scene);
  return panel;
}

}  // namespace

CohortScreens BuildCohortScreens(Scene& scene) {
  if (!scene.IsDevelopmentBuild()) return {};
  UiSystem::Ensure(scene);
  scene.BeginCreation();
  SceneObject& root = scene.CreateObject("Cohort Canvas");
  UiCanvas& canvas = root.AddComponent<UiCanvas>();
  canvas.SortOrder = kSortOrder;
  CohortScreens screens;
  screens.Cohort = &BuildCohortScreen(scene, canvas);
  screens.Selection = &BuildSelectionScreen(scene, canvas);
  UiButton& open = Button(scene, canvas.GetTransform(), "Cohort Button", "cohort", {0.f, 0.f},
                          {180, 70}, {120, 170}, kTester, kTesterLip, 34);
  open.OnClick.Subscribe([&scene] { PanelRegistry::Of(scene).Open<ABTestsPanel>(); });
  screens.OpenButton = &open;
  scene.EndCreation();
  return screens;
}

}  // namespace sj
