#include "game/screens/confirm_panel.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void ConfirmPanel::Ask(std::string text, std::function<void()> onYes) {
  question = std::move(text);
  pending = std::move(onYes);
  if (UiText* label = QuestionText.Get()) label->SetText(question);
  GetLog().Info(Concat("confirm: ", question));
  Open();
}

void ConfirmPanel::OnYesClick() {
  std::function<void()> action = std::move(pending);
  pending = nullptr;
  Close();
  if (!action) return;
  GetLog().Info(Concat("confirm: yes, ", question));
  action();
}

void ConfirmPanel::OnNoClick() {
  if (pending) GetLog().Info(Concat("confirm: no, ", question));
  Close();
}

void ConfirmPanel::OnClose() { pending = nullptr; }

void AskFirst(Scene& scene, std::string question, std::function<void()> action) {
  if (ConfirmPanel* confirm = PanelRegistry::Of(scene).Get<ConfirmPanel>()) {
    confirm->Ask(std::move(question), std::move(action));
    return;
  }
  scene.GetLog().Warning(Concat("no confirmation screen to ask \"", question, "\"; nothing done"));
}

}  // namespace sj
