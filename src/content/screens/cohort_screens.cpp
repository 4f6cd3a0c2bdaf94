#include "content/screens/cohort_screens.h"

#include "content/screens/confirm_screen.h"
#include "content/screens/palette.h"
#include "content/screens/widgets.h"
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

// The testers' words: white, outlined in the sheets' ink.
widgets::TextLook TesterText(float size) {
  return {.Size = size, .Outline = size * 0.06f, .OutlineColour = palette::SheetInk,
          .Insets = {12, 0, 12, 0}};
}

// A pill in the testers' purple (not the game's look) that clicks.
widgets::ButtonLook TesterButton(glm::vec4 face, glm::vec4 lip, float fontSize) {
  return {.Face = face, .Lip = lip, .LipDepth = 8, .PressedScale = 0.95f, .Clicks = true,
          .Text = TesterText(fontSize)};
}

template <class Panel>
Panel& Screen(Scene& scene, UiCanvas& canvas, const char* name) {
  Panel& panel = widgets::FullScreen<Panel>(scene, canvas.GetTransform(), name);
  panel.Settings.SortOrder = 1;
  UiRect& backdrop = Element(scene, panel.GetTransform(), "Backdrop", {0.5f, 0.5f}, {0, 0});
  backdrop.Stretch();
  backdrop.Object().AddComponent<UiImage>().Color = palette::CohortSheet;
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
    face.Color = palette::Tester;
    face.CornerRadius = 26;
    UiButton& button = root.AddComponent<UiButton>();
    button.PressedScale = 0.96f;
    auto& cohort = root.AddComponent<CohortButtonBehaviour>();
    cohort.CohortText = &widgets::Label(scene, root.GetTransform(), "Label", "", TesterText(34));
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
  widgets::Label(scene, title.GetTransform(), "Label", "Cohort (testers only)", TesterText(72));
  UiRect& cohort = Element(scene, at, "Cohort", {0.5f, 0.5f}, {900, 110}, {0, 260});
  panel.CohortText = &widgets::Label(scene, cohort.GetTransform(), "Label", "", TesterText(60));

  Ref<ABTestsPanel> target(&panel);
  widgets::Button(scene, at, "Pick", "pick cohort", {0.5f, 0.5f}, {620, 120}, {0, 60},
                  TesterButton(palette::Tester, palette::TesterLip, 52))
      .OnClick.Subscribe([&scene] { PanelRegistry::Of(scene).Open<CohortSelectionPanel>(); });
  widgets::Button(scene, at, "Reset", "reset progress", {0.5f, 0.5f}, {620, 120}, {0, -110},
                  TesterButton(palette::TesterReset, palette::TesterResetLip, 52))
      .OnClick.Subscribe([target] {
        if (ABTestsPanel* p = target.Get()) p->OnResetClick();
      });
  widgets::Button(scene, at, "Close", "close", {0.5f, 0.5f}, {620, 120}, {0, -280},
                  TesterButton(palette::White, palette::TesterCloseLip, 52))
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
  widgets::Label(scene, title.GetTransform(), "Label", "Pick a cohort", TesterText(64));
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
  EnsureConfirmScreen(scene);  // the reset asks through it
  scene.BeginCreation();
  SceneObject& root = scene.CreateObject("Cohort Canvas");
  UiCanvas& canvas = root.AddComponent<UiCanvas>();
  canvas.SortOrder = kSortOrder;
  CohortScreens screens;
  screens.Cohort = &BuildCohortScreen(scene, canvas);
  screens.Selection = &BuildSelectionScreen(scene, canvas);
  UiButton& open = widgets::Button(scene, canvas.GetTransform(), "Cohort Button", "cohort",
                                   {0.f, 0.f}, {180, 70}, {120, 170},
                                   TesterButton(palette::Tester, palette::TesterLip, 34));
  open.OnClick.Subscribe([&scene] { PanelRegistry::Of(scene).Open<ABTestsPanel>(); });
  screens.OpenButton = &open;
  scene.EndCreation();
  return screens;
}

}  // namespace sj
