#include "content/screens/confirm_screen.h"

#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/screens/confirm_panel.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr int kSortOrder = 950;  // over the cohort screens (900), under the adverts (1000)

widgets::TextLook QuestionLook() {
  return {.Size = 54, .Outline = 3.f, .OutlineColour = palette::SheetInk,
          .Insets = {40, 20, 40, 20}};
}

widgets::ButtonLook Answer(glm::vec4 face, glm::vec4 lip, glm::vec4 ink) {
  return {.Face = face, .Lip = lip, .LipDepth = 8, .PressedScale = 0.95f, .Clicks = true,
          .Text = {.Size = 52, .Colour = ink}};
}

}  // namespace

ConfirmPanel& EnsureConfirmScreen(Scene& scene) {
  if (ConfirmPanel* built = PanelRegistry::Of(scene).Get<ConfirmPanel>()) return *built;
  UiSystem::Ensure(scene);
  SceneObject& root = scene.CreateObject("Confirm Canvas");
  root.AddComponent<UiCanvas>().SortOrder = kSortOrder;
  auto& panel = widgets::FullScreen<ConfirmPanel>(scene, root.GetTransform(), "Confirm Screen");
  panel.Settings.OpenAnimation = {PanelAnimationKind::Fade, PanelSide::Bottom, 0.15f,
                                  Ease::OutQuad};
  UiRect& backdrop = Element(scene, panel.GetTransform(), "Backdrop", {0.5f, 0.5f}, {0, 0});
  backdrop.Stretch();
  backdrop.Object().AddComponent<UiImage>().Color = palette::CohortSheet;

  UiImage& card = widgets::Card(scene, panel, "Question Card", {0.5f, 0.6f}, {900, 360}, 50);
  panel.QuestionText = &widgets::Label(scene, card.GetTransform(), "Question", "", QuestionLook());
  panel.QuestionText->SetWrap(true);

  ConfirmPanel* confirm = &panel;
  widgets::Button(scene, panel.GetTransform(), "Confirm Yes", "yes, go ahead", {0.5f, 0.4f},
                  {620, 130}, {0, 0},
                  Answer(palette::TesterReset, palette::TesterResetLip, palette::White),
                  [confirm] { confirm->OnYesClick(); });
  widgets::Button(scene, panel.GetTransform(), "Confirm Cancel", "cancel", {0.5f, 0.3f}, {620, 130},
                  {0, 0}, Answer(palette::White, palette::TesterCloseLip, palette::SheetInk),
                  [confirm] { confirm->OnNoClick(); });
  return panel;
}

}  // namespace sj
